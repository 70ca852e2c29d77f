#pragma once

#include "forms/types.h"

#include <cstdio>
#include <string>

// How the fake forms write the values of a call down: numbers in their shortest form, colours as
// their kind or #rrggbb.
namespace forms::calltext {

inline std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

inline std::string colour(Colour c)
{
    switch (c.kind) {
    case Colour::Kind::Default: return "default";
    case Colour::Kind::WindowText: return "windowtext";
    case Colour::Kind::ButtonFace: return "buttonface";
    case Colour::Kind::Rgb: break;
    }
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.red, c.green, c.blue);
    return text;
}

} // namespace forms::calltext
