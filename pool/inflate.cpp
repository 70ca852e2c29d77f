#include "pool/inflate.h"

#include <zlib.h>

#include <climits>

namespace rw::pool {

std::optional<std::string> Inflate(std::string_view deflated, std::size_t size)
{
    if (deflated.size() > UINT_MAX || size >= UINT_MAX)
        return std::nullopt;
    z_stream stream{};
    // Negative window bits: a raw stream, as a ZIP holds it, with no zlib header.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    // One byte more than expected, so that a member that inflates to more shows as more.
    std::string out(size + 1, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
    stream.avail_in = static_cast<uInt>(deflated.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = inflate(&stream, Z_FINISH);
    const std::size_t produced = out.size() - stream.avail_out;
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
        return std::nullopt;
    out.resize(produced);
    return out;
}

void InflateAll(Intake& intake)
{
    while (!intake.ready()) {
        for (const Intake::Inflation& inflation : intake.takeInflations())
            intake.inflated(inflation.id, Inflate(inflation.deflated, inflation.size));
    }
}

} // namespace rw::pool
