// The 24-bit PNG encoder: every row is turned into R G B bytes and filtered
// into one buffer, which libdeflate compresses as a whole into the zlib
// stream of a single IDAT chunk. libdeflate wants all of its input at once;
// the filtered rows take about as much memory as the file would
// uncompressed, and the compressed stream is copied into a buffer of the
// file's exact size.
#include "display/decode/png_encoder.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include <libdeflate.h>

#include "display/decode/size_checks.h"

namespace sorvane {
namespace {

constexpr std::uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
constexpr std::uint64_t kIhdrDataBytes = 13;
constexpr std::uint64_t kChunkOverhead = 12;  // length, type and CRC
// Signature, IHDR, IEND and the IDAT chunk's own overhead: all the file
// holds besides the zlib stream.
constexpr std::uint64_t kFileOverhead =
    sizeof kSignature + (kChunkOverhead + kIhdrDataBytes) + kChunkOverhead + kChunkOverhead;
// A zlib stream's header and Adler-32 checksum; a stored deflate block's
// header and the most bytes it holds.
constexpr std::uint64_t kZlibOverhead = 2 + 4;
constexpr std::uint64_t kStoredBlockHeader = 5;
constexpr std::uint64_t kStoredBlockBytes = 65535;

constexpr int kBytesPerPixel = 3;

// The byte counts of a width x height picture's PNG.
struct Layout {
  std::uint64_t row_bytes = 0;   // a filtered row: the filter type and R G B a pixel
  std::uint64_t raw_bytes = 0;   // every filtered row
  std::uint64_t file_bound = 0;  // the file with its rows in stored deflate blocks
};

bool checked_sum(std::uint64_t a, std::uint64_t b, std::uint64_t& out) {
  return !__builtin_add_overflow(a, b, &out);
}

// False when a count does not fit 64 bits.
bool layout_of(int width, int height, Layout& out) {
  if (width <= 0 || height <= 0) return false;
  Layout l;
  std::uint64_t samples = 0, blocks = 0, block_headers = 0, stream = 0;
  if (!checked_product(static_cast<std::uint64_t>(width), kBytesPerPixel, samples) ||
      !checked_sum(samples, 1, l.row_bytes) ||
      !checked_product(l.row_bytes, static_cast<std::uint64_t>(height), l.raw_bytes))
    return false;
  // A stream of nothing but stored blocks is the longest a deflate
  // compressor that falls back to storing needs; libdeflate's own bound is
  // larger but is only ever the size of a work buffer.
  blocks = std::max<std::uint64_t>(1, l.raw_bytes / kStoredBlockBytes +
                                          (l.raw_bytes % kStoredBlockBytes != 0));
  if (!checked_product(blocks, kStoredBlockHeader, block_headers) ||
      !checked_sum(l.raw_bytes, block_headers, stream) ||
      !checked_sum(stream, kZlibOverhead + kFileOverhead, l.file_bound))
    return false;
  out = l;
  return true;
}

// Bytes that are written before they are read: not set to zero first.
std::unique_ptr<std::uint8_t[]> uninitialised_bytes(std::uint64_t count) noexcept {
  if (count > std::numeric_limits<std::size_t>::max()) return nullptr;
  return std::unique_ptr<std::uint8_t[]>(new (std::nothrow)
                                             std::uint8_t[static_cast<std::size_t>(count)]);
}

struct CompressorDeleter {
  void operator()(libdeflate_compressor* c) const noexcept { libdeflate_free_compressor(c); }
};
using Compressor = std::unique_ptr<libdeflate_compressor, CompressorDeleter>;

// --- rows -------------------------------------------------------------------

// Pixels (0xTTRRGGBB) to R G B bytes.
void rgb_of(const Pixel* in, int width, std::uint8_t* out) {
  for (int x = 0; x < width; ++x, out += 3) {
    const Pixel p = in[x];
    out[0] = pixel_red(p);
    out[1] = pixel_green(p);
    out[2] = pixel_blue(p);
  }
}

// The five filters of the format over a row of `n` bytes (n >= 3) and the
// row above it (zeros above the first row). The byte to the left of the
// row's first pixel counts as zero.
void filter_sub(const std::uint8_t* cur, std::size_t n, std::uint8_t* out) {
  for (std::size_t i = 0; i < kBytesPerPixel; ++i) out[i] = cur[i];
  for (std::size_t i = kBytesPerPixel; i < n; ++i)
    out[i] = static_cast<std::uint8_t>(cur[i] - cur[i - kBytesPerPixel]);
}

void filter_up(const std::uint8_t* cur, const std::uint8_t* prior, std::size_t n,
               std::uint8_t* out) {
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(cur[i] - prior[i]);
}

void filter_average(const std::uint8_t* cur, const std::uint8_t* prior, std::size_t n,
                    std::uint8_t* out) {
  for (std::size_t i = 0; i < kBytesPerPixel; ++i)
    out[i] = static_cast<std::uint8_t>(cur[i] - (prior[i] >> 1));
  for (std::size_t i = kBytesPerPixel; i < n; ++i)
    out[i] = static_cast<std::uint8_t>(cur[i] - ((cur[i - kBytesPerPixel] + prior[i]) >> 1));
}

void filter_paeth(const std::uint8_t* cur, const std::uint8_t* prior, std::size_t n,
                  std::uint8_t* out) {
  // With nothing to the left the predictor is the byte above.
  for (std::size_t i = 0; i < kBytesPerPixel; ++i)
    out[i] = static_cast<std::uint8_t>(cur[i] - prior[i]);
  for (std::size_t i = kBytesPerPixel; i < n; ++i) {
    const int a = cur[i - kBytesPerPixel], b = prior[i], c = prior[i - kBytesPerPixel];
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    const int predictor = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
    out[i] = static_cast<std::uint8_t>(cur[i] - predictor);
  }
}

// The sum of the bytes' magnitudes read as signed: how well a filtered row
// is likely to compress (smaller is better).
std::uint64_t magnitude(const std::uint8_t* row, std::size_t n) {
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t v = row[i];
    sum += std::min<std::uint8_t>(v, static_cast<std::uint8_t>(-v));
  }
  return sum;
}

enum FilterType : std::uint8_t { kTypeNone = 0, kTypeSub, kTypeUp, kTypeAverage, kTypePaeth };

// Filters `cur` into out[1..n] and writes the filter's type into out[0].
// `candidates` holds room for four rows of n bytes (the adaptive choice's).
void filter_row(PngRowFilter filter, const std::uint8_t* cur, const std::uint8_t* prior,
                std::size_t n, std::uint8_t* out, std::uint8_t* candidates) {
  std::uint8_t* const bytes = out + 1;
  switch (filter) {
    case PngRowFilter::kNone:
      out[0] = kTypeNone;
      std::memcpy(bytes, cur, n);
      return;
    case PngRowFilter::kSub:
      out[0] = kTypeSub;
      filter_sub(cur, n, bytes);
      return;
    case PngRowFilter::kUp:
      out[0] = kTypeUp;
      filter_up(cur, prior, n, bytes);
      return;
    case PngRowFilter::kAverage:
      out[0] = kTypeAverage;
      filter_average(cur, prior, n, bytes);
      return;
    case PngRowFilter::kPaeth:
      out[0] = kTypePaeth;
      filter_paeth(cur, prior, n, bytes);
      return;
    case PngRowFilter::kAdaptive:
      break;
  }
  std::uint8_t* const filtered[5] = {nullptr, candidates, candidates + n, candidates + 2 * n,
                                     candidates + 3 * n};
  filter_sub(cur, n, filtered[kTypeSub]);
  filter_up(cur, prior, n, filtered[kTypeUp]);
  filter_average(cur, prior, n, filtered[kTypeAverage]);
  filter_paeth(cur, prior, n, filtered[kTypePaeth]);
  int best = kTypeNone;
  std::uint64_t best_sum = magnitude(cur, n);
  for (int type = kTypeSub; type <= kTypePaeth; ++type) {
    const std::uint64_t sum = magnitude(filtered[type], n);
    if (sum < best_sum) {
      best = type;
      best_sum = sum;
    }
  }
  out[0] = static_cast<std::uint8_t>(best);
  std::memcpy(bytes, best == kTypeNone ? cur : filtered[best], n);
}

// --- chunks -----------------------------------------------------------------

std::uint8_t* put_u32_be(std::uint8_t* out, std::uint32_t v) {
  out[0] = static_cast<std::uint8_t>(v >> 24);
  out[1] = static_cast<std::uint8_t>(v >> 16);
  out[2] = static_cast<std::uint8_t>(v >> 8);
  out[3] = static_cast<std::uint8_t>(v);
  return out + 4;
}

// Writes the chunk whose `length` data bytes are already at out + 8 (after
// its length and type): the length, the type and the CRC of type and data.
// Returns the end of the chunk.
std::uint8_t* finish_chunk(std::uint8_t* out, const char (&type)[5], std::size_t length) {
  put_u32_be(out, static_cast<std::uint32_t>(length));
  std::memcpy(out + 4, type, 4);
  const std::uint32_t crc = libdeflate_crc32(0, out + 4, 4 + length);
  return put_u32_be(out + 8 + length, crc);
}

EncodedPng failed(PngEncodeFailure why) { return {{}, why}; }

// The filtered rows, from the top: `layout.raw_bytes` bytes.
PngEncodeFailure filter_rows(int width, int height, const PixelRowSource& rows,
                             PngRowFilter filter, std::uint8_t* raw) {
  const std::size_t n = static_cast<std::size_t>(width) * kBytesPerPixel;
  // The source's scratch row, two R G B rows (this one and the one above)
  // and the adaptive filter's four candidates.
  std::vector<Pixel> scratch(static_cast<std::size_t>(width));
  std::vector<std::uint8_t> work(6 * n);
  std::uint8_t* cur = work.data();
  std::uint8_t* prior = cur + n;  // zeros above the first row
  std::uint8_t* const candidates = prior + n;
  for (int y = 0; y < height; ++y) {
    const Pixel* pixels = rows(y, scratch.data());
    if (pixels == nullptr) return PngEncodeFailure::kRowsFailed;
    rgb_of(pixels, width, cur);
    filter_row(filter, cur, prior, n, raw, candidates);
    raw += n + 1;
    std::swap(cur, prior);
  }
  return PngEncodeFailure::kNone;
}

EncodedPng encode(int width, int height, const PixelRowSource& rows,
                  const PngEncodeSettings& settings) {
  if (width <= 0 || height <= 0) return failed(PngEncodeFailure::kEmpty);
  if (!rows) return failed(PngEncodeFailure::kRowsFailed);
  Layout layout;
  if (!layout_of(width, height, layout) || layout.file_bound > kMaxBufferBytes)
    return failed(PngEncodeFailure::kTooLarge);

  auto raw = uninitialised_bytes(layout.raw_bytes);
  if (!raw) return failed(PngEncodeFailure::kOutOfMemory);
  const PngEncodeFailure rows_failure = filter_rows(width, height, rows, settings.filter, raw.get());
  if (rows_failure != PngEncodeFailure::kNone) return failed(rows_failure);

  const Compressor compressor(libdeflate_alloc_compressor(std::clamp(settings.level, 0, 12)));
  if (!compressor) return failed(PngEncodeFailure::kOutOfMemory);
  const auto raw_bytes = static_cast<std::size_t>(layout.raw_bytes);
  const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), raw_bytes);
  auto stream = uninitialised_bytes(bound);
  if (!stream) return failed(PngEncodeFailure::kOutOfMemory);
  const std::size_t stream_bytes =
      libdeflate_zlib_compress(compressor.get(), raw.get(), raw_bytes, stream.get(), bound);
  // Only a buffer smaller than the bound could make it give up.
  if (stream_bytes == 0) return failed(PngEncodeFailure::kOutOfMemory);
  raw.reset();

  const std::uint64_t file_bytes = kFileOverhead + stream_bytes;
  if (file_bytes > kMaxBufferBytes) return failed(PngEncodeFailure::kTooLarge);
  ByteBuffer file(static_cast<std::size_t>(file_bytes));
  std::uint8_t* out = file.data();
  std::memcpy(out, kSignature, sizeof kSignature);
  out += sizeof kSignature;

  std::uint8_t* ihdr = out + 8;
  ihdr = put_u32_be(ihdr, static_cast<std::uint32_t>(width));
  ihdr = put_u32_be(ihdr, static_cast<std::uint32_t>(height));
  ihdr[0] = 8;  // bits a sample
  ihdr[1] = 2;  // colour type: RGB
  ihdr[2] = 0;  // deflate
  ihdr[3] = 0;  // the five filters
  ihdr[4] = 0;  // not interlaced
  out = finish_chunk(out, "IHDR", kIhdrDataBytes);

  std::memcpy(out + 8, stream.get(), stream_bytes);
  out = finish_chunk(out, "IDAT", stream_bytes);
  finish_chunk(out, "IEND", 0);
  return {std::move(file), PngEncodeFailure::kNone};
}

}  // namespace

