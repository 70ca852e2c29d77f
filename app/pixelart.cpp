#include "app/pixelart.h"

#include <QPixmap>

#include <array>
#include <cassert>
#include <cstring>
#include <span>
#include <string_view>

namespace app {
namespace {

struct PaletteEntry {
    char key;
    QRgb colour;
};

// Keys of the grids below. The background is pure black so that the sprite merges with the walk
// field around it.
constexpr std::array kPalette{
    PaletteEntry{'.', qRgb(0, 0, 0)},       // background
    PaletteEntry{'R', qRgb(230, 0, 0)},     // hat, buttons, shoes, walking stick
    PaletteEntry{'r', qRgb(150, 0, 0)},     // hat band, mouth
    PaletteEntry{'S', qRgb(255, 200, 150)}, // face and hands
    PaletteEntry{'P', qRgb(255, 90, 90)},   // the red nose
    PaletteEntry{'W', qRgb(255, 255, 255)}, // shirt collar
    PaletteEntry{'B', qRgb(40, 90, 240)},   // coat
    PaletteEntry{'b', qRgb(20, 60, 190)},   // sleeves, a shade darker so the arms stand apart
    PaletteEntry{'N', qRgb(20, 30, 150)},   // trousers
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

QRgb colourOf(char key)
{
    for (const PaletteEntry& entry : kPalette) {
        if (entry.key == key)
            return entry.colour;
    }
    assert(false && "pixel key without a palette entry");
    return qRgb(0, 0, 0);
}

QImage imageFromGrid(std::span<const std::string_view> rows)
{
    const int width = int(rows.front().size());
    QImage image(width, int(rows.size()), QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y) {
        assert(int(rows[y].size()) == width);
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, colourOf(rows[y][x]));
    }
    return image;
}

} // namespace

QImage walkerSprite()
{
    return imageFromGrid(kWalker);
}

QImage iconImage()
{
    return imageFromGrid(kIcon);
}

QImage iconImage(int factor)
{
    assert(factor >= 1);
    const QImage base = iconImage();
    // Copied pixel by pixel: QImage::scaled would start Qt's thread pool at start-up for a few
    // thousand pixels.
    QImage scaled(base.size() * factor, base.format());
    const int bytes = base.depth() / 8;
    for (int y = 0; y < scaled.height(); ++y) {
        const uchar* from = base.constScanLine(y / factor);
        uchar* to = scaled.scanLine(y);
        for (int x = 0; x < scaled.width(); ++x)
            std::memcpy(to + x * bytes, from + x / factor * bytes, size_t(bytes));
    }
    return scaled;
}

QIcon windowIcon()
{
    QIcon icon;
    for (int factor : {1, 2, 4})
        icon.addPixmap(QPixmap::fromImage(iconImage(factor)));
    return icon;
}

} // namespace app
