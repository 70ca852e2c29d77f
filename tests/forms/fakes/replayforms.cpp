/*
 * Wraps a platform's forms runtime so that each call the program makes on a window, control, menu
 * entry, picture, timer or the runtime is written down through note as one line of text and then
 * passed on to the platform's own object. Each Runtime::Window is both the program's window and
 * the platform window's WindowEvents, so the platform's activations and closes are noted too
 * before they reach the form. Its controls are Traced wrappers kept by name, and platformOf
 * unwraps them wherever the platform needs its own control. Time belongs to the replay: timers
 * never reach the platform and tick only inside advance, and message boxes, open dialogs and
 * pastes are answered by the replay itself. recordedRun lists the user's steps, which drive a run
 * through click, select, type, choose, drop, answer and advance in order.
 */
#include "tests/forms/fakes/replayforms.h"

#include "tests/forms/fakes/calltext.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace forms::replay {

namespace {

using calltext::colour;
using calltext::number;

// Wraps the text in double quotes exactly as given, with nothing escaped, so a caption or prompt
// in a note stands apart from the words around it.
std::string quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

// Writes a rectangle as its left and top corner, then its width x height, all in brackets, the
// form every control and window line of the notes uses.
std::string box(const TwipsRect& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height) + ")";
}

// Writes a point in the picture's user scale as (x,y), each coordinate through the shared number
// formatting so the same value reads the same on each platform.
std::string point(Point p)
{
    return "(" + number(p.x) + "," + number(p.y) + ")";
}

// Gives the points followed by "pt", then " bold" only when bold and " spacing" with its value
// only when letterSpacing is not zero; a plain font is therefore just its size.
std::string font(const Font& f)
{
    return number(f.points) + "pt" + (f.bold ? " bold" : "") + (f.letterSpacing != 0.0 ? " spacing " + number(f.letterSpacing) : "");
}

// What every written-down control gives: the platform's control it passes its calls on to.
class Traced {
public:
    // Lets platformOf tell the replay's own controls apart from any other Control through a
    // dynamic_cast, whatever interface they implement.
    virtual ~Traced() = default;
    // The platform's control this wrapper passes every call on to; the platform needs it because
    // it knows nothing of the wrappers.
    virtual Control& platform() = 0;
};

// Unwraps a control handed back by the program before it goes to the platform, as in tab orders,
// tables, sprites and moves. Any control this replay did not make throws logic_error rather than
// reaching the platform.
Control& platformOf(Control& control)
{
    auto* traced = dynamic_cast<Traced*>(&control);
    if (traced == nullptr)
        throw std::logic_error("a control the replay did not make");
    return traced->platform();
}

// Every setter first notes its call under the prefix, the window's name and the control's name as
// in "Form1.Command6", then passes it on. Getters are passed on without a note, so only changes
// show in the record.
template <class Interface>
class TracedControl : public Interface, public Traced {
public:
    // The inner control stays owned by the platform's window; this wrapper holds only a reference,
    // so it must not outlive that window.
    TracedControl(Runtime& replay, std::string prefix, Interface& inner)
        : m_replay(replay), m_prefix(std::move(prefix)), m_inner(inner)
    {
    }
    // Returns the inner control for platformOf, the only way the replay reaches the platform's own
    // object from the wrapper.
    Control& platform() override { return m_inner; }

    std::string Name() const override { return m_inner.Name(); }
    void setEnabled(bool usable) override
    {
        say("enabled " + std::to_string(usable));
        m_inner.setEnabled(usable);
    }
    bool Enabled() const override { return m_inner.Enabled(); }
    void setVisible(bool visible) override
    {
        say("visible " + std::to_string(visible));
        m_inner.setVisible(visible);
    }
    bool Visible() const override { return m_inner.Visible(); }
    void setAccessibleName(std::string_view name) override
    {
        say("accessible name " + quoted(name));
        m_inner.setAccessibleName(name);
    }
    void setAccessibleDescription(std::string_view text) override
    {
        say("accessible description " + quoted(text));
        m_inner.setAccessibleDescription(text);
    }
    void SetFocus() override
    {
        say("focus");
        m_inner.SetFocus();
    }

protected:
    // Every note of a control goes through the runtime's note, so a quiet picture layer silences
    // its controls' notes as well.
    void say(const std::string& what) { m_replay.note(m_prefix + " " + what); }
    Runtime& m_replay;
    std::string m_prefix;
    Interface& m_inner;
};

// A button with its caption and a font of its own.
template <class Interface>
class TracedCaptioned : public TracedControl<Interface> {
public:
    using TracedControl<Interface>::TracedControl;
    std::string Caption() const override { return this->m_inner.Caption(); }
    void setFont(const Font& f) override
    {
        this->say("font " + font(f));
        this->m_inner.setFont(f);
    }
};

