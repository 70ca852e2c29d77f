/*
 * Text helpers that the reports share. Utf8SequenceLength checks one UTF-8 sequence at a time, and
 * JsonString builds on it to escape text and to replace bytes that are not UTF-8. DecimalText and
 * JsonNumber turn doubles into text. Columns and Padded measure and pad in terminal columns, which
 * PlainCountTable uses to align its rows. PlainCountTable and JsonCountMembers read the counts and
 * probabilities through the summary's pointers, so both pointers must be set.
 */
#include "pool/reporttext.h"

#include "engine/walkrule.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace rw::pool {

// Any mode other than Planar is named "linear".
std::string_view ModeName(Mode mode)
{
    return mode == Mode::Planar ? "planar" : "linear";
}


size_t Utf8SequenceLength(std::string_view text, size_t at)
{
    assert(at < text.size());
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned lead = byte(at);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    unsigned low = 0x80; // the second byte's range, narrowed where a lead alone would allow overlongs
    unsigned high = 0xBF; // or surrogates or code points beyond U+10FFFF
    // Leads C0, C1 and F5 to FF, and continuation bytes 80 to BF standing as a lead, fall through
    // to the else and give 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // Only the second byte's range is narrowed: after E0 it must be A0 to BF, so an overlong
        // form fails, and after ED it may be at most 9F, so ED A0 80, the surrogate U+D800, gives
        // 0.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text also gives 0; the bytes after the second only need
    // to be 10xxxxxx.
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (size_t k = 2; k < length; ++k) {
        if ((byte(at + k) & 0xC0u) != 0x80u)
            return 0;
    }
    return length;
}

// Rounds |value| times 10^decimals to a whole number, then writes the quotient and the zero-padded
// remainder. For example, 0.05 to 2 decimals scales to 5 and is written 0.05, and -0.125 scales to
// 12.5, rounds to 13 and is written -0.13.
std::string DecimalText(double value, int decimals)
{
    long scale = 1;
    for (int k = 0; k < decimals; ++k)
        scale *= 10;
    const long scaled = std::lround(std::fabs(value) * double(scale));
    // There is no sign when the rounded value is zero, so -0.04 to one decimal reads 0.0.
    std::string text = (value < 0 && scaled != 0 ? "-" : "") + std::to_string(scaled / scale);
    if (decimals > 0) {
        const std::string fraction = std::to_string(scaled % scale);
        text += "." + std::string(std::size_t(decimals) - fraction.size(), '0') + fraction;
    }
    return text;
}

std::string JsonNumber(double value)
{
    char buf[32];
#if __cpp_lib_to_chars >= 201611L
    const auto [end, error] = std::to_chars(buf, buf + sizeof buf, value);
    return error == std::errc() ? std::string(buf, end) : std::string("0");
#else
    // The page's C++ library has no to_chars for doubles: the fewest digits that read back.
    if (!std::isfinite(value))
        return "0";
    // Tries 1 to 16 significant digits and keeps the first that strtod reads back as the same
    // double; 0.1 stops at one digit. Seventeen digits always read back.
    for (int digits = 1; digits < 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, value);
        if (std::strtod(buf, nullptr) == value)
            return buf;
    }
    std::snprintf(buf, sizeof buf, "%.17g", value);
    return buf;
#endif
}

// Walks the text one UTF-8 sequence at a time. A byte that starts no sequence becomes U+FFFD and
// only that byte is skipped, so a valid sequence right after it is kept.
std::string JsonString(std::string_view text)
{
    std::string json = "\"";
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t length = Utf8SequenceLength(text, i);
        if (length == 0) {
            json += "\uFFFD";
            ++i;
        } else if (c == '"' || c == '\\') {
            json += '\\';
            json += static_cast<char>(c);
            ++i;
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            json += escaped;
            ++i;
        } else {
            json.append(text.substr(i, length));
            i += length;
        }
    }
    return json + '"';
}

