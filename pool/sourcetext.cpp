/*
 * Turns a hand-in's bytes into lines of UTF-8. LineReader chooses UTF-16 only from a leading
 * byte-order mark. Otherwise it splits the bytes at CR, LF or CRLF, caps each line at
 * kMaxLineBytes, removes UTF-8 marks, and hands any line with non-ASCII bytes to Utf8OrCp932.
 * Utf8OrCp932 keeps the line when IsUtf8 accepts it and otherwise decodes it as CP932 through the
 * included tables. UTF-16 lines are decoded unit by unit and written out with AppendUtf8. The
 * reader holds only a view of the bytes, so they must outlive it.
 */
#include "pool/sourcetext.h"

#include "pool/reporttext.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace rw::pool {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kByteOrderMark = 0xFEFF;

#include "cp932.inc"

// The table's row of a lead byte, -1 for a byte that leads no pair of a character.
int Cp932Row(unsigned lead)
{
    if (lead >= 0x81 && lead <= 0x9F)
        return kCp932Rows[lead - 0x81];
    if (lead >= 0xE0 && lead <= 0xFC)
        return kCp932Rows[lead - 0xE0 + 0x1F];
    return -1;
}

// Trails run from 40 to FC, 189 places counting 7F, which is the stride of a row in kCp932; 7F
// itself is refused.
bool Cp932Trail(unsigned trail)
{
    return trail >= 0x40 && trail <= 0xFC && trail != 0x7F;
}

} // namespace

// Writes 1 to 4 bytes by the code's size; U+FF61 is below 0x10000 and becomes EF BD A1.
void AppendUtf8(std::string& text, char32_t code)
{
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Skips the leading ASCII run, then requires every non-ASCII byte to begin a well-formed sequence.
// Empty text and pure ASCII text count as UTF-8.
bool IsUtf8(std::string_view bytes)
{
    std::size_t ascii = 0;
    while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) < 0x80)
        ++ascii;
    for (std::size_t i = ascii; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = Utf8SequenceLength(bytes, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

// A text is either kept whole or decoded whole as CP932, never mixed. In CP932, a lead with no
// valid trail after it, or at the end, becomes U+FFFD and only that byte is consumed, so the next
// byte is read afresh.
std::string Utf8OrCp932(std::string_view bytes)
{
    if (IsUtf8(bytes))
        return std::string(bytes);
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 2);
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            text += static_cast<char>(lead);
            ++i;
        } else if (lead >= 0xA1 && lead <= 0xDF) {
            // Bytes A1 to DF map in order onto U+FF61 to U+FF9F.
            AppendUtf8(text, 0xFF61 + (lead - 0xA1)); // half-width katakana
            ++i;
        } else if (const int row = Cp932Row(lead); row >= 0 && i + 1 < bytes.size() &&
                                                   Cp932Trail(static_cast<unsigned char>(bytes[i + 1]))) {
            const auto trail = static_cast<unsigned char>(bytes[i + 1]);
            const uint16_t code = kCp932[static_cast<std::size_t>(row) * 189 + (trail - 0x40)];
            // A table entry of 0 stands for no character and becomes U+FFFD.
            AppendUtf8(text, code != 0 ? code : kReplacement);
            i += 2;
        } else {
            AppendUtf8(text, kReplacement);
            ++i;
        }
    }
    return text;
}

// Only a leading FF FE or FE FF selects UTF-16, and those two bytes are skipped. Any other input
// is read as bytes from its start, with its UTF-8 marks removed line by line.
LineReader::LineReader(std::string_view bytes) : m_bytes(bytes)
{
    if (bytes.starts_with("\xFF\xFE")) {
        m_encoding = Encoding::Utf16Le;
        m_at = 2;
    } else if (bytes.starts_with("\xFE\xFF")) {
        m_encoding = Encoding::Utf16Be;
        m_at = 2;
    }
}

// Returns false only once every byte is consumed. So "a\n\nb" gives "a", "" and "b", while
// "a\nb\n" gives "a" and "b" with no empty line after. Each line given raises the number
// lineNumber reports.
bool LineReader::Next(std::string& line, bool& cut)
{
    line.clear();
    cut = false;
    if (m_at >= m_bytes.size())
        return false;
    ++m_line;
    return m_encoding == Encoding::Bytes ? NextBytes(line, cut) : NextUtf16(line, cut);
}

