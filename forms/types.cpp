/*
 * Maps an index of the 16-colour palette to its RGB colour by looking it up in a fixed table.
 */
#include "forms/types.h"

#include <array>
#include <cassert>

namespace forms {

Colour QBColor(int index)
{
    static constexpr std::array<Colour, 16> kPalette{
        Colour::rgb(0, 0, 0),       Colour::rgb(0, 0, 128),     Colour::rgb(0, 128, 0),     Colour::rgb(0, 128, 128),
        Colour::rgb(128, 0, 0),     Colour::rgb(128, 0, 128),   Colour::rgb(128, 128, 0),   Colour::rgb(192, 192, 192),
        Colour::rgb(128, 128, 128), Colour::rgb(0, 0, 255),     Colour::rgb(0, 255, 0),     Colour::rgb(0, 255, 255),
        Colour::rgb(255, 0, 0),     Colour::rgb(255, 0, 255),   Colour::rgb(255, 255, 0),   Colour::rgb(255, 255, 255),
    };
    // The assertion is the only check of the precondition, and NDEBUG builds leave it out.
    assert(index >= 0 && index <= 15);
    return kPalette[std::size_t(index)];
}

} // namespace forms