bool png24_fits(int width, int height) {
  Layout layout;
  return layout_of(width, height, layout) && layout.file_bound <= kMaxBufferBytes;
}

EncodedPng encode_png24(int width, int height, const PixelRowSource& rows,
                        const PngEncodeSettings& settings) noexcept {
  try {
    return encode(width, height, rows, settings);
  } catch (const std::bad_alloc&) {
    return failed(PngEncodeFailure::kOutOfMemory);
  } catch (...) {
    // Nothing of the encoder's own throws anything else: the row source did.
    return failed(PngEncodeFailure::kRowsFailed);
  }
}

EncodedPng encode_png24(int width, int height, const PixelRowSource& rows) noexcept {
  return encode_png24(width, height, rows, kDefaultPngSettings);
}

EncodedPng encode_png24(const SharedPixels& picture, const PngEncodeSettings& settings) noexcept {
  if (picture.empty()) return failed(PngEncodeFailure::kEmpty);
  // A lambda holding one reference: the function object needs no memory.
  const PixelRowSource rows = [&picture](int y, Pixel*) { return picture.row(y); };
  return encode_png24(picture.width(), picture.height(), rows, settings);
}

EncodedPng encode_png24(const SharedPixels& picture) noexcept {
  return encode_png24(picture, kDefaultPngSettings);
}

}  // namespace sorvane
