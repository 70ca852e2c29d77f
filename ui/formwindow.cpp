#include "ui/formwindow.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QEvent>
#include <QTimer>

namespace ui {

namespace {

bool hiddenOnPurpose(const QAccessibleInterface* control)
{
    const auto* widget = qobject_cast<const QWidget*>(control->object());
    return widget && widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

// A form as screen readers see it: a control the form never shows (a hidden push button whose
// usable flag still changes with the run) is left out, so that nobody is offered a button that
// cannot be pressed. Everything else is Qt's own.
class AccessibleForm final : public QAccessibleWidget {
public:
    AccessibleForm(QWidget* form, QAccessible::Role role) : QAccessibleWidget(form, role) {}

    int childCount() const override { return int(shownChildren().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QAccessibleInterface*> children = shownChildren();
        return index >= 0 && index < children.size() ? children.at(index) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return int(shownChildren().indexOf(const_cast<QAccessibleInterface*>(child)));
    }

private:
    QList<QAccessibleInterface*> shownChildren() const
    {
        QList<QAccessibleInterface*> children;
        for (int i = 0, count = QAccessibleWidget::childCount(); i < count; ++i) {
            QAccessibleInterface* control = QAccessibleWidget::child(i);
            if (control && !hiddenOnPurpose(control))
                children.append(control);
        }
        return children;
    }
};

QAccessibleInterface* accessibleFormFactory(const QString& className, QObject* object)
{
    // Asked once per class of the object's ancestry; answer at the most derived one.
    auto* form = qobject_cast<FormWindow*>(object);
    if (!form || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    return new AccessibleForm(form, QAccessible::Client); // the role Qt gives any window
}

QPointer<FormWindow> s_mainForm;
// The form whose Form_Activate ran last (or that became active while its own handler ran).
QPointer<FormWindow> s_lastActivated;
QPoint s_placementShift;

// Waits for the first paint event of its parent window, then hands the action to the event loop,
// which runs it once the paint has reached the screen.
class FirstPaintWatch final : public QObject {
public:
    FirstPaintWatch(QWidget& window, std::function<void()> action) : QObject(&window), m_action(std::move(action))
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, parent(), std::move(m_action));
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_action;
};

} // namespace

void afterFirstPaint(QWidget& window, std::function<void()> action)
{
    new FirstPaintWatch(window, std::move(action));
}

FormWindow::FormWindow(const QString& caption, const TwipsRect& innerArea, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    static const bool accessibleFormsInstalled = [] {
        QAccessible::installFactory(accessibleFormFactory);
        return true;
    }();
    Q_UNUSED(accessibleFormsInstalled);
    setWindowTitle(caption);
    const QRect inner = toPixels(innerArea);
    setFixedSize(inner.size());
    // setGeometry places the inner area; move() would place the frame instead.
    setGeometry(inner.translated(s_placementShift));
}

FormWindow::~FormWindow() = default;

void FormWindow::Show()
{
    show();
    raise();
    activateWindow();
    // Fire now rather than wait for the platform's activation, which may come late or not at
    // all; when it does come, this form is already the last activated one and nothing repeats.
    activated();
}

void FormWindow::Unload()
{
    closeForGood();
    deleteLater();
}

void FormWindow::closeForGood()
{
    m_unloading = true;
    // A window manager may or may not give the activation back; do it ourselves, and before this
    // window goes: a manager whose active window disappears activates another one on its own,
    // perhaps another open form, and the main window would then be activated twice.
    if (FormWindow* heir = activationHeir())
        heir->Show();
    close();
}

void FormWindow::setPlacementShift(QPoint shift)
{
    s_placementShift = shift;
}

void FormWindow::setMainForm(FormWindow* form)
{
    s_mainForm = form;
}

QPoint FormWindow::placementShift()
{
    return s_placementShift;
}

FormWindow* FormWindow::mainForm()
{
    return s_mainForm.data();
}

FormWindow* FormWindow::lastActivated()
{
    return s_lastActivated.data();
}

bool FormWindow::event(QEvent* event)
{
    // Let Qt make this the active window first, so the handler sees it active.
    const bool handled = QWidget::event(event);
    // A return from another program or from a message box finds this form still the last
    // activated one and fires nothing; a form on its way out fires nothing either.
    if (event->type() == QEvent::WindowActivate && !m_unloading && isVisible())
        activated();
    return handled;
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    if (m_unloading) {
        event->accept();
        return;
    }
    // Any other close (the window manager's close button, which some managers draw despite the
    // hints) is handled as the window's own close button would be; the window itself stays.
    event->ignore();
    windowManagerClose();
}

FormWindow* FormWindow::activationHeir()
{
    FormWindow* main = s_mainForm.data();
    return main != this ? main : nullptr;
}

void FormWindow::activated()
{
    if (s_lastActivated == this)
        return;
    s_lastActivated = this;
    // A handler that shows another form which shows this one again must not re-enter itself;
    // this form still counts as the last activated one, so nothing fires for it afterwards.
    if (m_activating)
        return;
    m_activating = true;
    const QPointer<FormWindow> self(this);
    Form_Activate();
    if (self)
        m_activating = false;
}

} // namespace ui
