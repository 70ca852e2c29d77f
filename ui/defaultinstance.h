#pragma once

#include <QPointer>

#include <functional>

namespace ui {

// The program's single default instance of a form class: created by its first Show, destroyed
// by its own Unload, created anew (blank) by the next Show.
template <class Form>
class DefaultInstance {
public:
    explicit DefaultInstance(std::function<Form*()> create) : m_create(std::move(create)) {}

    // Creates the form if needed, then shows and activates it. Never modal.
    Form& Show()
    {
        if (!m_form)
            m_form = m_create();
        m_form->Show();
        return *m_form;
    }

    // The open form, or nullptr.
    Form* get() const { return m_form.data(); }

private:
    std::function<Form*()> m_create;
    QPointer<Form> m_form;
};

} // namespace ui
