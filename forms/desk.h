#pragma once

#include <span>
#include <vector>

namespace forms {

class Control;
class OptionButton;
class Window;
class WindowEvents;

// The rules of the program's windows that hold on every platform, kept in one place so that no
// platform can tell them differently: which option button of a window is chosen, where a
// window's keyboard focus goes when its control becomes unusable, which window is active and on
// top, when a window's Form_Activate runs, and what an open question shuts out. A platform
// reports here what the user and the window system do, and shows what this decides.
class Desk {
public:
    // A window of the program, made hidden; its events outlive it.
    void opened(Window& window, WindowEvents& events);
    // The window is gone: it holds nothing more, and it is no longer in the stacking order.
    void closed(Window& window);
    // The window that an Unload of any other gives the activation back to.
    void setMain(Window* window) { m_main = window; }
    Window* main() const { return m_main; }

    // ---- Activation and the stacking order. ----------------------------------------------------
    // The window became the active one: it goes on top, and its Form_Activate runs when it was
    // not the last activated window of the program (so never on a return from another program
    // or from a question), and never from inside its own Form_Activate.
    void activated(Window& window);
    // The last activated window: the active one while the program is.
    Window* active() const { return m_active; }
    // The shown windows, bottom first.
    std::span<Window* const> stackingOrder() const { return m_stack; }
    bool onTop(const Window& window) const { return !m_stack.empty() && m_stack.back() == &window; }
    // The window is on its way out: nothing activates it any more. Returns the window that takes
    // the activation back (the main window), or nullptr when that is the one unloading.
    Window* unloading(Window& window);

    // ---- The keyboard's focus. ------------------------------------------------------------------
    // The keyboard's order through these controls of a window; a control left out never holds the
    // focus by a hand-on.
    void setTabOrder(Window& window, std::span<Control* const> order);
    // The control that holds its window's focus: the keyboard's when the window is active, kept
    // for its return otherwise.
    void focused(Window& window, Control& control);
    Control* focusOf(const Window& window) const;
    // The control that takes the keyboard when the window becomes active: the one holding its
    // focus, or else its first usable, shown control in tab order, which then holds it.
    Control* focusOnActivation(Window& window);
    // The control is about to become unusable or hidden: when it holds its window's focus, the
    // focus goes on to the next usable, shown control in tab order (from the first again after the
    // last), or to none. Nothing is activated or raised for it. Returns the control that holds the
    // window's focus afterwards.
    Control* handOn(Window& window, Control& leaving);

    // ---- Option buttons. ------------------------------------------------------------------------
    void addOption(Window& window, OptionButton& option, int group = 0);
    // Choosing one option button of a window deselects the others of its group; the values to
    // show, in order: the chosen one first.
    struct Choice {
        OptionButton* option;
        bool selected;
    };
    std::vector<Choice> choose(OptionButton& option);

    // ---- Questions. -----------------------------------------------------------------------------
    // While a question is open, no window of the program takes the user's input (presses, keys,
    // menus, activation): only the question does. Timers go on.
    void questionOpened() { ++m_questions; }
    void questionAnswered();
    bool questionOpen() const { return m_questions > 0; }
    // Whether the user's input may reach a window now.
    bool acceptsInput() const { return !questionOpen(); }

private:
    struct Entry {
        Window* window;
        WindowEvents* events;
        std::vector<Control*> tabOrder;
        struct Option {
            OptionButton* option;
            int group;
        };
        std::vector<Option> options;
        Control* focus = nullptr;
        bool unloading = false;
        bool activating = false;
    };
    Entry* find(const Window& window);
    const Entry* find(const Window& window) const;
    Entry* owning(const OptionButton& option);

    std::vector<Entry> m_windows;
    std::vector<Window*> m_stack;
    Window* m_main = nullptr;
    Window* m_active = nullptr;
    int m_questions = 0;
};

} // namespace forms
