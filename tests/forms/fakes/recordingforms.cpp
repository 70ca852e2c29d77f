/*
 * Stands in for the forms platform by recording calls instead of drawing. Windows register with
 * the runtime and its desk when built and leave both when destroyed. User actions such as clicks,
 * typing, drops and activation first ask the desk whether input is accepted, so an open question
 * shuts them out. Canvases write each drawing call as a text line into `drawn`, or into a separate
 * list while a layer is being drawn. Asynchronous answers for paste and inflation either run at
 * once or wait in the runtime until `answerHeld`, and a window that is unloaded or destroyed drops
 * the answers it owns. Posted work runs only when `runPosted` is called.
 */
#include "tests/forms/fakes/recordingforms.h"

#include "tests/forms/fakes/calltext.h"

#include "pool/inflate.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace forms::recording {

namespace {

using calltext::colour;
using calltext::number;

// Characters, not bytes, of UTF-8 text.
std::size_t characters(std::string_view text)
{
    // UTF-8 continuation bytes have the top bits 10, so counting the other bytes counts code
    // points: the 6 bytes of "距離" give 2.
    return std::size_t(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

} // namespace

Desk& deskOf(Window& window)
{
    return window.runtime().desk();
}

forms::Window& asWindow(Window& window)
{
    return window;
}

void Button::click()
{
    // A button with no owner window is checked only for being enabled; one with an owner also
    // needs the desk to accept input.
    if (!Enabled() || (ownerWindow() && !deskOf(*ownerWindow()).acceptsInput()))
        return;
    for (const auto& handler : m_handlers)
        handler();
}

void Option::setValue(bool selected)
{
    // Clearing touches only this option. Selecting asks the desk for the new state of every option
    // in the same window and group.
    if (!selected) {
        m_value = false;
        return;
    }
    // The cast relies on every option of a recording window being an `Option`, which `addOption`
    // ensures.
    for (const Desk::Choice& choice : deskOf(m_window).choose(*this))
        static_cast<Option*>(choice.option)->m_value = choice.selected;
}

void Option::click()
{
    // Only the user's click obeys the enabled state and an open question; a direct `setValue` from
    // the program does not.
    if (Enabled() && deskOf(m_window).acceptsInput()) {
        setValue(true);
        userChose();
    }
}

void Number::type(std::string_view text)
{
    if (!Enabled() || !deskOf(m_window).acceptsInput())
        return;
    std::string typed;
    for (const char c : text) {
        typed += c;
        // Each prefix typed so far is tried in turn, and fewer than 9 digits keeps `stoi` inside
        // int range. With range 1..100, typing "105" sets 1, then 10, and rejects 105, so the
        // value stays 10. A prefix equal to the current value raises no event.
        const bool whole = !typed.empty() && typed.find_first_not_of("0123456789") == std::string::npos && typed.size() < 9;
        const int n = whole ? std::stoi(typed) : 0;
        if (whole && n >= m_least && n <= m_most && n != m_value) {
            m_value = n;
            userChanged(n);
        }
    }
}

void Number::step(int steps)
{
    if (!Enabled() || !deskOf(m_window).acceptsInput())
        return;
    for (int k = 0; k < std::abs(steps); ++k) {
        // Moves one unit at a time and clamps to the range, so a step past the bound raises no
        // event. With the value at 9 and 10 as the most, `step(3)` changes it once, to 10.
        const int n = std::clamp(m_value + (steps > 0 ? 1 : -1), m_least, m_most);
        if (n != m_value) {
            m_value = n;
            userChanged(n);
        }
    }
}

void Canvas::record(std::string line)
{
    m_target->push_back(std::move(line));
}

void Canvas::setBackColor(Colour colour)
{
    record("Back " + calltext::colour(colour));
    Cls();
}

void Canvas::Line(Point from, Point to, Colour c)
{
    record("Line " + number(from.x) + " " + number(from.y) + " " + number(to.x) + " " + number(to.y) + " " + colour(c));
}

void Canvas::Box(Point corner1, Point corner2, Colour c, bool filled)
{
    record("Box " + number(corner1.x) + " " + number(corner1.y) + " " + number(corner2.x) + " " + number(corner2.y) +
           " " + colour(c) + (filled ? " filled" : ""));
}

void Canvas::Print(std::string_view text)
{
    // The line records the position the text started at. The position then moves to the start of
    // the next line.
    record("Print " + number(m_currentX) + " " + number(m_currentY) + " " + std::string(text) + " " + colour(m_fore));
    m_currentX = 0;
    m_currentY += TextHeight();
}

void Canvas::Print()
{
    m_currentX = 0;
    m_currentY += TextHeight();
}

void Canvas::Cls()
{
    // While a layer is being drawn, `m_target` points elsewhere, so `Cls` resets only the position
    // and keeps `drawn`.
    if (m_target == &drawn)
        drawn.clear();
    m_currentX = 0;
    m_currentY = 0;
}

double Canvas::TextWidth(std::string_view text) const
{
    // Widths are measured in characters, so layouts in tests come out in character units.
    return double(characters(text));
}

void Canvas::Move(Sprite& sprite, double left, double top)
{
    // The reference cast throws `std::bad_cast` for a sprite that is not a `Figure`.
    auto& figure = dynamic_cast<Figure&>(sprite);
    figure.left = left;
    figure.top = top;
}

std::vector<std::string> Canvas::layer()
{
    std::vector<std::string> lines;
    if (!m_layerVisible || !m_layer)
        return lines;
    // Drawing is redirected to a local list while the layer callback runs. The saved position is
    // then restored so the main drawing continues where it was.
    const double x = m_currentX;
    const double y = m_currentY;
    m_target = &lines;
    m_layer();
    m_target = &drawn;
    m_currentX = x;
    m_currentY = y;
    return lines;
}

Window::Window(Runtime& runtime, std::string windowName, std::string windowCaption, const TwipsRect& area,
               WindowEvents& events)
    : name(std::move(windowName)), caption(std::move(windowCaption)), innerArea(area), m_runtime(runtime),
      m_events(events)
{
    // Registering here is what lets `Runtime::window` find the window and lets the desk track its
    // focus and activation.
    m_runtime.windows.push_back(this);
    m_runtime.desk().opened(*this, m_events);
}

Window::~Window()
{
    // Held answers owned by this window are disowned so that `answerHeld` skips them rather than
    // calling into a destroyed window.
    for (Runtime::Held& h : m_runtime.m_held) {
        if (h.owner == this)
            h.owner = nullptr;
    }
    std::erase(m_runtime.windows, this);
    m_runtime.desk().closed(*this);
    if (m_runtime.mainWindow == this)
        m_runtime.mainWindow = nullptr;
}

template <class C>
C& Window::add(std::unique_ptr<C> control)
{
    // The reference is taken before the move. Moving the `unique_ptr` into `m_controls` leaves the
    // object where it is, so the reference stays valid.
    C& added = *control;
    added.setWindow(*this);
    m_controls.push_back(std::move(control));
    return added;
}

CommandButton& Window::addButton(std::string_view name_, const TwipsRect& box, std::string_view caption_)
{
    // Boxes are keyed by name, so a second control with the same name replaces the first one's
    // box.
    boxes[std::string(name_)] = box;
    return add(std::make_unique<Button>(std::string(name_), std::string(caption_)));
}

OptionButton& Window::addOption(std::string_view name_, const TwipsRect& box, std::string_view caption_, int group)
{
    boxes[std::string(name_)] = box;
    Option& option = add(std::make_unique<Option>(*this, std::string(name_), std::string(caption_)));
    m_runtime.desk().addOption(*this, option, group);
    return option;
}

Label& Window::addLabel(std::string_view name_, const TwipsRect& box, std::string_view caption_)
{
    boxes[std::string(name_)] = box;
    return add(std::make_unique<Text>(std::string(name_), std::string(caption_)));
}

// A line records no box, and its coordinates are ignored.
forms::Line& Window::addLine(std::string_view name_, int, int, int, int)
{
    return add(std::make_unique<Rule>(std::string(name_)));
}

Picture& Window::addPicture(std::string_view name_, const TwipsRect& box, Border)
{
    boxes[std::string(name_)] = box;
    return add(std::make_unique<Canvas>(std::string(name_)));
}

forms::List& Window::addList(std::string_view name_, const TwipsRect& box)
{
    boxes[std::string(name_)] = box;
    return add(std::make_unique<Lines>(std::string(name_)));
}

NumberBox& Window::addNumberBox(std::string_view name_, const TwipsRect& box, int least, int most)
{
    boxes[std::string(name_)] = box;
    return add(std::make_unique<Number>(*this, std::string(name_), least, most));
}

Sprite& Window::addSprite(std::string_view name_, Picture&, const TwipsRect&, const Bitmap&)
{
    return add(std::make_unique<Figure>(std::string(name_)));
}

void Window::setTabOrder(std::span<Control* const> order)
{
    // `tabOrder` keeps the names for tests to read, while the desk gets the control pointers it
    // needs to move the focus.
    tabOrder.clear();
    for (const Control* control : order)
        tabOrder.push_back(control->Name());
    m_runtime.desk().setTabOrder(*this, order);
}

void Window::setAccessibleTable(std::string_view tableName, std::span<const std::vector<Control*>> rows)
{
    // Each call replaces the named table whole.
    auto& table = tables[std::string(tableName)];
    table.clear();
    for (const auto& row : rows) {
        table.emplace_back();
        for (const Control* control : row)
            table.back().push_back(control->Name());
    }
}

MenuEntry& Window::addMenuEntry(std::string_view text, Shortcut shortcut, std::function<void()> chosen)
{
    auto& item = *m_menu.emplace_back(std::make_unique<MenuItem>(std::string(text), false));
    item.shortcut = shortcut;
    item.chosen = std::move(chosen);
    return item;
}

MenuEntry& Window::addMenuCheck(std::string_view text, std::function<void(bool)> toggled)
{
    auto& item = *m_menu.emplace_back(std::make_unique<MenuItem>(std::string(text), true));
    item.toggled = std::move(toggled);
    return item;
}

bool Window::drop(std::vector<OpenedFile> files)
{
    // Returns false when no drop handler is set or a question is open, which the tests assert on.
    if (!m_dropped || !deskOf(*this).acceptsInput())
        return false;
    m_dropped(std::move(files));
    return true;
}

void Window::addMenuSeparator()
{
    m_menu.push_back(std::make_unique<MenuItem>(std::string(), false));
}

const std::vector<std::unique_ptr<MenuItem>>& Window::menu()
{
    // The about-to-show hook runs first, so the entries' enabled state reflects the current data
    // each time the menu is read.
    if (m_aboutToShow)
        m_aboutToShow();
    return m_menu;
}

void Window::choose(std::string_view text)
{
    // Goes through `menu()`, so entries are refreshed before matching. A disabled entry is
    // silently ignored, and an unknown text throws.
    for (const auto& item : menu()) {
        if (item->text != text)
            continue;
        if (!item->enabled)
            return;
        if (item->check) {
            item->checked = !item->checked;
            item->toggled(item->checked);
        } else {
            item->chosen();
        }
        return;
    }
    throw std::logic_error("no menu entry " + std::string(text));
}

void Window::Show()
{
    // Every `Show` reports an activation; the desk decides whether `Form_Activate` actually runs.
    shown = true;
    m_runtime.desk().activated(*this);
}

void Window::activate()
{
    // A user's activation is ignored while a question is open.
    if (m_runtime.desk().acceptsInput())
        m_runtime.desk().activated(*this);
}

void Window::Unload()
{
    unloaded = true;
    // Disowns held answers as the destructor does. The desk may then hand back a window, the main
    // one in the tests, to show again. `shown` is cleared last, after which `Runtime::window` no
    // longer finds this window.
    for (Runtime::Held& h : m_runtime.m_held) {
        if (h.owner == this)
            h.owner = nullptr;
    }
    if (forms::Window* main = m_runtime.desk().unloading(*this))
        main->Show();
    shown = false;
}

Control* Window::find(std::string_view wanted) const
{
    for (const auto& control : m_controls) {
        if (control->Name() == wanted)
            return control.get();
    }
    return nullptr;
}

void Timer::tick()
{
    // Throwing makes a test fail when it ticks a timer that the code has stopped.
    if (!m_on)
        throw std::logic_error("a timer that is off does not tick");
    m_tick();
}

Runtime::~Runtime() = default;

std::unique_ptr<forms::Window> Runtime::newWindow(std::string_view name, std::string_view caption,
                                                  const TwipsRect& innerArea, WindowEvents& events)
{
    return std::make_unique<Window>(*this, std::string(name), std::string(caption), innerArea, events);
}

void Runtime::answer(Window& owner, std::function<void()> answer)
{
    // With `holdAnswers` set, the answer waits with its owner until `answerHeld`. Otherwise it
    // runs at once, inside the call that asked.
    if (holdAnswers)
        m_held.push_back({&owner, std::move(answer)});
    else
        answer();
}

void Runtime::answerHeld()
{
    // Moving the queue out first means answers that queue new held answers put them in the fresh
    // `m_held`, and those are not run in this pass.
    std::vector<Held> held = std::move(m_held);
    m_held.clear();
    for (Held& h : held) {
        if (h.owner)
            h.answer();
    }
}

void Runtime::pasteText(forms::Window& owner, std::string_view, std::function<void(std::string)> pasted)
{
    // The clipboard is read when the answer runs, not when paste was asked for, so a held paste
    // sees later changes.
    answer(dynamic_cast<Window&>(owner), [this, pasted = std::move(pasted)] { pasted(clipboard); });
}

void Runtime::inflate(forms::Window& owner, std::string_view deflated, std::size_t size,
                      std::function<void(std::optional<std::string>)> inflated)
{
    ++inflations;
    // The deflated bytes are copied into the answer because the `string_view` may dangle by the
    // time a held answer runs.
    answer(dynamic_cast<Window&>(owner), [bytes = std::string(deflated), size, inflated = std::move(inflated)] {
        inflated(rw::pool::Inflate(bytes, size));
    });
}

std::unique_ptr<forms::Timer> Runtime::newTimer(int intervalMs, std::function<void()> tick)
{
    return std::make_unique<Timer>(intervalMs, std::move(tick));
}

void Runtime::MsgBox(forms::Window& owner, std::string_view prompt, int buttons, std::string_view title,
                     std::function<void(int)> answered)
{
    // The desk is told first, so input stays shut out until `answer(int)` is called.
    desk().questionOpened();
    questions.push_back(
        {std::string(prompt), std::string(title), buttons, dynamic_cast<Window&>(owner).name, std::move(answered)});
}

void Runtime::openFiles(forms::Window&, std::string_view title, std::string_view filterText, std::size_t,
                        std::function<void(std::vector<OpenedFile>)> opened)
{
    openTitles.push_back(std::string(title) + " " + std::string(filterText));
    // An empty `filesToOpen` stands for a cancelled dialog: the title is still recorded but the
    // callback never runs.
    if (!filesToOpen.empty())
        opened(filesToOpen);
}

void Runtime::saveFile(forms::Window&, std::string_view title, std::string_view stem, std::string_view suffix,
                       std::string_view filterText, std::function<std::string()> data)
{
    // The data function is called at once, and its result is stored with the dialog's texts.
    saved.push_back({std::string(title), std::string(stem), std::string(suffix), std::string(filterText), data()});
}

void Runtime::runPosted()
{
    while (!m_posted.empty()) {
        // The loop checks the queue again after each item, so work posted by work also runs before
        // the call returns.
        const std::function<void()> work = std::move(m_posted.front());
        m_posted.pop_front();
        work();
    }
}

void Runtime::answer(int button)
{
    if (questions.empty())
        throw std::logic_error("no question is open");
    // Questions are answered first in, first out. The desk is told before the callback runs, so
    // the callback may open another question.
    Question question = std::move(questions.front());
    questions.erase(questions.begin());
    desk().questionAnswered();
    question.answered(button);
}

Window* Runtime::window(std::string_view name) const
{
    for (Window* w : windows) {
        // Only shown windows are found, so an unloaded window returns null here.
        if (w->name == name && w->shown)
            return w;
    }
    return nullptr;
}

} // namespace forms::recording