// The program's click handlers are wrapped before they reach the platform, so a click from either
// the platform or the replay is noted as "Click" before the program's handler runs.
class TracedButton final : public TracedCaptioned<CommandButton> {
public:
    using TracedCaptioned::TracedCaptioned;
    void onClick(std::function<void()> handler) override
    {
        // Captures this: the platform's button calls back into this wrapper, which must live as
        // long as the button can be clicked.
        m_inner.onClick([this, handler = std::move(handler)] {
            say("Click");
            handler();
        });
    }
    // Goes straight to the platform's button, whose handlers are the wrapped ones, so the "Click"
    // note is written exactly once.
    void click() override { m_inner.click(); }
};

class TracedOption final : public TracedCaptioned<OptionButton> {
public:
    // A forwarding constructor stands in for the inherited one, because the constructor has to
    // register with the platform's option as it is made.
    template <class... A>
    explicit TracedOption(A&&... args) : TracedCaptioned(std::forward<A>(args)...)
    {
        // A press on the platform's option reaches the window through this one.
        m_inner.onChosen([this] { chosenByUser(); });
    }
    // The user has chosen this option.
    void chosenByUser()
    {
        // Noted before the window hears of it, so the record shows the choice ahead of whatever
        // the window does about it.
        say("chosen");
        userChose();
    }
    bool Value() const override { return m_inner.Value(); }
    // The program's own settings are noted as "value", a user's choice as "chosen"; select writes
    // both, in that order.
    void setValue(bool selected) override
    {
        say("value " + std::to_string(selected));
        m_inner.setValue(selected);
    }
};

// A control with a font and colours of its own.
template <class Interface>
class TracedLook : public TracedControl<Interface> {
public:
    using TracedControl<Interface>::TracedControl;
    void setFont(const Font& f) override
    {
        this->say("font " + font(f));
        this->m_inner.setFont(f);
    }
    void setBackColor(Colour c) override
    {
        this->say("backcolor " + colour(c));
        this->m_inner.setBackColor(c);
    }
    void setForeColor(Colour c) override
    {
        this->say("forecolor " + colour(c));
        this->m_inner.setForeColor(c);
    }
};

// A label adds its caption and visible width to the font and colours of TracedLook; each change is
// noted before it is passed on.
class TracedLabel final : public TracedLook<Label> {
public:
    using TracedLook::TracedLook;
    std::string Caption() const override { return m_inner.Caption(); }
    void setCaption(std::string_view text) override
    {
        say("caption " + quoted(text));
        m_inner.setCaption(text);
    }
    void setVisibleWidth(int twips) override
    {
        say("visible width " + std::to_string(twips));
        m_inner.setVisibleWidth(twips);
    }
};

class TracedLine final : public TracedControl<forms::Line> {
public:
    using TracedControl::TracedControl;
};

class TracedSprite final : public TracedControl<Sprite> {
public:
    using TracedControl::TracedControl;
};

class TracedList final : public TracedControl<forms::List> {
public:
    using TracedControl::TracedControl;
    void setFont(const Font& f) override
    {
        say("font " + font(f));
        m_inner.setFont(f);
    }
    // Notes every line's text quoted, with "!" after those marked for attention, all on one note,
    // so a whole list shown reads as one step.
    void setLines(std::span<const ListLine> lines) override
    {
        std::string said = "lines";
        for (const ListLine& line : lines)
            said += " " + quoted(line.text) + (line.attention ? "!" : "");
        say(said);
        m_inner.setLines(lines);
    }
};

// As with the option, a forwarding constructor lets the wrapper register for the platform box's
// changes while it is built.
class TracedNumberBox final : public TracedControl<NumberBox> {
public:
    template <class... A>
    explicit TracedNumberBox(A&&... args) : TracedControl(std::forward<A>(args)...)
    {
        // What the user types into the platform's box reaches the window through this one.
        m_inner.onChanged([this](int value) { changedByUser(value); });
    }
    // The user has made the box show this number.
    void changedByUser(int value)
    {
        // A user's change is noted as "changed" and the program's setValue as "number", so the
        // record tells them apart.
        say("changed " + std::to_string(value));
        userChanged(value);
    }
    void setFont(const Font& f) override
    {
        say("font " + font(f));
        m_inner.setFont(f);
    }
    int Value() const override { return m_inner.Value(); }
    void setValue(int value) override
    {
        say("number " + std::to_string(value));
        m_inner.setValue(value);
    }
};

