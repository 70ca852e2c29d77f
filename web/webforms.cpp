/*
 * Binds the platform-neutral forms interfaces to a browser page. Each window, control, timer, menu
 * entry, pending request and question gets an integer id from one counter in WebRuntime, and the
 * EM_JS functions pass those ids with their data to the page's RW object. The page's events come
 * back through the exported rw_ functions, which look the id up in the runtime's maps and run the
 * matching handler, timer tick, window method or stored continuation. Focus, activation, option
 * choice and the open question are kept in the runtime's Desk, which WebWindow consults before it
 * moves the page's keyboard focus or raises a window. One WebRuntime must exist before any window
 * or timer is made, since they reach it through instance(). After End, clicks, ticks, focus and
 * window events, file results, pastes and inflations are dropped.
 */
#include "web/webforms.h"

#include <emscripten.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <string>

// The page's side: web/page/forms.js defines the object RW that these call.
// clang-format off
EM_JS(void, js_window, (int id, const char* name, const char* caption, int left, int top, int width, int height), {
    RW.window(id, UTF8ToString(name), UTF8ToString(caption), left, top, width, height);
});
// parent is 0 for a control placed straight on the window, or the id of the picture that a sprite
// sits in. The box is in twips, as the window's layout gives it.
EM_JS(void, js_control, (int window, int id, const char* kind, const char* name, const char* caption, int parent,
                         int left, int top, int width, int height), {
    RW.control(window, id, UTF8ToString(kind), UTF8ToString(name), UTF8ToString(caption), parent, left, top, width, height);
});
// One setter for many properties, each named by a string. Booleans travel as "1" for true.
EM_JS(void, js_set, (int id, const char* property, const char* value), {
    RW.set(id, UTF8ToString(property), UTF8ToString(value));
});
EM_JS(void, js_font, (int id, double points, int bold, double spacing), { RW.font(id, points, bold, spacing); });
EM_JS(void, js_colour, (int id, const char* which, int kind, int red, int green, int blue), {
    RW.colour(id, UTF8ToString(which), kind, red, green, blue);
});
EM_JS(void, js_scale, (int id, double width, double height), { RW.scale(id, width, height); });
// With box 0 this draws a line from (x1, y1) to (x2, y2); with box 1 it draws the rectangle with
// those corners, filled when filled is 1.
EM_JS(void, js_line, (int id, double x1, double y1, double x2, double y2, int kind, int r, int g, int b, int box, int filled), {
    RW.line(id, x1, y1, x2, y2, kind, r, g, b, box, filled);
});
EM_JS(void, js_print, (int id, double x, double y, const char* text), { RW.print(id, x, y, UTF8ToString(text)); });
EM_JS(void, js_cls, (int id), { RW.cls(id); });
EM_JS(double, js_text_width, (int id, const char* text), { return RW.textWidth(id, UTF8ToString(text)); });
EM_JS(double, js_text_height, (int id), { return RW.textHeight(id); });
EM_JS(double, js_pixel, (int id, int across), { return RW.pixel(id, across); });
EM_JS(double, js_scale_of, (int id, int across), { return RW.scaleOf(id, across); });
EM_JS(void, js_condense, (int id, const char* lines), { RW.condense(id, UTF8ToString(lines).split("\n")); });
EM_JS(void, js_move, (int picture, int sprite, double left, double top), { RW.move(picture, sprite, left, top); });
// Gives the page a view of width × height 32-bit pixels in the wasm heap. pixels >> 2 turns the
// byte address into a HEAPU32 index.
EM_JS(void, js_bitmap, (int id, const unsigned int* pixels, int width, int height), {
    RW.bitmap(id, HEAPU32.subarray(pixels >> 2, (pixels >> 2) + width * height), width, height);
});
EM_JS(void, js_layer, (int id, int visible), { RW.layer(id, visible); });
EM_JS(void, js_layer_begin, (int id), { RW.layerBegin(id); });
EM_JS(void, js_layer_end, (int id), { RW.layerEnd(id); });
// The ids travel as one comma-joined string and are split back into numbers on the page, e.g.
// "3,7,9".
EM_JS(void, js_tab_order, (int window, const char* ids), { RW.tabOrder(window, UTF8ToString(ids).split(",").map(Number)); });
// Rows are joined by ';' and cells by ',', and the page splits them back into arrays of numbers.
EM_JS(void, js_table, (int window, const char* name, const char* rows), {
    RW.table(window, UTF8ToString(name), UTF8ToString(rows).split(";").map((r) => r.split(",").map(Number)));
});
// Rows are joined by newlines and cells by tabs.
EM_JS(void, js_describe, (int window, int picture, const char* name, const char* rows), {
    RW.describe(window, picture, UTF8ToString(name), UTF8ToString(rows).split("\n").map((r) => r.split("\t")));
});
// kind 0 is a plain entry, 1 a check entry and 2 a separator (sent with id 0). shortcut is the
// forms::Shortcut as an int.
EM_JS(void, js_menu, (int window, int id, const char* text, int kind, int shortcut), {
    RW.menu(window, id, UTF8ToString(text), kind, shortcut);
});
EM_JS(void, js_show, (int id), { RW.show(id); });
EM_JS(void, js_raise, (int id), { RW.raise(id); });
EM_JS(void, js_close, (int id), { RW.close(id); });
EM_JS(void, js_timer, (int id, int interval, int on), { RW.timer(id, interval, on); });
EM_JS(void, js_msgbox, (int owner, int question, const char* prompt, const char* title, const char* yes, const char* no), {
    RW.msgbox(owner, question, UTF8ToString(prompt), UTF8ToString(title), UTF8ToString(yes), UTF8ToString(no));
});
EM_JS(void, js_copy_text, (const char* text), { RW.copyText(UTF8ToString(text)); });
EM_JS(void, js_copy_picture, (int id, const char* refused), { RW.copyPicture(id, UTF8ToString(refused)); });
EM_JS(void, js_save, (const char* name, const char* type, const char* data, int size), {
    RW.save(UTF8ToString(name), UTF8ToString(type), HEAPU8.slice(data, data + size));
});
// The page's PNG bytes are copied into memory from _malloc, and their count is written through
// size. The caller owns the returned pointer and frees it.
EM_JS(int, js_picture_png, (int id, int* size), {
    const bytes = RW.picturePng(id);
    const at = _malloc(bytes.length);
    HEAPU8.set(bytes, at);
    HEAP32[size >> 2] = bytes.length;
    return at;
});
// folder 1 asks for a folder rather than single files, with most as the limit on files taken. max
// is the byte limit passed on.
EM_JS(void, js_open_files, (int request, int max, const char* accept, int folder, int most), {
    RW.openFiles(request, max, UTF8ToString(accept), folder, most);
});
EM_JS(void, js_lines, (int id, const char* lines), { RW.lines(id, UTF8ToString(lines)); });
// slice copies the compressed bytes out of the heap, so the caller's buffer may go once this
// returns. inflated is the expected size after inflating.
EM_JS(void, js_inflate, (int request, const char* bytes, int size, int inflated), {
    RW.inflate(request, HEAPU8.slice(bytes, bytes + size), inflated);
});
// The inflated bytes, or -1 in size when there are none.
EM_JS(char*, js_inflated, (int request, int* size), {
    const bytes = RW.inflated(request);
    HEAP32[size >> 2] = bytes ? bytes.length : -1;
    if (!bytes)
        return 0;
    const at = _malloc(Math.max(1, bytes.length));
    HEAPU8.set(bytes, at);
    return at;
});
// Writes left, top, width and height into the four ints at area.
EM_JS(void, js_work_area, (int* area), {
    const a = RW.workArea();
    HEAP32.set([a.left, a.top, a.width, a.height], area >> 2);
});
// Makes the window accept dropped files, answering through request with the byte limit max and at
// most most files.
EM_JS(void, js_drops, (int window, int request, int max, int most), { RW.drops(window, request, max, most); });
// Returns a NUL-terminated UTF-8 copy of the k-th file's name in _malloc memory, which the caller
// frees.
EM_JS(char*, js_file_name, (int request, int k), {
    const name = RW.fileOf(request, k).name;
    const size = lengthBytesUTF8(name) + 1;
    const at = _malloc(size);
    stringToUTF8(name, at, size);
    return at;
});
// The size of the file's bytes, -1 when it could not be read, -2 for the files past the most taken.
EM_JS(int, js_file_size, (int request, int k), {
    const file = RW.fileOf(request, k);
    return file.bytes ? file.bytes.length : file.tooMany ? -2 : -1;
});
// The file's bytes into the program's memory at `to`, where js_file_size bytes have room.
EM_JS(void, js_file_bytes, (int request, int k, char* to), { HEAPU8.set(RW.fileOf(request, k).bytes, to); });
// The text arrives later through rw_pasted. refused is the note the page uses when it cannot read
// the clipboard.
EM_JS(void, js_paste, (int request, int window, const char* refused), { RW.paste(request, window, UTF8ToString(refused)); });
// Same ownership as js_file_name: _malloc memory that the caller frees.
EM_JS(char*, js_pasted, (), {
    const text = RW.pasted();
    const size = lengthBytesUTF8(text) + 1;
    const at = _malloc(size);
    stringToUTF8(text, at, size);
    return at;
});
// Asks the page to call rw_run_posted with this id later, outside the present call.
EM_JS(void, js_post, (int id), { RW.post(id); });
EM_JS(void, js_trace, (const char* event), { RW.trace(UTF8ToString(event)); });
EM_JS(void, js_end, (const char* note, const char* again), { RW.end(UTF8ToString(note), UTF8ToString(again)); });
EM_JS(void, js_keep, (int what, const char* text), { RW.keep(what, UTF8ToString(text)); });
// The kept text as a NUL-terminated copy in _malloc memory, freed by the caller.
EM_JS(char*, js_kept, (int what), {
    const kept = RW.kept(what);
    const size = lengthBytesUTF8(kept) + 1;
    const at = _malloc(size);
    stringToUTF8(kept, at, size);
    return at;
});
// The int arrives as a JavaScript boolean.
EM_JS(void, js_unsaved, (int unsaved), { RW.unsaved(!!unsaved); });
// The command name and a file name for the page's sound.
EM_JS(void, js_sound, (const char* command, const char* file), { RW.sound(UTF8ToString(command), UTF8ToString(file)); });
// Local time as eight date digits, a dash and six time digits, written NUL-terminated into out
// with at most size bytes.
EM_JS(void, js_stamp, (char* out, int size), {
    const now = new Date();
    const two = (n) => String(n).padStart(2, "0");
    stringToUTF8(now.getFullYear() + two(now.getMonth() + 1) + two(now.getDate()) + "-" + two(now.getHours()) +
                 two(now.getMinutes()) + two(now.getSeconds()), out, size);
});
// clang-format on

