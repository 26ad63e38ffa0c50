// The display area's background raster: fill colour and the four
// placements, from a picture's decoded pixels.
#include <cstdio>
#include <cstring>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "display/compose/background_builder.h"
#include "display/decode/picture.h"
#include "tests/display/decode/jpeg_test_support.h"

namespace sorvane {
namespace {

// Every pixel the picture does not cover must come out as this colour.
constexpr Pixel kFill = make_pixel(240, 240, 240);

// Writes v little-endian into the four bytes starting at `at`, as the BMP header fields are
// stored. The buffer must already hold those bytes.
void put32(ByteBuffer& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A 24-bit BMP whose pixel (x, y) is pixel_at(x, y).
template <typename F>
ByteBuffer bmp(int w, int h, F pixel_at) {
  // Each row is padded to a multiple of 4 bytes. A width of 5 gives 15 bytes, and (15 + 3) & ~3 =
  // 16.
  const int stride = (w * 3 + 3) & ~3;
  // The 54 bytes are the 14-byte file header followed by the 40-byte info header. The buffer
  // starts zeroed, so compression and every unset field stay 0.
  ByteBuffer b(54 + static_cast<std::size_t>(stride) * h, 0);
  b[0] = 'B';
  b[1] = 'M';
  // The fields written are the file size, the pixel offset, the info header size, the width, the
  // height, the single plane and 24 bits per pixel.
  put32(b, 2, static_cast<std::uint32_t>(b.size()));
  put32(b, 10, 54);
  put32(b, 14, 40);
  put32(b, 18, static_cast<std::uint32_t>(w));
  put32(b, 22, static_cast<std::uint32_t>(h));
  b[26] = 1;
  b[28] = 24;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Pixel p = pixel_at(x, y);
      // A positive height means rows are stored bottom-up, so picture row y lands at h - 1 - y.
      // Each pixel's bytes go in blue, green, red order.
      std::uint8_t* q = &b[54 + static_cast<std::size_t>(h - 1 - y) * stride + x * 3];
      q[0] = pixel_blue(p);
      q[1] = pixel_green(p);
      q[2] = pixel_red(p);
    }
  return b;
}

// The whole background the builder makes from the picture file's pixels as
// the general loader decodes them (none when it does not), as one raster.
PixelRaster background_raster(const std::uint8_t* pic, std::size_t size, int width, int height,
                              Pixel fill, PicDrawMode mode, bool smooth, int origin_x = 0,
                              int origin_y = 0) {
  // When the loader fails, the builder is handed empty pixels, so it shows only the fill.
  std::optional<PixelRaster> decoded = load_picture(pic, size);
  const SharedPixels pixels = decoded ? SharedPixels::own(std::move(*decoded)) : SharedPixels{};
  return build_background(pixels, width, height, fill, mode, smooth, origin_x, origin_y)
      .to_raster();
}

// Every channel depends on x or y, so a picture shifted by a pixel shows up in the comparison. The
// uint8 casts wrap the values; pattern(2, 3), for example, is (14, 33, 5).
Pixel pattern(int x, int y) {
  return make_pixel(static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 11),
                    static_cast<std::uint8_t>(x + y));
}

struct PlacementRow {
  const char* name;
  int picture_w, picture_h;
  PicDrawMode mode;
  // offset is the picture's expected position in the 10 x 8 area, while origin is the value passed
  // to the builder.
  int offset_x, offset_y;  // where the picture's (0, 0) lands
  int origin_x = 0, origin_y = 0;  // where the picture was moved to
};

// The pattern as pixels that live to the end of the process and are only
// referred to, as the built-in pictures' are.
SharedPixels borrowed_pattern(int w, int h) {
  // The vectors live until the process ends, since borrowed pixels are only pointed at. Each size
  // is built once, and the map's nodes never move, so earlier pointers stay valid when new sizes
  // are added.
  static std::map<std::pair<int, int>, std::vector<Pixel>> kept;
  std::vector<Pixel>& pixels = kept[{w, h}];
  // The pattern is filled only the first time a size is requested, so later calls return the same
  // pixels.
  if (pixels.empty())
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) pixels.push_back(pattern(x, y));
  return SharedPixels::borrowed(pixels.data(), w, h);
}

