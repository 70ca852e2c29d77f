#include "engine/numbertext.h"

#include <cassert>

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

} // namespace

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
    // The sum is positive, so truncating it is its floor.
    const auto rounded = static_cast<unsigned>(tenths + 0.5 + allowance);

    // "###.0": no digit at all before the point when the integer part is 0. The digits are written
    // straight into place, right to left, once the length is known: every trial shows two of these.
    const unsigned whole = rounded / 10;
    unsigned char length = 2;
    for (unsigned rest = whole; rest != 0; rest /= 10)
        ++length;
    ShortText text;
    text.m_len = length;
    char* p = text.m_buf + length;
    *--p = static_cast<char>('0' + rounded % 10);
    *--p = '.';
    for (unsigned rest = whole; rest != 0; rest /= 10)
        *--p = static_cast<char>('0' + rest % 10);
    return text;
}

} // namespace rw
