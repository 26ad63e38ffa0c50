// The background as the area reads it: the fill, and one rectangle of
// picture pixels cut to the area, read whole or row span by row span.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "display/compose/background.h"

namespace sorvane {
namespace {

constexpr int kW = 7;
constexpr int kH = 5;
constexpr Pixel kFill = make_pixel(240, 240, 240, 9);

// A 4 x 3 picture whose every pixel differs, with a transparency byte the
// area must overwrite when it marks pixels.
PixelRaster picture() {
  PixelRaster p{4, 3, {}};
  for (int i = 0; i < 12; ++i) p.pixels.push_back(make_pixel(static_cast<std::uint8_t>(i * 20), 1, 2, 77));
  return p;
}

struct PlacementRow {
  const char* name;
  int left, top;
};

class Placed : public ::testing::TestWithParam<PlacementRow> {};

// Whole and borrowed pictures give the same area, pixel for pixel: the
// picture where it lies in the area, the fill everywhere else; and every
// span of every row that copy_row writes is that, with the marked byte.
TEST_P(Placed, ShowsThePictureWhereItLiesAndTheFillElsewhere) {
  const PlacementRow& r = GetParam();
  const PixelRaster p = picture();
  std::vector<Pixel> expected;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const int px = x - r.left, py = y - r.top;
      const bool inside = px >= 0 && px < p.width && py >= 0 && py < p.height;
      expected.push_back(inside ? p.at(px, py) : kFill);
    }
  Background owned =
      Background::filled(kW, kH, kFill).with_picture(SharedPixels::own(p), r.left, r.top);
  Background borrowed = Background::filled(kW, kH, kFill)
                            .with_picture(SharedPixels::borrowed(p.pixels.data(), p.width, p.height),
                                          r.left, r.top);
  for (const Background* b : {&owned, &borrowed}) {
    EXPECT_EQ(b->to_raster().pixels, expected);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        for (int n = 0; x + n <= kW; ++n) {
          std::vector<Pixel> span(static_cast<std::size_t>(n) + 1, 0xDEADBEEFu);
          b->copy_row(x, y, n, 0xFF000000u, span.data());
          for (int i = 0; i < n; ++i)
            ASSERT_EQ(span[i], (expected[y * kW + x + i] & 0xFFFFFFu) | 0xFF000000u)
                << x << "," << y << " n " << n;
          ASSERT_EQ(span[n], 0xDEADBEEFu) << "wrote past the span";
        }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Background, Placed,
    ::testing::Values(PlacementRow{"TopLeft", 0, 0}, PlacementRow{"Inside", 2, 1},
                      PlacementRow{"CutLeftAndTop", -2, -1}, PlacementRow{"CutRightAndBottom", 5, 4},
                      PlacementRow{"AboveTheArea", 1, -3}, PlacementRow{"RightOfTheArea", 7, 0},
                      PlacementRow{"FarOutside", -2000000000, 2000000000}),
    [](const ::testing::TestParamInfo<PlacementRow>& info) { return info.param.name; });

TEST(Background, EmptyAreasAndEmptyPictures) {
  const PixelRaster p = picture();
  EXPECT_TRUE(Background::filled(0, 4, kFill).empty());
  EXPECT_TRUE(Background::filled(0, 4, kFill).with_picture(SharedPixels::own(p), 0, 0).to_raster().empty());
  EXPECT_EQ(Background::filled(2, 1, kFill).with_picture(SharedPixels{}, 0, 0).to_raster().pixels,
            (std::vector<Pixel>{kFill, kFill}));
}

}  // namespace
}  // namespace sorvane