// Drawing calls are noted with their points and colour; the current position and the measuring
// getters are passed on without a note, since they change nothing shown.
class TracedPicture final : public TracedLook<Picture> {
public:
    using TracedLook::TracedLook;
    Colour ForeColor() const override { return m_inner.ForeColor(); }
    void condenseFontToFit(std::span<const std::string_view> lines) override
    {
        say("condense to fit " + std::to_string(lines.size()) + " lines");
        m_inner.condenseFontToFit(lines);
    }
    void setUserScale(double width, double height) override
    {
        say("scale " + number(width) + " " + number(height));
        m_inner.setUserScale(width, height);
    }
    double ScaleWidth() const override { return m_inner.ScaleWidth(); }
    double ScaleHeight() const override { return m_inner.ScaleHeight(); }
    double PixelWidth() const override { return m_inner.PixelWidth(); }
    double PixelHeight() const override { return m_inner.PixelHeight(); }
    void Line(Point from, Point to, Colour c) override
    {
        say("line " + point(from) + " " + point(to) + " " + colour(c));
        m_inner.Line(from, to, c);
    }
    void Box(Point corner1, Point corner2, Colour c, bool filled) override
    {
        say("box " + point(corner1) + " " + point(corner2) + " " + colour(c) + (filled ? " filled" : ""));
        m_inner.Box(corner1, corner2, c, filled);
    }
    double CurrentX() const override { return m_inner.CurrentX(); }
    double CurrentY() const override { return m_inner.CurrentY(); }
    void setCurrentX(double x) override { m_inner.setCurrentX(x); }
    void setCurrentY(double y) override { m_inner.setCurrentY(y); }
    // Where a text goes is said to the logical pixel: the platforms measure texts each in its own
    // way, and a text placed by its width may stand a fraction of a pixel apart.
    void Print(std::string_view text) override
    {
        // With a pixel width of 0.1, a CurrentX of 1.96 divides to 19.6 and rounds to 20, so a
        // text placed 0.04 units apart on another platform still reads the same.
        say("print " + quoted(text) + " at (" + number(std::round(CurrentX() / PixelWidth())) + "," +
            number(std::round(CurrentY() / PixelHeight())) + ")px");
        m_inner.Print(text);
    }
    void Print() override
    {
        say("print line end");
        m_inner.Print();
    }
    void Cls() override
    {
        say("cls");
        m_inner.Cls();
    }
    double TextWidth(std::string_view text) const override { return m_inner.TextWidth(text); }
    double TextHeight() const override { return m_inner.TextHeight(); }
    void Move(Sprite& sprite, double left, double top) override
    {
        say("move " + sprite.Name() + " " + point({left, top}));
        // The sprite is named in the note by its own name, but the platform moves its own sprite,
        // unwrapped by platformOf.
        m_inner.Move(static_cast<Sprite&>(platformOf(sprite)), left, top);
    }
    void setLayer(std::function<void()> draw) override
    {
        // The layer is drawn whenever the platform paints: what it draws is no call of the run's.
        m_inner.setLayer([this, draw = std::move(draw)] {
            // The layer draws whenever the platform paints, which is no step of the run, so its
            // calls are left out of the notes between quiet(true) and quiet(false).
            m_replay.quiet(true);
            draw();
            m_replay.quiet(false);
        });
    }
    void setLayerVisible(bool visible) override
    {
        say("layer visible " + std::to_string(visible));
        m_inner.setLayerVisible(visible);
    }
    bool LayerVisible() const override { return m_inner.LayerVisible(); }
    void updateLayer() override
    {
        say("layer update");
        m_inner.updateLayer();
    }
};

// Wraps a menu entry: only enabling is noted. chosen holds the action choose runs, because the
// replay opens menus itself instead of through the platform.
class TracedEntry final : public MenuEntry {
public:
    TracedEntry(Runtime& replay, std::string prefix, MenuEntry& inner)
        : m_replay(replay), m_prefix(std::move(prefix)), m_inner(inner)
    {
    }
    void setEnabled(bool usable) override
    {
        m_replay.note(m_prefix + " enabled " + std::to_string(usable));
        m_inner.setEnabled(usable);
    }
    bool Enabled() const override { return m_inner.Enabled(); }

    std::function<void()> chosen;

private:
    Runtime& m_replay;
    std::string m_prefix;
    MenuEntry& m_inner;
};

// Two pupils' saved results and a file that is none, as the class window reads them.
std::vector<OpenedFile> classFiles()
{
    // Named bom, these bytes begin each results file as the class window reads them; the last file
    // is none of the program's and is there to be turned away.
    const std::string bom = "\xEF\xBB\xBF";
    return {
        {"ランダムウォーク-1.csv",
         bom + "平面移動\r\n回数,ｘ座標,ｙ座標,距離\r\n1,2,0,2.0\r\n2,0,0,.0\r\n3,3,-5,5.8\r\n平均,,,2.6\r\n", {}},
        {"ランダムウォーク-2.csv", bom + "直線移動\r\n回数,ｘ座標,ｙ座標,距離\r\n1,-4,0,4.0\r\n2,6,0,6.0\r\n", {}},
        {"写真.png", "\x89PNG\r\n\x1a\n", {}},
    };
}

} // namespace

