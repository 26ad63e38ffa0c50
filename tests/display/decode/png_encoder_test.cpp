// The 24-bit PNG encoder: files read back through libpng and the program's
// own decoder pixel for pixel, their chunks and zlib stream checked with
// zlib, and every reason for a failure.
#include "display/decode/png_encoder.h"

#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/raster.h"
#include "display/decode/picture_decoders.h"
#include "display/decode/png_error.h"

namespace sorvane {
namespace {

// --- pictures ---------------------------------------------------------------

enum class Pattern { kFlat, kGradient, kNoise, kEdges, kThreeLevels };

// Every pixel carries a transparency byte, which the file must not keep.
PixelRaster picture_of(int w, int h, Pattern pattern) {
  PixelRaster r{w, h, std::vector<Pixel>(static_cast<std::size_t>(w) * h)};
  std::uint32_t s = 2463534242u;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      s ^= s << 13;
      s ^= s >> 17;
      s ^= s << 5;
      const auto t = static_cast<std::uint8_t>(s >> 24);
      Pixel p = 0;
      switch (pattern) {
        case Pattern::kFlat:
          p = make_pixel(200, 30, 120, t);
          break;
        case Pattern::kGradient:
          p = make_pixel(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y * 3),
                         static_cast<std::uint8_t>(x + y), t);
          break;
        case Pattern::kNoise:
          p = s;
          break;
        case Pattern::kEdges:
          // Flat areas, hard edges and single bright pixels: a predictor
          // meets every case, and 255 - 0 wraps around.
          p = ((x / 3 + y / 2) % 4 == 0) ? make_pixel(255, 255, 255, t)
              : (x * 7 + y * 5) % 11 == 0 ? make_pixel(0, 255, 0, t)
                                          : make_pixel(0, 0, 0, t);
          break;
        case Pattern::kThreeLevels: {
          // Samples of 0, 100 and 200 at random: the byte above-left is
          // often halfway between the ones to the left and above, where
          // the Paeth predictor's ties are decided.
          auto level = [](std::uint32_t v) { return static_cast<std::uint8_t>(v % 3 * 100); };
          p = make_pixel(level(s), level(s >> 8), level(s >> 16), t);
          break;
        }
      }
      r.row(y)[x] = p;
    }
  return r;
}

struct PictureCase {
  const char* name;
  int width;
  int height;
  Pattern pattern;
};

// Widths around the 16 bytes the filters work on at once (5 pixels = 15
// bytes, 6 = 18) and far from them.
constexpr PictureCase kPictures[] = {
    {"one_pixel", 1, 1, Pattern::kNoise},
    {"five_wide_noise", 5, 9, Pattern::kNoise},
    {"six_wide_noise", 6, 9, Pattern::kNoise},
    {"odd_width_noise", 97, 61, Pattern::kNoise},
    {"three_levels_ten_wide", 10, 40, Pattern::kThreeLevels},
    {"three_levels", 61, 30, Pattern::kThreeLevels},
    {"flat", 64, 48, Pattern::kFlat},
    {"gradient", 300, 200, Pattern::kGradient},
    {"edges", 123, 77, Pattern::kEdges},
    {"wide_single_row", 4099, 1, Pattern::kNoise},
    {"tall_single_column", 1, 3001, Pattern::kGradient},
};

// --- reading back -----------------------------------------------------------

std::uint32_t be32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

struct Chunk {
  std::string type;
  const std::uint8_t* data;
  std::uint32_t length;
};

// The file's chunks after the signature, each CRC checked with zlib's crc32;
// the file must end with the last one.
std::vector<Chunk> chunks_of(const ByteBuffer& file) {
  static const std::uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  std::vector<Chunk> out;
  if (file.size() < 8 || std::memcmp(file.data(), kSignature, 8) != 0) {
    ADD_FAILURE() << "no PNG signature";
    return out;
  }
  std::size_t at = 8;
  while (at < file.size()) {
    if (file.size() - at < 12) {
      ADD_FAILURE() << "a chunk is cut off at " << at;
      return out;
    }
    const std::uint32_t length = be32(&file[at]);
    if (file.size() - at - 12 < length) {
      ADD_FAILURE() << "a chunk's length runs past the file at " << at;
      return out;
    }
    const std::uint8_t* type = &file[at + 4];
    const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, type, 4 + length));
    EXPECT_EQ(be32(type + 4 + length), crc) << "CRC of the chunk at " << at;
    out.push_back({std::string(reinterpret_cast<const char*>(type), 4), type + 4, length});
    at += 12 + length;
  }
  return out;
}

