#pragma once

// The PNG encoder of the whole save: opaque pixels written as a 24-bit PNG
// (8-bit RGB, colour type 2, not interlaced). Plain C++ over pixels, no Qt;
// the compression is libdeflate's. Nothing is thrown: a failure comes back
// as a reason with an empty buffer.

#include <cstdint>
#include <functional>

#include "common/byte_buffer.h"
#include "common/colour.h"
#include "common/shared_pixels.h"

namespace sorvane {

// Gives row y (0 <= y < height) of a picture `width` pixels wide. Rows are
// asked for from the top, each once. It returns a pointer to `width` pixels
// it holds, which must stay valid until the next call, or writes the pixels
// into `scratch` (room for `width` pixels) and returns scratch. nullptr stops
// the encoding (PngEncodeFailure::kRowsFailed); so does an exception, which
// the encoder catches. The transparency byte of the pixels is ignored.
using PixelRowSource = std::function<const Pixel*(int y, Pixel* scratch)>;

// Why encode_png24 gave no file.
enum class PngEncodeFailure {
  kNone,
  kEmpty,        // a side of zero or less, or a picture without pixels
  kTooLarge,     // the file might not fit a byte buffer (png24_fits)
  kOutOfMemory,  // the work or the file's memory could not be had
  kRowsFailed,   // the row source gave nullptr or threw
};

struct EncodedPng {
  ByteBuffer bytes;  // empty after a failure
  PngEncodeFailure failure = PngEncodeFailure::kNone;
};

// How each row is filtered before compression: one of the format's five
// filters for every row, or for each row the one whose bytes, read as
// signed, have the smallest sum of magnitudes.
enum class PngRowFilter { kNone, kSub, kUp, kAverage, kPaeth, kAdaptive };

struct PngEncodeSettings {
  PngRowFilter filter = PngRowFilter::kAdaptive;
  int level = 6;  // libdeflate's compression level, 0 (stored) to 12
};

// What encode_png24 uses, chosen on desktop screenshots (see
// bench/display/encode/png_encode_bench.cpp).
inline constexpr PngEncodeSettings kDefaultPngSettings{};

// The PNG file of a width x height picture whose rows come from `rows`:
// the signature, IHDR, one IDAT chunk holding the zlib stream of the
// filtered rows, and IEND. The file is made in memory; every row is read
// and filtered before anything is compressed, which takes 3 bytes a pixel
// of work memory besides the file.
EncodedPng encode_png24(int width, int height, const PixelRowSource& rows) noexcept;
EncodedPng encode_png24(int width, int height, const PixelRowSource& rows,
                        const PngEncodeSettings& settings) noexcept;

// The same for a picture's pixels, read in place.
EncodedPng encode_png24(const SharedPixels& picture) noexcept;
EncodedPng encode_png24(const SharedPixels& picture, const PngEncodeSettings& settings) noexcept;

// Whether the PNG of a width x height picture is sure to fit a byte buffer
// (kMaxBufferBytes) whatever its pixels: the largest such file, its rows
// stored uncompressed, must fit. The one size check of the encoder, for
// callers that must know before they encode; false for a side of zero or
// less.
bool png24_fits(int width, int height);

}  // namespace sorvane