// A timer of the replay's clock; the platform's timers are never started.
class Runtime::ManualTimer final : public forms::Timer {
public:
    ManualTimer(Runtime& replay, int interval, std::function<void()> tick)
        : m_replay(replay), m_interval(interval), m_tick(std::move(tick))
    {
        m_replay.m_timers.push_back(this);
    }
    // Leaves the runtime's list on destruction, so advance never reaches a deleted timer,
    // including one deleted by its own tick.
    ~ManualTimer() override { std::erase(m_replay.m_timers, this); }
    void setEnabled(bool on) override
    {
        // Setting the state a timer already has changes nothing and writes no note; only real
        // switches appear in the record.
        if (on == m_on)
            return;
        m_replay.note("timer " + std::to_string(m_interval) + (on ? " on" : " off"));
        m_on = on;
        // The due time is set on every switch, so a timer turned back on waits its whole interval
        // again from the replay's current time.
        m_due = m_replay.m_now + m_interval;
    }
    bool Enabled() const override { return m_on; }
    int Interval() const override { return m_interval; }

private:
    Runtime& m_replay;

public:
    // Public so that advance and End can read and change these directly; End switches timers off
    // this way without any note.
    int m_interval;
    std::function<void()> m_tick;
    bool m_on = false;
    double m_due = 0.0;
};

class Runtime::Window final : public forms::Window, public WindowEvents {
public:
    // Registers under its name, replacing any earlier window of that name, so window() finds the
    // newest.
    Window(Runtime& replay, std::string name, WindowEvents& events)
        : m_replay(replay), m_name(std::move(name)), m_events(events)
    {
        m_replay.m_windows[m_name] = this;
    }
    ~Window() override
    {
        // Erases the entry only while it still points to this window, so an older window of the
        // same name that dies later leaves the newer one findable.
        if (auto found = m_replay.m_windows.find(m_name); found != m_replay.m_windows.end() && found->second == this)
            m_replay.m_windows.erase(found);
    }

    // Set by newWindow right after construction, since the platform's window needs this one as its
    // events; every forwarding call assumes it is set.
    std::unique_ptr<forms::Window> inner;
    const std::string& name() const { return m_name; }

    void Form_Activate() override
    {
        say("Form_Activate");
        m_events.Form_Activate();
    }
    void windowManagerClose() override
    {
        say("window manager close");
        m_events.windowManagerClose();
    }