// The zlib stream of the IDAT chunks inflated by zlib (which checks the
// Adler-32 sum), or nothing when it is not a whole, valid stream of exactly
// `expected` bytes.
std::vector<std::uint8_t> inflated(const std::vector<Chunk>& chunks, std::size_t expected) {
  std::vector<std::uint8_t> stream;
  for (const Chunk& c : chunks)
    if (c.type == "IDAT") stream.insert(stream.end(), c.data, c.data + c.length);
  std::vector<std::uint8_t> out(expected + 1);  // one more, to see a longer stream
  uLongf length = static_cast<uLongf>(out.size());
  if (uncompress(out.data(), &length, stream.data(), static_cast<uLong>(stream.size())) != Z_OK ||
      length != expected)
    return {};
  out.resize(length);
  return out;
}

// What libpng reads from a file: the header's fields and the rows as bytes.
struct LibpngRead {
  bool ok = false;
  png_uint_32 width = 0, height = 0;
  int bit_depth = 0, colour_type = -1, interlace = -1;
  std::vector<std::uint8_t> rgb;  // 3 bytes a pixel
};

struct MemoryInput {
  const ByteBuffer* file;
  std::size_t at;
};

void read_memory(png_structp png, png_bytep out, png_size_t count) {
  auto* in = static_cast<MemoryInput*>(png_get_io_ptr(png));
  if (count > in->file->size() - in->at) png_error(png, "file ends early");
  std::memcpy(out, in->file->data() + in->at, count);
  in->at += count;
}

LibpngRead libpng_read(const ByteBuffer& file) {
  LibpngRead r;
  PngReadStructs s;
  MemoryInput in{&file, 0};
  if (!s.made() || !run_png_guarded(s.png, [&] {
        png_set_read_fn(s.png, &in, read_memory);
        png_read_info(s.png, s.info);
        png_get_IHDR(s.png, s.info, &r.width, &r.height, &r.bit_depth, &r.colour_type,
                     &r.interlace, nullptr, nullptr);
      }))
    return r;
  if (r.bit_depth != 8 || r.colour_type != PNG_COLOR_TYPE_RGB) return r;
  r.rgb.resize(static_cast<std::size_t>(r.width) * r.height * 3);
  r.ok = run_png_guarded(s.png, [&] {
    for (png_uint_32 y = 0; y < r.height; ++y)
      png_read_row(s.png, r.rgb.data() + static_cast<std::size_t>(y) * r.width * 3, nullptr);
    png_read_end(s.png, nullptr);
  });
  return r;
}

std::vector<std::uint8_t> rgb_of(const PixelRaster& r) {
  std::vector<std::uint8_t> rgb;
  for (const Pixel p : r.pixels) {
    rgb.push_back(pixel_red(p));
    rgb.push_back(pixel_green(p));
    rgb.push_back(pixel_blue(p));
  }
  return rgb;
}

std::vector<Pixel> opaque(const PixelRaster& r) {
  std::vector<Pixel> out;
  for (const Pixel p : r.pixels) out.push_back(p & 0x00FFFFFFu);
  return out;
}

EncodedPng encode_from_pointers(const PixelRaster& r, const PngEncodeSettings& settings) {
  return encode_png24(
      r.width, r.height, [&r](int y, Pixel*) { return r.row(y); }, settings);
}

// --- the files --------------------------------------------------------------

struct FilterCase {
  const char* name;
  PngRowFilter filter;
  int type;  // the filter type byte of every row; -1: any of the five
};

constexpr FilterCase kFilterCases[] = {
    {"none", PngRowFilter::kNone, 0},       {"sub", PngRowFilter::kSub, 1},
    {"up", PngRowFilter::kUp, 2},           {"average", PngRowFilter::kAverage, 3},
    {"paeth", PngRowFilter::kPaeth, 4},     {"adaptive", PngRowFilter::kAdaptive, -1},
};

