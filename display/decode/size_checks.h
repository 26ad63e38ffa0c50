#pragma once

// Size arithmetic of the decoders: every byte or pixel count that comes from
// a file is multiplied in 64 bits with an overflow check before anything is
// allocated for it.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>

#include "common/raster.h"
#include "display/decode/decode_limits.h"
#include "display/decode/decode_result.h"

namespace sorvane {

// a * b; false (and `out` untouched) when the product does not fit 64 bits.
inline bool checked_product(std::uint64_t a, std::uint64_t b, std::uint64_t& out) {
  std::uint64_t product = 0;
  if (__builtin_mul_overflow(a, b, &product)) return false;
  out = product;
  return true;
}

// None when a picture of width x height is within the limits; BadHeader for
// a side that is not positive, BeyondBounds for one too long or too many
// pixels.
inline DecodeFailure check_picture_size(std::int64_t width, std::int64_t height,
                                        const DecodeLimits& limits) {
  if (width <= 0 || height <= 0) return DecodeFailure::BadHeader;
  if (!picture_size_allowed(width, height, limits)) return DecodeFailure::BeyondBounds;
  return DecodeFailure::None;
}

// Makes `raster` width x height pixels of `fill` (both sides positive).
// SizeOverflow when the bytes cannot be counted in a size_t, OutOfMemory
// when they cannot be had.
inline DecodeFailure allocate_raster(PixelRaster& raster, int width, int height, Pixel fill = 0) {
  std::uint64_t count = 0, bytes = 0;
  if (!checked_product(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height),
                       count) ||
      !checked_product(count, sizeof(Pixel), bytes) ||
      bytes > std::numeric_limits<std::size_t>::max())
    return DecodeFailure::SizeOverflow;
  try {
    raster.pixels.assign(static_cast<std::size_t>(count), fill);
  } catch (const std::bad_alloc&) {
    return DecodeFailure::OutOfMemory;
  }
  raster.width = width;
  raster.height = height;
  return DecodeFailure::None;
}

}  // namespace sorvane