    CommandButton& addButton(std::string_view name, const TwipsRect& r, std::string_view caption) override
    {
        say("button " + std::string(name) + " " + box(r) + " " + quoted(caption));
        // keep wraps the platform's control and files it under its name; the program gets the
        // wrapper and never sees the platform's control.
        return keep<TracedButton>(name, inner->addButton(name, r, caption));
    }
    OptionButton& addOption(std::string_view name, const TwipsRect& r, std::string_view caption, int group) override
    {
        say("option " + std::string(name) + " " + box(r) + " " + quoted(caption) +
            (group != 0 ? " group " + std::to_string(group) : ""));
        return keep<TracedOption>(name, inner->addOption(name, r, caption, group));
    }
    Label& addLabel(std::string_view name, const TwipsRect& r, std::string_view caption) override
    {
        say("label " + std::string(name) + " " + box(r) + " " + quoted(caption));
        return keep<TracedLabel>(name, inner->addLabel(name, r, caption));
    }
    forms::Line& addLine(std::string_view name, int x1, int y1, int x2, int y2) override
    {
        say("line " + std::string(name) + " " + std::to_string(x1) + "," + std::to_string(y1) + " " +
            std::to_string(x2) + "," + std::to_string(y2));
        return keep<TracedLine>(name, inner->addLine(name, x1, y1, x2, y2));
    }
    Picture& addPicture(std::string_view name, const TwipsRect& r, Border border) override
    {
        say("picture " + std::string(name) + " " + box(r) + (border == Border::None ? " borderless" : ""));
        return keep<TracedPicture>(name, inner->addPicture(name, r, border));
    }
    forms::List& addList(std::string_view name, const TwipsRect& r) override
    {
        say("list " + std::string(name) + " " + box(r));
        return keep<TracedList>(name, inner->addList(name, r));
    }
    NumberBox& addNumberBox(std::string_view name, const TwipsRect& r, int least, int most) override
    {
        say("number box " + std::string(name) + " " + box(r) + " " + std::to_string(least) + " to " +
            std::to_string(most));
        return keep<TracedNumberBox>(name, inner->addNumberBox(name, r, least, most));
    }
    Sprite& addSprite(std::string_view name, Picture& picture, const TwipsRect& r, const Bitmap& bitmap) override
    {
        say("sprite " + std::string(name) + " on " + picture.Name() + " " + box(r) + " " + std::to_string(bitmap.width) +
            "x" + std::to_string(bitmap.height));
        // The platform's sprite must sit on the platform's own picture, so the picture is
        // unwrapped before it is passed on.
        return keep<TracedSprite>(name, inner->addSprite(name, static_cast<Picture&>(platformOf(picture)), r, bitmap));
    }
    void sendToBack(Control& control) override
    {
        say("send to back " + control.Name());
        inner->sendToBack(platformOf(control));
    }
    void setTabOrder(std::span<Control* const> order) override
    {
        // Builds the names for one note and the unwrapped controls for the platform in a single
        // pass, keeping both in the program's order.
        std::string names;
        std::vector<Control*> platform;
        for (Control* control : order) {
            names += " " + control->Name();
            platform.push_back(&platformOf(*control));
        }
        say("tab order" + names);
        inner->setTabOrder(platform);
    }
    void hideIcon() override
    {
        say("no icon");
        inner->hideIcon();
    }
    void setAccessibleTable(std::string_view name, std::span<const std::vector<Control*>> rows) override
    {
        // Notes one line for each row and gives the platform the same rows with every control
        // unwrapped.
        std::vector<std::vector<Control*>> platform;
        for (const auto& row : rows) {
            std::string names;
            platform.emplace_back();
            for (Control* control : row) {
                names += " " + control->Name();
                platform.back().push_back(&platformOf(*control));
            }
            say("table " + quoted(name) + " row" + names);
        }
        inner->setAccessibleTable(name, platform);
    }
    MenuEntry& addMenuEntry(std::string_view text, Shortcut shortcut, std::function<void()> chosen) override
    {
        say("menu entry " + quoted(text) + " shortcut " + std::to_string(int(shortcut)));
        // The same wrapped action goes to the platform and to the replay's entry, so a choice
        // either way is noted as "menu chose" before the program's handler runs.
        auto run = [this, text = std::string(text), chosen = std::move(chosen)] {
            say("menu chose " + quoted(text));
            chosen();
        };
        return keepEntry(text, inner->addMenuEntry(text, shortcut, run), run);
    }
    MenuEntry& addMenuCheck(std::string_view text, std::function<void(bool)> toggled) override
    {
        say("menu check " + quoted(text));
        // Shared between the platform's callback and the replay's own action, so both keep one
        // state: from false, a replay choice turns it true and calls toggled(true), and a later
        // platform toggle to false is recorded in it too.
        auto checked = std::make_shared<bool>(false);
        MenuEntry& entry = inner->addMenuCheck(text, [this, text = std::string(text), toggled, checked](bool on) {
            *checked = on;
            say("menu toggled " + quoted(text) + " " + std::to_string(on));
            toggled(on);
        });
        return keepEntry(text, entry, [this, text = std::string(text), toggled, checked] {
            *checked = !*checked;
            say("menu toggled " + quoted(text) + " " + std::to_string(*checked));
            toggled(*checked);
        });
    }
    void addMenuSeparator() override
    {
        say("menu separator");
        inner->addMenuSeparator();
    }
    void onMenuAboutToShow(std::function<void()> refresh) override
    {
        // Kept here as well because choose opens the menu itself and must refresh the entries, as
        // the platform would before showing them.
        m_aboutToShow = refresh;
        inner->onMenuAboutToShow(std::move(refresh));
    }
    void onDropFiles(std::size_t maxBytes, std::function<void(std::vector<OpenedFile>)> dropped) override
    {
        say("takes drops of " + std::to_string(maxBytes) + " bytes");
        // Kept here as well so drop can deliver the replay's files without the platform.
        m_dropped = dropped;
        inner->onDropFiles(maxBytes, std::move(dropped));
    }
    // Files dropped onto the window.
    void drop(std::vector<OpenedFile> files)
    {
        // Noted before the check, so a window that takes no drop still shows the attempt before
        // throwing logic_error.
        say("drop of " + std::to_string(files.size()) + " files");
        if (!m_dropped)
            throw std::logic_error(m_name + " takes no drop");
        m_dropped(std::move(files));
    }
    void Show() override
    {
        say("Show");
        inner->Show();
    }
    void Unload() override
    {
        say("Unload");
        inner->Unload();
    }

