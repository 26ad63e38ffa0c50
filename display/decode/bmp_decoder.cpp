// BMP files and the bitmap data shared with icon entries.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "display/decode/decode_count.h"
#include "display/decode/byte_reader.h"
#include "display/decode/dib.h"
#include "display/decode/picture_decoders.h"
#include "display/decode/size_checks.h"

namespace sorvane {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kMinOs2HeaderSize = 16;
constexpr std::uint32_t kWindowsHeaderSize = 40;

// Extracts one channel under a bit mask and scales it to 0..255 (truncated,
// so that a full-scale value gives 255 and 8-bit masks pass unchanged).
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint32_t max = 0;
  explicit Channel(std::uint32_t m) : mask(m) {
    if (mask == 0) return;
    while (((mask >> shift) & 1u) == 0) ++shift;
    max = mask >> shift;
  }
  std::uint8_t operator()(std::uint32_t v) const {
    if (max == 0) return 0;
    const std::uint64_t c = (v & mask) >> shift;
    return static_cast<std::uint8_t>(c * 255 / max);
  }
};

// Run-length rows (RLE8, or RLE4 with two pixels a byte, high nibble
// first), from the bottom row up, into a raster that starts as table entry
// 0, the colour of every pixel the stream never writes. Commands: a count n
// > 0 and a value (an encoded run of n pixels); 0 0 end of line; 0 1 end of
// bitmap; 0 2 dx dy delta (right dx, up dy rows); 0 n with n >= 3 an
// absolute run of n pixels, its bytes padded to a 16-bit boundary.
// A run that would cross the end of its row is clipped there, the rest of
// it dropped, and the stream goes on. When the data ends before the end of
// bitmap, or a row past the top is reached, what was decoded is kept. A
// delta to a place beyond the picture is damaged data and fails.
// Work bound: every command consumes at least two bytes, x only grows
// within a row and the row only grows, so the loop runs at most size / 2
// times and writes each pixel at most once.
DecodeResult<PixelRaster> decode_run_lengths(const DibHeader& header, const Pixel* colours,
                                             const std::uint8_t* data, std::size_t size) {
  const int w = header.width, h = header.height;
  PixelRaster raster;
  const DecodeFailure allocated = allocate_raster(raster, w, h, colours[0]);
  if (allocated != DecodeFailure::None) return allocated;
  if (data == nullptr) return raster;
  const bool four = header.compression == kDibRle4;
  ByteReader in(data, size);
  int x = 0, y = 0;  // y counts stored rows, from the bottom
  while (y < h) {
    std::uint8_t count = 0, value = 0;
    if (!in.u8(count) || !in.u8(value)) break;
    Pixel* row = raster.row(h - 1 - y);
    if (count > 0) {
      const int n = std::min<int>(count, w - x);
      for (int i = 0; i < n; ++i, ++x)
        row[x] = colours[four ? ((i & 1) ? value & 0x0F : value >> 4) : value];
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of bitmap
      break;
    } else if (value == 2) {  // delta
      std::uint8_t dx = 0, dy = 0;
      if (!in.u8(dx) || !in.u8(dy)) break;
      if (x + dx > w || y + dy >= h) return DecodeFailure::BadData;
      x += dx;
      y += dy;
    } else {  // absolute run of `value` pixels
      const std::size_t bytes = four ? (value + 1u) / 2 : value;
      const std::size_t have = std::min(bytes, in.remaining());
      const std::uint8_t* p = in.take(have);
      const std::size_t pixels = four ? std::min<std::size_t>(value, have * 2) : have;
      const int n = static_cast<int>(std::min<std::size_t>(pixels, static_cast<std::size_t>(w - x)));
      for (int i = 0; i < n; ++i, ++x)
        row[x] = colours[four ? ((i & 1) ? p[i / 2] & 0x0F : p[i / 2] >> 4) : p[i]];
      if (have < bytes) break;
      if (bytes % 2 != 0 && !in.skip(1)) break;
    }
  }
  return raster;
}

}  // namespace

bool dib_image_bytes(int bits, int width, int height, std::uint64_t& out) {
  std::uint64_t row_bits = 0;
  if (bits <= 0 || width <= 0 || height <= 0 ||
      !checked_product(static_cast<std::uint64_t>(bits), static_cast<std::uint64_t>(width),
                       row_bits))
    return false;
  const std::uint64_t row_bytes = (row_bits / 32 + (row_bits % 32 != 0 ? 1 : 0)) * 4;
  return checked_product(row_bytes, static_cast<std::uint64_t>(height), out);
}

