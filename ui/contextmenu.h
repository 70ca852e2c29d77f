#pragma once

#include <QKeySequence>
#include <QObject>
#include <QPoint>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace ui {

// A window's context menu: a right click anywhere in the window (on any control, usable or not),
// the menu key or Shift+F10 opens it, at the pointer or at the focused control. Its entries'
// shortcuts work in the whole window while the menu is closed. Nothing shows, takes the focus or
// joins the tab order until the menu is opened, and the menu never blocks: it pops up and returns,
// so the window's timers and handlers go on as before while it is open.
class ContextMenu : public QObject {
    Q_OBJECT

public:
    // The window owns this, the menu and its entries.
    explicit ContextMenu(QWidget& window);

    // An entry that runs triggered when chosen or when its shortcut is pressed.
    QAction* addEntry(const QString& text, const QKeySequence& shortcut, std::function<void()> triggered);
    // A check item, unchecked at first; toggled gets the new state.
    QAction* addCheckEntry(const QString& text, std::function<void(bool)> toggled);
    void addSeparator();

    // Runs just before the menu shows, so that the entries can be made usable or greyed.
    void setAboutToShow(std::function<void()> refresh) { m_aboutToShow = std::move(refresh); }

    // Opens the menu with its top-left corner at a point of the screen; returns at once.
    void popup(QPoint globalPos);
    QMenu& menu() const { return *m_menu; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where the keyboard opens the menu: in the middle of the focused control.
    QPoint keyboardPosition() const;

    QWidget& m_window;
    QMenu* m_menu;
    std::function<void()> m_aboutToShow;
};

} // namespace ui