// Every placement, from a picture decoded and from borrowed pixels (read
// where they lie).
class Placement : public ::testing::TestWithParam<std::tuple<PlacementRow, bool>> {};

TEST_P(Placement, PutsThePictureWhereTheModeSays) {
  const PlacementRow& r = std::get<0>(GetParam());
  const bool prepared = std::get<1>(GetParam());
  const ByteBuffer pic = bmp(r.picture_w, r.picture_h, pattern);
  // Both paths, borrowed pixels and a decoded BMP, must place the picture identically.
  const PixelRaster raster =
      prepared ? build_background(borrowed_pattern(r.picture_w, r.picture_h), 10, 8, kFill,
                                  r.mode, true, r.origin_x, r.origin_y)
                     .to_raster()
               : background_raster(pic.data(), pic.size(), 10, 8, kFill, r.mode, true,
                                   r.origin_x, r.origin_y);
  ASSERT_EQ(raster.width, 10);
  ASSERT_EQ(raster.height, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) {
      // A pixel shows the pattern when its place within the picture is in range, and the fill
      // otherwise.
      const int px = x - r.offset_x, py = y - r.offset_y;
      const bool inside = px >= 0 && py >= 0 && px < r.picture_w && py < r.picture_h;
      ASSERT_EQ(raster.at(x, y), inside ? pattern(px, py) : kFill) << x << "," << y;
    }
}

// Centred offsets are (area - picture) / 2 truncated toward zero. A 5 x 3 picture gives (2, 2), a
// 3 x 1 gives 7 / 2 = 3, and a 15 x 13 gives -5 / 2 = -2. A top-left picture moves to its origin,
// but a centred one ignores it.
INSTANTIATE_TEST_SUITE_P(
    Modes, Placement,
    ::testing::Combine(
        ::testing::Values(PlacementRow{"top_left_smaller_leaves_fill", 4, 3, PicDrawMode::kTopLeft, 0, 0},
                      PlacementRow{"top_left_larger_is_cut", 13, 11, PicDrawMode::kTopLeft, 0, 0},
                      PlacementRow{"centred_smaller", 5, 3, PicDrawMode::kCentred, 2, 2},
                      PlacementRow{"centred_larger_negative_offsets", 15, 13, PicDrawMode::kCentred,
                                   -2, -2},
                      PlacementRow{"centred_odd_difference_truncates", 3, 1, PicDrawMode::kCentred,
                                   3, 3},
                      PlacementRow{"top_left_moved_right_and_down", 4, 3, PicDrawMode::kTopLeft,
                                   3, 2, 3, 2},
                      PlacementRow{"top_left_moved_left_and_up_is_cut", 13, 11,
                                   PicDrawMode::kTopLeft, -4, -9, -4, -9},
                      PlacementRow{"top_left_moved_out_of_sight", 4, 3, PicDrawMode::kTopLeft,
                                   -4, 0, -4, 0},
                      PlacementRow{"centred_is_not_moved", 5, 3, PicDrawMode::kCentred, 2, 2,
                                   7, 7}),
        ::testing::Bool()),
    [](const auto& info) {
      // The suffix tells the borrowed and the decoded case of each row apart.
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) ? "_borrowed" : "_decoded");
    });

TEST(BackgroundRaster, UndecodableOrEmptyPictureShowsTheFillOnly) {
  // These bytes begin like a PNG file but end early, so the loader cannot decode them.
  const std::uint8_t png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13};
  // sizeof includes the terminating zero byte.
  const std::uint8_t text[] = "just some text";
  for (const auto& [data, size] : {std::pair<const std::uint8_t*, std::size_t>{png, sizeof png},
                                   {text, sizeof text},
                                   {nullptr, 0}}) {
    const PixelRaster r = background_raster(data, size, 3, 2, kFill, PicDrawMode::kTopLeft, true);
    EXPECT_EQ(r.pixels, std::vector<Pixel>(6, kFill));
  }
  // A zero width gives an empty raster even with a height of 5.
  EXPECT_TRUE(background_raster(nullptr, 0, 0, 5, kFill, PicDrawMode::kTopLeft, true).empty());
}