// Checks one file of `picture` made with filter `f`: the chunks, the zlib
// stream, and what libpng and the program's decoder read from it.
void expect_reads_back(const PixelRaster& picture, const FilterCase& f, const EncodedPng& png) {
  ASSERT_EQ(png.failure, PngEncodeFailure::kNone);

  // Signature, IHDR (8-bit RGB, deflate, standard filters, not
  // interlaced), the data, IEND; every CRC right.
  const std::vector<Chunk> chunks = chunks_of(png.bytes);
  ASSERT_GE(chunks.size(), 3u);
  EXPECT_EQ(chunks.front().type, "IHDR");
  ASSERT_EQ(chunks.front().length, 13u);
  const std::uint8_t* ihdr = chunks.front().data;
  EXPECT_EQ(be32(ihdr), static_cast<std::uint32_t>(picture.width));
  EXPECT_EQ(be32(ihdr + 4), static_cast<std::uint32_t>(picture.height));
  const std::uint8_t fields[5] = {8, 2, 0, 0, 0};
  EXPECT_EQ(std::memcmp(ihdr + 8, fields, 5), 0);
  for (std::size_t i = 1; i + 1 < chunks.size(); ++i) EXPECT_EQ(chunks[i].type, "IDAT");
  EXPECT_EQ(chunks.back().type, "IEND");
  EXPECT_EQ(chunks.back().length, 0u);

  // A whole zlib stream of the filtered rows, each behind its filter type.
  const std::size_t row_bytes = 1 + 3 * static_cast<std::size_t>(picture.width);
  const std::vector<std::uint8_t> rows = inflated(chunks, row_bytes * picture.height);
  ASSERT_FALSE(rows.empty()) << "the zlib stream does not inflate to the rows";
  for (int y = 0; y < picture.height; ++y) {
    const int type = rows[y * row_bytes];
    if (f.type >= 0)
      EXPECT_EQ(type, f.type) << "row " << y;
    else
      EXPECT_LE(type, 4) << "row " << y;
  }

  // libpng reads the same colours; the program's decoder the same pixels,
  // opaque.
  const LibpngRead read = libpng_read(png.bytes);
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.bit_depth, 8);
  EXPECT_EQ(read.colour_type, PNG_COLOR_TYPE_RGB);
  EXPECT_EQ(read.interlace, PNG_INTERLACE_NONE);
  EXPECT_EQ(read.rgb, rgb_of(picture));
  const DecodeResult<Picture> decoded = decode_png(png.bytes.data(), png.bytes.size());
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, picture.width);
  EXPECT_EQ(decoded->height, picture.height);
  EXPECT_EQ(decoded->frames[0].pixels, opaque(picture));
}

class PngEncoderFile : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PngEncoderFile, EveryFilterReadsBackExactly) {
  const PictureCase& c = GetParam();
  const PixelRaster picture = picture_of(c.width, c.height, c.pattern);
  for (const FilterCase& f : kFilterCases) {
    SCOPED_TRACE(f.name);
    expect_reads_back(picture, f,
                      encode_from_pointers(picture, {f.filter, kDefaultPngSettings.level}));
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, PngEncoderFile, ::testing::ValuesIn(kPictures),
                         [](const auto& info) { return std::string(info.param.name); });

// The row source's ways of giving rows, and the picture's own pixels, make
// the same file; rows are asked for from the top, each once.
class PngEncoderSources : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PngEncoderSources, GiveTheSameFile) {
  const PictureCase& c = GetParam();
  const PixelRaster picture = picture_of(c.width, c.height, c.pattern);
  std::vector<int> asked;
  const EncodedPng from_pointers = encode_png24(picture.width, picture.height,
                                                [&](int y, Pixel*) {
                                                  asked.push_back(y);
                                                  return picture.row(y);
                                                });
  ASSERT_EQ(from_pointers.failure, PngEncodeFailure::kNone);
  std::vector<int> every_row(static_cast<std::size_t>(c.height));
  for (int y = 0; y < c.height; ++y) every_row[static_cast<std::size_t>(y)] = y;
  EXPECT_EQ(asked, every_row);

  const EncodedPng from_scratch =
      encode_png24(picture.width, picture.height, [&](int y, Pixel* scratch) {
        std::memcpy(scratch, picture.row(y), sizeof(Pixel) * static_cast<std::size_t>(c.width));
        return static_cast<const Pixel*>(scratch);
      });
  EXPECT_EQ(from_scratch.failure, PngEncodeFailure::kNone);
  EXPECT_EQ(from_scratch.bytes, from_pointers.bytes);

  const EncodedPng from_picture =
      encode_png24(SharedPixels::borrowed(picture.pixels.data(), c.width, c.height));
  EXPECT_EQ(from_picture.failure, PngEncodeFailure::kNone);
  EXPECT_EQ(from_picture.bytes, from_pointers.bytes);
}

INSTANTIATE_TEST_SUITE_P(Pictures, PngEncoderSources, ::testing::ValuesIn(kPictures),
                         [](const auto& info) { return std::string(info.param.name); });

