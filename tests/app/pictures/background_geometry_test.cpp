// The background's regions in their places and colours, and the relations
// between background and overlay that hold before any composition: the band
// covers the card's bar and bottom edge, and the inner panel, icon columns
// and arrows of the two bars coincide.

#include <gtest/gtest.h>

#include "app/pictures/builtin_pictures.h"
#include "picture_files.h"

namespace sorvane::pictures_test {
namespace {

// Decoded once on first use and kept in a function-local static, so every test reads the same
// image without decoding the embedded JPEG again; value() is taken unchecked, so a failed decode
// surfaces in the first test that asks.
const RgbImage& background() {
  static const RgbImage img = decode_jpeg(builtin::background_picture().to_buffer()).value();
  return img;
}

// Same once-only decode for the overlay, kept as RGBA so tests can read alpha at index 3 of each
// pixel.
const RgbaImage& overlay() {
  static const RgbaImage img = decode_png(builtin::overlay_picture().to_buffer()).value();
  return img;
}

// Drops the overlay's alpha so its colour can be compared with the background's through the same
// distance(); tests about coverage read at(x, y)[3] directly instead.
Rgb overlay_colour(int x, int y) {
  const std::uint8_t* p = overlay().at(x, y);
  return Rgb{p[0], p[1], p[2]};
}

// The fixed coordinates used throughout (columns 0 to 459, rows up to 678) assume this size.
TEST(Background, Is460By679) {
  EXPECT_EQ(background().width, 460);
  EXPECT_EQ(background().height, 679);
}

// One pixel and its expected colour; tolerance is the largest distance() from expected that still
// passes, which leaves room for the decoded picture's small colour spread.
struct SamplePoint {
  const char* name;
  int x;
  int y;
  Rgb expected;
  int tolerance;
};

class BackgroundColour : public ::testing::TestWithParam<SamplePoint> {};

TEST_P(BackgroundColour, IsNearTheTypicalValue) {
  const SamplePoint& s = GetParam();
  const Rgb got = background().at(s.x, s.y);
  // On failure the message prints the colour actually read and where, so a moved region shows up
  // as a wrong colour at a named point.
  EXPECT_LE(distance(got, s.expected), s.tolerance)
      << "(" << got.r << ", " << got.g << ", " << got.b << ") at " << s.x << ", " << s.y;
}

// Samples come in pairs at both ends of a region (green divider from x 2 to 238, orange from 239
// to 457), pinning where one colour switches to the next; beside_pointer_tip at 34,219 must read
// page colour while 36,219 reads tab colour, which fixes the pointer's tip to a narrow spot.
INSTANTIATE_TEST_SUITE_P(
    Background, BackgroundColour,
    ::testing::Values(
        SamplePoint{"outline_left", 0, 300, {83, 95, 79}, 6},
        SamplePoint{"outline_right", 459, 500, {83, 95, 79}, 6},
        SamplePoint{"top_left_corner_shows_desktop", 0, 0, {250, 251, 250}, 8},
        SamplePoint{"top_right_corner_shows_desktop", 459, 0, {250, 251, 250}, 8},
        SamplePoint{"divider_green_start", 2, 184, {84, 184, 0}, 6},
        SamplePoint{"divider_green_end", 238, 185, {84, 184, 0}, 6},
        SamplePoint{"divider_orange_start", 239, 184, {248, 81, 10}, 6},
        SamplePoint{"divider_orange_end", 457, 185, {248, 81, 10}, 6},
        SamplePoint{"selected_tab", 5, 201, {132, 181, 220}, 8},
        SamplePoint{"tab_pointer_top", 33, 217, {132, 181, 220}, 6},
        SamplePoint{"tab_pointer_tip", 36, 219, {132, 181, 220}, 6},
        SamplePoint{"beside_pointer_tip", 34, 219, {235, 243, 230}, 6},
        SamplePoint{"content_page", 200, 450, {235, 243, 230}, 5},
        SamplePoint{"content_page_last_row", 200, 602, {235, 243, 230}, 5},
        SamplePoint{"icon_bar_band", 5, 640, {143, 187, 124}, 6},
        SamplePoint{"icon_bar_band_below_inner", 200, 673, {143, 187, 124}, 6},
        SamplePoint{"icon_bar_inner", 420, 662, {107, 140, 93}, 6}),
    [](const auto& info) { return std::string(info.param.name); });

// Nearest-reference test: true only when c is strictly closer to inner than to band, so a pixel
// exactly halfway counts as band.
bool is_inner(Rgb c, Rgb inner, Rgb band) { return distance(c, inner) < distance(c, band); }

// On row y, the inner panel is expected to cover columns first to last, both inclusive.
struct RowSpan {
  const char* name;
  int y;
  int first;
  int last;
};

class BackgroundInnerPanelSpan : public ::testing::TestWithParam<RowSpan> {};

// Both edges are checked exactly: the pixels just outside the span must fall nearer the band and
// the end pixels nearer the inner colour, so a one-column shift on either side fails.
TEST_P(BackgroundInnerPanelSpan, CoversExactlyItsColumns) {
  const RowSpan& r = GetParam();
  const Rgb inner{107, 140, 93};
  const Rgb band{143, 187, 124};
  EXPECT_FALSE(is_inner(background().at(r.first - 1, r.y), inner, band));
  EXPECT_TRUE(is_inner(background().at(r.first, r.y), inner, band));
  EXPECT_TRUE(is_inner(background().at(r.last, r.y), inner, band));
  EXPECT_FALSE(is_inner(background().at(r.last + 1, r.y), inner, band));
}

// The panel is narrower on its top and bottom rows (from 14) than on the middle row (10 to 449),
// and its right end differs by one column between top and bottom.
INSTANTIATE_TEST_SUITE_P(Background, BackgroundInnerPanelSpan,
                         ::testing::Values(RowSpan{"top_row_611", 611, 14, 444},
                                           RowSpan{"full_row_640", 640, 10, 449},
                                           RowSpan{"bottom_row_670", 670, 14, 445}),
                         [](const auto& info) { return std::string(info.param.name); });

// The overlay is taller than the background: its band ends 198 rows below the background's last
// row, e.g. a last opaque row of 876 gives 876 - 678 = 198.
TEST(Alignment, OverlayIsAsWideAsTheBackgroundAndItsBandRunsOn198Rows) {
  EXPECT_EQ(overlay().width, background().width);
  // The band's last opaque row.
  int last = -1;
  for (int y = 0; y < overlay().height; ++y) {
    // Only column 0 is read, and a later opaque row overwrites an earlier one, leaving the lowest;
    // last stays -1 if column 0 has no opaque pixel.
    if (overlay().at(0, y)[3] == 255) last = y;
  }
  EXPECT_EQ(last - (background().height - 1), 198);
}

TEST(Alignment, BandCoversTheBackgroundsIconBarAndBottomEdge) {
  int uncovered = 0;
  // Rows 603 to 678 are the background's icon bar (see the next test) through its last row; every
  // pixel there must be fully opaque in the overlay.
  for (int y = 603; y <= 678; ++y) {
    for (int x = 0; x < 460; ++x) uncovered += overlay().at(x, y)[3] != 255 ? 1 : 0;
  }
  EXPECT_EQ(uncovered, 0);
  // ... and leaves the content page above it uncovered.
  for (int x = 0; x < 460; ++x) EXPECT_EQ(overlay().at(x, 602)[3], 0);
}

// Row 602 must be nearer the page colour and row 604 nearer the band, at three columns; row 603
// itself is left unchecked, as it carries a rule of its own colour.
TEST(Alignment, BackgroundsIconBarBeginsAtRow603) {
  const Rgb page{235, 243, 230};
  const Rgb band{143, 187, 124};
  for (int x : {5, 200, 420}) {
    EXPECT_LT(distance(background().at(x, 602), page), distance(background().at(x, 602), band));
    EXPECT_LT(distance(background().at(x, 604), band), distance(background().at(x, 604), page));
  }
}

// The six-pixel gaps between icon columns hold nothing but the inner panel,
// in both bars, on every row of icons: the icons stand in the same columns.
struct IconRow {
  const char* name;
  bool in_overlay;
  // Centre of the icon row; the tests read 16 rows, centre - 8 through centre + 7.
  int centre;
};

class IconColumnGaps : public ::testing::TestWithParam<IconRow> {};

// For k from 0 to 14, columns 35 + 22k to 40 + 22k are the six pixels between icon column k (19 +
// 22k to 34 + 22k) and column k + 1; e.g. k = 0 gives gap 35 to 40 before the next column at 41.
// Every gap pixel must lie within 8 of the bar's inner colour, which differs between background
// and overlay.
TEST_P(IconColumnGaps, AreBarePanel) {
  const IconRow& r = GetParam();
  const Rgb inner = r.in_overlay ? Rgb{120, 102, 78} : Rgb{107, 140, 93};
  int off = 0;
  for (int y = r.centre - 8; y <= r.centre + 7; ++y) {
    for (int k = 0; k < 15; ++k) {
      for (int x = 35 + 22 * k; x <= 40 + 22 * k; ++x) {
        const Rgb c = r.in_overlay ? overlay_colour(x, y) : background().at(x, y);
        off += distance(c, inner) > 8 ? 1 : 0;
      }
    }
  }
  EXPECT_EQ(off, 0);
}

TEST_P(IconColumnGaps, EachColumnOfTheFullRowHoldsAnIcon) {
  const IconRow& r = GetParam();
  const Rgb inner = r.in_overlay ? Rgb{120, 102, 78} : Rgb{107, 140, 93};
  // How many leading columns hold icons: the overlay's rows centred at 649 and 853 are partly
  // filled (6 and 10), every other row is full at 16.
  const int count = r.in_overlay && r.centre == 649 ? 6 : (r.in_overlay && r.centre == 853 ? 10 : 16);
  for (int k = 0; k < 16; ++k) {
    int marked = 0;
    for (int y = r.centre - 8; y <= r.centre + 7; ++y) {
      // Column k is 16 pixels wide at a 22-pixel pitch; the last, k = 15, ends at 364, left of the
      // arrow pair at 374.
      for (int x = 19 + 22 * k; x <= 34 + 22 * k; ++x) {
        const Rgb c = r.in_overlay ? overlay_colour(x, y) : background().at(x, y);
        marked += distance(c, inner) > 20 ? 1 : 0;
      }
    }
    if (k < count) {
      // A filled column needs more than 20 pixels that differ from the inner colour by more than
      // 20; an empty one must have none, so stray marks in a supposedly empty column fail.
      EXPECT_GT(marked, 20) << "column " << k;
    } else {
      EXPECT_EQ(marked, 0) << "column " << k << " should be empty";
    }
  }
}

// The overlay's rows are not evenly spaced; only the columns are required to match between the two
// bars.
INSTANTIATE_TEST_SUITE_P(
    Bars, IconColumnGaps,
    ::testing::Values(IconRow{"background_row_1", false, 626}, IconRow{"background_row_2", false, 655},
                      IconRow{"overlay_row_1", true, 626}, IconRow{"overlay_row_2", true, 649},
                      IconRow{"overlay_row_3", true, 671}, IconRow{"overlay_row_4", true, 699},
                      IconRow{"overlay_row_5", true, 725}, IconRow{"overlay_row_6", true, 751},
                      IconRow{"overlay_row_7", true, 776}, IconRow{"overlay_row_8", true, 801},
                      IconRow{"overlay_row_9", true, 826}, IconRow{"overlay_row_10", true, 853}),
    [](const auto& info) { return std::string(info.param.name); });

// The arrow pair: columns 374-378 (pointing left) and 384-388 (pointing
// right), nine rows tall at the base, one at the tip, centred on cy.
struct ArrowRow {
  const char* name;
  bool in_overlay;
  int cy;
};

class ArrowPair : public ::testing::TestWithParam<ArrowRow> {};

TEST_P(ArrowPair, HasItsTipsAndBasesInPlace) {
  const ArrowRow& r = GetParam();
  // A pixel counts as lit when its channels sum above 600, e.g. {200, 200, 201} sums to 601 and is
  // lit.
  auto light = [&](int x, int y) {
    const Rgb c = r.in_overlay ? overlay_colour(x, y) : background().at(x, y);
    return c.r + c.g + c.b > 600;
  };
  // Tips: one pixel on the centre row.
  EXPECT_TRUE(light(374, r.cy));
  // The left arrow's tip at column 374 is lit on the centre row only; the right arrow's tip is at
  // 388.
  EXPECT_FALSE(light(374, r.cy - 1));
  EXPECT_FALSE(light(374, r.cy + 1));
  EXPECT_TRUE(light(388, r.cy));
  EXPECT_FALSE(light(388, r.cy - 1));
  // Bases: rows cy-4 .. cy+4 and nothing beyond.
  for (int x : {378, 384}) {
    // The base columns 378 and 384 are lit on exactly nine rows, cy - 4 to cy + 4, and dark at cy
    // ± 5.
    for (int y = r.cy - 4; y <= r.cy + 4; ++y) EXPECT_TRUE(light(x, y)) << x << ", " << y;
    EXPECT_FALSE(light(x, r.cy - 5));
    EXPECT_FALSE(light(x, r.cy + 5));
  }
  // Nothing in the columns just outside the pair or between them.
  for (int y = r.cy - 5; y <= r.cy + 5; ++y) {
    // Column 373 lies left of the pair, 381 between the two bases and 389 right of the pair; all
    // stay dark across eleven rows.
    EXPECT_FALSE(light(373, y));
    EXPECT_FALSE(light(381, y));
    EXPECT_FALSE(light(389, y));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bars, ArrowPair,
    ::testing::Values(ArrowRow{"background_row_1", false, 626}, ArrowRow{"background_row_2", false, 654},
                      ArrowRow{"overlay_row_1", true, 626}, ArrowRow{"overlay_row_5", true, 725},
                      ArrowRow{"overlay_row_10", true, 853}),
    [](const auto& info) { return std::string(info.param.name); });

// The icon-management label's ink lies inside its box.
struct LabelBox {
  const char* name;
  bool in_overlay;
  // Box bounds are inclusive on all four sides.
  int left;
  int top;
  int right;
  int bottom;
};

class ManagementLabel : public ::testing::TestWithParam<LabelBox> {};

TEST_P(ManagementLabel, InkStaysInItsBoxAndFillsIt) {
  const LabelBox& b = GetParam();
  // Start values let the first lit pixel set the box; with no ink at all x1 and y1 stay -1 and the
  // checks below fail.
  int x0 = 1000, y0 = 1000, x1 = -1, y1 = -1;
  for (int y = b.top - 6; y <= b.bottom + 6; ++y) {
    for (int x = 392; x <= 449; ++x) {
      const Rgb c = b.in_overlay ? overlay_colour(x, y) : background().at(x, y);
      // The threshold 560 is lower than the arrows' 600, so the label's paler ink is counted too;
      // the scan covers columns 392 to 449 and six rows above and below the box.
      if (c.r + c.g + c.b < 560) continue;  // the label's light ink only
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  EXPECT_GE(x0, b.left);
  EXPECT_LE(x1, b.right);
  EXPECT_GE(y0, b.top);
  EXPECT_LE(y1, b.bottom);
  // Beyond staying inside, the ink must span within 4 columns and 2 rows of the box, e.g. at least
  // 41 columns for the background's 399 to 444, so a shrunken or missing label fails.
  EXPECT_GE(x1 - x0, b.right - b.left - 4) << "label spans about its box";
  EXPECT_GE(y1 - y0, b.bottom - b.top - 2);
}

// The overlay's label sits 5 columns further left and 99 rows lower than the background's.
INSTANTIATE_TEST_SUITE_P(Bars, ManagementLabel,
                         ::testing::Values(LabelBox{"background", false, 399, 635, 444, 645},
                                           LabelBox{"overlay", true, 394, 734, 439, 744}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sorvane::pictures_test
