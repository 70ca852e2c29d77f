#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The values the windows pass to the forms runtime: places in twips, points of a user scale,
// colours, fonts and bitmaps. Plain data; each platform maps them onto its own.
namespace forms {

// A place and size in twips (1440 to the inch, 15 to a logical pixel at 96 dpi), from the
// top-left corner of the parent's inner area.
struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// A point of a picture's user scale.
struct Point {
    double x = 0.0;
    double y = 0.0;
};

// A colour: red, green and blue, or the platform's own colour for a purpose, resolved by the
// control it is given to (its palette or theme).
struct Colour {
    enum class Kind : std::uint8_t {
        Default,    // whatever the control shows without a colour of its own
        Rgb,
        WindowText, // the platform's text colour
        ButtonFace, // the platform's button background
    };
    Kind kind = Kind::Default;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    static constexpr Colour rgb(int r, int g, int b)
    {
        return {Kind::Rgb, std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)};
    }
    static constexpr Colour windowText() { return {Kind::WindowText}; }
    static constexpr Colour buttonFace() { return {Kind::ButtonFace}; }
    constexpr bool isDefault() const { return kind == Kind::Default; }
    friend constexpr bool operator==(const Colour&, const Colour&) = default;
};

// The published 16-colour palette: 0 black, 9 light blue (0, 0, 255), 12 light red, 15 bright
// white. Precondition: 0 <= index <= 15.
Colour QBColor(int index);

// A text's face and size. The sized texts of the layouts use the proportional Japanese gothic;
// a font of no size is the platform's default font.
struct Font {
    double points = 0.0; // 0: the platform's default font
    bool bold = false;
    // Added between letters, in logical pixels (negative: tighter).
    double letterSpacing = 0.0;

    constexpr bool isDefault() const { return points == 0.0; }
    friend constexpr bool operator==(const Font&, const Font&) = default;
};

inline constexpr Font layoutFont(double points, bool bold = false)
{
    return Font{points, bold, 0.0};
}

// A bitmap of 0xAARRGGBB pixels, row by row from the top-left corner.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t pixel(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// A file the user gave the program to read: its name without the folder (below a folder the user
// gave, its path from that folder's name on: "6年1組/山田/結果.csv"), and at most the bytes asked
// for plus one, so that a larger file shows as larger without being read whole. A file that could
// not be read says why, and holds no bytes.
struct OpenedFile {
    enum class Failure {
        None,
        Unreadable, // gone, refused, or a read error
        TooMany,    // past the most files taken from a folder: stands for all that are left out
    };
    std::string name;
    std::string bytes;
    Failure failure = Failure::None;
};

// The most files taken from the folders of one drop: a class's hand-ins come nowhere near it.
inline constexpr std::size_t kMostDroppedFiles = 2000;

// A line of a list; a line that needs the reader's attention stands out.
struct ListLine {
    std::string text;
    bool attention = false;
    friend bool operator==(const ListLine&, const ListLine&) = default;
};

// A key that runs a context menu entry while its window is active.
enum class Shortcut { None, Copy, Save, Open, Paste };

} // namespace forms
