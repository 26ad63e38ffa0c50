// The whole picture: layers laid over a background at its own size, row by
// row, cut off at its edges, and every pixel no layer reaches the
// background's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/compose/composition.h"
#include "display/compose/whole_picture.h"

namespace sorvane {
namespace {

// Opaque pixels that differ from place to place.
SharedPixels pattern(int width, int height, Pixel top, unsigned salt) {
  PixelRaster r;
  r.width = width;
  r.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      r.pixels.push_back(top | make_pixel(static_cast<std::uint8_t>(x * 7 + salt),
                                          static_cast<std::uint8_t>(y * 13 + salt),
                                          static_cast<std::uint8_t>((x ^ y) + salt)));
  return SharedPixels::own(std::move(r));
}

// The expected picture, pixel by pixel from the rule: for each background
// pixel, each layer in order that covers it is blended onto it.
PixelRaster expected(const SharedPixels& background, const std::vector<WholeLayer>& layers) {
  PixelRaster out = background.to_raster();
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      for (const WholeLayer& l : layers) {
        const int lx = x - l.x;
        const int ly = y - l.y;
        if (lx < 0 || ly < 0 || lx >= l.pixels.width() || ly >= l.pixels.height()) continue;
        out.row(y)[x] = blend_pixel(l.pixels.at(lx, ly), out.row(y)[x], false, 0, 0);
      }
  return out;
}

struct Row {
  const char* name;
  int layer_x;
  int layer_y;
  int layer_w;
  int layer_h;
};

class Layers : public ::testing::TestWithParam<Row> {};

TEST_P(Layers, AreLaidWhereTheyLieAndCutOffAtTheEdges) {
  const Row& r = GetParam();
  const SharedPixels background = pattern(23, 17, 0, 1);
  // An overlay-like layer (opaque band, transparent and half-transparent
  // pixels) and an opaque panel-like layer half over it.
  PixelRaster band = pattern(r.layer_w, r.layer_h, 0, 50).to_raster();
  for (int y = 0; y < band.height; ++y)
    for (int x = 0; x < band.width; ++x) {
      Pixel& p = band.row(y)[x];
      if (y % 3 == 0) p |= 0xFF000000u;        // fully transparent
      else if (x % 4 == 1) p |= 0x7F000000u;   // half
    }
  const std::vector<WholeLayer> layers = {
      {SharedPixels::own(band), r.layer_x, r.layer_y},
      {pattern(5, 4, 0, 90), r.layer_x + 2, r.layer_y + 1},
  };
  const WholePicture whole(background, layers);
  ASSERT_EQ(whole.width(), 23);
  ASSERT_EQ(whole.height(), 17);
  const PixelRaster want = expected(background, layers);
  EXPECT_EQ(whole.to_raster().pixels, want.pixels);

  // Row by row: the background's own row, not a copy, where no layer
  // reaches; every transparency byte 0.
  std::vector<Pixel> scratch(23);
  for (int y = 0; y < 17; ++y) {
    SCOPED_TRACE("row " + std::to_string(y));
    const Pixel* row = whole.row(y, scratch.data());
    bool reached = false;
    for (const WholeLayer& l : layers)
      reached = reached || (y >= l.y && y < l.y + l.pixels.height() && l.x < 23 &&
                            l.x + l.pixels.width() > 0);
    EXPECT_EQ(row == background.row(y), !reached);
    EXPECT_EQ(std::vector<Pixel>(row, row + 23),
              std::vector<Pixel>(want.row(y), want.row(y) + 23));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Layers,
    ::testing::Values(Row{"inside", 3, 4, 9, 6}, Row{"over_the_left_and_top_edges", -4, -2, 9, 6},
                      Row{"over_the_right_and_bottom_edges", 18, 14, 9, 6},
                      Row{"wider_than_the_picture", -3, 5, 30, 4},
                      Row{"wholly_outside", 40, 3, 9, 6}, Row{"wholly_above", 2, -9, 9, 6}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

TEST(WholePicture, WithoutLayersIsTheBackgroundItself) {
  const SharedPixels background = pattern(8, 5, 0, 7);
  const WholePicture whole(background, {{SharedPixels{}, 0, 0}});
  std::vector<Pixel> scratch(8);
  for (int y = 0; y < 5; ++y) EXPECT_EQ(whole.row(y, scratch.data()), background.row(y));
  EXPECT_EQ(whole.to_raster().pixels, background.to_raster().pixels);
  EXPECT_TRUE(WholePicture().empty());
  EXPECT_TRUE(WholePicture().to_raster().empty());
}

}  // namespace
}  // namespace sorvane
