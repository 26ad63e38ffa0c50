// The 24-bit BMP byte image, checked byte by byte.
#include "display/decode/bmp_encoder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

namespace sorvane {
namespace {

// Little-endian reads of header fields from the encoded bytes.
std::uint32_t u32_at(const ByteBuffer& b, std::size_t at) {
  return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
         std::uint32_t{b[at + 3]} << 24;
}
std::uint16_t u16_at(const ByteBuffer& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

PixelRaster raster_of(int w, int h) {
  PixelRaster r;
  r.width = w;
  r.height = h;
  r.pixels.resize(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      // Every pixel distinct, with a transparency byte that must be dropped.
      r.row(y)[x] = make_pixel(static_cast<std::uint8_t>(10 * x + 1), static_cast<std::uint8_t>(100 + y),
                               static_cast<std::uint8_t>(200 - x - y), static_cast<std::uint8_t>(x * 30));
  return r;
}

// Seven pixels take 21 bytes, padded to 24. Three rows take 72 bytes, plus 54 header bytes, for
// 126 in all.
TEST(BmpEncoder, SevenPixelRowsAreTwentyFourBytesBottomUp) {
  const PixelRaster r = raster_of(7, 3);
  const ByteBuffer b = encode_bmp24(r);
  ASSERT_EQ(b.size(), 54u + 24u * 3u);

  // File size 126, data offset 54, info header size 40, width 7, height 3, one plane, 24 bits, no
  // compression, image size 72, and zeros for resolution and colour counts.
  const std::uint8_t header[54] = {
      'B', 'M', 126, 0, 0, 0,  0, 0, 0, 0, 54, 0, 0, 0,   // file header
      40, 0, 0, 0, 7, 0, 0, 0, 3, 0, 0, 0, 1, 0, 24, 0,   // size, W, H, planes, bpp
      0, 0, 0, 0, 72, 0, 0, 0,                            // compression, image size
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};    // resolutions, colours
  for (std::size_t i = 0; i < 54; ++i) EXPECT_EQ(b[i], header[i]) << "header byte " << i;

  for (int stored = 0; stored < 3; ++stored) {
    const int y = 2 - stored;  // the bottom row comes first
    const std::size_t row = 54 + 24u * stored;
    for (int x = 0; x < 7; ++x) {
      const Pixel p = r.at(x, y);
      EXPECT_EQ(b[row + 3 * x + 0], pixel_blue(p)) << x << "," << y;
      EXPECT_EQ(b[row + 3 * x + 1], pixel_green(p)) << x << "," << y;
      EXPECT_EQ(b[row + 3 * x + 2], pixel_red(p)) << x << "," << y;
    }
    // Bytes 21 to 23 of each stored row are the padding and must be zero.
    for (int pad = 21; pad < 24; ++pad) EXPECT_EQ(b[row + pad], 0) << "padding of row " << stored;
  }
  // The first triple is the bottom-left pixel.
  EXPECT_EQ(b[54], pixel_blue(r.at(0, 2)));
  EXPECT_EQ(b[55], pixel_green(r.at(0, 2)));
  EXPECT_EQ(b[56], pixel_red(r.at(0, 2)));
}

// A width of 460 gives 1380 bytes a row, already a multiple of four: 1380 * 878 = 1211640 image
// bytes plus 54 makes 1211694. 19778 is 'B' followed by 'M' read as a little-endian 16-bit value.
TEST(BmpEncoder, DisplayAreaSizeHasNoPadding) {
  const ByteBuffer b = encode_bmp24(raster_of(460, 878));
  ASSERT_EQ(b.size(), 1211694u);
  EXPECT_EQ(u16_at(b, 0), 19778);
  EXPECT_EQ(u32_at(b, 2), 1211694u);
  EXPECT_EQ(u32_at(b, 10), 54u);
  EXPECT_EQ(u32_at(b, 18), 460u);
  EXPECT_EQ(u32_at(b, 22), 878u);
  EXPECT_EQ(u32_at(b, 34), 1211640u);
}

struct StrideCase {
  const char* name;
  int width;
  std::uint64_t stride;
};

class BmpStride : public ::testing::TestWithParam<StrideCase> {};

// The stride is width * 3 rounded up to a multiple of four: 5 pixels give 15 bytes, stored as 16.
// The image-size field at offset 34 is two strides for two rows.
TEST_P(BmpStride, RowIsPaddedToFourBytes) {
  const StrideCase& c = GetParam();
  EXPECT_EQ(bmp24_stride(c.width), c.stride);
  const ByteBuffer b = encode_bmp24(raster_of(c.width, 2));
  ASSERT_EQ(b.size(), 54u + 2 * c.stride);
  EXPECT_EQ(u32_at(b, 34), 2 * c.stride);
}

INSTANTIATE_TEST_SUITE_P(Widths, BmpStride,
                         ::testing::Values(StrideCase{"one", 1, 4}, StrideCase{"three", 3, 12},
                                           StrideCase{"four", 4, 12}, StrideCase{"five", 5, 16},
                                           StrideCase{"seven", 7, 24}, StrideCase{"eight", 8, 24},
                                           StrideCase{"display_area", 460, 1380}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadRasterCase {
  const char* name;
  int width;
  int height;
  std::size_t pixels;
};

class BmpRefusesRaster : public ::testing::TestWithParam<BadRasterCase> {};

TEST_P(BmpRefusesRaster, GivesEmptyBuffer) {
  const BadRasterCase& c = GetParam();
  PixelRaster r;
  r.width = c.width;
  r.height = c.height;
  // The pixel count need not match width * height: too_few_pixels gives 15 for a 4 x 4 raster.
  r.pixels.assign(c.pixels, make_pixel(1, 2, 3));
  EXPECT_TRUE(encode_bmp24(r).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Rasters, BmpRefusesRaster,
    ::testing::Values(BadRasterCase{"empty", 0, 0, 0}, BadRasterCase{"zero_width", 0, 5, 0},
                      BadRasterCase{"negative_height", 3, -2, 6},
                      BadRasterCase{"too_few_pixels", 4, 4, 15},
                      // The size products would overflow 32 and 64-bit ints.
                      BadRasterCase{"huge_without_pixels", INT_MAX, INT_MAX, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The reason comes with the failure; the size check alone says the same
// before anything is encoded. Rows of 23,170 pixels take 69,512 bytes: with
// the 54 bytes of headers, 30,893 of them still fit a byte buffer
// (2^31 - 1 bytes), 30,894 do not.
TEST(BmpEncoder, SaysWhyItGaveNoFile) {
  struct Row {
    const char* name;
    int width, height;
    EncodeFailure failure;
  } rows[] = {
      {"empty", 0, 0, EncodeFailure::Empty},
      {"beyond_a_byte_buffer", 23170, 30894, EncodeFailure::TooLarge},
      {"widest_row_beyond", INT_MAX, 1, EncodeFailure::TooLarge},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Refused before a pixel is read: the pixels are never there.
    static const Pixel kOne = 0;
    const SharedPixels pixels =
        r.width > 0 ? SharedPixels::borrowed(&kOne, r.width, r.height) : SharedPixels{};
    const EncodedBmp bmp = encode_bmp24_with_reason(pixels);
    EXPECT_EQ(bmp.failure, r.failure);
    EXPECT_TRUE(bmp.bytes.empty());
    // Each refused size with a positive width also fails the bare size check.
    if (r.width > 0) EXPECT_FALSE(bmp24_fits(r.width, r.height));
  }
  EXPECT_TRUE(bmp24_fits(23170, 30893));
  // A zero width never fits, whatever the height.
  EXPECT_FALSE(bmp24_fits(0, 1));
  const Pixel two[2] = {make_pixel(1, 2, 3), make_pixel(4, 5, 6)};
  const EncodedBmp fine = encode_bmp24_with_reason(SharedPixels::borrowed(two, 2, 1));
  EXPECT_EQ(fine.failure, EncodeFailure::None);
  // Two pixels make 6 bytes, padded to 8.
  EXPECT_EQ(fine.bytes.size(), 54u + 8u);
}

}  // namespace
}  // namespace sorvane