namespace web {

namespace {

// The runtime of the moment. Its constructor sets this and its destructor clears it; instance()
// and the exported rw_ functions read it.
WebRuntime* s_runtime = nullptr;

// A NUL-terminated copy of a view, so that c_str() can go to the page.
std::string text(std::string_view view)
{
    return std::string(view);
}

// which names the property, "back" or "fore". The colour's kind goes with its red, green and blue
// parts.
void colour(int id, const char* which, forms::Colour c)
{
    js_colour(id, which, int(c.kind), c.red, c.green, c.blue);
}

// The window's rules tell where its focus goes (defined with WebWindow below).
void handOnFocus(WebWindow* window, forms::Control& leaving);
void takeFocus(WebWindow* window, forms::Control& control);

// An element of the page, by its number.
class Element {
public:
    explicit Element(int id) : m_id(id) {}
    // Virtual, so Element is polymorphic; that lets dynamic_cast cross from a forms interface to
    // Element& in idOf, Move and addSprite.
    virtual ~Element() = default;
    int id() const { return m_id; }

private:
    int m_id;
};

// What every control does the same way on its element.
template <class Interface>
class WebControl : public Interface, public Element {
public:
    // window is the owning WebWindow. The control holds the pointer without owning it, for handing
    // focus on and taking it.
    WebControl(int id, std::string name, WebWindow* window) : Element(id), m_name(std::move(name)), m_window(window) {}
    ~WebControl() override { WebRuntime::instance().forget(id()); }
    std::string Name() const override { return m_name; }
    // Only a change from enabled to disabled hands the window's focus on, and it does so before
    // m_enabled changes. A repeated disable hands nothing on, but the page is told each time.
    void setEnabled(bool usable) override
    {
        if (!usable && m_enabled)
            handOnFocus(m_window, *this);
        m_enabled = usable;
        js_set(id(), "enabled", usable ? "1" : "");
    }
    bool Enabled() const override { return m_enabled; }
    // As in setEnabled: only a change from shown to hidden hands the focus on.
    void setVisible(bool visible) override
    {
        if (!visible && m_visible)
            handOnFocus(m_window, *this);
        m_visible = visible;
        js_set(id(), "visible", visible ? "1" : "");
    }
    bool Visible() const override { return m_visible; }
    void setAccessibleName(std::string_view name) override { js_set(id(), "label", text(name).c_str()); }
    void setAccessibleDescription(std::string_view description) override
    {
        js_set(id(), "description", text(description).c_str());
    }
    // Goes through the window's desk, which records the focus even when the window is not the
    // active one.
    void SetFocus() override { takeFocus(m_window, *this); }
    WebWindow* window() const { return m_window; }

private:
    std::string m_name;
    WebWindow* m_window;
    bool m_enabled = true;
    bool m_visible = true;
};

class WebButton final : public WebControl<forms::CommandButton> {
public:
    WebButton(int id, std::string name, WebWindow* window, std::string caption)
        : WebControl(id, std::move(name), window), m_caption(std::move(caption))
    {
    }
    std::string Caption() const override { return m_caption; }
    void setFont(const forms::Font& font) override { js_font(id(), font.points, font.bold, font.letterSpacing); }
    // Handlers accumulate: each call adds one, and click runs them in the order they were added.
    void onClick(std::function<void()> handler) override { m_handlers.push_back(std::move(handler)); }
    // A disabled button ignores the click, whether it comes from the page or from code.
    void click() override
    {
        if (!Enabled())
            return;
        for (const auto& handler : m_handlers)
            handler();
    }

private:
    std::string m_caption;
    std::vector<std::function<void()>> m_handlers;
};

// Which option of the window is chosen is the window's rule; this shows it.
class WebOption final : public WebControl<forms::OptionButton> {
public:
    WebOption(int id, std::string name, WebWindow* window, std::string caption)
        : WebControl(id, std::move(name), window), m_caption(std::move(caption))
    {
    }
    std::string Caption() const override { return m_caption; }
    void setFont(const forms::Font& font) override { js_font(id(), font.points, font.bold, font.letterSpacing); }
    bool Value() const override { return m_value; }
    // Clearing changes only this option. Selecting lets the desk decide which options of the group
    // end up chosen, and shows each of them. The static_cast holds because every option the desk
    // receives comes from WebWindow::addOption.
    void setValue(bool selected) override
    {
        if (!selected) {
            show(false);
            return;
        }
        for (const forms::Desk::Choice& choice : WebRuntime::instance().desk().choose(*this))
            static_cast<WebOption*>(choice.option)->show(choice.selected);
    }
    // A press of the user: the browser has already shown its own idea of the choice, so every
    // option of the window shows the program's afterwards, chosen or refused.
    void click(std::span<WebOption* const> group)
    {
        // A press on a disabled option changes nothing, yet still resends every option's value, so
        // the page's own toggle is undone.
        const bool usable = Enabled();
        if (usable)
            setValue(true);
        // group is the window's whole option list (m_options), so options of other groups are
        // resent too.
        for (WebOption* option : group)
            js_set(option->id(), "value", option->m_value ? "1" : "");
        // userChose runs only after the page shows the program's choice.
        if (usable)
            userChose();
    }

private:
    // Sets and displays without asking the desk. setValue's results and clearings both end here.
    void show(bool selected)
    {
        m_value = selected;
        js_set(id(), "value", selected ? "1" : "");
    }

