#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <string_view>

namespace rw {

// A short text held by value, so that formatting or keeping a text never allocates: the texts
// of the program's numbers, and the captions that the simulator keeps for the result table.
class ShortText {
public:
    static constexpr size_t kCapacity = 15;

    // Precondition: text.size() <= kCapacity.
    constexpr void assign(std::string_view text)
    {
        assert(text.size() <= kCapacity);
        m_len = static_cast<unsigned char>(text.size() < kCapacity ? text.size() : kCapacity);
        for (unsigned char k = 0; k < m_len; ++k)
            m_buf[k] = text[k];
    }

    constexpr std::string_view view() const { return {m_buf, m_len}; }
    constexpr operator std::string_view() const { return view(); }
    friend constexpr bool operator==(const ShortText& a, const ShortText& b) { return a.view() == b.view(); }

private:
    friend ShortText IntegerText(int value);
    friend ShortText OneDecimalText(double value);
    char m_buf[kCapacity] = {};
    unsigned char m_len = 0;
};

// Plain decimal, a leading minus sign when negative, no blank, no plus sign: "0", "7", "-14".
ShortText IntegerText(int value);

namespace detail {

// The texts of -99..99, which hold every integer the program shows (shown coordinates from -30 to
// 30, stagger counts up to 30, trial numbers up to 51), built at compile time.
inline constexpr int kSmallLow = -99;
inline constexpr int kSmallHigh = 99;

struct SmallText {
    char text[3];
    unsigned char length;
};

inline constexpr auto kSmallTexts = [] {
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

} // namespace detail

// The same text for -99 <= value <= 99, as a view of a constant table: nothing is written at all,
// which is what a stagger tick, showing three integers, wants. Valid for the life of the program.
// Defined here so that the lookup inlines into the stagger instead of costing a call per text.
inline std::string_view SmallIntegerText(int value)
{
    assert(value >= detail::kSmallLow && value <= detail::kSmallHigh);
    const detail::SmallText& t = detail::kSmallTexts[static_cast<size_t>(value - detail::kSmallLow)];
    return {t.text, t.length};
}

// The "###.0" number format: nearest tenth, no digit before the point when the integer part is 0:
// 0 -> ".0", 0.96 -> "1.0", 21.213 -> "21.2". Precondition: 0 <= value < 1000.
// A value within single-precision accuracy (relative 2^-21) of a halfway point rounds up, so an
// average such as 47 / 20, held as 2.3499999f, shows "2.4" as a pupil would round 2.35.
ShortText OneDecimalText(double value);

} // namespace rw
