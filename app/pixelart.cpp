/*
 * Builds the program's opaque bitmaps from character grids, where each grid row is one pixel row
 * and each character is a palette key. bitmapFromGrid takes the width from the first row and
 * appends one colour per key, row by row, so the pixels are stored row-major from the top-left
 * corner. walkerSprite and iconBitmap convert their grid again on every call. The scaled icon
 * starts from the unscaled one and repeats each of its pixels factor times across and factor times
 * down.
 */
#include "app/pixelart.h"

#include <array>
#include <cstdint>
#include <cassert>
#include <span>
#include <string_view>

namespace app {
namespace {

// One grid character and the 32-bit colour it becomes; every entry's top byte is FF, which is what
// makes the bitmaps opaque.
struct PaletteEntry {
    char key;
    std::uint32_t colour;
};

// Keys of the grids below. The background is pure black so that the sprite merges with the walk
// field around it.
constexpr std::array kPalette{
    PaletteEntry{'.', 0xFF000000u}, // background
    PaletteEntry{'R', 0xFFE60000u}, // hat, buttons, shoes, walking stick
    PaletteEntry{'r', 0xFF960000u}, // hat band, mouth
    PaletteEntry{'S', 0xFFFFC896u}, // face and hands
    PaletteEntry{'P', 0xFFFF5A5Au}, // the red nose
    PaletteEntry{'W', 0xFFFFFFFFu}, // shirt collar
    PaletteEntry{'B', 0xFF285AF0u}, // coat
    PaletteEntry{'b', 0xFF143CBEu}, // sleeves, a shade darker so the arms stand apart
    PaletteEntry{'N', 0xFF141E96u}, // trousers
};

// 41 x 43. Rows 0 and 41 are left black; row 42 never shows in the sprite's box.
constexpr std::array<std::string_view, 43> kWalker{
    ".........................................",
    "..............RRRRRRRR...................",
    ".............RRRRRRRRRR..................",
    ".............RRRRRRRRRR..................",
    ".............RRRRRRRRRR..................",
    ".............RRRRRRRRRR..................",
    ".............RRRRRRRRRR..................",
    ".............rrrrrrrrrr..................",
    "..........RRRRRRRRRRRRRRRR...............",
    ".............SSSSSSSSSS..................",
    ".............SSSSSSSSSS..................",
    ".............SS.SSSS.SS..................",
    ".............SSSSPPSSSS..................",
    ".............SSSSPPSSSS..................",
    ".............SSSrrrrSSS..................",
    "..............SSSSSSSS...................",
    "................SSSS.....................",
    "...........BBBBBWWWWBBBBB................",
    "........bbbBBBBBBWWBBBBBBbb..............",
    "........bbbBBBBBBRRBBBBBBbbb.............",
    "........bbbBBBBBBRRBBBBBBbbbb.RRRR.......",
    "........bbbBBBBBBBBBBBBBBbbbbbR..R.......",
    "........bbbBBBBBBBBBBBBBB..bbbSSSS.......",
    "........bbbBBBBBBRRBBBBBB.....SSSS.......",
    "........bbbBBBBBBRRBBBBBB........R.......",
    "........bbbBBBBBBBBBBBBBB........R.......",
    "........bbbBBBBBBBBBBBBBB........R.......",
    "........SSSBBBBBBRRBBBBBB........R.......",
    "........SSSBBBBBBRRBBBBBB........R.......",
    "...........BBBBBBBBBBBBBB........R.......",
    "..........BBBBBBBBBBBBBBBB.......R.......",
    "............NNNNN..NNNNN.........R.......",
    "............NNNNN..NNNNN.........R.......",
    "...........NNNNN....NNNNN........R.......",
    "...........NNNNN....NNNNN........R.......",
    "..........NNNNN......NNNNN.......R.......",
    "..........NNNNN......NNNNN.......R.......",
    "..........NNNNN......NNNNN.......R.......",
    ".........RRRRRR......RRRRRR......R.......",
    ".......RRRRRRRR......RRRRRRRR....R.......",
    ".......RRRRRRRR......RRRRRRRR....R.......",
    ".........................................",
    ".........................................",
};

// 32 x 32: the walker with a few rows of hat, face, coat and legs left out.
constexpr std::array<std::string_view, 32> kIcon{
    "................................",
    "..........RRRRRRRR..............",
    ".........RRRRRRRRRR.............",
    ".........RRRRRRRRRR.............",
    ".........RRRRRRRRRR.............",
    ".........rrrrrrrrrr.............",
    "......RRRRRRRRRRRRRRRR..........",
    ".........SSSSSSSSSS.............",
    ".........SS.SSSS.SS.............",
    ".........SSSSPPSSSS.............",
    ".........SSSSPPSSSS.............",
    ".........SSSrrrrSSS.............",
    "..........SSSSSSSS..............",
    "............SSSS................",
    ".......BBBBBWWWWBBBBB...........",
    "....bbbBBBBBBWWBBBBBBbb.........",
    "....bbbBBBBBBRRBBBBBBbbb........",
    "....bbbBBBBBBBBBBBBBBbbbb.RRRR..",
    "....bbbBBBBBBBBBBBBBB.bbbbSSSS..",
    "....bbbBBBBBBRRBBBBBB.....SSSS..",
    "....bbbBBBBBBBBBBBBBB........R..",
    "....SSSBBBBBBBBBBBBBB........R..",
    "....SSSBBBBBBRRBBBBBB........R..",
    "......BBBBBBBBBBBBBBBB.......R..",
    "........NNNNN..NNNNN.........R..",
    ".......NNNNN....NNNNN........R..",
    "......NNNNN......NNNNN.......R..",
    "......NNNNN......NNNNN.......R..",
    "......NNNNN......NNNNN.......R..",
    ".....RRRRRR......RRRRRR......R..",
    "...RRRRRRRR......RRRRRRRR....R..",
    "................................",
};

// A linear search over the nine entries, where the first entry with a matching key wins. A key
// that is not in the palette stops debug builds at the assert; with asserts off, it gives the
// background colour.
std::uint32_t colourOf(char key)
{
    for (const PaletteEntry& entry : kPalette) {
        if (entry.key == key)
            return entry.colour;
    }
    assert(false && "pixel key without a palette entry");
    return 0xFF000000u;
}

// Precondition: rows is not empty, because the width comes from rows.front(). Every row must have
// that width, which the assert checks row by row in debug builds. For kWalker this gives 41 x 43,
// or 1763 pixels.
forms::Bitmap bitmapFromGrid(std::span<const std::string_view> rows)
{
    forms::Bitmap bitmap{int(rows.front().size()), int(rows.size()), {}};
    // Reserving width times height up front lets the push_back calls below fill the vector without
    // reallocating. Both sizes are widened to size_t before they are multiplied.
    bitmap.pixels.reserve(std::size_t(bitmap.width) * std::size_t(bitmap.height));
    for (std::string_view row : rows) {
        assert(int(row.size()) == bitmap.width);
        // Keys are read left to right within each row, so pixel (x, y) lands at index y * width +
        // x, the order that pixel lookups on the bitmap read.
        for (char key : row)
            bitmap.pixels.push_back(colourOf(key));
    }
    return bitmap;
}

} // namespace

// Each call builds a fresh bitmap from the grid; nothing is cached between calls.
forms::Bitmap walkerSprite()
{
    return bitmapFromGrid(kWalker);
}

forms::Bitmap iconBitmap()
{
    return bitmapFromGrid(kIcon);
}

// Example with factor 3: the 32 x 32 icon becomes 96 x 96. Target pixel (5, 7) reads base pixel
// (1, 2), because integer division maps each 3 x 3 block of targets onto one source pixel.
forms::Bitmap iconBitmap(int factor)
{
    assert(factor >= 1);
    // Factor 1 gives back the icon pixel for pixel.
    const forms::Bitmap base = iconBitmap();
    forms::Bitmap scaled{base.width * factor, base.height * factor, {}};
    scaled.pixels.reserve(std::size_t(scaled.width) * std::size_t(scaled.height));
    // Rows go outer and columns inner, so the scaled pixels are pushed in the same row-major order
    // that bitmapFromGrid uses.
    for (int y = 0; y < scaled.height; ++y) {
        for (int x = 0; x < scaled.width; ++x)
            scaled.pixels.push_back(base.pixel(x / factor, y / factor));
    }
    return scaled;
}

} // namespace app