    std::string m_caption;
    bool m_value = false;
};

class WebLabel final : public WebControl<forms::Label> {
public:
    WebLabel(int id, std::string name, WebWindow* window, std::string caption)
        : WebControl(id, std::move(name), window), m_caption(std::move(caption))
    {
    }
    std::string Caption() const override { return m_caption; }
    // An unchanged caption sends nothing to the page.
    void setCaption(std::string_view caption) override
    {
        if (m_caption == caption)
            return;
        m_caption = caption;
        js_set(id(), "caption", m_caption.c_str());
    }
    void setFont(const forms::Font& font) override { js_font(id(), font.points, font.bold, font.letterSpacing); }
    void setBackColor(forms::Colour c) override { colour(id(), "back", c); }
    void setForeColor(forms::Colour c) override { colour(id(), "fore", c); }
    // The width goes to the page as decimal text in twips.
    void setVisibleWidth(int twips) override { js_set(id(), "visibleWidth", std::to_string(twips).c_str()); }

private:
    std::string m_caption;
};

class WebList final : public WebControl<forms::List> {
public:
    using WebControl::WebControl;
    void setFont(const forms::Font& font) override { js_font(id(), font.points, font.bold, font.letterSpacing); }
    // A line a row; one that needs attention begins with a tab, which no line holds.
    void setLines(std::span<const forms::ListLine> lines) override
    {
        // Lines are joined by newlines, e.g. "a" then "b" needing attention give "a\n\tb". No
        // lines give an empty string.
        std::string joined;
        for (const forms::ListLine& line : lines) {
            if (!joined.empty())
                joined += '\n';
            if (line.attention)
                joined += '\t';
            joined += line.text;
        }
        js_lines(id(), joined.c_str());
    }
};

// The page's number box shows what is typed at once; the program hears of each whole number
// within its least and most (numberTyped), and has the page put back the number it shows.
class WebNumberBox final : public WebControl<forms::NumberBox> {
public:
    // The box starts at least, the lowest value it allows.
    WebNumberBox(int id, std::string name, WebWindow* window, int least, int most)
        : WebControl(id, std::move(name), window), m_least(least), m_most(most), m_value(least)
    {
    }
    // Once the page has made the box.
    void made() const { js_set(id(), "range", (std::to_string(m_least) + " " + std::to_string(m_most)).c_str()); }
    void setFont(const forms::Font& font) override { js_font(id(), font.points, font.bold, font.letterSpacing); }
    int Value() const override { return m_value; }
    // The value is clamped into range and always sent, even when unchanged, so the page's shown
    // number is put back. With range 1 to 10, setValue(15) stores and shows 10. userChanged is not
    // called.
    void setValue(int value) override
    {
        m_value = std::clamp(value, m_least, m_most);
        js_set(id(), "number", std::to_string(m_value).c_str());
    }
    // The user made the box show this number (the page sends only numbers within the range).
    void typed(int value)
    {
        // A disabled box, an out-of-range number or an unchanged value returns without any call,
        // so userChanged hears only real changes.
        if (!Enabled() || value < m_least || value > m_most || value == m_value)
            return;
        m_value = value;
        userChanged(value);
    }

private:
    int m_least;
    int m_most;
    int m_value;
};

class WebLine final : public WebControl<forms::Line> {
public:
    using WebControl::WebControl;
};

class WebSprite final : public WebControl<forms::Sprite> {
public:
    using WebControl::WebControl;
};

class WebPicture final : public WebControl<forms::Picture> {
public:
    using WebControl::WebControl;
    // Without a user scale, a unit is a twip of the inner area, whose size the page knows once it
    // has made the picture.
    void takePageScale()
    {
        // An argument of 1 asks for the width and 0 for the height, the same convention as
        // js_pixel in PixelWidth and PixelHeight.
        m_scaleWidth = js_scale_of(id(), 1);
        m_scaleHeight = js_scale_of(id(), 0);
    }

