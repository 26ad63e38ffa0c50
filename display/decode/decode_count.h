#pragma once

#include <cstdint>

namespace sorvane {

// How many pictures the decoders have started to decode in this process,
// one for every call of a format's decoder. Work that must not decode a
// picture twice is checked with it.
std::uint64_t decodes_started() noexcept;

// Called by each format's decoder as it starts.
void count_decode() noexcept;

}  // namespace sorvane
