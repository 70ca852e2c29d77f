#pragma once

#include <string_view>

namespace rw {

// A short text held by value, so that formatting never allocates.
class ShortText {
public:
    constexpr std::string_view view() const { return {m_buf, m_len}; }
    constexpr operator std::string_view() const { return view(); }

private:
    friend ShortText IntegerText(int value);
    friend ShortText OneDecimalText(double value);
    char m_buf[15] = {};
    unsigned char m_len = 0;
};

// Plain decimal, a leading minus sign when negative, no blank, no plus sign: "0", "7", "-14".
ShortText IntegerText(int value);

// The "###.0" number format: nearest tenth, no digit before the point when the integer part is 0:
// 0 -> ".0", 0.96 -> "1.0", 21.213 -> "21.2". Precondition: 0 <= value < 1000.
ShortText OneDecimalText(double value);

} // namespace rw
