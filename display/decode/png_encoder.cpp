// The 24-bit PNG encoder: every row is turned into R G B bytes and filtered
// into one buffer, which libdeflate compresses as a whole into the zlib
// stream of a single IDAT chunk. libdeflate wants all of its input at once:
// the filtered rows take as much memory as the picture's bytes
// uncompressed. The stream goes into a buffer with room for the longest
// one (of which only what is written is touched) and is then copied into
// a buffer of the file's exact size.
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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
  int x = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  // 0xRRGGBB00 byte-swapped is 0x00BBGGRR, whose bytes in memory are R G B 0:
  // one 4-byte store a pixel, the fourth byte overwritten by the next pixel.
  // The row's last pixel is stored byte by byte, so nothing is written past it.
  for (; x + 1 < width; ++x, out += 3) {
    const std::uint32_t rgb0 = __builtin_bswap32(in[x] << 8);
    std::memcpy(out, &rgb0, 4);
  }
#endif
  for (; x < width; ++x, out += 3) {
    const Pixel p = in[x];
    out[0] = pixel_red(p);
    out[1] = pixel_green(p);
    out[2] = pixel_blue(p);
  }
}

// How well a filtered byte is likely to compress: its magnitude read as
// signed (smaller is better).
unsigned magnitude(std::uint8_t v) { return std::min<unsigned>(v, 256u - v); }

#if defined(__SSE2__)
__m128i load16(const std::uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
void store16(std::uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// `select` where `mask` is set, `otherwise` elsewhere.
__m128i blend(__m128i mask, __m128i select, __m128i otherwise) {
  return _mm_or_si128(_mm_and_si128(mask, select), _mm_andnot_si128(mask, otherwise));
}

__m128i abs16(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }
#endif

// The format's five predictors of a byte from the byte to its left (a),
// the one above (b) and the one above that (c). Left of a row's first
// pixel a and c are 0; above the first row b and c are 0. Each has a form
// over 16 bytes at once where SSE2 is there (every x86-64 processor).
struct PredictNone {
  static int predict(int, int, int) { return 0; }
#if defined(__SSE2__)
  static __m128i predict(__m128i, __m128i, __m128i) { return _mm_setzero_si128(); }
#endif
};

struct PredictSub {
  static int predict(int a, int, int) { return a; }
#if defined(__SSE2__)
  static __m128i predict(__m128i a, __m128i, __m128i) { return a; }
#endif
};

struct PredictUp {
  static int predict(int, int b, int) { return b; }
#if defined(__SSE2__)
  static __m128i predict(__m128i, __m128i b, __m128i) { return b; }
#endif
};

struct PredictAverage {
  static int predict(int a, int b, int) { return (a + b) >> 1; }
#if defined(__SSE2__)
  static __m128i predict(__m128i a, __m128i b, __m128i) {
    // pavgb rounds up: one less where a + b is odd.
    return _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), _mm_set1_epi8(1)));
  }
#endif
};

struct PredictPaeth {
  static int predict(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
  }
#if defined(__SSE2__)
  static __m128i predict(__m128i a, __m128i b, __m128i c) {
    const __m128i zero = _mm_setzero_si128();
    return _mm_packus_epi16(
        predict8(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi8(c, zero)),
        predict8(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi8(c, zero)));
  }
  // Eight bytes widened to 16 bits.
  static __m128i predict8(__m128i a, __m128i b, __m128i c) {
    const __m128i b_c = _mm_sub_epi16(b, c), a_c = _mm_sub_epi16(a, c);
    const __m128i pa = abs16(b_c), pb = abs16(a_c), pc = abs16(_mm_add_epi16(b_c, a_c));
    const __m128i not_a = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
    return blend(not_a, blend(_mm_cmpgt_epi16(pb, pc), c, b), a);
  }
#endif
};

