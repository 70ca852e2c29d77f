#include "ui/keyboard.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

namespace ui {

EnterPressesButtons::EnterPressesButtons(QCoreApplication& application) : QObject(&application)
{
    application.installEventFilter(this);
}

bool EnterPressesButtons::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // Key events go to the focus widget first, so a push button seen here has the focus (and is
    // enabled: a disabled widget gets no key events).
    auto* button = qobject_cast<QPushButton*>(watched);
    if (!button || qobject_cast<QDialog*>(button->window()))
        return false;
    // Space presses on its key's release and so once however long it is held; the same here.
    if (!key->isAutoRepeat())
        button->animateClick();
    return true;
}

} // namespace ui