TEST(BackgroundRaster, TilesFromTheTopLeft) {
  const ByteBuffer pic = bmp(4, 3, pattern);
  const PixelRaster r = background_raster(pic.data(), pic.size(), 10, 8, kFill,
                                                PicDrawMode::kTiled, true);
  // Each tile starts at the area's top left, so pixel (9, 7) shows pattern(9 % 4, 7 % 3) =
  // pattern(1, 1).
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(r.at(x, y), pattern(x % 4, y % 3));
}

// Without smoothing, each of the 4 cells picks its nearest column, so each column doubles. With
// smoothing, 0 and 255 average to 127.5, which comes out as 128.
TEST(BackgroundRaster, StretchesByPickingOrByAveraging) {
  // Two columns, black and white, stretched to 4 x 1 and squeezed to 1 x 1.
  const ByteBuffer pic = bmp(2, 1, [](int x, int) { return x ? make_pixel(255, 255, 255) : 0; });
  const PixelRaster picked =
      background_raster(pic.data(), pic.size(), 4, 1, kFill, PicDrawMode::kStretched, false);
  EXPECT_EQ(picked.pixels, (std::vector<Pixel>{0, 0, 0xFFFFFF, 0xFFFFFF}));
  const PixelRaster averaged =
      background_raster(pic.data(), pic.size(), 1, 1, kFill, PicDrawMode::kStretched, true);
  EXPECT_EQ(averaged.pixels, (std::vector<Pixel>{make_pixel(128, 128, 128)}));
  // Three source columns into two cells: 1.5 columns each.
  const ByteBuffer three = bmp(3, 1, [](int x, int) { return make_pixel(static_cast<std::uint8_t>(x * 90), 0, 0); });
  // Cell 0 covers column 0 and half of column 1: (0 + 45) / 1.5 = 30. Cell 1 covers the other half
  // of column 1 and column 2: (45 + 180) / 1.5 = 150.
  const PixelRaster cells =
      background_raster(three.data(), three.size(), 2, 1, kFill, PicDrawMode::kStretched, true);
  EXPECT_EQ(cells.pixels, (std::vector<Pixel>{make_pixel(30, 0, 0), make_pixel(150, 0, 0)}));
}

// The area is smaller than the picture, so only part of it is shown. That part must match the full
// decode cut at the same place, chroma at the cut edges included.
TEST(BackgroundRaster, PartialDecodeEqualsTheFullDecodeCut) {
  // A 4:2:0 photo-like JPEG, so that the upsampled chroma at any crop edge
  // depends on its neighbours.
  const ByteBuffer pic = test::encode_jpeg(test::photo_raster(1001, 950));
  const std::optional<PixelRaster> full = load_picture(pic);
  ASSERT_TRUE(full);
  for (const PicDrawMode mode : {PicDrawMode::kTopLeft, PicDrawMode::kTiled}) {
    const PixelRaster r =
        background_raster(pic.data(), pic.size(), 460, 878, kFill, mode, true);
    for (int y = 0; y < 878; ++y)
      for (int x = 0; x < 460; ++x) ASSERT_EQ(r.at(x, y), full->at(x, y)) << x << "," << y;
  }
  // Centred: the middle of the picture, at offsets (460 - 1001) / 2 = -270
  // and (878 - 950) / 2 = -36.
  const PixelRaster centred =
      background_raster(pic.data(), pic.size(), 460, 878, kFill, PicDrawMode::kCentred, true);
  // -541 / 2 truncates to -270, so area pixel x shows picture pixel x + 270.
  for (int y = 0; y < 878; ++y)
    for (int x = 0; x < 460; ++x) ASSERT_EQ(centred.at(x, y), full->at(x + 270, y + 36));
}

}  // namespace
}  // namespace sorvane