    // A new back colour also clears the picture, which puts CurrentX and CurrentY back to 0.
    void setBackColor(forms::Colour c) override
    {
        colour(id(), "back", c);
        Cls();
    }
    void setForeColor(forms::Colour c) override
    {
        m_fore = c;
        colour(id(), "fore", c);
    }
    forms::Colour ForeColor() const override { return m_fore; }
    void setFont(const forms::Font& font) override { js_font(id(), font.points, font.bold, font.letterSpacing); }
    // Each line gets a newline, and then the last one is dropped: "ab" and "c" give "ab\nc".
    void condenseFontToFit(std::span<const std::string_view> lines) override
    {
        std::string joined;
        for (std::string_view line : lines)
            joined.append(line).append("\n");
        joined.pop_back();
        js_condense(id(), joined.c_str());
    }
    // Replaces the page scale taken at creation. It is kept here, so ScaleWidth and ScaleHeight
    // need no call to the page.
    void setUserScale(double width, double height) override
    {
        m_scaleWidth = width;
        m_scaleHeight = height;
        js_scale(id(), width, height);
    }
    double ScaleWidth() const override { return m_scaleWidth; }
    double ScaleHeight() const override { return m_scaleHeight; }
    // Asked of the page on each call rather than kept, unlike the scale.
    double PixelWidth() const override { return js_pixel(id(), 1); }
    double PixelHeight() const override { return js_pixel(id(), 0); }
    void Line(forms::Point from, forms::Point to, forms::Colour c) override
    {
        js_line(id(), from.x, from.y, to.x, to.y, int(c.kind), c.red, c.green, c.blue, 0, 0);
    }
    void Box(forms::Point corner1, forms::Point corner2, forms::Colour c, bool filled) override
    {
        js_line(id(), corner1.x, corner1.y, corner2.x, corner2.y, int(c.kind), c.red, c.green, c.blue, 1, filled);
    }
    double CurrentX() const override { return m_currentX; }
    double CurrentY() const override { return m_currentY; }
    void setCurrentX(double x) override { m_currentX = x; }
    void setCurrentY(double y) override { m_currentY = y; }
    // Draws at the current position, then moves to the start of the next line. With CurrentY 5 and
    // TextHeight 2, CurrentY becomes 7 and CurrentX 0.
    void Print(std::string_view line) override
    {
        js_print(id(), m_currentX, m_currentY, text(line).c_str());
        Print();
    }
    void Print() override
    {
        m_currentX = 0;
        m_currentY += TextHeight();
    }
    void Cls() override
    {
        js_cls(id());
        m_currentX = 0;
        m_currentY = 0;
    }
    double TextWidth(std::string_view line) const override { return js_text_width(id(), text(line).c_str()); }
    double TextHeight() const override { return js_text_height(id()); }
    // The sprite's id is found by crossing to Element, so it must be a control made by a
    // WebWindow.
    void Move(forms::Sprite& sprite, double left, double top) override
    {
        js_move(id(), dynamic_cast<Element&>(sprite).id(), left, top);
    }
    // Only stores the drawing. Nothing is drawn until setLayerVisible(true) or updateLayer.
    void setLayer(std::function<void()> draw) override { m_layer = std::move(draw); }
    void setLayerVisible(bool visible) override
    {
        m_layerVisible = visible;
        js_layer(id(), visible);
        updateLayer();
    }
    bool LayerVisible() const override { return m_layerVisible; }
    void updateLayer() override
    {
        // Does nothing while the layer is hidden or has no drawing.
        if (!m_layerVisible || !m_layer)
            return;
        // The layer's drawing goes onto a copy of the image; CurrentX and CurrentY stay.
        const double x = m_currentX;
        const double y = m_currentY;
        js_layer_begin(id());
        m_layer();
        js_layer_end(id());
        m_currentX = x;
        m_currentY = y;
    }

private:
    // Kept here so ForeColor needs no call to the page.
    forms::Colour m_fore = forms::Colour::windowText();
    // Both stay 0 until takePageScale or setUserScale sets them.
    double m_scaleWidth = 0.0;
    double m_scaleHeight = 0.0;
    double m_currentX = 0;
    double m_currentY = 0;
    std::function<void()> m_layer;
    // The layer starts hidden.
    bool m_layerVisible = false;
};

class WebTimer final : public forms::Timer {
public:
    // The id comes from the runtime's counter with no click handler, and the tick is registered
    // under it for ticked. The timer starts off, so only setEnabled(true) starts the page's timer.
    WebTimer(int interval, std::function<void()> tick) : m_id(WebRuntime::instance().add({})), m_interval(interval)
    {
        WebRuntime::instance().registerTimer(m_id, std::move(tick));
    }
    ~WebTimer() override
    {
        // Stops the page's timer, whether or not it runs, before the id is forgotten.
        js_timer(m_id, m_interval, 0);
        WebRuntime::instance().forget(m_id);
    }
    void setEnabled(bool on) override
    {
        if (on == m_on)
            return; // turning on a running timer does not restart it
        // Only a change reaches the page, so two setEnabled(true) calls start one timer.
        m_on = on;
        js_timer(m_id, m_interval, on);
    }
    bool Enabled() const override { return m_on; }
    int Interval() const override { return m_interval; }

private:
    int m_id;
    int m_interval;
    bool m_on = false;
};

class WebMenuEntry final : public forms::MenuEntry {
public:
    // m_id is also the id under which the entry's chosen or toggled handler waits in the runtime.
    explicit WebMenuEntry(int id) : m_id(id) {}
    ~WebMenuEntry() override { WebRuntime::instance().forget(m_id); }
    void setEnabled(bool usable) override
    {
        m_enabled = usable;
        js_set(m_id, "enabled", usable ? "1" : "");
    }
    bool Enabled() const override { return m_enabled; }

private:
    int m_id;
    bool m_enabled = true;
};

} // namespace

class WebWindow final : public forms::Window {
public:
    // The order matters: the id is taken, the window is registered for the page's calls, the desk
    // is told it opened, and only then is the page asked to make it.
    WebWindow(std::string_view name, std::string_view caption, const forms::TwipsRect& inner, forms::WindowEvents& events)
        : m_runtime(WebRuntime::instance()), m_desk(m_runtime.desk()), m_id(m_runtime.add({})), m_events(events)
    {
        m_runtime.registerWindow(m_id, this);
        m_desk.opened(*this, events);
        js_window(m_id, text(name).c_str(), text(caption).c_str(), inner.left, inner.top, inner.width, inner.height);
    }
    ~WebWindow() override
    {
        // The desk forgets the window first. Then the menu entries and controls are destroyed,
        // each forgetting its id, before the page closes the window. Last, the runtime drops the
        // window's id and any file, paste or inflation request still pending for it.
        m_desk.closed(*this);
        m_entries.clear();
        m_controls.clear();
        js_close(m_id);
        m_runtime.forget(m_id);
        m_runtime.forgetRequestsOf(m_id);
    }

