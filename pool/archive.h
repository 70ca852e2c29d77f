#pragma once

// The directory of a ZIP archive, as a learning platform's "download all" makes it: a folder for
// each pupil with the pupil's file in it. Only the directory is read here; inflating a member is the
// platform's (zlib on the desktop and in the simulator, the browser's own decompression in the
// page), and its result is checked against the member's CRC-32 here. No Qt.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rw::pool {

// The most members read of one archive, and the most bytes of all its members together: a class's
// hand-ins come nowhere near either, and an archive made to fill the memory stops there.
inline constexpr std::size_t kMaxArchiveMembers = 2000;
inline constexpr std::size_t kMaxArchiveBytes = 64 * 1024 * 1024;

struct ZipMember {
    std::string path;       // UTF-8, folders separated by '/'
    uint16_t method = 0;    // 0 stored, 8 deflated
    std::size_t offset = 0; // of its compressed bytes in the archive
    std::size_t compressedSize = 0;
    std::size_t size = 0;   // inflated
    uint32_t crc = 0;
    std::string problem;    // why it cannot be read; empty when it can
};

struct ZipListing {
    std::vector<ZipMember> members; // files only, in the directory's order
    std::string problem;            // why the directory cannot be read; empty when it can
};

// Why an archive or a member of it is left out.
inline constexpr std::string_view kZipUnreadable = "ZIP の目次を読めません";
inline constexpr std::string_view kZipLarge = "ZIP64 の大きな ZIP は読めません";
inline constexpr std::string_view kZipEncrypted = "パスワードのかかった ZIP です";
inline constexpr std::string_view kZipMethod = "この圧縮のしかたは読めません";
inline constexpr std::string_view kZipDamaged = "ZIP の中身がこわれています";
inline constexpr std::string_view kZipTooMuch = "ZIP の中身が多すぎます";

// Whether the bytes begin as a ZIP archive does.
bool LooksLikeZip(std::string_view bytes);
// Its members; folders, and what a Mac or Windows adds on its own (__MACOSX/, ._ files, .DS_Store,
// Thumbs.db, desktop.ini), are left out.
ZipListing ReadZipDirectory(std::string_view archive);

uint32_t Crc32(std::string_view bytes);

} // namespace rw::pool
