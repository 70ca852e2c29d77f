#pragma once

// A hand-in's bytes as lines of UTF-8, whatever a pupil's or a teacher's tools made of the program's
// text: UTF-8 with or without byte-order marks (files joined with `copy /b` or `cat` keep one where
// each began), Shift_JIS (CP932) from a Japanese spreadsheet, UTF-16 LE or BE with a byte-order
// mark (a spreadsheet's "Unicode text"), and CRLF, LF or CR line ends. No Qt.

#include <cstddef>
#include <string>
#include <string_view>

namespace rw::pool {

// The longest line kept whole: no line of results comes near it, and a hostile file of one long
// line costs no more than this to read.
inline constexpr std::size_t kMaxLineBytes = 2048;

class LineReader {
public:
    explicit LineReader(std::string_view bytes);

    // The next line, decoded, without its line end and without byte-order marks; false after the
    // last. A line longer than kMaxLineBytes keeps only its beginning, and `cut` says so.
    bool Next(std::string& line, bool& cut);
    // The number of the line Next gave last, from 1.
    int lineNumber() const { return m_line; }

private:
    enum class Encoding { Bytes, Utf16Le, Utf16Be };
    bool NextBytes(std::string& line, bool& cut);
    bool NextUtf16(std::string& line, bool& cut);

    std::string_view m_bytes;
    Encoding m_encoding = Encoding::Bytes;
    std::size_t m_at = 0;
    int m_line = 0;
    std::string m_raw;
};

// The text as UTF-8: itself when it is UTF-8, else read as CP932 (a byte pair of no character
// becomes U+FFFD). For one line, or for a name in a ZIP written by a Japanese Windows.
std::string Utf8OrCp932(std::string_view bytes);
bool IsUtf8(std::string_view bytes);

// Appends the code point as UTF-8.
void AppendUtf8(std::string& text, char32_t code);

} // namespace rw::pool
