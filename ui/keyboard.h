#pragma once

#include <QObject>

class QCoreApplication;

namespace ui {

// Enter (Return, or Enter on the keypad) on a focused push button presses it, as Space does:
// pupils expect it. Dialogs keep their own keys (a message box's Enter answers with its default
// button, Escape with its escape button), so push buttons in a dialog are left alone. Held keys
// press once; Enter with a modifier (Ctrl, Alt, Shift) is left to the widget.
//
// An event filter on the application; one is enough for every window of the program.
class EnterPressesButtons final : public QObject {
    Q_OBJECT

public:
    // Installs itself on the application, whose child it becomes.
    explicit EnterPressesButtons(QCoreApplication& application);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace ui
