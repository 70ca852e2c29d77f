#pragma once

#include "forms/mmcontrol.h"
#include "forms/runtime.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

// The forms interface without any platform: every control keeps what it was told, every picture
// writes what it draws as lines of text, timers tick when a test says so, and the message box
// answers when a test says so (as a browser's would, after the handler that asked has returned).
// For testing the windows' behaviour without a display.
namespace forms::recording {

class Window;

// The window's rules (forms/desk.h) as the fake obeys them.
Desk& deskOf(Window& window);
forms::Window& asWindow(Window& window);

// What every control keeps.
template <class Interface>
class Recorded : public Interface {
public:
    explicit Recorded(std::string name) : m_name(std::move(name)) {}
    std::string Name() const override { return m_name; }
    void setEnabled(bool usable) override
    {
        if (!usable)
            handOn();
        m_enabled = usable;
    }
    bool Enabled() const override { return m_enabled; }
    void setVisible(bool visible) override
    {
        if (!visible)
            handOn();
        m_visible = visible;
    }
    bool Visible() const override { return m_visible; }
    void setAccessibleName(std::string_view name) override { accessibleName = name; }
    void setAccessibleDescription(std::string_view text) override { accessibleDescription = text; }
    void SetFocus() override
    {
        if (m_window)
            deskOf(*m_window).focused(asWindow(*m_window), *this);
    }
    // Whether the control holds its window's focus.
    bool focused() const { return m_window && deskOf(*m_window).focusOf(asWindow(*m_window)) == this; }

    void setWindow(Window& window) { m_window = &window; }
    Window* ownerWindow() const { return m_window; }

    std::string accessibleName;
    std::string accessibleDescription;

private:
    void handOn()
    {
        if (m_window)
            deskOf(*m_window).handOn(asWindow(*m_window), *this);
    }

    std::string m_name;
    bool m_enabled = true;
    bool m_visible = true;
    Window* m_window = nullptr;
};

class Button final : public Recorded<CommandButton> {
public:
    Button(std::string name, std::string text) : Recorded(std::move(name)), caption(std::move(text)) {}
    std::string Caption() const override { return caption; }
    void setFont(const Font& f) override { font = f; }
    void onClick(std::function<void()> handler) override { m_handlers.push_back(std::move(handler)); }
    void click() override;

    std::string caption;
    Font font;

private:
    std::vector<std::function<void()>> m_handlers;
};

class Option final : public Recorded<OptionButton> {
public:
    Option(Window& window, std::string name, std::string text)
        : Recorded(std::move(name)), caption(std::move(text)), m_window(window)
    {
    }
    std::string Caption() const override { return caption; }
    void setFont(const Font& f) override { font = f; }
    bool Value() const override { return m_value; }
    void setValue(bool selected) override;
    // A click of the user: selects the option when it is usable.
    void click();

    std::string caption;
    Font font;

private:
    Window& m_window;
    bool m_value = false;
};

class Text final : public Recorded<Label> {
public:
    Text(std::string name, std::string text) : Recorded(std::move(name)), caption(std::move(text)) {}
    std::string Caption() const override { return caption; }
    void setCaption(std::string_view text) override { caption = text; }
    void setFont(const Font& f) override { font = f; }
    void setBackColor(Colour colour) override { back = colour; }
    void setForeColor(Colour colour) override { fore = colour; }
    void setVisibleWidth(int twips) override { visibleWidth = twips; }

    std::string caption;
    Font font;
    Colour back;
    Colour fore;
    int visibleWidth = 0;
};

class Rule final : public Recorded<forms::Line> {
public:
    using Recorded::Recorded;
};

class Figure final : public Recorded<Sprite> {
public:
    using Recorded::Recorded;
    double left = 0;
    double top = 0;
};

// Writes each drawing as a line: "Line 0 20 36 20 #ffffff", "Box 3 35 4 30 #0000ff filled",
// "Print 19 37 ｙ", "Print", "Cls". A text line is one unit high and each character one unit
// wide; one logical pixel is a tenth of a unit.
class Canvas final : public Recorded<Picture> {
public:
    using Recorded::Recorded;