    int id() const { return m_id; }
    forms::WindowEvents& events() { return m_events; }

    forms::CommandButton& addButton(std::string_view name, const forms::TwipsRect& box, std::string_view caption) override
    {
        return *add<WebButton>("button", name, caption, 0, box, text(caption));
    }
    // group 0 gives the page no radio group for the option. The desk is told of the option with
    // its group either way.
    forms::OptionButton& addOption(std::string_view name, const forms::TwipsRect& box, std::string_view caption,
                                   int group) override
    {
        auto* option = add<WebOption>("option", name, caption, 0, box, text(caption));
        // The page's radio group, in which the arrow keys move.
        if (group != 0)
            js_set(option->id(), "group", std::to_string(group).c_str());
        m_options.push_back(option);
        m_desk.addOption(*this, *option, group);
        return *option;
    }
    forms::Label& addLabel(std::string_view name, const forms::TwipsRect& box, std::string_view caption) override
    {
        return *add<WebLabel>("label", name, caption, 0, box, text(caption));
    }
    // The end points become a box with the first point as corner and the differences as size,
    // which may be negative: (100,200)-(40,260) gives left 100, top 200, width -60, height 60.
    forms::Line& addLine(std::string_view name, int x1, int y1, int x2, int y2) override
    {
        return *add<WebLine>("line", name, "", 0, forms::TwipsRect{x1, y1, x2 - x1, y2 - y1});
    }
    // FixedSingle gets the "picture" kind and any other border "picture-plain". The scale is read
    // back only after the page has made the element.
    forms::Picture& addPicture(std::string_view name, const forms::TwipsRect& box, Border border) override
    {
        auto* picture = add<WebPicture>(border == Border::FixedSingle ? "picture" : "picture-plain", name, "", 0, box);
        picture->takePageScale();
        return *picture;
    }
    forms::List& addList(std::string_view name, const forms::TwipsRect& box) override
    {
        return *add<WebList>("list", name, "", 0, box);
    }
    forms::NumberBox& addNumberBox(std::string_view name, const forms::TwipsRect& box, int least, int most) override
    {
        assert(least <= most);
        // The range goes to the page once the element exists, through made().
        auto* number = add<WebNumberBox>("number", name, "", 0, box, least, most);
        number->made();
        return *number;
    }
    forms::Sprite& addSprite(std::string_view name, forms::Picture& picture, const forms::TwipsRect& box,
                             const forms::Bitmap& bitmap) override
    {
        // The sprite is made inside the picture's element, with the picture's id as parent, and
        // gets its pixels at once.
        auto* sprite = add<WebSprite>("sprite", name, "", dynamic_cast<Element&>(picture).id(), box);
        js_bitmap(sprite->id(), bitmap.pixels.data(), bitmap.width, bitmap.height);
        return *sprite;
    }
    void sendToBack(forms::Control& control) override { js_set(idOf(control), "back", "1"); }
    void setTabOrder(std::span<forms::Control* const> order) override
    {
        // The desk's order and the page's order are set together, from the same list.
        m_desk.setTabOrder(*this, order);
        std::string ids;
        for (forms::Control* control : order)
            ids += (ids.empty() ? "" : ",") + std::to_string(idOf(*control));
        js_tab_order(m_id, ids.c_str());
    }
    // The page has no window icon to hide.
    void hideIcon() override {}
    // Rows of controls with ids 3 and 4, then 5, go as "3,4;5".
    void setAccessibleTable(std::string_view name, std::span<const std::vector<forms::Control*>> rows) override
    {
        std::string ids;
        for (const auto& row : rows) {
            if (!ids.empty())
                ids += ";";
            std::string cells;
            for (const forms::Control* control : row)
                cells += (cells.empty() ? "" : ",") + std::to_string(idOf(*control));
            ids += cells;
        }
        js_table(m_id, text(name).c_str(), ids.c_str());
    }

    // Sent as a property of the window's own element.
    void announce(std::string_view said) override { js_set(m_id, "announce", text(said).c_str()); }
    void nameReadout(forms::Label& readout, std::string_view caption) override { readout.setAccessibleName(caption); }
    // Rows {"a","b"} and {"c"} go as "a\tb\nc".
    void describe(forms::Control& picture, std::string_view name, std::span<const std::vector<std::string>> rows) override
    {
        std::string joined;
        for (const auto& row : rows) {
            if (!joined.empty())
                joined += "\n";
            for (std::size_t k = 0; k < row.size(); ++k)
                joined += (k ? "\t" : "") + row[k];
        }
        js_describe(m_id, idOf(picture), text(name).c_str(), joined.c_str());
    }

    // The chosen function becomes the handler under a fresh id, so a choice on the page arrives
    // through clicked like a button press.
    forms::MenuEntry& addMenuEntry(std::string_view entry, forms::Shortcut shortcut, std::function<void()> chosen) override
    {
        menuButton();
        const int id = m_runtime.add(std::move(chosen));
        js_menu(m_id, id, text(entry).c_str(), 0, int(shortcut));
        return *m_entries.emplace_back(std::make_unique<WebMenuEntry>(id));
    }
    // The checked state lives in a shared bool captured by the handler and starts false. Each
    // choice flips it and passes the new state, so the first choice calls toggled(true).
    forms::MenuEntry& addMenuCheck(std::string_view entry, std::function<void(bool)> toggled) override
    {
        menuButton();
        auto checked = std::make_shared<bool>(false);
        const int id = m_runtime.add([checked, toggled = std::move(toggled)] {
            *checked = !*checked;
            toggled(*checked);
        });
        js_menu(m_id, id, text(entry).c_str(), 1, 0);
        return *m_entries.emplace_back(std::make_unique<WebMenuEntry>(id));
    }
    // Separators take no id and no handler.
    void addMenuSeparator() override { js_menu(m_id, 0, "", 2, 0); }
    // A window keeps one drop request: the earlier one is forgotten first (m_dropRequest is 0
    // before the first call). The new one is not once-only, so every later drop reuses it.
    void onDropFiles(std::size_t maxBytes, std::function<void(std::vector<forms::OpenedFile>)> dropped) override
    {
        m_runtime.forgetFileRequest(m_dropRequest);
        m_dropRequest = m_runtime.addFileRequest(m_id, std::move(dropped), false);
        js_drops(m_id, m_dropRequest, int(maxBytes), int(forms::kMostDroppedFiles));
    }
    void onMenuAboutToShow(std::function<void()> refresh) override { m_aboutToShow = std::move(refresh); }
    // Called by the runtime when the page reports the menu opening.
    void aboutToShowMenu()
    {
        if (m_aboutToShow)
            m_aboutToShow();
    }

