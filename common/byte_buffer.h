#pragma once

#include <cstdint>
#include <limits>
#include <vector>

namespace sorvane {

// A counted run of bytes owned by whoever holds it. Pictures and file contents
// travel between subsystems as byte buffers; an empty buffer means "no data"
// and is what every failed read, capture or decode input gives.
using ByteBuffer = std::vector<std::uint8_t>;

// The most bytes a buffer of a file or picture may hold: its length is a
// signed 32-bit count where files are read and written and in the BMP
// headers.
constexpr std::uint64_t kMaxBufferBytes =
    static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());

}  // namespace sorvane