    // Looks a wrapper up by name with a transparent comparison, so no string is built for the
    // search; an unknown name throws logic_error.
    Control& control(std::string_view name)
    {
        auto found = m_controls.find(name);
        if (found == m_controls.end())
            throw std::logic_error(m_name + " has no " + std::string(name));
        return *found->second;
    }
    // Opens the menu as a user would: the refresh runs first so each entry's enabled state is
    // current, and a greyed entry is found but does nothing beyond the "menu opens" note.
    void choose(std::string_view text)
    {
        say("menu opens");
        if (m_aboutToShow)
            m_aboutToShow();
        auto found = m_entries.find(text);
        if (found == m_entries.end())
            throw std::logic_error(m_name + " has no menu entry " + std::string(text));
        if (found->second->Enabled())
            found->second->chosen();
    }

private:
    void say(const std::string& what) { m_replay.note(m_name + " " + what); }
    template <class Traced, class Inner>
    Traced& keep(std::string_view name, Inner& platform)
    {
        // The prefix joins the window's and control's names, as in "Form1.Command6"; a second
        // control of the same name replaces and destroys the first wrapper.
        auto control = std::make_unique<Traced>(m_replay, m_name + "." + std::string(name), platform);
        Traced& kept = *control;
        m_controls[std::string(name)] = std::move(control);
        return kept;
    }
    MenuEntry& keepEntry(std::string_view text, MenuEntry& platform, std::function<void()> chosen)
    {
        // Entries are keyed by their text, the same text choose looks for; an entry of the same
        // text replaces the earlier one.
        auto entry = std::make_unique<TracedEntry>(m_replay, m_name + " menu " + quoted(text), platform);
        entry->chosen = std::move(chosen);
        TracedEntry& kept = *entry;
        m_entries[std::string(text)] = std::move(entry);
        return kept;
    }

    Runtime& m_replay;
    std::string m_name;
    WindowEvents& m_events;
    std::map<std::string, std::unique_ptr<Control>, std::less<>> m_controls;
    std::map<std::string, std::unique_ptr<TracedEntry>, std::less<>> m_entries;
    std::function<void()> m_aboutToShow;
    std::function<void(std::vector<OpenedFile>)> m_dropped;
};

Runtime::Runtime(forms::Runtime& platform) : m_platform(platform) {}

// Marks the shared flag false so that posted work still held by the platform does nothing once
// this runtime is gone.
Runtime::~Runtime()
{
    *m_alive = false;
}

std::unique_ptr<forms::Window> Runtime::newWindow(std::string_view name, std::string_view caption,
                                                  const TwipsRect& innerArea, WindowEvents& events)
{
    // Noted before the window exists, so the window's own notes come after its creation line.
    note(std::string(name) + " window " + quoted(caption) + " " + box(innerArea));
    // The replay's window is made first because it is passed to the platform as the new window's
    // events.
    auto window = std::make_unique<Window>(*this, std::string(name), events);
    window->inner = m_platform.newWindow(name, caption, innerArea, *window);
    return window;
}

void Runtime::setMainWindow(forms::Window* window)
{
    // Passes the platform its own window; a null window is passed on as null. The cast holds only
    // for windows made by this runtime.
    m_platform.setMainWindow(window ? static_cast<Window*>(window)->inner.get() : nullptr);
}

std::unique_ptr<forms::Timer> Runtime::newTimer(int intervalMs, std::function<void()> tick)
{
    // The platform makes no timer at all; the ManualTimer registers itself and ticks only in
    // advance.
    return std::make_unique<ManualTimer>(*this, intervalMs, std::move(tick));
}

void Runtime::MsgBox(forms::Window& owner, std::string_view prompt, int buttons, std::string_view title,
                     std::function<void(int)> answered)
{
    note(static_cast<Window&>(owner).name() + " MsgBox " + quoted(prompt) + " " + std::to_string(buttons) + " " +
         quoted(title));
    // Only one question is kept: a second MsgBox before an answer replaces the first one's
    // callback.
    m_question = std::move(answered);
}

void Runtime::answer(int button)
{
    if (!m_question)
        throw std::logic_error("no message box is waiting");
    note("answer " + std::to_string(button));
    // The callback is taken out before it runs, so the handler can ask a new question, and a
    // second answer to the same one throws logic_error.
    std::exchange(m_question, {})(button);
}

void Runtime::copyText(std::string_view text)
{
    note("copy text of " + std::to_string(text.size()) + " bytes");
    // Kept for pasteText, so a paste gives back what the program copied whatever the platform's
    // clipboard holds.
    m_copied = text;
    m_platform.copyText(text);
}

void Runtime::copyPicture(const Picture& picture, std::string_view refusedNote)
{
    note("copy picture " + picture.Name());
    // The const_cast only lets platformOf unwrap the picture; the platform's picture goes on as
    // const.
    m_platform.copyPicture(static_cast<const Picture&>(platformOf(const_cast<Picture&>(picture))), refusedNote);
}

std::string Runtime::picturePng(const Picture& picture)
{
    return m_platform.picturePng(static_cast<const Picture&>(platformOf(const_cast<Picture&>(picture))));
}

void Runtime::saveFile(forms::Window& owner, std::string_view title, std::string_view stem, std::string_view suffix,
                       std::string_view filterText, std::function<std::string()> data)
{
    note(static_cast<Window&>(owner).name() + " save " + quoted(title) + " " + quoted(stem) + " " + quoted(suffix) +
         " " + quoted(filterText));
    m_platform.saveFile(*static_cast<Window&>(owner).inner, title, stem, suffix, filterText, std::move(data));
}

