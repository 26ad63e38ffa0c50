#pragma once

// Device-independent bitmap data as BMP files and icon entries carry it:
// an information header, an optional colour table and the pixel rows.

#include <cstddef>
#include <cstdint>

#include "common/raster.h"
#include "display/decode/decode_limits.h"
#include "display/decode/decode_result.h"

namespace sorvane {

// Values of the header's compression field that the decoders read.
inline constexpr std::uint32_t kDibUncompressed = 0;  // BI_RGB
inline constexpr std::uint32_t kDibRle8 = 1;          // BI_RLE8
inline constexpr std::uint32_t kDibRle4 = 2;          // BI_RLE4
inline constexpr std::uint32_t kDibBitFields = 3;     // BI_BITFIELDS (Windows headers)

struct DibHeader {
  std::uint32_t header_size = 0;
  int width = 0;
  int height = 0;          // rows, always positive
  bool top_down = false;   // rows stored from the top (negative height)
  int bits = 0;            // bits a pixel: 1, 4, 8, 16, 24 or 32
  std::uint32_t compression = 0;
  std::uint32_t colours_used = 0;
  std::uint32_t masks[3] = {0, 0, 0};  // red, green, blue for 16 and 32 bits
  int table_entry_bytes = 4;  // 3 behind the 12-byte OS/2 core header, else 4
};

// True for the two run-length compressions (RLE8 and RLE4).
inline bool dib_run_length(const DibHeader& header) {
  return header.compression == kDibRle8 || header.compression == kDibRle4;
}

// Bytes of one stored row: bits * width rounded up to a multiple of 4 bytes.
inline std::uint64_t dib_stride(int bits, int width) {
  return ((static_cast<std::uint64_t>(bits) * static_cast<std::uint64_t>(width) + 31) / 32) * 4;
}

// Bytes of all `height` stored rows, each padded to 4 bytes, computed in 64
// bits; false when a product does not fit.
bool dib_image_bytes(int bits, int width, int height, std::uint64_t& out);

// Parses an information header starting at `header` with `available` bytes
// behind it, chosen by its size: 12 bytes is the OS/2 core header (16-bit
// unsigned width and height, no compression, 3-byte colour-table entries);
// 16 to 39 bytes is a short OS/2 2.x header, laid out like the first bytes
// of the Windows header, with the fields it leaves out taken as zero; 40
// bytes or more is a Windows BITMAPINFOHEADER or a longer version (the
// 64-byte OS/2 2.x header reads the same way). Accepts uncompressed data of
// 1, 4, 8, 16, 24 or 32 bits, RLE8 for 8 bits and RLE4 for 4 bits (bottom-up
// only), and bit fields of 16 or 32 bits behind a Windows header (masks in
// the header or right after a 40-byte one); rejects everything else,
// including non-positive widths, a zero height, INT32_MIN, pictures beyond
// the limits and pixel data larger than the format's 32-bit sizes can
// describe (SizeOverflow). `allow_top_down` admits negative heights. None on
// success.
DecodeFailure parse_dib_header(const std::uint8_t* header, std::size_t available,
                               bool allow_top_down, const DecodeLimits& limits, DibHeader& out);

// Colour-table entries the header asks for (0 for more than 8 bits), or -1
// when it claims more entries than its bit count can address.
int dib_colour_entries(const DibHeader& header);

// Byte offset of the colour table (or of bit-field masks) from the header.
std::size_t dib_table_offset(const DibHeader& header);

// Decodes the pixel rows into opaque pixels. `table` holds `entries`
// blue, green, red (, reserved) entries of header.table_entry_bytes each;
// indices beyond it give black. Uncompressed data: `pixels` must hold every
// row (the last without its padding). Run-length data: the stream may end
// early (the pixels decoded so far are kept, the rest take table entry 0).
DecodeResult<PixelRaster> decode_dib_pixels(const DibHeader& header, const std::uint8_t* table,
                                            int entries, const std::uint8_t* pixels,
                                            std::size_t available);

}  // namespace sorvane