    // Shows the page's window and then activates it, putting the keyboard's focus back.
    void Show() override
    {
        js_show(m_id);
        activate(true);
    }
    void Unload() override
    {
        // Set first, so that an activate during the desk's handling does nothing for this window.
        // The object lives on until it is destroyed, and the desk may name a main window to show
        // in its place.
        m_unloading = true;
        // What the browser still owes this window goes nowhere once it is gone.
        m_runtime.forgetRequestsOf(m_id);
        if (forms::Window* main = m_desk.unloading(*this))
            main->Show();
        js_close(m_id);
    }

    // The window became the active one: on top, its Form_Activate when the rules say so, and the
    // keyboard's focus back on the control that held it here (with `restoreFocus`: not when the
    // user has just put it on a control of this window).
    void activate(bool restoreFocus)
    {
        if (m_unloading)
            return;
        // Read before the desk hears of the activation, so the page raises the window only when it
        // was not already on top.
        const bool wasOnTop = m_desk.onTop(*this);
        m_desk.activated(*this); // may unload this window, never delete it
        if (m_unloading)
            return;
        if (!wasOnTop)
            js_raise(m_id);
        if (restoreFocus)
            focusKeyboard(false);
    }

    // The keyboard's focus to the control that holds the window's focus, or to its first usable
    // control when none does yet; `move` also when the focus is elsewhere in the window already.
    void focusKeyboard(bool move)
    {
        // With no control to focus, the window's own element takes the focus.
        forms::Control* control = m_desk.focusOnActivation(*this);
        js_set(control ? idOf(*control) : m_id, move ? "focus" : "restore", "1");
    }

    // A linear search by page id. It returns nullptr when the id is not one of this window's
    // controls, e.g. a menu entry's id or another window's control.
    forms::Control* control(int id) const
    {
        for (const auto& control : m_controls) {
            if (idOf(*control) == id)
                return control.get();
        }
        return nullptr;
    }

    // A window on top of the desk still counts as inactive while a question is open.
    bool isActive() const { return m_desk.active() == this && !m_desk.questionOpen(); }
    forms::Desk& desk() const { return m_desk; }

private:
    // Every control is made the same way: a fresh id without a handler, the object, a press
    // handler for buttons and options, the page element, and then ownership in m_controls. The
    // returned pointer stays valid until the window is destroyed.
    template <class C, class... Args>
    C* add(const char* kind, std::string_view name, std::string_view caption, int parent, const forms::TwipsRect& box,
           Args&&... args)
    {
        const int id = m_runtime.add({});
        auto control = std::make_unique<C>(id, text(name), this, std::forward<Args>(args)...);
        C* added = control.get();
        // A press on the page is a click of the user: nothing while the control is unusable.
        if constexpr (std::is_same_v<C, WebButton>)
            m_runtime.setHandler(id, [added] { added->click(); });
        // Options get the whole list, so one press can resend every option's shown value.
        if constexpr (std::is_same_v<C, WebOption>)
            m_runtime.setHandler(id, [added, this] { added->click(m_options); });
        js_control(m_id, id, kind, text(name).c_str(), text(caption).c_str(), parent, box.left, box.top, box.width,
                   box.height);
        m_controls.push_back(std::move(control));
        return added;
    }

    // Works only for controls made here, which all derive from Element.
    static int idOf(const forms::Control& control) { return dynamic_cast<const Element&>(control).id(); }

    // A window with a menu gets a button for it in its title bar: the page's frame, not the form.
    void menuButton()
    {
        // Only the first menu item asks the page for the button, while m_entries is still empty.
        // Separators neither add entries nor ask for it.
        if (m_entries.empty())
            js_set(m_id, "menuButton", text(forms::kMenuButtonName).c_str());
    }

