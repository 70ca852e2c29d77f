#pragma once

#include "forms/types.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

// The controls of a window, as the windows use them. Texts are UTF-8. A window creates its
// controls (forms/window.h) and owns them; the windows only point at them.
namespace forms {

class Control {
public:
    virtual ~Control() = default;

    // The layout's name: "Command6", "xz(7)".
    virtual std::string Name() const = 0;
    // An unusable push button or option button is greyed and inert.
    virtual void setEnabled(bool usable) = 0;
    virtual bool Enabled() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool Visible() const = 0;
    // What a screen reader says for the control, and after its name.
    virtual void setAccessibleName(std::string_view name) = 0;
    virtual void setAccessibleDescription(std::string_view description) = 0;
    virtual void SetFocus() = 0;
};

class CommandButton : public Control {
public:
    virtual std::string Caption() const = 0;
    virtual void setFont(const Font& font) = 0;
    // The Click event: a press of the usable button.
    virtual void onClick(std::function<void()> handler) = 0;
    // Presses the button as the user would: nothing happens while it is unusable.
    virtual void click() = 0;
};

// Choosing one option button of a window deselects the others of its group.
class OptionButton : public Control {
public:
    virtual std::string Caption() const = 0;
    virtual void setFont(const Font& font) = 0;
    virtual bool Value() const = 0;
    virtual void setValue(bool selected) = 0;

    // Runs when the user chooses this option (a press, an arrow key), after the choice is shown;
    // never when the program sets the value.
    void onChosen(std::function<void()> handler) { m_chosen = std::move(handler); }

protected:
    // The platform's part: the user has just chosen this option.
    void userChose() const
    {
        if (m_chosen)
            m_chosen();
    }

private:
    std::function<void()> m_chosen;
};

// A label with a fixed single border and centred text; its box never changes.
class Label : public Control {
public:
    virtual std::string Caption() const = 0;
    virtual void setCaption(std::string_view text) = 0;
    virtual void setFont(const Font& font) = 0;
    // A default colour leaves the background unpainted, so the window's shows through.
    virtual void setBackColor(Colour colour) = 0;
    // The text only; the border keeps the platform's text colour.
    virtual void setForeColor(Colour colour) = 0;
    // For a label whose right part lies under its right neighbour: the text is centred in the
    // left `twips` of the box, the part that stays visible. Precondition: 0 < twips <= width.
    virtual void setVisibleWidth(int twips) = 0;
};

// A one-pixel line in the platform's text colour, both end points included.
class Line : public Control {};

// A bitmap on a picture, moved by the picture's Move; one bitmap pixel to a logical pixel.
class Sprite : public Control {};

// A picture area with a persistent image that survives covering, and a user scale: the origin at
// the top-left corner of the inner area, x rightwards, y downwards; without a user scale one unit
// is one twip. Every drawing goes into the persistent image.
class Picture : public Control {
public:
    // Setting the back colour clears the picture to it, as Cls does.
    virtual void setBackColor(Colour colour) = 0;
    virtual void setForeColor(Colour colour) = 0;
    // The colour of the text that Print draws.
    virtual Colour ForeColor() const = 0;
    virtual void setFont(const Font& font) = 0;
    // The font condensed horizontally just enough that each of the lines fits across the inner
    // area; heights stay.
    virtual void condenseFontToFit(std::span<const std::string_view> lines) = 0;

    // ScaleWidth and ScaleHeight over the inner area.
    virtual void setUserScale(double width, double height) = 0;
    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;
    // The user units of one logical pixel, across and down.
    virtual double PixelWidth() const = 0;
    virtual double PixelHeight() const = 0;

    // A line between the points.
    virtual void Line(Point from, Point to, Colour colour) = 0;
    // A box with the points as opposite corners, filled in the same colour when asked.
    virtual void Box(Point corner1, Point corner2, Colour colour, bool filled = false) = 0;

    virtual double CurrentX() const = 0;
    virtual double CurrentY() const = 0;
    virtual void setCurrentX(double x) = 0;
    virtual void setCurrentY(double y) = 0;
    // The text with its top-left corner at (CurrentX, CurrentY) in the picture's font and fore
    // colour, background untouched; then CurrentX = 0 and CurrentY grows by one text line.
    virtual void Print(std::string_view text) = 0;
    // Only the line end.
    virtual void Print() = 0;
    // Clears to the back colour; CurrentX = CurrentY = 0.
    virtual void Cls() = 0;
    // The width of the text and the height of one text line in the picture's font, in user units.
    virtual double TextWidth(std::string_view text) const = 0;
    virtual double TextHeight() const = 0;

    // Puts the sprite's top-left corner at (left, top) in user units; the picture clips it.
    virtual void Move(Sprite& sprite, double left, double top) = 0;

    // A layer over the persistent image, never drawn into it: `draw` draws on it with this
    // picture's own operations, over a copy of the image, whenever the image or the layer
    // changes while it is shown. Hidden, the picture shows exactly its image.
    virtual void setLayer(std::function<void()> draw) = 0;
    virtual void setLayerVisible(bool visible) = 0;
    virtual bool LayerVisible() const = 0;
    // The layer's drawing has changed: draw it anew.
    virtual void updateLayer() = 0;

    // CurrentX = x, CurrentY = y, then Print(text): a text placed at a point of the user scale.
    void printAt(double x, double y, std::string_view text)
    {
        setCurrentX(x);
        setCurrentY(y);
        Print(text);
    }
};

// Lines of text in a bordered box that scrolls when they are more than it shows: read with the
// keyboard, the wheel or a finger, and by screen readers as a list. Nothing in it is chosen.
class List : public Control {
public:
    virtual void setFont(const Font& font) = 0;
    virtual void setLines(std::span<const ListLine> lines) = 0;
};

// A whole number the user types, or steps by one with the Up and Down keys (and the platform's
// own step buttons where it draws them), kept within its least and most; a touch screen brings up
// its number pad for it.
class NumberBox : public Control {
public:
    virtual void setFont(const Font& font) = 0;
    virtual int Value() const = 0;
    // Shows the number, brought within the least and most; never runs the handler.
    virtual void setValue(int value) = 0;

    // Runs with the new number each time the user makes the box show another whole number within
    // its least and most (a key typed, a step), after it is shown; never when the program sets it.
    // What is typed outside them, or is no number, is put back to the number shown last when the
    // box loses the focus or takes Enter.
    void onChanged(std::function<void(int)> handler) { m_changed = std::move(handler); }

protected:
    // The platform's part: the user has just made the box show this number.
    void userChanged(int value) const
    {
        if (m_changed)
            m_changed(value);
    }

private:
    std::function<void(int)> m_changed;
};

// A timer with an Enabled flag: turned on, it ticks one interval later and then every interval
// until turned off. Turning on a running timer changes nothing.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void setEnabled(bool on) = 0;
    virtual bool Enabled() const = 0;
    virtual int Interval() const = 0;
};

// An entry of a window's context menu.
class MenuEntry {
public:
    virtual ~MenuEntry() = default;
    virtual void setEnabled(bool usable) = 0;
    virtual bool Enabled() const = 0;
};

} // namespace forms
