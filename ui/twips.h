#pragma once

#include "forms/types.h"

#include <QRect>

namespace ui {

// Layouts are in twips: 1440 to the inch, 15 to a logical pixel at 96 dpi.
inline constexpr int kTwipsPerPixel = 15;

// Rounds to the nearest logical pixel (layout values that are not multiples of 15 occur).
constexpr int twipsToPixels(int twips)
{
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

// A place and size in twips, from the top-left corner of the parent's inner area.
using TwipsRect = forms::TwipsRect;

inline QRect toPixels(const TwipsRect& r)
{
    return QRect(twipsToPixels(r.left), twipsToPixels(r.top), twipsToPixels(r.width), twipsToPixels(r.height));
}

} // namespace ui
