// Writes the walker's icon art as the page's icon, a 32-pixel PNG:
//   makeicons OUTPUT_FILE
// A tool of the build, run on the building machine. The PNG is written uncompressed (stored
// deflate blocks), which needs nothing beyond the standard library; makepage.py enlarges it for
// the web app manifest.
#include "app/pixelart.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The CRC-32 that PNG puts after each chunk, over its type and data. A previous result passed as
// crc continues the sum, since the value is inverted on entry and on exit; 0 starts it.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0)
{
    // Built once, on the first call: for each byte value, its eight shift-and-xor steps are done
    // ahead.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Appends big-endian, as both PNG and the zlib checksum need: 0x01020304 gives the bytes 01 02 03
// 04.
void put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(value >> shift));
}

// The length counts only the data, but the CRC covers the four type letters and the data together.
// The empty IEND chunk gets length 0 and the CRC of its four letters alone.
void chunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data)
{
    put32(png, std::uint32_t(data.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    put32(png, crc32(body.data(), body.size()));
}

// The bitmap, RGB, as an uncompressed PNG.
std::vector<std::uint8_t> png(const forms::Bitmap& icon)
{
    // Each row is a filter byte and then three bytes a pixel. A 32-pixel row is therefore 97
    // bytes, and a 32×32 image is 3104.
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < icon.height; ++y) {
        raw.push_back(0); // no filter
        for (int x = 0; x < icon.width; ++x) {
            const std::uint32_t p = icon.pixel(x, y);
            raw.push_back(std::uint8_t(p >> 16));
            raw.push_back(std::uint8_t(p >> 8));
            raw.push_back(std::uint8_t(p));
        }
    }
    // The two-byte zlib header, then stored blocks, then the Adler-32 checksum of the raw bytes.
    std::vector<std::uint8_t> zlib{0x78, 0x01};
    // Adler-32 of the uncompressed bytes, written after the last block.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block holds at most 65535 bytes, so 3104 bytes make one block, which is marked
    // last. Each block starts with a final-flag byte, then the length and its ones' complement,
    // each low byte first.
    for (std::size_t at = 0; at < raw.size(); at += 65535) {
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + length == raw.size();
        zlib.push_back(last ? 1 : 0);
        zlib.push_back(std::uint8_t(length));
        zlib.push_back(std::uint8_t(length >> 8));
        zlib.push_back(std::uint8_t(~length));
        zlib.push_back(std::uint8_t(~length >> 8));
        zlib.insert(zlib.end(), raw.begin() + std::ptrdiff_t(at), raw.begin() + std::ptrdiff_t(at + length));
    }
    put32(zlib, (b << 16) | a);

    // The PNG signature, then IHDR, a single IDAT holding the whole zlib stream, and IEND.
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    put32(header, std::uint32_t(icon.width));
    put32(header, std::uint32_t(icon.height));
    // Bit depth 8 and colour type 2 (truecolour), then the compression, filter and interlace
    // methods, all 0.
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", zlib);
    chunk(out, "IEND", {});
    return out;
}

} // namespace

// Exits with status 2 for a wrong argument count, 1 when the file cannot be written, and 0
// otherwise.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FILE\n", argv[0]);
        return 2;
    }
    const forms::Bitmap icon = app::iconBitmap();
    const std::vector<std::uint8_t> bytes = png(icon);
    std::ofstream file(argv[1], std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // One check after the write catches both a file that would not open and a write that failed,
    // because writing to an unopened stream sets its failbit.
    if (!file) {
        std::fprintf(stderr, "makeicons: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