    void setBackColor(Colour colour) override;
    void setForeColor(Colour colour) override { m_fore = colour; }
    Colour ForeColor() const override { return m_fore; }
    void setFont(const Font& f) override { font = f; }
    void condenseFontToFit(std::span<const std::string_view>) override { condensed = true; }
    void setUserScale(double width, double height) override
    {
        m_scaleWidth = width;
        m_scaleHeight = height;
    }
    double ScaleWidth() const override { return m_scaleWidth; }
    double ScaleHeight() const override { return m_scaleHeight; }
    double PixelWidth() const override { return 0.1; }
    double PixelHeight() const override { return 0.1; }
    void Line(Point from, Point to, Colour colour) override;
    void Box(Point corner1, Point corner2, Colour colour, bool filled) override;
    double CurrentX() const override { return m_currentX; }
    double CurrentY() const override { return m_currentY; }
    void setCurrentX(double x) override { m_currentX = x; }
    void setCurrentY(double y) override { m_currentY = y; }
    void Print(std::string_view text) override;
    void Print() override;
    void Cls() override;
    double TextWidth(std::string_view text) const override;
    double TextHeight() const override { return 1.0; }
    void Move(Sprite& sprite, double left, double top) override;
    void setLayer(std::function<void()> draw) override { m_layer = std::move(draw); }
    void setLayerVisible(bool visible) override { m_layerVisible = visible; }
    bool LayerVisible() const override { return m_layerVisible; }
    void updateLayer() override {}

    // What the picture's image holds: every drawing since the last Cls or back colour.
    std::vector<std::string> drawn;
    // The layer's drawing over the image, as the picture would show it now; empty when hidden.
    std::vector<std::string> layer();

    Font font;
    bool condensed = false;

private:
    void record(std::string line);

    Colour m_fore;
    double m_scaleWidth = 0;
    double m_scaleHeight = 0;
    double m_currentX = 0;
    double m_currentY = 0;
    std::function<void()> m_layer;
    bool m_layerVisible = false;
    std::vector<std::string>* m_target = &drawn;
};

class Lines final : public Recorded<forms::List> {
public:
    using Recorded::Recorded;
    void setFont(const Font& f) override { font = f; }
    void setLines(std::span<const ListLine> shown) override { lines.assign(shown.begin(), shown.end()); }

    std::vector<ListLine> lines;
    Font font;
};

class Number final : public Recorded<NumberBox> {
public:
    Number(Window& window, std::string name, int least, int most)
        : Recorded(std::move(name)), m_window(window), m_least(least), m_most(most), m_value(least)
    {
    }
    void setFont(const Font& f) override { font = f; }
    int Value() const override { return m_value; }
    void setValue(int value) override { m_value = std::clamp(value, m_least, m_most); }
    // The user types this text into the emptied box, a key at a time, then presses Enter: each
    // whole number within the range on the way is a change; what is left that is none is put back.
    void type(std::string_view text);
    // The user presses Up (+1) or Down (-1) so many times.
    void step(int steps);

    Font font;

private:
    Window& m_window;
    int m_least;
    int m_most;
    int m_value;
};

struct MenuItem final : public MenuEntry {
    MenuItem(std::string entryText, bool isCheck) : text(std::move(entryText)), check(isCheck) {}
    void setEnabled(bool usable) override { enabled = usable; }
    bool Enabled() const override { return enabled; }

    std::string text; // empty: a separator
    bool check = false;
    bool checked = false;
    bool enabled = true;
    Shortcut shortcut = Shortcut::None;
    std::function<void()> chosen;
    std::function<void(bool)> toggled;
};

class Runtime;

class Window final : public forms::Window {
public:
    Window(Runtime& runtime, std::string windowName, std::string windowCaption, const TwipsRect& area,
           WindowEvents& events);
    ~Window() override;