void Runtime::openFiles(forms::Window& owner, std::string_view title, std::string_view filterText, std::size_t maxBytes,
                        std::function<void(std::vector<OpenedFile>)> opened)
{
    // Answered by the replay, as the message box is: the same files on every platform.
    note(static_cast<Window&>(owner).name() + " open " + quoted(title) + " " + quoted(filterText) + " " +
         std::to_string(maxBytes));
    // Every dialog gets every class file, the one that is not a result among them, whatever the
    // title or filter; it never answers with a cancel.
    std::vector<OpenedFile> files;
    for (const OpenedFile& file : classFiles())
        files.push_back(file);
    opened(std::move(files));
}

void Runtime::openFolder(forms::Window& owner, std::string_view title, std::size_t maxBytes,
                         std::function<void(std::vector<OpenedFile>)> opened)
{
    // Goes through openFiles with "folder" as the filter, so a folder's files are the same class
    // files and noted the same way.
    openFiles(owner, title, "folder", maxBytes, std::move(opened));
}

void Runtime::pasteText(forms::Window& owner, std::string_view refusedNote, std::function<void(std::string)> pasted)
{
    // The text the program copied last, whatever the platform's clipboard holds.
    note(static_cast<Window&>(owner).name() + " paste " + quoted(refusedNote));
    // Answers at once, before this method returns; if the program has copied nothing yet the text
    // is empty.
    pasted(m_copied);
}

void Runtime::inflate(forms::Window& owner, std::string_view deflated, std::size_t size,
                      std::function<void(std::optional<std::string>)> inflated)
{
    note(static_cast<Window&>(owner).name() + " inflate " + std::to_string(deflated.size()) + " to " +
         std::to_string(size));
    // The inflation itself is the platform's; only the sizes of the input and the expected output
    // are noted.
    m_platform.inflate(*static_cast<Window&>(owner).inner, deflated, size, std::move(inflated));
}

void Runtime::drop(std::string_view window, std::vector<OpenedFile> files)
{
    note("user drops " + std::to_string(files.size()) + " files on " + std::string(window));
    // The "user drops" note comes before the window's own "drop of" note and before the program's
    // handler runs.
    this->window(window).drop(std::move(files));
}

void Runtime::post(std::function<void()> work)
{
    // Counts the work handed to the platform and not run yet; End sets the count back to zero.
    ++m_pending;
    // alive is copied into the closure so it outlives this runtime; the work checks it before
    // touching this.
    m_platform.post([this, alive = m_alive, work = std::move(work)] {
        if (!*alive)
            return;
        --m_pending;
        if (m_ended)
            return; // nothing of the program runs after the end
        note("posted work runs");
        work();
    });
}

void Runtime::End()
{
    note("End");
    m_ended = true;
    m_pending = 0;
    // Switches every timer off directly, without notes, so advance finds nothing due; m_ended also
    // stops its loop and any posted work.
    for (ManualTimer* timer : m_timers)
        timer->m_on = false;
    m_platform.End();
}

void Runtime::advance(double ms)
{
    // Each round finds the earliest due timer anew, so timers switched, made or deleted by a tick
    // are seen on the next round. With a 1000 ms timer due at 1000, advance(2500) ticks at 1000
    // and 2000, stops at 3000, and ends with the clock at 2500.
    const double until = m_now + ms;
    while (!m_ended) {
        ManualTimer* next = nullptr;
        for (ManualTimer* timer : m_timers)
            if (timer->m_on && (next == nullptr || timer->m_due < next->m_due))
                next = timer;
        if (next == nullptr || next->m_due > until)
            break;
        m_now = next->m_due;
        // The next due time is set before the tick, so a tick that switches its own timer off or
        // on replaces it with its own.
        next->m_due += next->m_interval;
        const std::function<void()> tick = next->m_tick; // the tick may delete its timer
        tick();
    }
    // The clock ends at until even when no timer ticked, so timers switched on later count from
    // there.
    m_now = std::max(m_now, until);
}

Runtime::Window& Runtime::window(std::string_view name)
{
    auto found = m_windows.find(name);
    if (found == m_windows.end())
        throw std::logic_error("no window " + std::string(name));
    return *found->second;
}

// Goes through the wrapper's click, so the program's handler runs after the "user clicks" and
// "Click" notes; a control that is no button throws std::bad_cast.
void Runtime::click(std::string_view window, std::string_view button)
{
    note("user clicks " + std::string(window) + "." + std::string(button));
    dynamic_cast<CommandButton&>(this->window(window).control(button)).click();
}