bool LineReader::NextBytes(std::string& line, bool& cut)
{
    const std::size_t end = std::min(m_bytes.find_first_of("\r\n", m_at), m_bytes.size());
    std::string_view raw = m_bytes.substr(m_at, end - m_at);
    m_at = end;
    if (m_at < m_bytes.size()) {
        // CRLF is consumed as one line end, and a lone CR or LF as one.
        m_at += m_bytes.compare(m_at, 2, "\r\n") == 0 ? 2 : 1;
    }
    // The line end is already consumed, so the rest of an over-long line is dropped rather than
    // read as the next line.
    if (raw.size() > kMaxLineBytes) {
        raw = raw.substr(0, kMaxLineBytes);
        cut = true;
    }
    // Most lines are plain ASCII: as they are.
    if (!cut && std::all_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        line.assign(raw);
        return true;
    }
    // Each file joined into this one may begin with its mark, and a spreadsheet may keep one in
    // its first cell.
    m_raw.clear();
    // Marks are removed wherever they stand in the line, into m_raw, a buffer kept between calls.
    for (std::size_t from = 0; from < raw.size();) {
        const std::size_t mark = raw.find(kUtf8Bom, from);
        m_raw.append(raw.substr(from, mark == std::string_view::npos ? std::string_view::npos : mark - from));
        if (mark == std::string_view::npos)
            break;
        from = mark + kUtf8Bom.size();
    }
    if (cut) {
        // The cut may split a character: drop the bytes of an unfinished UTF-8 sequence.
        std::size_t keep = m_raw.size();
        // Looks back at most 3 bytes for the last lead byte and drops its sequence if it is not
        // whole; a line cut after E8 AB keeps nothing of that character. An ASCII byte ends the
        // search.
        for (std::size_t back = 1; back <= 3 && back <= m_raw.size(); ++back) {
            const auto byte = static_cast<unsigned char>(m_raw[m_raw.size() - back]);
            if ((byte & 0xC0) == 0xC0) {
                if (Utf8SequenceLength(m_raw, m_raw.size() - back) == 0)
                    keep = m_raw.size() - back;
                break;
            }
            if ((byte & 0x80) == 0)
                break;
        }
        m_raw.resize(keep);
    }
    line = Utf8OrCp932(m_raw);
    return true;
}

// Reads two-byte units until LF, CR or CR LF. A high surrogate joins the low one after it, so D83D
// DE00 gives U+1F600. An unpaired surrogate becomes U+FFFD, and the unit after it is read on its
// own.
bool LineReader::NextUtf16(std::string& line, bool& cut)
{
    const bool little = m_encoding == Encoding::Utf16Le;
    const auto unitAt = [&](std::size_t at) -> char32_t {
        const auto a = static_cast<unsigned char>(m_bytes[at]);
        const auto b = static_cast<unsigned char>(m_bytes[at + 1]);
        return little ? static_cast<char32_t>(a | b << 8) : static_cast<char32_t>(a << 8 | b);
    };
    while (m_at + 1 < m_bytes.size()) {
        char32_t code = unitAt(m_at);
        m_at += 2;
        if (code == '\n')
            return true;
        if (code == '\r') {
            if (m_at + 1 < m_bytes.size() && unitAt(m_at) == '\n')
                m_at += 2;
            return true;
        }
        if (code >= 0xD800 && code <= 0xDBFF) {
            const char32_t low = m_at + 1 < m_bytes.size() ? unitAt(m_at) : 0;
            if (low >= 0xDC00 && low <= 0xDFFF) {
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                m_at += 2;
            } else {
                code = kReplacement;
            }
        } else if (code >= 0xDC00 && code <= 0xDFFF) {
            code = kReplacement;
        }
        if (code == kByteOrderMark)
            continue;
        // Four bytes is the most one code point takes in UTF-8, so the line never passes
        // kMaxLineBytes. Once the line is full, the reader keeps consuming up to the line end and
        // drops the rest.
        if (line.size() + 4 > kMaxLineBytes) {
            cut = true;
            continue;
        }
        AppendUtf8(line, code);
    }
    // Reaching the end without a line end still gives the last line.
    m_at = m_bytes.size(); // an odd last byte is no character
    return true;
}

} // namespace rw::pool