DecodeFailure parse_dib_header(const std::uint8_t* header, std::size_t available,
                               bool allow_top_down, const DecodeLimits& limits, DibHeader& out) {
  if (header == nullptr || available < 4) return DecodeFailure::Truncated;
  DibHeader h;
  h.header_size = load_u32le(header);
  if (h.header_size != kCoreHeaderSize && h.header_size < kMinOs2HeaderSize)
    return DecodeFailure::Unsupported;
  if (h.header_size > available) return DecodeFailure::Truncated;
  std::int32_t width = 0, height = 0;
  if (h.header_size == kCoreHeaderSize) {
    // Unsigned 16-bit sides: a core bitmap is always stored bottom-up.
    width = load_u16le(header + 4);
    height = load_u16le(header + 6);
    h.bits = load_u16le(header + 10);
    h.compression = kDibUncompressed;
    h.table_entry_bytes = 3;
  } else {
    // A short OS/2 2.x header stops after any field; the ones it leaves
    // out are zero (no compression, a full colour table).
    std::uint8_t fields[kWindowsHeaderSize] = {};
    std::memcpy(fields, header, std::min<std::size_t>(h.header_size, kWindowsHeaderSize));
    width = load_s32le(fields + 4);
    height = load_s32le(fields + 8);
    h.bits = load_u16le(fields + 14);
    h.compression = load_u32le(fields + 16);
    h.colours_used = load_u32le(fields + 32);
    // In OS/2 2.x headers compression 3 is Huffman coding, not bit fields.
    if (h.header_size < kWindowsHeaderSize && h.compression == kDibBitFields)
      return DecodeFailure::Unsupported;
  }
  if (width <= 0 || height == 0 || height == INT32_MIN) return DecodeFailure::BadHeader;
  if (height < 0 && !allow_top_down) return DecodeFailure::BadHeader;
  h.width = width;
  h.top_down = height < 0;
  h.height = height < 0 ? -height : height;
  const DecodeFailure size = check_picture_size(h.width, h.height, limits);
  if (size != DecodeFailure::None) return size;

  switch (h.bits) {
    case 1: case 24:
      if (h.compression != kDibUncompressed) return DecodeFailure::Unsupported;
      break;
    case 4:
      if (h.compression != kDibUncompressed && h.compression != kDibRle4)
        return DecodeFailure::Unsupported;
      break;
    case 8:
      if (h.compression != kDibUncompressed && h.compression != kDibRle8)
        return DecodeFailure::Unsupported;
      break;
    case 16:
    case 32:
      if (h.compression == kDibUncompressed) {
        if (h.bits == 16) {
          h.masks[0] = 0x7C00;
          h.masks[1] = 0x03E0;
          h.masks[2] = 0x001F;
        } else {
          h.masks[0] = 0x00FF0000;
          h.masks[1] = 0x0000FF00;
          h.masks[2] = 0x000000FF;
        }
      } else if (h.compression == kDibBitFields) {
        // Masks inside a longer header, or right behind a 40-byte one.
        const std::size_t at = h.header_size >= 52 ? 40 : h.header_size;
        if (at + 12 > available) return DecodeFailure::Truncated;
        for (int i = 0; i < 3; ++i) h.masks[i] = load_u32le(header + at + 4 * i);
      } else {
        return DecodeFailure::Unsupported;
      }
      break;
    default:
      return DecodeFailure::Unsupported;
  }
  // Run-length rows start at the bottom; a top-down compressed bitmap is
  // invalid.
  if (h.top_down && dib_run_length(h)) return DecodeFailure::BadHeader;
  // The file's sizes and offsets are 32-bit numbers: pixel data beyond
  // 4 GiB cannot be stored in it, whatever the bounds allow.
  std::uint64_t image_bytes = 0;
  if (!dib_image_bytes(h.bits, h.width, h.height, image_bytes) || image_bytes > UINT32_MAX)
    return DecodeFailure::SizeOverflow;
  out = h;
  return DecodeFailure::None;
}

int dib_colour_entries(const DibHeader& header) {
  if (header.bits > 8) return 0;
  const std::uint32_t most = 1u << header.bits;
  if (header.colours_used == 0) return static_cast<int>(most);
  if (header.colours_used > most) return -1;
  return static_cast<int>(header.colours_used);
}