    CommandButton& addButton(std::string_view name, const TwipsRect& box, std::string_view caption) override;
    OptionButton& addOption(std::string_view name, const TwipsRect& box, std::string_view caption, int group) override;
    Label& addLabel(std::string_view name, const TwipsRect& box, std::string_view caption) override;
    forms::Line& addLine(std::string_view name, int x1, int y1, int x2, int y2) override;
    Picture& addPicture(std::string_view name, const TwipsRect& box, Border border) override;
    forms::List& addList(std::string_view name, const TwipsRect& box) override;
    NumberBox& addNumberBox(std::string_view name, const TwipsRect& box, int least, int most) override;
    Sprite& addSprite(std::string_view name, Picture& picture, const TwipsRect& box, const Bitmap& bitmap) override;
    void sendToBack(Control&) override {}
    void setTabOrder(std::span<Control* const> order) override;
    void hideIcon() override { iconHidden = true; }
    void setAccessibleTable(std::string_view tableName, std::span<const std::vector<Control*>> rows) override;
    void describe(Control& picture, std::string_view tableName, std::span<const std::vector<std::string>> rows) override
    {
        described[picture.Name()] = {std::string(tableName), {rows.begin(), rows.end()}};
    }
    MenuEntry& addMenuEntry(std::string_view text, Shortcut shortcut, std::function<void()> chosen) override;
    MenuEntry& addMenuCheck(std::string_view text, std::function<void(bool)> toggled) override;
    void addMenuSeparator() override;
    void onMenuAboutToShow(std::function<void()> refresh) override { m_aboutToShow = std::move(refresh); }
    void onDropFiles(std::size_t maxBytes, std::function<void(std::vector<OpenedFile>)> dropped) override
    {
        dropMaxBytes = maxBytes;
        m_dropped = std::move(dropped);
    }
    void Show() override;
    void Unload() override;

    // A control by its name; nullptr when there is none.
    Control* find(std::string_view wanted) const;
    template <class C>
    C& get(std::string_view wanted) const
    {
        auto* control = dynamic_cast<C*>(find(wanted));
        if (!control)
            throw std::logic_error("no control " + std::string(wanted));
        return *control;
    }
    // The user opens the context menu and chooses the entry with this text.
    void choose(std::string_view text);
    // The user comes back to this window from another window of the program.
    void activate();
    // A close from outside the program.
    void closeFromOutside() { m_events.windowManagerClose(); }
    // The user drops files onto the window; false when it takes no drop.
    bool drop(std::vector<OpenedFile> files);
    // The menu as the user would see it opened.
    const std::vector<std::unique_ptr<MenuItem>>& menu();

    const std::string name;
    const std::string caption;
    TwipsRect innerArea;
    // Each control's box, by name (lines and sprites aside).
    std::map<std::string, TwipsRect> boxes;
    bool shown = false;
    bool unloaded = false;
    bool iconHidden = false;
    std::size_t dropMaxBytes = 0;
    std::vector<std::string> tabOrder;
    // The tables by name, their rows of control names.
    std::map<std::string, std::vector<std::vector<std::string>>> tables;
    // What each picture was last described as: the table's name and its rows of texts.
    std::map<std::string, std::pair<std::string, std::vector<std::vector<std::string>>>> described;

    Runtime& runtime() const { return m_runtime; }
    // The form the window belongs to.
    WindowEvents& events() const { return m_events; }

private:
    template <class C>
    C& add(std::unique_ptr<C> control);

    Runtime& m_runtime;
    WindowEvents& m_events;
    std::vector<std::unique_ptr<Control>> m_controls;
    std::vector<std::unique_ptr<MenuItem>> m_menu;
    std::function<void()> m_aboutToShow;
    std::function<void(std::vector<OpenedFile>)> m_dropped;
};

class Timer final : public forms::Timer {
public:
    Timer(int interval, std::function<void()> tick) : m_interval(interval), m_tick(std::move(tick)) {}
    void setEnabled(bool on) override { m_on = on; }
    bool Enabled() const override { return m_on; }
    int Interval() const override { return m_interval; }
    // A tick of the running timer; a timer that is off does not tick.
    void tick();

private:
    int m_interval;
    std::function<void()> m_tick;
    bool m_on = false;
};

struct Question {
    std::string prompt;
    std::string title;
    int buttons = 0;
    std::string owner;
    std::function<void(int)> answered;
};

struct SavedFile {
    std::string title;
    std::string stem;
    std::string suffix;
    std::string filter;
    std::string data;
};

class Runtime final : public forms::Runtime {
public:
    ~Runtime() override;

