#pragma once

// Pictures whose pixels the program carries ready-decoded, found by their
// file's bytes: the built-in panel, which the panel picture control
// (display/pic_box.h) draws from its pixels instead of decoding its file.
// The decoders themselves never look here; the display area is handed
// its built-in pictures' pixels directly.
//
// Prepared pixel data: a 16-byte header ("SVPX", then width, height and 0
// as 32-bit little-endian numbers) followed by width * height pixels, each
// a 32-bit little-endian pixel word as the decoders give it.

#include <cstddef>
#include <cstdint>

#include "common/raster.h"

namespace sorvane {

struct PreparedPicture {
  const std::uint8_t* file = nullptr;  // the picture file's bytes
  std::size_t file_size = 0;
  int width = 0;
  int height = 0;
  const std::uint8_t* pixels = nullptr;  // width * height little-endian pixel words
};

// Adds a picture: its file's bytes and its prepared pixel data, both of
// which must live as long as the program. False, and nothing added, when
// the data is not prepared pixel data of its stated size.
bool add_prepared_picture(const std::uint8_t* file, std::size_t file_size,
                          const std::uint8_t* prepared, std::size_t prepared_size) noexcept;

// The prepared picture whose file equals these bytes, or null.
const PreparedPicture* find_prepared_picture(const std::uint8_t* data, std::size_t size) noexcept;

// The prepared picture's pixels where they lie, row after row: pixel words
// in the platform's own order, since every platform the program is built
// for is little-endian, and aligned, since the program embeds them so.
const Pixel* prepared_pixel_words(const PreparedPicture& picture) noexcept;

}  // namespace sorvane