    WebRuntime& m_runtime;
    forms::Desk& m_desk;
    int m_id;
    forms::WindowEvents& m_events;
    // Owns every control; ~WebWindow clears it before the page closes the window.
    std::vector<std::unique_ptr<forms::Control>> m_controls;
    // Non-owning pointers into m_controls, in the order added, across all groups.
    std::vector<WebOption*> m_options;
    std::vector<std::unique_ptr<forms::MenuEntry>> m_entries;
    std::function<void()> m_aboutToShow;
    bool m_unloading = false;
    // 0 until onDropFiles makes a request.
    int m_dropRequest = 0;
};

namespace {

void handOnFocus(WebWindow* window, forms::Control& leaving)
{
    forms::Desk& desk = window->desk();
    // Read before handOn moves the focus, so the keyboard follows only when the leaving control
    // held it.
    const forms::Control* before = desk.focusOf(*window);
    desk.handOn(*window, leaving);
    // Only the active window's focus is the keyboard's; another window keeps its own for its
    // return, and is neither activated nor raised for it.
    if (before == &leaving && window->isActive())
        window->focusKeyboard(true);
}

void takeFocus(WebWindow* window, forms::Control& control)
{
    // The desk always records the focus. The page's keyboard moves only in the active window.
    window->desk().focused(*window, control);
    if (window->isActive())
        window->focusKeyboard(true);
}

} // namespace

WebRuntime::WebRuntime()
{
    // Only one runtime may exist at a time.
    assert(s_runtime == nullptr);
    s_runtime = this;
}

WebRuntime::~WebRuntime()
{
    s_runtime = nullptr;
}

// For code that runs only while the runtime exists. The exported functions use current(), which
// may return null.
WebRuntime& WebRuntime::instance()
{
    assert(s_runtime != nullptr);
    return *s_runtime;
}

WebRuntime* WebRuntime::current()
{
    return s_runtime;
}

// Every id, with or without a handler, comes from m_next, so ids of windows, controls, timers,
// requests and questions never collide. An empty handler only reserves the id.
int WebRuntime::add(std::function<void()> handler)
{
    const int id = m_next++;
    if (handler)
        m_handlers[id] = std::move(handler);
    return id;
}

std::unique_ptr<forms::Window> WebRuntime::newWindow(std::string_view name, std::string_view caption,
                                                     const forms::TwipsRect& innerArea, forms::WindowEvents& events)
{
    return std::make_unique<WebWindow>(name, caption, innerArea, events);
}

void WebRuntime::setMainWindow(forms::Window* window)
{
    desk().setMain(window);
}

std::unique_ptr<forms::Timer> WebRuntime::newTimer(int intervalMs, std::function<void()> tick)
{
    return std::make_unique<WebTimer>(intervalMs, std::move(tick));
}

// Only yes/no questions are asked. The question's number keys the answer function until
// rw_answered, and the open question makes isActive false for every window.
void WebRuntime::MsgBox(forms::Window& owner, std::string_view prompt, int buttons, std::string_view title,
                        std::function<void(int)> answered)
{
    assert(buttons == forms::vbYesNo);
    (void)buttons;
    const int question = m_next++;
    m_questions[question] = std::move(answered);
    desk().questionOpened();
    js_msgbox(dynamic_cast<WebWindow&>(owner).id(), question, text(prompt).c_str(), text(title).c_str(),
              text(forms::kYesCaption).c_str(), text(forms::kNoCaption).c_str());
}

void WebRuntime::copyText(std::string_view copied)
{
    js_copy_text(text(copied).c_str());
}

void WebRuntime::copyPicture(const forms::Picture& picture, std::string_view refusedNote)
{
    js_copy_picture(dynamic_cast<const Element&>(picture).id(), text(refusedNote).c_str());
}

// The page's _malloc buffer is copied into the string and then freed.
std::string WebRuntime::picturePng(const forms::Picture& picture)
{
    int size = 0;
    char* bytes = reinterpret_cast<char*>(js_picture_png(dynamic_cast<const Element&>(picture).id(), &size));
    std::string png(bytes, std::size_t(size));
    std::free(bytes);
    return png;
}

// The name is stem, a dash, the page's local stamp, a dot and the suffix. The type is text/csv for
// "csv" and image/png for anything else. data runs only now, when the file is saved.
void WebRuntime::saveFile(forms::Window&, std::string_view, std::string_view stem, std::string_view suffix,
                          std::string_view, std::function<std::string()> data)
{
    char stamp[32];
    js_stamp(stamp, sizeof stamp);
    const std::string name = text(stem) + "-" + stamp + "." + text(suffix);
    const std::string bytes = data();
    js_save(name.c_str(), suffix == "csv" ? "text/csv" : "image/png", bytes.data(), int(bytes.size()));
}

// A once-only request is erased at its first filesReady; the others, drops, stay until they are
// forgotten.
int WebRuntime::addFileRequest(int window, std::function<void(std::vector<forms::OpenedFile>)> take, bool once)
{
    const int request = m_next++;
    m_fileRequests[request] = {window, std::move(take), once};
    return request;
}

// Drops the window's pending file requests, pastes and inflations, so late answers for it find
// nothing.
void WebRuntime::forgetRequestsOf(int window)
{
    std::erase_if(m_fileRequests, [window](const auto& entry) { return entry.second.window == window; });
    std::erase_if(m_pastes, [window](const auto& entry) { return entry.second.window == window; });
    std::erase_if(m_inflations, [window](const auto& entry) { return entry.second.window == window; });
}

void WebRuntime::openFiles(forms::Window& owner, std::string_view, std::string_view, std::size_t maxBytes,
                           std::function<void(std::vector<forms::OpenedFile>)> opened)
{
    // The page's picker offers the program's files first; the user may still choose any.
    const int request = addFileRequest(dynamic_cast<WebWindow&>(owner).id(), std::move(opened), true);
    js_open_files(request, int(maxBytes),
                  ".csv,.tsv,.txt,.zip,text/csv,text/plain,text/tab-separated-values,application/zip", 0, 0);
}

// Folder mode with no accept filter, limited to forms::kMostDroppedFiles files.
void WebRuntime::openFolder(forms::Window& owner, std::string_view, std::size_t maxBytes,
                            std::function<void(std::vector<forms::OpenedFile>)> opened)
{
    const int request = addFileRequest(dynamic_cast<WebWindow&>(owner).id(), std::move(opened), true);
    js_open_files(request, int(maxBytes), "", 1, int(forms::kMostDroppedFiles));
}

// deflated.size() is the compressed length and size the expected inflated length. The result comes
// later through inflated(request).
void WebRuntime::inflate(forms::Window& owner, std::string_view deflated, std::size_t size,
                         std::function<void(std::optional<std::string>)> inflated)
{
    const int request = m_next++;
    m_inflations[request] = {dynamic_cast<WebWindow&>(owner).id(), std::move(inflated)};
    js_inflate(request, deflated.data(), int(deflated.size()), int(size));
}

void WebRuntime::inflated(int request)
{
    // The entry is taken out before anything else, so a second call for the same request is
    // ignored. After End the result is dropped without being read from the page.
    auto found = m_inflations.find(request);
    if (found == m_inflations.end())
        return;
    const std::function<void(std::optional<std::string>)> take = std::move(found->second.take);
    m_inflations.erase(found);
    if (m_ended)
        return;
    int size = 0;
    char* bytes = js_inflated(request, &size);
    std::optional<std::string> result;
    // A size of -1 from the page becomes nullopt, while 0 becomes an empty string.
    if (size >= 0)
        result.emplace(bytes, std::size_t(size));
    std::free(bytes);
    take(std::move(result));
}

std::optional<forms::TwipsRect> WebRuntime::workArea() const
{
    int area[4] = {};
    js_work_area(area);
    // A width or height of 0 or below means the page gave no usable area.
    if (area[2] <= 0 || area[3] <= 0)
        return std::nullopt;
    return forms::TwipsRect{area[0], area[1], area[2], area[3]};
}

void WebRuntime::filesReady(int request, int count)
{
    auto found = m_fileRequests.find(request);
    if (found == m_fileRequests.end())
        return;
    // Copied, since erasing the entry would destroy the function still to be called. A once-only
    // request is gone even when nothing came (count below 0).
    const FileRequest wanted = found->second;
    if (wanted.once)
        m_fileRequests.erase(found);
    if (count < 0 || m_ended || !desk().acceptsInput())
        return;
    std::vector<forms::OpenedFile> files(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        forms::OpenedFile& file = files[std::size_t(k)];
        char* name = js_file_name(request, k);
        file.name = name;
        std::free(name);
        // Straight into the file's string: a 10 MB file read once, not twice.
        const int size = js_file_size(request, k);
        // -2 marks files past the most taken; any other negative size means the file could not be
        // read.
        if (size == -2) {
            file.failure = forms::OpenedFile::Failure::TooMany;
        } else if (size < 0) {
            file.failure = forms::OpenedFile::Failure::Unreadable;
        } else {
            file.bytes.resize(std::size_t(size));
            js_file_bytes(request, k, file.bytes.data());
        }
    }
    wanted.take(std::move(files));
}

void WebRuntime::pasteText(forms::Window& owner, std::string_view refusedNote, std::function<void(std::string)> pasted)
{
    const int request = m_next++;
    m_pastes[request] = {dynamic_cast<WebWindow&>(owner).id(), std::move(pasted)};
    js_paste(request, dynamic_cast<WebWindow&>(owner).id(), text(refusedNote).c_str());
}

// Taken out first. A refused paste (ok false), an ended run or a desk not taking input drops the
// text unread.
void WebRuntime::pasted(int request, bool ok)
{
    auto found = m_pastes.find(request);
    if (found == m_pastes.end())
        return;
    const std::function<void(std::string)> take = std::move(found->second.take);
    m_pastes.erase(found);
    if (!ok || m_ended || !desk().acceptsInput())
        return;
    char* pastedText = js_pasted();
    std::string pastedCopy(pastedText);
    std::free(pastedText);
    take(std::move(pastedCopy));
}

// The work runs once, when the page calls rw_run_posted with this id.
void WebRuntime::post(std::function<void()> work)
{
    const int id = m_next++;
    m_posted[id] = std::move(work);
    js_post(id);
}

void WebRuntime::trace(std::string_view event)
{
    js_trace(text(event).c_str());
}

void WebRuntime::End()
{
    // From here on, incoming page events are dropped. The page gets the ended note and the
    // start-again text.
    m_ended = true;
    js_end(m_endedNote.c_str(), m_startAgain.c_str());
}

void WebRuntime::keepForReload(forms::Kept what, std::string_view kept)
{
    js_keep(int(what), text(kept).c_str());
}

// The page's _malloc copy is turned into a string and freed.
std::string WebRuntime::keptForReload(forms::Kept what)
{
    char* kept = js_kept(int(what));
    std::string result(kept);
    std::free(kept);
    return result;
}

void WebRuntime::setUnsavedWork(bool unsaved)
{
    js_unsaved(unsaved);
}

void WebRuntime::clicked(int id)
{
    // Handlers are the ids from add: control presses and menu choices.
    if (m_ended || !desk().acceptsInput())
        return;
    if (auto found = m_handlers.find(id); found != m_handlers.end()) {
        const std::function<void()> handler = found->second; // the handler may take itself away
        handler();
    }
}

void WebRuntime::ticked(int id)
{
    // Unlike clicks, ticks do not wait on desk().acceptsInput(). The tick is copied, as the click
    // handler is.
    if (m_ended)
        return;
    if (auto found = m_timers.find(id); found != m_timers.end()) {
        const std::function<void()> tick = found->second;
        tick();
    }
}

void WebRuntime::activated(int id)
{
    if (auto found = m_windows.find(id); !m_ended && desk().acceptsInput() && found != m_windows.end())
        found->second->activate(true);
}

// Finds the window that owns the control, records the focus there, and activates without restoring
// the focus, since the user has just placed it.
void WebRuntime::focused(int id)
{
    if (m_ended || !desk().acceptsInput())
        return;
    for (auto& [windowId, window] : m_windows) {
        if (forms::Control* control = window->control(id)) {
            desk().focused(*window, *control);
            window->activate(false);
            return;
        }
    }
}

void WebRuntime::numberTyped(int id, int value)
{
    if (m_ended || !desk().acceptsInput())
        return;
    for (auto& [windowId, window] : m_windows) {
        // The cast skips any control of that id that is not a number box.
        if (auto* box = dynamic_cast<WebNumberBox*>(window->control(id))) {
            box->typed(value);
            return;
        }
    }
}

void WebRuntime::closeRequested(int id)
{
    // A close from the page goes to the window's own events, not straight to Unload.
    if (auto found = m_windows.find(id); !m_ended && desk().acceptsInput() && found != m_windows.end())
        found->second->events().windowManagerClose();
}

void WebRuntime::menuOpening(int id)
{
    if (auto found = m_windows.find(id); !m_ended && desk().acceptsInput() && found != m_windows.end())
        found->second->aboutToShowMenu();
}

void WebRuntime::answered(int question, int button)
{
    // The desk hears the answer before the answer function runs. The keyboard is put back only
    // when no question is open after it.
    auto found = m_questions.find(question);
    if (found == m_questions.end())
        return;
    const std::function<void(int)> answer = std::move(found->second);
    m_questions.erase(found);
    desk().questionAnswered();
    answer(button);
    // The keyboard goes back where it was in the active window.
    if (auto* window = dynamic_cast<WebWindow*>(desk().active()); window && !m_ended && !desk().questionOpen())
        window->focusKeyboard(true);
}

void WebRuntime::runPosted(int work)
{
    // Erased before running, so the work may post more.
    auto found = m_posted.find(work);
    if (found == m_posted.end())
        return;
    const std::function<void()> run = std::move(found->second);
    m_posted.erase(found);
    run();
}

void WebMMControl::setCommand(std::string_view command)
{
    // Open remembers the current file name and Close forgets it. Sound plays the opened file and
    // is dropped while none is open; every other command sends m_fileName.
    if (command == "Open")
        m_open = m_fileName;
    else if (command == "Close")
        m_open.clear();
    if (command == "Sound" && m_open.empty())
        return;
    js_sound(text(command).c_str(), (command == "Sound" ? m_open : m_fileName).c_str());
}

} // namespace web