    std::unique_ptr<forms::Window> newWindow(std::string_view name, std::string_view caption, const TwipsRect& innerArea,
                                             WindowEvents& events) override;
    void setMainWindow(forms::Window* window) override
    {
        mainWindow = dynamic_cast<Window*>(window);
        desk().setMain(window);
    }
    std::unique_ptr<forms::Timer> newTimer(int intervalMs, std::function<void()> tick) override;
    void MsgBox(forms::Window& owner, std::string_view prompt, int buttons, std::string_view title,
                std::function<void(int)> answered) override;
    void copyText(std::string_view text) override { clipboard = text; }
    void copyPicture(const Picture& picture, std::string_view) override { clipboard = "picture " + picture.Name(); }
    std::string picturePng(const Picture& picture) override { return "png " + picture.Name(); }
    void saveFile(forms::Window& owner, std::string_view title, std::string_view stem, std::string_view suffix,
                  std::string_view filterText, std::function<std::string()> data) override;
    // The open dialog answers with filesToOpen at once; none is a cancel.
    void openFiles(forms::Window& owner, std::string_view title, std::string_view filterText, std::size_t maxBytes,
                   std::function<void(std::vector<OpenedFile>)> opened) override;
    // The folder dialog answers with filesToOpen, as a folder's files; none is a cancel.
    void openFolder(forms::Window& owner, std::string_view title, std::size_t maxBytes,
                    std::function<void(std::vector<OpenedFile>)> opened) override
    {
        openFiles(owner, title, "folder", maxBytes, std::move(opened));
    }
    // The clipboard's text, at once, or when answerHeld() is called while holdAnswers is on.
    void pasteText(forms::Window& owner, std::string_view, std::function<void(std::string)> pasted) override;
    // zlib's inflation, at once, or held as the pasted text is.
    void inflate(forms::Window& owner, std::string_view deflated, std::size_t size,
                 std::function<void(std::optional<std::string>)> inflated) override;
    std::optional<TwipsRect> workArea() const override { return area; }
    void post(std::function<void()> work) override { m_posted.push_back(std::move(work)); }
    void trace(std::string_view event) override { traced.emplace_back(event); }
    void End() override { ++ends; }
    void keepForReload(Kept what, std::string_view text) override { kept[what] = text; }
    std::string keptForReload(Kept what) override { return kept[what]; }
    void setUnsavedWork(bool on) override { unsaved = on; }

    // Runs the work posted so far, as the event loop would once the handler is over.
    void runPosted();
    // Answers the open question, as the user would.
    void answer(int button);
    // Gives the answers held back so far (a browser's, which come after the handler that asked),
    // except those of windows unloaded since: they go nowhere.
    void answerHeld();

    // The open windows, by name.
    Window* window(std::string_view name) const;
    std::vector<Window*> windows;
    Window* mainWindow = nullptr;
    std::vector<Question> questions; // still open
    std::string clipboard;
    std::vector<SavedFile> saved;
    std::vector<OpenedFile> filesToOpen;
    std::vector<std::string> openTitles; // each open dialog's title and filter
    std::vector<std::string> traced;
    int ends = 0;
    // Where windows can be seen whole; none, as a platform that cannot tell.
    std::optional<TwipsRect> area;
    // Clipboard texts and inflations answer only when answerHeld() is called.
    bool holdAnswers = false;
    // Inflations asked for so far.
    int inflations = 0;
    // What a browser tab would keep across a reload, and whether leaving would ask.
    std::map<Kept, std::string> kept;
    bool unsaved = false;

private:
    struct Held {
        Window* owner;
        std::function<void()> answer;
    };
    friend class Window;
    void answer(Window& owner, std::function<void()> answer);

    std::deque<std::function<void()>> m_posted;
    std::vector<Held> m_held;
};

// A multimedia control that keeps every property set: "Stop", "Close", "FileName pinpon.wav", ...
class RecordingMMControl final : public MMControl {
public:
    void setCommand(std::string_view command) override { log.emplace_back(command); }
    void setFileName(std::string_view fileName) override { log.push_back("FileName " + std::string(fileName)); }
    std::vector<std::string> log;
};

} // namespace forms::recording
