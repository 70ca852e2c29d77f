#pragma once

#include "forms/runtime.h"
#include "forms/window.h"

#include <functional>
#include <memory>
#include <string_view>

namespace forms {

// A window of the program: its platform window, its controls made on that, and its handlers.
// Derived forms override Form_Activate and windowManagerClose.
class Form : public WindowEvents {
public:
    Form(Runtime& runtime, std::string_view name, std::string_view caption, const TwipsRect& innerArea)
        : m_runtime(runtime), m_window(runtime.newWindow(name, caption, innerArea, *this))
    {
    }
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // Never modal; returns at once.
    void Show() { m_window->Show(); }
    // Closes the window for good; the form's owner lets go of it once the handler is over.
    void Unload()
    {
        m_window->Unload();
        if (m_unloaded)
            m_unloaded();
    }
    void onUnloaded(std::function<void()> unloaded) { m_unloaded = std::move(unloaded); }

    Window& window() const { return *m_window; }
    Runtime& runtime() const { return m_runtime; }

private:
    Runtime& m_runtime;
    std::unique_ptr<Window> m_window;
    std::function<void()> m_unloaded;
};

// The program's single default instance of a form class: created by its first Show, destroyed
// by its own Unload, created anew (blank) by the next Show.
template <class F>
class DefaultInstance {
public:
    DefaultInstance(Runtime& runtime, std::function<std::unique_ptr<F>()> create)
        : m_runtime(runtime), m_create(std::move(create))
    {
    }

    // Creates the form if needed, then shows and activates it.
    F& Show()
    {
        if (!m_form) {
            m_form = m_create();
            m_form->onUnloaded([this] {
                // Not now: the unloading handler still runs on the form.
                std::shared_ptr<F> unloaded(std::move(m_form));
                m_runtime.post([unloaded] {});
            });
        }
        // The reference outlives an Unload that Form_Activate might run.
        F& form = *m_form;
        form.Show();
        return form;
    }

    // The open form, or nullptr.
    F* get() const { return m_form.get(); }

private:
    Runtime& m_runtime;
    std::function<std::unique_ptr<F>()> m_create;
    std::unique_ptr<F> m_form;
};

} // namespace forms