// Measures by the lead byte alone, without checking the bytes after it. Four-byte sequences count
// 2, three-byte ones from U+2E80 up count 2, and all others count 1. So "距離" is 4 columns, and the
// root sign U+221A is 1.
int Columns(std::string_view text)
{
    int width = 0;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        unsigned codePoint = lead;
        if (length == 3 && i + 2 < text.size())
            codePoint = (lead & 0x0Fu) << 12 | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6 |
                        (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
        width += length == 4 || (length == 3 && codePoint >= 0x2E80) ? 2 : 1;
        i += length;
    }
    return width;
}

// Never shortens: text as wide as columns or wider comes back unchanged. "度数", 4 columns wide,
// right-padded to 10 gets 6 blanks in front.
std::string Padded(std::string_view text, int columns, bool right)
{
    const int width = Columns(text);
    const std::string blanks(static_cast<size_t>(std::max(0, columns - width)), ' ');
    return right ? blanks + std::string(text) : std::string(text) + blanks;
}

// The uncounted and total rows pad their label to 26 columns: the index's 4, its 2 blanks and the
// label's 20. Their counts then line up with the rows above, as the heading's "dosu  " takes those
// first 6 columns.
std::string PlainCountTable(const CountSummary& s)
{
    std::string table;
    char line[160];
    // Columns: counter index 4, label 20, count 10, expected count 14, as in the rows below.
    table += "dosu  " + Padded(s.mode == Mode::Planar ? "距離の階級" : "最後の x", 20) + " " + Padded("度数", 10, true) +
             "  " + Padded("期待度数", 14, true) + "\n";
    // Planar mode counts in its classes only; the counters after them stay 0 and are not shown.
    const size_t rows = s.mode == Mode::Planar ? kPlanarClasses : s.counts->size();
    for (size_t k = 0; k < rows; ++k) {
        char x[16];
        std::snprintf(x, sizeof x, "x = %d", static_cast<int>(k) - kOrigin);
        // label may view x, which lives only inside the loop, so it is used within the same pass.
        const std::string_view label = s.mode == Mode::Planar ? kPlanarClassLabels[k] : x;
        std::snprintf(line, sizeof line, "%4zu  %s %10lld  %14.3f\n", k, Padded(label, 20).c_str(),
                      static_cast<long long>((*s.counts)[k]), s.ExpectedCount(k));
        table += line;
    }
    std::snprintf(line, sizeof line, "%s %10lld  %14.3f\n", Padded("計数外", 26).c_str(),
                  static_cast<long long>(s.uncounted), s.uncountedProbability * static_cast<double>(s.trials));
    table += line;
    std::snprintf(line, sizeof line, "%s %10lld  %14.3f\n", Padded("合計", 26).c_str(),
                  static_cast<long long>(s.trials), static_cast<double>(s.trials));
    table += line;
    return table;
}

// "counts" and "expected" run over every counter, while "classes" holds only the class labels,
// which pair with the first counts.
std::string JsonCountMembers(const CountSummary& s)
{
    std::string json = "\"counts\":[";
    for (size_t k = 0; k < s.counts->size(); ++k)
        json += (k ? "," : "") + std::to_string((*s.counts)[k]);
    // What each count stands for, in the order of the counts: the class of the distance in planar
    // mode, where only the first kPlanarClasses counters count, and the shown final x in linear mode.
    if (s.mode == Mode::Planar) {
        json += "],\"classes\":[";
        for (size_t k = 0; k < kPlanarClassLabels.size(); ++k)
            json += (k ? ",\"" : "\"") + std::string(kPlanarClassLabels[k]) + "\"";
    } else {
        json += "],\"x\":[";
        for (size_t k = 0; k < s.counts->size(); ++k)
            json += (k ? "," : "") + std::to_string(static_cast<int>(k) - kOrigin);
    }
    json += "],\"uncounted\":" + std::to_string(s.uncounted);
    json += ",\"mean_distance\":" + JsonNumber(s.meanDistance);
    json += ",\"expected\":[";
    for (size_t k = 0; k < s.counts->size(); ++k)
        json += (k ? "," : "") + JsonNumber(s.ExpectedCount(k));
    json += "],\"expected_mean_distance\":" + JsonNumber(s.expectedMeanDistance);
    return json;
}

} // namespace rw::pool