// The page's calls back in, by number, to the runtime of the moment; none before it exists.
extern "C" {
EMSCRIPTEN_KEEPALIVE void rw_clicked(int id)
{
    if (auto* runtime = web::WebRuntime::current())
        runtime->clicked(id);
}
EMSCRIPTEN_KEEPALIVE void rw_ticked(int id)
{
    if (auto* runtime = web::WebRuntime::current())
        runtime->ticked(id);
}
EMSCRIPTEN_KEEPALIVE void rw_focused(int id)
{
    if (auto* runtime = web::WebRuntime::current())
        runtime->focused(id);
}
EMSCRIPTEN_KEEPALIVE void rw_activated(int id)
{
    if (auto* runtime = web::WebRuntime::current())
        runtime->activated(id);
}
EMSCRIPTEN_KEEPALIVE void rw_number(int id, int value)
{
    if (auto* runtime = web::WebRuntime::current())
        runtime->numberTyped(id, value);
}
EMSCRIPTEN_KEEPALIVE void rw_close_requested(int id)
{
    if (auto* runtime = web::WebRuntime::current())
        runtime->closeRequested(id);
}
EMSCRIPTEN_KEEPALIVE void rw_menu_opening(int id)
{
    if (auto* runtime = web::WebRuntime::current())
        runtime->menuOpening(id);
}
EMSCRIPTEN_KEEPALIVE void rw_answered(int question, int button)
{
    if (auto* runtime = web::WebRuntime::current())
        runtime->answered(question, button);
}
EMSCRIPTEN_KEEPALIVE void rw_files_ready(int request, int count)
{
    if (auto* runtime = web::WebRuntime::current())
        runtime->filesReady(request, count);
}
EMSCRIPTEN_KEEPALIVE void rw_pasted(int request, int ok)
{
    // The page sends ok as an int; any non-zero value counts as true.
    if (auto* runtime = web::WebRuntime::current())
        runtime->pasted(request, ok != 0);
}
EMSCRIPTEN_KEEPALIVE void rw_inflated(int request)
{
    if (auto* runtime = web::WebRuntime::current())
        runtime->inflated(request);
}
EMSCRIPTEN_KEEPALIVE void rw_run_posted(int work)
{
    if (auto* runtime = web::WebRuntime::current())
        runtime->runPosted(work);
}
}