// Filters the `n` bytes of `cur` (n >= 3) with the row above (`prior`,
// zeros above the first row) into `out`. Returns the sum of the filtered
// bytes' magnitudes.
template <typename Predictor>
std::uint64_t filter_bytes(const std::uint8_t* cur, const std::uint8_t* prior, std::size_t n,
                           std::uint8_t* out) {
  std::uint64_t sum = 0;
  auto one = [&](std::size_t i) {
    const bool left = i >= kBytesPerPixel;
    const int a = left ? cur[i - kBytesPerPixel] : 0;
    const int c = left ? prior[i - kBytesPerPixel] : 0;
    out[i] = static_cast<std::uint8_t>(cur[i] - Predictor::predict(a, prior[i], c));
    sum += magnitude(out[i]);
  };
  std::size_t i = 0;
  for (; i < kBytesPerPixel; ++i) one(i);
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  __m128i sums = zero;  // two 64-bit sums
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_sub_epi8(
        load16(cur + i), Predictor::predict(load16(cur + i - kBytesPerPixel), load16(prior + i),
                                            load16(prior + i - kBytesPerPixel)));
    store16(out + i, v);
    // The magnitude of a byte v read as signed is the smaller of v and -v.
    sums = _mm_add_epi64(sums, _mm_sad_epu8(_mm_min_epu8(v, _mm_sub_epi8(zero, v)), zero));
  }
  alignas(16) std::uint64_t halves[2];
  _mm_store_si128(reinterpret_cast<__m128i*>(halves), sums);
  sum += halves[0] + halves[1];
#endif
  for (; i < n; ++i) one(i);
  return sum;
}

enum FilterType : std::uint8_t { kTypeNone = 0, kTypeSub, kTypeUp, kTypeAverage, kTypePaeth };

using FilterBytes = std::uint64_t (*)(const std::uint8_t*, const std::uint8_t*, std::size_t,
                                      std::uint8_t*);
constexpr FilterBytes kFilters[] = {filter_bytes<PredictNone>, filter_bytes<PredictSub>,
                                    filter_bytes<PredictUp>, filter_bytes<PredictAverage>,
                                    filter_bytes<PredictPaeth>};
constexpr int kFilterCount = 5;

// Filters `cur` into out[1..n] and writes the filter's type into out[0].
// `candidates` holds room for five rows of n bytes (the adaptive choice's).
void filter_row(PngRowFilter filter, const std::uint8_t* cur, const std::uint8_t* prior,
                std::size_t n, std::uint8_t* out, std::uint8_t* candidates) {
  int type = kTypeNone;
  switch (filter) {
    case PngRowFilter::kNone: type = kTypeNone; break;
    case PngRowFilter::kSub: type = kTypeSub; break;
    case PngRowFilter::kUp: type = kTypeUp; break;
    case PngRowFilter::kAverage: type = kTypeAverage; break;
    case PngRowFilter::kPaeth: type = kTypePaeth; break;
    case PngRowFilter::kAdaptive: {
      // Every filter; the first with the smallest sum wins.
      std::uint64_t best_sum = 0;
      for (int t = 0; t < kFilterCount; ++t) {
        const std::uint64_t sum = kFilters[t](cur, prior, n, candidates + t * n);
        if (t == 0 || sum < best_sum) {
          type = t;
          best_sum = sum;
        }
      }
      out[0] = static_cast<std::uint8_t>(type);
      std::memcpy(out + 1, candidates + type * n, n);
      return;
    }
  }
  out[0] = static_cast<std::uint8_t>(type);
  kFilters[type](cur, prior, n, out + 1);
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
  // and the adaptive filter's five candidates.
  std::vector<Pixel> scratch(static_cast<std::size_t>(width));
  std::vector<std::uint8_t> work((filter == PngRowFilter::kAdaptive ? 2 + kFilterCount : 2) * n);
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

  // Everything the compression needs is had before the first row is asked
  // for: a source that composes its rows does no work for nothing.
  auto raw = uninitialised_bytes(layout.raw_bytes);
  const Compressor compressor(libdeflate_alloc_compressor(std::clamp(settings.level, 0, 12)));
  if (!raw || !compressor) return failed(PngEncodeFailure::kOutOfMemory);
  const auto raw_bytes = static_cast<std::size_t>(layout.raw_bytes);
  const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), raw_bytes);
  auto stream = uninitialised_bytes(bound);
  if (!stream) return failed(PngEncodeFailure::kOutOfMemory);

  const PngEncodeFailure rows_failure = filter_rows(width, height, rows, settings.filter, raw.get());
  if (rows_failure != PngEncodeFailure::kNone) return failed(rows_failure);
  const std::size_t stream_bytes =
      libdeflate_zlib_compress(compressor.get(), raw.get(), raw_bytes, stream.get(), bound);
  // It gives up only when the stream would not fit the buffer, which has
  // room for the longest.
  if (stream_bytes == 0) return failed(PngEncodeFailure::kTooLarge);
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
