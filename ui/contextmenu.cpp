#include "ui/contextmenu.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QShortcut>
#include <QWidget>

namespace ui {

ContextMenu::ContextMenu(QWidget& window)
    : QObject(&window), m_window(window), m_menu(new QMenu(&window))
{
    // Watched at the application, where the event comes before any control of the window sees it:
    // a greyed control keeps it to itself and does not pass it on to its window.
    qApp->installEventFilter(this);
    // The menu key opens the menu through the platform's context menu event; Shift+F10, the other
    // usual key, has no such path.
    auto* shiftF10 = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), &window);
    shiftF10->setContext(Qt::WindowShortcut);
    connect(shiftF10, &QShortcut::activated, this, [this] { popup(keyboardPosition()); });
    connect(m_menu, &QMenu::aboutToShow, this, [this] {
        if (m_aboutToShow)
            m_aboutToShow();
    });
}

QAction* ContextMenu::addEntry(const QString& text, const QKeySequence& shortcut, std::function<void()> triggered)
{
    auto* action = new QAction(text, &m_window);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [triggered = std::move(triggered)] { triggered(); });
    // On the window as well, so that the shortcut works while the menu is closed; a window whose
    // context menu policy is the default shows nothing of its actions.
    m_window.addAction(action);
    m_menu->addAction(action);
    return action;
}

QAction* ContextMenu::addCheckEntry(const QString& text, std::function<void(bool)> toggled)
{
    auto* action = new QAction(text, &m_window);
    action->setCheckable(true);
    connect(action, &QAction::toggled, this, [toggled = std::move(toggled)](bool on) { toggled(on); });
    m_menu->addAction(action);
    return action;
}

void ContextMenu::addSeparator()
{
    m_menu->addSeparator();
}

void ContextMenu::popup(QPoint globalPos)
{
    m_menu->popup(globalPos);
}

QPoint ContextMenu::keyboardPosition() const
{
    const QWidget* focus = m_window.focusWidget();
    if (!focus || !focus->isVisible())
        focus = &m_window;
    return focus->mapToGlobal(focus->rect().center());
}

bool ContextMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ContextMenu || !watched->isWidgetType() ||
        static_cast<QWidget*>(watched)->window() != &m_window)
        return QObject::eventFilter(watched, event);
    auto* request = static_cast<QContextMenuEvent*>(event);
    popup(request->reason() == QContextMenuEvent::Mouse ? request->globalPos() : keyboardPosition());
    request->accept();
    return true;
}

} // namespace ui