// Stored blocks (level 0) to the slowest search (12) make valid streams of
// the same rows.
TEST(PngEncoder, EveryLevelReadsBackExactly) {
  const PixelRaster picture = picture_of(211, 37, Pattern::kEdges);
  for (const int level : {0, 1, 6, 9, 12}) {
    const EncodedPng png = encode_from_pointers(picture, {PngRowFilter::kAdaptive, level});
    ASSERT_EQ(png.failure, PngEncodeFailure::kNone) << "level " << level;
    const LibpngRead read = libpng_read(png.bytes);
    ASSERT_TRUE(read.ok) << "level " << level;
    EXPECT_EQ(read.rgb, rgb_of(picture)) << "level " << level;
  }
}

// --- failures ---------------------------------------------------------------

struct SizeCase {
  const char* name;
  int width;
  int height;
  PngEncodeFailure failure;
};

constexpr SizeCase kRefusedSizes[] = {
    {"zero_width", 0, 5, PngEncodeFailure::kEmpty},
    {"zero_height", 5, 0, PngEncodeFailure::kEmpty},
    {"negative_width", -3, 5, PngEncodeFailure::kEmpty},
    {"negative_height", 5, INT_MIN, PngEncodeFailure::kEmpty},
    // 3 bytes a pixel beyond 2^31 - 1 bytes.
    {"just_too_large", 30000, 30000, PngEncodeFailure::kTooLarge},
    // Exactly 2^31 - 1 bytes of rows, with no room for the rest.
    {"rows_fill_the_buffer", 715827882, 1, PngEncodeFailure::kTooLarge},
    {"largest_sides", INT_MAX, INT_MAX, PngEncodeFailure::kTooLarge},
    {"largest_width", INT_MAX, 1, PngEncodeFailure::kTooLarge},
    {"largest_height", 1, INT_MAX, PngEncodeFailure::kTooLarge},
};

// Refused before a row is asked for or memory for the file is had.
TEST(PngEncoder, RefusesSizesWithoutAskingForRows) {
  for (const SizeCase& c : kRefusedSizes) {
    SCOPED_TRACE(c.name);
    bool asked = false;
    const EncodedPng png = encode_png24(c.width, c.height, [&](int, Pixel*) -> const Pixel* {
      asked = true;
      return nullptr;
    });
    EXPECT_EQ(png.failure, c.failure);
    EXPECT_TRUE(png.bytes.empty());
    EXPECT_FALSE(asked);
    EXPECT_FALSE(png24_fits(c.width, c.height));
  }
}

TEST(PngEncoder, FitsUpToTwoGibibytesOfRows) {
  EXPECT_TRUE(png24_fits(1, 1));
  EXPECT_TRUE(png24_fits(16384, 16384));     // the decoders' longest sides
  EXPECT_TRUE(png24_fits(700000000, 1));     // 2.1e9 bytes of rows
  EXPECT_FALSE(png24_fits(715827882, 1));
}

TEST(PngEncoder, PictureWithoutPixelsIsEmpty) {
  const EncodedPng png = encode_png24(SharedPixels{});
  EXPECT_EQ(png.failure, PngEncodeFailure::kEmpty);
  EXPECT_TRUE(png.bytes.empty());
}

struct RowFailureCase {
  const char* name;
  int failing_row;  // the row whose call fails
  bool throws;      // by throwing rather than giving nullptr
};

constexpr RowFailureCase kRowFailures[] = {
    {"first_gives_nothing", 0, false},
    {"last_gives_nothing", 9, false},
    {"middle_throws", 4, true},
};

TEST(PngEncoder, FailingRowSourceStopsTheEncoding) {
  const PixelRaster picture = picture_of(20, 10, Pattern::kNoise);
  for (const RowFailureCase& c : kRowFailures) {
    SCOPED_TRACE(c.name);
    std::vector<int> asked;
    const EncodedPng png = encode_png24(20, 10, [&](int y, Pixel*) -> const Pixel* {
      asked.push_back(y);
      if (y == c.failing_row) {
        if (c.throws) throw std::runtime_error("no pixels");
        return nullptr;
      }
      return picture.row(y);
    });
    EXPECT_EQ(png.failure, PngEncodeFailure::kRowsFailed);
    EXPECT_TRUE(png.bytes.empty());
    std::vector<int> expected;
    for (int y = 0; y <= c.failing_row; ++y) expected.push_back(y);
    EXPECT_EQ(asked, expected);
  }
}

TEST(PngEncoder, NoRowSourceIsAFailedSource) {
  const EncodedPng png = encode_png24(4, 4, PixelRowSource{});
  EXPECT_EQ(png.failure, PngEncodeFailure::kRowsFailed);
  EXPECT_TRUE(png.bytes.empty());
}

}  // namespace
}  // namespace sorvane
