// BMP files and the bitmap data shared with icon entries.
#include <cstdint>

#include "display/decode/byte_reader.h"
#include "display/decode/dib.h"
#include "display/decode/picture_decoders.h"
#include "display/decode/size_checks.h"

namespace sorvane {
namespace {

constexpr std::uint32_t kUncompressed = 0;  // BI_RGB
constexpr std::uint32_t kBitFields = 3;     // BI_BITFIELDS
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kMinInfoHeaderSize = 40;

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
  if (header == nullptr || available < kMinInfoHeaderSize) return DecodeFailure::Truncated;
  DibHeader h;
  h.header_size = load_u32le(header);
  // Older and shorter headers (such as the 12-byte core header) are not read.
  if (h.header_size < kMinInfoHeaderSize) return DecodeFailure::Unsupported;
  if (h.header_size > available) return DecodeFailure::Truncated;
  const std::int32_t width = load_s32le(header + 4);
  const std::int32_t height = load_s32le(header + 8);
  h.bits = load_u16le(header + 14);
  h.compression = load_u32le(header + 16);
  h.colours_used = load_u32le(header + 32);
  if (width <= 0 || height == 0 || height == INT32_MIN) return DecodeFailure::BadHeader;
  if (height < 0 && !allow_top_down) return DecodeFailure::BadHeader;
  h.width = width;
  h.top_down = height < 0;
  h.height = height < 0 ? -height : height;
  const DecodeFailure size = check_picture_size(h.width, h.height, limits);
  if (size != DecodeFailure::None) return size;

  switch (h.bits) {
    case 1: case 4: case 8: case 24:
      if (h.compression != kUncompressed) return DecodeFailure::Unsupported;
      break;
    case 16:
    case 32:
      if (h.compression == kUncompressed) {
        if (h.bits == 16) {
          h.masks[0] = 0x7C00;
          h.masks[1] = 0x03E0;
          h.masks[2] = 0x001F;
        } else {
          h.masks[0] = 0x00FF0000;
          h.masks[1] = 0x0000FF00;
          h.masks[2] = 0x000000FF;
        }
      } else if (h.compression == kBitFields) {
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
  const std::uint64_t stride = dib_stride(bits, w);
  const std::uint64_t last_row = (static_cast<std::uint64_t>(bits) * w + 7) / 8;
  if (pixels == nullptr || stride * (h - 1) + last_row > available) return DecodeFailure::Truncated;

  PixelRaster raster;
  const DecodeFailure allocated = allocate_raster(raster, w, h);
  if (allocated != DecodeFailure::None) return allocated;

  Pixel colours[256];
  for (int i = 0; i < 256; ++i) {
    colours[i] = i < entries ? make_pixel(table[i * 4 + 2], table[i * 4 + 1], table[i * 4])
                             : make_pixel(0, 0, 0);
  }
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
        if (header.compression == kUncompressed) {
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
  if (data == nullptr || size == 0) return DecodeFailure::Empty;
  if (size < 2 || data[0] != 'B' || data[1] != 'M') return DecodeFailure::UnknownFormat;
  if (size < kFileHeaderSize + kMinInfoHeaderSize) return DecodeFailure::Truncated;
  const std::uint32_t offset = load_u32le(data + 10);
  DibHeader header;
  const DecodeFailure parsed =
      parse_dib_header(data + kFileHeaderSize, size - kFileHeaderSize, true, limits, header);
  if (parsed != DecodeFailure::None) return parsed;

  const int entries = dib_colour_entries(header);
  if (entries < 0) return DecodeFailure::BadHeader;
  const std::uint64_t table_at = kFileHeaderSize + dib_table_offset(header);
  if (table_at + static_cast<std::uint64_t>(entries) * 4 > size) return DecodeFailure::Truncated;
  // The pixel data must lie behind the headers and inside the file.
  if (offset < kFileHeaderSize + header.header_size) return DecodeFailure::BadHeader;
  if (offset >= size) return DecodeFailure::Truncated;
  return decode_dib_pixels(header, data + table_at, entries, data + offset, size - offset);
}

}  // namespace sorvane
