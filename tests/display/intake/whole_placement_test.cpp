// Where the whole picture's layers lie: on a picture shown as it came, where
// the area shows them; on a card brought to 100 %, on the client's grid from
// the card's corner, so that the unmoved overlay lies on the card itself.
#include <gtest/gtest.h>

#include <string>

#include "common/area_layout.h"
#include "display/intake/card_scaling.h"
#include "display/intake/whole_placement.h"

namespace sorvane {
namespace {

ArrivedPicture scaled_card(int x, int y, CardScale s) {
  ArrivedPicture a;
  a.shown_as_is = false;
  a.scaling = ArrivedPicture::CardScaling{x, y, s.numerator, s.denominator};
  return a;
}

TEST(WholePlacement, APictureShownAsItCameHasItsLayersWhereTheAreaShowsThem) {
  const ArrivedPicture plain;
  for (const auto& [ox, oy] : {std::pair{0, 0}, std::pair{-130, -240}, std::pair{7, -3}}) {
    const WholePlacement p = place_whole_layers(plain, ox, oy);
    EXPECT_EQ(p.scale, (CardScale{1, 1}));
    EXPECT_EQ(p.overlay_x, -ox);
    EXPECT_EQ(p.overlay_y, -oy);
    EXPECT_EQ(p.panel_x, layout::kPanelLeft - ox);
    EXPECT_EQ(p.panel_y, layout::kPanelTop - oy);
  }
}

// The corner where the card lies in the picture brought to 100 % is where
// the scaling puts it, at every scale and for corners that fall between
// the grid's steps.
TEST(WholePlacement, CountsTheLogicalPixelsBeforeTheCardAsTheScalingDoes) {
  PixelRaster picture;
  picture.width = 97;
  picture.height = 3;
  picture.pixels.assign(97 * 3, 0);
  for (const CardScale s : kCardScales)
    for (int corner = 0; corner < 90; corner += 7) {
      SCOPED_TRACE(std::to_string(s.percent()) + "% corner " + std::to_string(corner));
      const std::optional<CardAt100> at = scale_to_100(picture, corner, 0, s);
      ASSERT_TRUE(at);
      EXPECT_EQ(logical_pixels_before(corner, s), at->card_x);
    }
}

struct Row {
  const char* name;
  CardScale scale;
  int card_x, card_y;
  int moved_x, moved_y;  // by hand, after placing: the area's pixels
  int overlay_x, overlay_y, panel_x, panel_y;
};

class ScaledCard : public ::testing::TestWithParam<Row> {};

TEST_P(ScaledCard, HasItsLayersOnTheClientsGrid) {
  const Row& r = GetParam();
  const ArrivedPicture a = scaled_card(r.card_x, r.card_y, r.scale);
  // Placed, the card's corner lies at the area's (0, 0).
  const int home_x = -logical_pixels_before(r.card_x, r.scale);
  const int home_y = -logical_pixels_before(r.card_y, r.scale);
  const WholePlacement p = place_whole_layers(a, home_x + r.moved_x, home_y + r.moved_y);
  EXPECT_EQ(p.scale, r.scale);
  EXPECT_EQ(p.overlay_x, r.overlay_x);
  EXPECT_EQ(p.overlay_y, r.overlay_y);
  EXPECT_EQ(p.panel_x, r.panel_x);
  EXPECT_EQ(p.panel_y, r.panel_y);
}

// Panel at logical (35, 169) from the card: device floor(v * s + 1/2).
INSTANTIATE_TEST_SUITE_P(
    Table, ScaledCard,
    ::testing::Values(
        Row{"at_150_unmoved", {3, 2}, 301, 77, 0, 0, 301, 77, 301 + 53, 77 + 254},
        Row{"at_125_unmoved", {5, 4}, 10, 9, 0, 0, 10, 9, 10 + 44, 9 + 211},
        Row{"at_175_unmoved", {7, 4}, 1, 2, 0, 0, 1, 2, 1 + 61, 2 + 296},
        Row{"at_200_unmoved", {2, 1}, 640, 333, 0, 0, 640, 333, 640 + 70, 333 + 338},
        // Moved 3 right and 2 up: the layers lie 3 logical pixels left of
        // the card and 2 below it, on the card's grid: d(-3) = -4 (-4.5
        // rounds up), d(2) = 3, d(32) = 48, d(171) = 257 (256.5 rounds up).
        Row{"at_150_moved", {3, 2}, 301, 77, 3, -2, 301 - 4, 77 + 3, 301 + 48, 77 + 257},
        // At 200 % every logical pixel is two device pixels.
        Row{"at_200_moved", {2, 1}, 640, 333, -10, 10, 660, 313, 640 + 90, 333 + 318}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sorvane