void Runtime::select(std::string_view window, std::string_view option)
{
    note("user selects " + std::string(window) + "." + std::string(option));
    auto& chosen = dynamic_cast<TracedOption&>(this->window(window).control(option));
    // A disabled option leaves only the "user selects" note. Otherwise the value is set and then
    // the choice reported, as a user's press would do it.
    if (chosen.Enabled()) {
        chosen.setValue(true);
        chosen.chosenByUser();
    }
}

void Runtime::type(std::string_view window, std::string_view box, int value)
{
    note("user makes " + std::string(window) + "." + std::string(box) + " show " + std::to_string(value));
    auto& number = dynamic_cast<TracedNumberBox&>(this->window(window).control(box));
    // Nothing happens when the box is disabled or already shows the value; otherwise the
    // platform's box is set directly, so no "number" note is written, only the "changed" note of
    // the user.
    if (number.Enabled() && number.Value() != value) {
        static_cast<NumberBox&>(number.platform()).setValue(value);
        number.changedByUser(value);
    }
}

void Runtime::choose(std::string_view window, std::string_view entry)
{
    note("user chooses " + std::string(window) + " " + quoted(entry));
    this->window(window).choose(entry);
}

// Each step is a separate call on the runtime, to be run in this order; the waits between them let
// the program's timers run its trials.
std::vector<std::function<void(Runtime&)>> recordedRun()
{
    // Steps run in order against the same program; the class window's steps rely on the results
    // copied earlier, since pasteText gives back the last copied text.
    return {
        // A whole run in planar mode, then its chart with the theory marks, the results copied
        // and saved.
        [](Runtime& r) { r.click("Form1", "Command6"); },
        [](Runtime& r) { r.advance(110'000); },
        [](Runtime& r) { r.click("Form1", "Command5"); }, // greyed while the run goes on
        [](Runtime& r) { r.advance(100'000); },
        [](Runtime& r) { r.click("Form1", "Command5"); },
        [](Runtime& r) { r.choose("Form3", "理論値を重ねる"); },
        [](Runtime& r) { r.click("Form3", "Command1"); },
        [](Runtime& r) { r.choose("Form1", "結果をコピー"); },
        [](Runtime& r) { r.choose("Form1", "結果を保存..."); },
        // The class window: files from the open dialog, the results just copied pasted, a file
        // dropped, both modes, the table copied, the theory hidden.
        [](Runtime& r) { r.choose("Form1", "クラスの結果を集める..."); },
        [](Runtime& r) { r.click("FormClass", "CommandAdd"); },
        [](Runtime& r) { r.choose("FormClass", "貼り付け"); },
        [](Runtime& r) { r.drop("FormClass", {classFiles()[1]}); },
        [](Runtime& r) { r.select("FormClass", "OptionLinear"); },
        [](Runtime& r) { r.choose("FormClass", "表をコピー"); },
        [](Runtime& r) { r.select("FormClass", "OptionPlanar"); },
        [](Runtime& r) { r.choose("FormClass", "期待度数と期待値を隠す"); },
        [](Runtime& r) { r.click("FormClass", "CommandClose"); },
        // The window for the number of staggers: 120 typed, x4, the field's edges, trials of a
        // pupil, then linear mode and a class's trials.
        [](Runtime& r) { r.choose("Form1", "ふらつき回数を変えて調べる..."); },
        [](Runtime& r) { r.type("FormStaggers", "NumberStaggers", 120); },
        [](Runtime& r) { r.click("FormStaggers", "CommandTimes4"); },
        [](Runtime& r) { r.select("FormStaggers", "OptionEdged"); },
        [](Runtime& r) { r.click("FormStaggers", "CommandTry"); },
        [](Runtime& r) { r.select("FormStaggers", "OptionLinear"); },
        [](Runtime& r) { r.click("FormStaggers", "CommandTryClass"); },
        [](Runtime& r) { r.click("FormStaggers", "CommandClose"); },
        // A run in linear mode, stopped after five trials, and its chart.
        [](Runtime& r) { r.click("Form1", "Command4"); },
        [](Runtime& r) { r.select("Form1", "Option2"); },
        [](Runtime& r) { r.click("Form1", "Command6"); },
        [](Runtime& r) { r.advance(23'500); },
        [](Runtime& r) { r.click("Form1", "Command7"); },
        [](Runtime& r) { r.advance(1'000); },
        [](Runtime& r) { r.click("Form1", "Command5"); },
        [](Runtime& r) { r.click("Form2", "Command1"); },
        // The help, and the exit question answered No, then Yes.
        [](Runtime& r) { r.click("Form1", "Command8"); },
        [](Runtime& r) { r.click("Form4", "Command1"); },
        [](Runtime& r) { r.click("Form1", "Command3"); },
        [](Runtime& r) { r.answer(vbNo); },
        [](Runtime& r) { r.click("Form1", "Command3"); },
        [](Runtime& r) { r.answer(vbYes); },
        [](Runtime& r) { r.advance(5'000); },
    };
}

} // namespace forms::replay
