#include "engine/numbertext.h"

#include <array>
#include <cassert>
#include <cmath>

namespace rw {

namespace {

// Writes the decimal digits of value right-aligned, ending just before end; returns the first digit.
char* writeDigits(char* end, unsigned value)
{
    do {
        *--end = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    return end;
}

// The texts of -99..99, which hold every integer the program shows (shown coordinates from -30 to
// 30, stagger counts up to 30, trial numbers up to 51), built at compile time.
constexpr int kSmallLow = -99;
constexpr int kSmallHigh = 99;

struct SmallText {
    char text[3];
    unsigned char length;
};

constexpr auto kSmallTexts = [] {
    std::array<SmallText, kSmallHigh - kSmallLow + 1> texts{};
    for (int v = kSmallLow; v <= kSmallHigh; ++v) {
        SmallText& t = texts[static_cast<size_t>(v - kSmallLow)];
        const int magnitude = v < 0 ? -v : v;
        if (v < 0)
            t.text[t.length++] = '-';
        if (magnitude >= 10)
            t.text[t.length++] = static_cast<char>('0' + magnitude / 10);
        t.text[t.length++] = static_cast<char>('0' + magnitude % 10);
    }
    return texts;
}();

} // namespace

std::string_view SmallIntegerText(int value)
{
    assert(value >= kSmallLow && value <= kSmallHigh);
    const SmallText& t = kSmallTexts[static_cast<size_t>(value - kSmallLow)];
    return {t.text, t.length};
}

ShortText IntegerText(int value)
{
    ShortText text;
    const unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    char digits[12];
    char* const end = digits + sizeof digits;
    char* first = writeDigits(end, magnitude);
    if (value < 0)
        *--first = '-';
    const auto length = static_cast<unsigned char>(end - first);
    for (unsigned char k = 0; k < length; ++k)
        text.m_buf[k] = first[k];
    text.m_len = length;
    return text;
}

ShortText OneDecimalText(double value)
{
    assert(value >= 0.0 && value < 1000.0);
    const double tenths = value * 10.0;
    // Halfway cases round up, as a pupil rounds by hand (四捨五入): 47 / 20 = 2.35 shows 2.4.
    // An average s / ct is a single-precision quotient, so 2.35 arrives as 2.3499999..., within a
    // few float steps (relative 2^-24 each) of the halfway point. Anything that close to a halfway
    // point counts as halfway: the allowance of 2^-21 relative is well below the 0.0001 by which the
    // table distances miss every halfway point, and far below 1 / (20 * 51), the nearest that an
    // average of whole distances that is not a halfway case can come to one.
    const double allowance = tenths * 0x1p-21;
    const auto rounded = static_cast<unsigned>(std::floor(tenths + 0.5 + allowance));

    ShortText text;
    char digits[8];
    char* const end = digits + sizeof digits;
    char* first = end;
    *--first = static_cast<char>('0' + rounded % 10);
    *--first = '.';
    // "###.0": no digit at all before the point when the integer part is 0.
    if (rounded >= 10)
        first = writeDigits(first, rounded / 10);
    const auto length = static_cast<unsigned char>(end - first);
    for (unsigned char k = 0; k < length; ++k)
        text.m_buf[k] = first[k];
    text.m_len = length;
    return text;
}

} // namespace rw
