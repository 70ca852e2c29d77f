#pragma once

// zlib's inflate for the members of a class's ZIP archives, on the desktop and in the simulator
// (the page has the browser's own). No Qt.

#include "pool/intake.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rw::pool {

// The raw deflate stream inflated; none when it is damaged or inflates to more than `size` bytes.
std::optional<std::string> Inflate(std::string_view deflated, std::size_t size);

// Answers every inflation the intake awaits, until none is left.
void InflateAll(Intake& intake);

} // namespace rw::pool
