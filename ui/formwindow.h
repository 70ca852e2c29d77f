#pragma once

#include "ui/twips.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace ui {

// A top-level window of the program: fixed inner size and place (in twips), a caption and
// no system menu or title-bar buttons.
//
// Activation: Form_Activate runs when the window is first shown and each time it becomes the
// active window after another window of the program was; never on a return from another
// program, never after a message box. The program-wide "last activated form" decides: a form
// fires only when it differs from the last one. Show() fires synchronously (so a platform that
// activates late or never still draws), and the real activation that follows fires nothing more.
class FormWindow : public QWidget {
    Q_OBJECT

public:
    FormWindow(const QString& caption, const TwipsRect& innerArea, QWidget* parent = nullptr);
    ~FormWindow() override;

    // show(), raise() and activateWindow(); runs Form_Activate when this form was not the
    // last activated one. Returns at once.
    void Show();

    // Closes and destroys the window (deleteLater), then activates the main form.
    void Unload();
    // The same without destroying it: for a window whose owner destroys it.
    void closeForGood();

    // Moves every form created afterwards by this many logical pixels from its layout place, so
    // that the windows keep their places relative to each other (ui/placement.h).
    static void setPlacementShift(QPoint shift);
    static QPoint placementShift();

    // The form that Unload() of any other form gives the activation back to.
    static void setMainForm(FormWindow* form);
    static FormWindow* mainForm();
    static FormWindow* lastActivated();

protected:
    // The window became the active one (by Show or by the platform). By default the rule above;
    // a window of the forms interface asks its rules (forms/desk.h) instead.
    virtual void activated();
    // The form that gets the activation back when this one closes for good, or nullptr.
    virtual FormWindow* activationHeir();

    virtual void Form_Activate() {}
    // A close that comes from the window manager. Default: ignored.
    virtual void windowManagerClose() {}

    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_unloading = false;
    bool m_activating = false;
};

// Runs action once, from the event loop, after window has painted for the first time: work that
// must not delay the first paint but is wanted soon after it.
void afterFirstPaint(QWidget& window, std::function<void()> action);

} // namespace ui
