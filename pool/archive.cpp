/*
 * Reads a ZIP archive's central directory without inflating anything: it finds the end record by
 * scanning back from the archive's end, walks the central records it names, and lists each member
 * with its method, sizes, checksum and the offset of its data. Directories and system clutter are
 * left out. A member that cannot be used (too large for the plain format, encrypted, of another
 * method, damaged, or over the total byte budget) stays in the listing with its own problem set.
 * Faults of the directory itself set the listing's problem and end the walk. Crc32 is a
 * table-driven CRC over any bytes.
 */
#include "pool/archive.h"

#include "pool/sourcetext.h"

#include <array>

namespace rw::pool {

namespace {

constexpr uint32_t kLocalHeader = 0x04034B50;
constexpr uint32_t kCentralHeader = 0x02014B50;
constexpr uint32_t kEndOfDirectory = 0x06054B50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kLocalSize = 30;

// Reads width bytes starting at at as a little-endian number, the last byte going in first and
// ending at the top: bytes 0x34, 0x12 with width 2 give 0x1234. The caller must keep at + width
// within bytes.
uint32_t Le(std::string_view bytes, std::size_t at, int width)
{
    uint32_t value = 0;
    for (int k = width - 1; k >= 0; --k)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
    return value;
}

// What the systems add beside a pupil's files, never a hand-in.
bool Clutter(std::string_view path)
{
    // The base name is what follows the last slash, or the whole path when there is none; so
    // "docs/._report.txt" and "Thumbs.db" count as clutter, as does anything under a top-level
    // "__MACOSX/".
    const std::size_t slash = path.rfind('/');
    const std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return path.starts_with("__MACOSX/") || base.starts_with("._") || base == ".DS_Store" || base == "Thumbs.db" ||
           base == "desktop.ini";
}

// Builds the byte-wise table for a reflected CRC: each entry is its index shifted right through
// eight steps, folding in the polynomial whenever the low bit is 1. Built at compile time.
constexpr std::array<uint32_t, 256> MakeCrcTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

} // namespace

bool LooksLikeZip(std::string_view bytes)
{
    // A ZIP starts with a local header, or with the end record alone when it has no members; fewer
    // than four bytes is never one.
    return bytes.size() >= 4 && (Le(bytes, 0, 4) == kLocalHeader || Le(bytes, 0, 4) == kEndOfDirectory);
}

uint32_t Crc32(std::string_view bytes)
{
    // Starts from all ones and inverts at the end; each byte, combined with the low byte of the
    // running value, indexes the table.
    uint32_t c = 0xFFFFFFFFu;
    for (char b : bytes)
        c = kCrcTable[(c ^ static_cast<unsigned char>(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

ZipListing ReadZipDirectory(std::string_view archive)
{
    ZipListing listing;
    // The end record lies in the last 22 bytes plus the archive's comment (at most 65535 bytes).
    std::size_t end = std::string_view::npos;
    if (archive.size() >= kEndSize) {
        // Example: a 100-byte archive is scanned from 78 down to 0, while a larger one is scanned
        // no further back than 22 + 65535 bytes from its end. Scanning backwards finds the last
        // matching signature first.
        const std::size_t lowest = archive.size() > kEndSize + 0xFFFF ? archive.size() - kEndSize - 0xFFFF : 0;
        for (std::size_t at = archive.size() - kEndSize + 1; at-- > lowest;) {
            if (Le(archive, at, 4) == kEndOfDirectory) {
                end = at;
                break;
            }
        }
    }
    // No end record was found, which includes any archive shorter than 22 bytes, so the listing is
    // unreadable and empty.
    if (end == std::string_view::npos) {
        listing.problem = kZipUnreadable;
        return listing;
    }
    const uint32_t entries = Le(archive, end + 10, 2);
    const uint32_t directorySize = Le(archive, end + 12, 4);
    const uint32_t directoryAt = Le(archive, end + 16, 4);
    // All ones in any of these fields means the real value sits in a ZIP64 record, which is not
    // read, so the archive is reported as too large.
    if (entries == 0xFFFF || directorySize == 0xFFFFFFFFu || directoryAt == 0xFFFFFFFFu) {
        listing.problem = kZipLarge;
        return listing;
    }
    // The whole directory must lie before the end record.
    if (std::size_t(directoryAt) + directorySize > end) {
        listing.problem = kZipUnreadable;
        return listing;
    }
    std::size_t at = directoryAt;
    std::size_t total = 0;
    for (uint32_t k = 0; k < entries; ++k) {
        // Each record's fixed 46 bytes must fit before the end record and begin with the central
        // signature; otherwise the walk stops with the listing marked unreadable, keeping the
        // members already read.
        if (at + kCentralSize > end || Le(archive, at, 4) != kCentralHeader) {
            listing.problem = kZipUnreadable;
            return listing;
        }
        const uint32_t flags = Le(archive, at + 8, 2);
        ZipMember member;
        member.method = static_cast<uint16_t>(Le(archive, at + 10, 2));
        member.crc = Le(archive, at + 16, 4);
        member.compressedSize = Le(archive, at + 20, 4);
        member.size = Le(archive, at + 24, 4);
        const std::size_t nameLength = Le(archive, at + 28, 2);
        const std::size_t extraLength = Le(archive, at + 30, 2);
        const std::size_t commentLength = Le(archive, at + 32, 2);
        const std::size_t localAt = Le(archive, at + 42, 4);
        if (at + kCentralSize + nameLength > end) {
            listing.problem = kZipUnreadable;
            return listing;
        }
        const std::string_view rawName = archive.substr(at + kCentralSize, nameLength);
        // Bit 11 marks a UTF-8 name; without it a Japanese Windows writes Shift_JIS, and a Mac
        // writes UTF-8 all the same.
        member.path = (flags & 0x800) != 0 && IsUtf8(rawName) ? std::string(rawName) : Utf8OrCp932(rawName);
        // Backslashes become slashes so that Clutter and the directory test below see one kind of
        // separator.
        for (char& c : member.path) {
            if (c == '\\')
                c = '/';
        }
        // Moves past the name, extra field and comment before any skip, so that continue lands on
        // the next record.
        at += kCentralSize + nameLength + extraLength + commentLength;

        // Directories (a trailing slash) and clutter are dropped without counting toward
        // kMaxArchiveMembers.
        if (member.path.empty() || member.path.back() == '/' || Clutter(member.path))
            continue;
        // With kMaxArchiveMembers already kept, one more real member marks the listing as too much
        // and ends the walk; the members kept so far stay.
        if (listing.members.size() == kMaxArchiveMembers) {
            listing.problem = kZipTooMuch;
            break;
        }
        // The first matching reason wins; a member with a problem is still listed, but its offset
        // is not filled in and its size is not counted.
        if (member.compressedSize == 0xFFFFFFFFu || member.size == 0xFFFFFFFFu || localAt == 0xFFFFFFFFu) {
            member.problem = kZipLarge;
        } else if ((flags & 1) != 0) {
            member.problem = kZipEncrypted;
        } else if (member.method != 0 && member.method != 8) {
            member.problem = kZipMethod;
        } else if (localAt + kLocalSize > archive.size() || Le(archive, localAt, 4) != kLocalHeader) {
            member.problem = kZipDamaged;
        } else {
            // Data begins after the local header's own name and extra field, whose lengths can
            // differ from the central record's.
            member.offset = localAt + kLocalSize + Le(archive, localAt + 26, 2) + Le(archive, localAt + 28, 2);
            // Stored data (method 0) must be as long compressed as uncompressed.
            if (member.offset + member.compressedSize > archive.size() ||
                (member.method == 0 && member.compressedSize != member.size)) {
                member.problem = kZipDamaged;
            } else if (total + member.size > kMaxArchiveBytes) {
                member.problem = kZipTooMuch;
            } else {
                total += member.size;
            }
        }
        listing.members.push_back(std::move(member));
    }
    return listing;
}

} // namespace rw::pool
