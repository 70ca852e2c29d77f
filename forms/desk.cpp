/*
 * Keeps the program's window rules as plain state that every platform reports into. Each opened
 * window has an Entry in m_windows holding its tab order, option buttons with their groups,
 * remembered focus, and unloading and activating flags. m_stack is the stacking order, bottom
 * first, and m_active and m_main point at windows. Entries are found by a linear search on the
 * window's address, and closed drops the entry and clears every pointer to that window.
 */
#include "forms/desk.h"

#include "forms/controls.h"
#include "forms/window.h"

#include <algorithm>
#include <cassert>

namespace forms {

Desk::Entry* Desk::find(const Window& window)
{
    auto found = std::find_if(m_windows.begin(), m_windows.end(), [&](const Entry& e) { return e.window == &window; });
    return found == m_windows.end() ? nullptr : &*found;
}

const Desk::Entry* Desk::find(const Window& window) const
{
    // The const lookup reuses the non-const search; nothing is changed through the cast.
    return const_cast<Desk*>(this)->find(window);
}

Desk::Entry* Desk::owning(const OptionButton& option)
{
    for (Entry& entry : m_windows) {
        // Searches every window's options, so an option never passed to addOption has no owner.
        if (std::any_of(entry.options.begin(), entry.options.end(), [&](const Entry::Option& o) { return o.option == &option; }))
            return &entry;
    }
    return nullptr;
}

void Desk::opened(Window& window, WindowEvents& events)
{
    // Precondition: a window is opened once until closed.
    assert(find(window) == nullptr);
    m_windows.push_back(Entry{&window, &events, {}, {}});
}

void Desk::closed(Window& window)
{
    std::erase_if(m_windows, [&](const Entry& e) { return e.window == &window; });
    std::erase(m_stack, &window);
    if (m_active == &window)
        m_active = nullptr;
    if (m_main == &window)
        m_main = nullptr;
}

void Desk::activated(Window& window)
{
    Entry* entry = find(window);
    if (entry == nullptr || entry->unloading)
        return;
    // Erasing before pushing moves the window to the top without listing it twice.
    std::erase(m_stack, &window);
    m_stack.push_back(&window);
    if (m_active == &window)
        return; // a return from another program or from a question
    m_active = &window;
    // A handler that shows another window which shows this one again must not re-enter itself;
    // this one still counts as the last activated, so nothing runs for it afterwards.
    if (entry->activating)
        return;
    // Form_Activate may close this window and erase its entry, so the entry is looked up again
    // before the flag is cleared.
    entry->activating = true;
    entry->events->Form_Activate(); // may close windows, this one included
    if (Entry* still = find(window))
        still->activating = false;
}

Window* Desk::unloading(Window& window)
{
    if (Entry* entry = find(window))
        entry->unloading = true;
    std::erase(m_stack, &window);
    // The main window itself unloading leaves no window to take the activation.
    return m_main != &window ? m_main : nullptr;
}

void Desk::setTabOrder(Window& window, std::span<Control* const> order)
{
    if (Entry* entry = find(window))
        entry->tabOrder.assign(order.begin(), order.end());
}

void Desk::focused(Window& window, Control& control)
{
    if (Entry* entry = find(window))
        entry->focus = &control;
}

Control* Desk::focusOf(const Window& window) const
{
    const Entry* entry = find(window);
    return entry ? entry->focus : nullptr;
}

Control* Desk::focusOnActivation(Window& window)
{
    Entry* entry = find(window);
    // A remembered focus wins; only without one is the first usable, shown control chosen and
    // stored.
    if (entry == nullptr || entry->focus != nullptr)
        return entry ? entry->focus : nullptr;
    const auto first = std::find_if(entry->tabOrder.begin(), entry->tabOrder.end(),
                                    [](Control* c) { return c->Enabled() && c->Visible(); });
    entry->focus = first != entry->tabOrder.end() ? *first : nullptr;
    return entry->focus;
}

Control* Desk::handOn(Window& window, Control& leaving)
{
    Entry* entry = find(window);
    if (entry == nullptr)
        return nullptr;
    if (entry->focus != &leaving)
        return entry->focus;
    entry->focus = nullptr;
    const std::vector<Control*>& order = entry->tabOrder;
    const auto at = std::find(order.begin(), order.end(), &leaving);
    // A control missing from the tab order leaves the window without focus.
    if (at == order.end())
        return nullptr;
    const std::size_t from = std::size_t(at - order.begin());
    // Visits each other control once, wrapping: with four controls and the leaving one at index 2,
    // it tries 3, 0, 1. If none is usable, focus stays null.
    for (std::size_t k = 1; k < order.size(); ++k) {
        Control* next = order[(from + k) % order.size()];
        if (next->Enabled() && next->Visible()) {
            entry->focus = next;
            break;
        }
    }
    return entry->focus;
}

void Desk::addOption(Window& window, OptionButton& option, int group)
{
    if (Entry* entry = find(window))
        entry->options.push_back({&option, group});
}

std::vector<Desk::Choice> Desk::choose(OptionButton& option)
{
    // Choosing A where A and B share group 0 and C is in group 1 gives {A true, B false}.
    std::vector<Choice> values{{&option, true}};
    if (Entry* entry = owning(option)) {
        // owning found the entry by this very option, so this search always succeeds.
        const int group = std::find_if(entry->options.begin(), entry->options.end(),
                                       [&](const Entry::Option& o) { return o.option == &option; })->group;
        for (const Entry::Option& other : entry->options) {
            if (other.option != &option && other.group == group)
                values.push_back({other.option, false});
        }
    }
    return values;
}

void Desk::questionAnswered()
{
    // Each answer must match an earlier questionOpened; counting lets questions nest.
    assert(m_questions > 0);
    --m_questions;
}

} // namespace forms