std::size_t dib_table_offset(const DibHeader& header) { return header.header_size; }

DecodeResult<PixelRaster> decode_dib_pixels(const DibHeader& header, const std::uint8_t* table,
                                            int entries, const std::uint8_t* pixels,
                                            std::size_t available) {
  const int w = header.width, h = header.height, bits = header.bits;
  Pixel colours[256];
  const int entry_bytes = header.table_entry_bytes;
  for (int i = 0; i < 256; ++i) {
    const std::uint8_t* e = table + static_cast<std::size_t>(i) * entry_bytes;
    colours[i] = i < entries ? make_pixel(e[2], e[1], e[0]) : make_pixel(0, 0, 0);
  }
  if (dib_run_length(header)) return decode_run_lengths(header, colours, pixels, available);

  const std::uint64_t stride = dib_stride(bits, w);
  const std::uint64_t last_row = (static_cast<std::uint64_t>(bits) * w + 7) / 8;
  if (pixels == nullptr || stride * (h - 1) + last_row > available) return DecodeFailure::Truncated;

  PixelRaster raster;
  const DecodeFailure allocated = allocate_raster(raster, w, h);
  if (allocated != DecodeFailure::None) return allocated;
  const Channel red(header.masks[0]), green(header.masks[1]), blue(header.masks[2]);

  for (int y = 0; y < h; ++y) {
    const int stored = header.top_down ? y : h - 1 - y;
    const std::uint8_t* s = pixels + static_cast<std::size_t>(stored) * stride;
    Pixel* d = raster.row(y);
    switch (bits) {
      case 1: case 4: case 8: {
        const unsigned mask = (1u << bits) - 1;
        for (int x = 0; x < w; ++x) {
          const std::size_t bit = static_cast<std::size_t>(x) * bits;
          const unsigned shift = 8 - bits - static_cast<unsigned>(bit & 7);
          d[x] = colours[(s[bit >> 3] >> shift) & mask];
        }
        break;
      }
      case 16:
        for (int x = 0; x < w; ++x, s += 2) {
          const std::uint32_t v = load_u16le(s);
          d[x] = make_pixel(red(v), green(v), blue(v));
        }
        break;
      case 24:
        for (int x = 0; x < w; ++x, s += 3) d[x] = make_pixel(s[2], s[1], s[0]);
        break;
      case 32:
        if (header.compression == kDibUncompressed) {
          for (int x = 0; x < w; ++x, s += 4) d[x] = make_pixel(s[2], s[1], s[0]);
        } else {
          for (int x = 0; x < w; ++x, s += 4) {
            const std::uint32_t v = load_u32le(s);
            d[x] = make_pixel(red(v), green(v), blue(v));
          }
        }
        break;
      default:
        return DecodeFailure::Unsupported;
    }
  }
  return raster;
}

DecodeResult<PixelRaster> decode_bmp(const std::uint8_t* data, std::size_t size,
                                     const DecodeLimits& limits) {
  count_decode();
  if (data == nullptr || size == 0) return DecodeFailure::Empty;
  if (size < 2 || data[0] != 'B' || data[1] != 'M') return DecodeFailure::UnknownFormat;
  // The file header and the information header's size field.
  if (size < kFileHeaderSize + 4) return DecodeFailure::Truncated;
  const std::uint32_t offset = load_u32le(data + 10);
  DibHeader header;
  const DecodeFailure parsed =
      parse_dib_header(data + kFileHeaderSize, size - kFileHeaderSize, true, limits, header);
  if (parsed != DecodeFailure::None) return parsed;

  const int entries = dib_colour_entries(header);
  if (entries < 0) return DecodeFailure::BadHeader;
  const std::uint64_t table_at = kFileHeaderSize + dib_table_offset(header);
  if (table_at + static_cast<std::uint64_t>(entries) * header.table_entry_bytes > size)
    return DecodeFailure::Truncated;
  // The pixel data must lie behind the headers and inside the file.
  if (offset < kFileHeaderSize + header.header_size) return DecodeFailure::BadHeader;
  if (offset >= size) return DecodeFailure::Truncated;
  return decode_dib_pixels(header, data + table_at, entries, data + offset, size - offset);
}

}  // namespace sorvane
