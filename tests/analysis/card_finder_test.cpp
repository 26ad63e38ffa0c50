#include "analysis/card_finder.h"

#include <gtest/gtest.h>

#include "display/intake/card_placement.h"
#include "display/intake/card_scaling.h"
#include "card_test_support.h"
#include "display/decode/bmp_encoder.h"
#include "tests/display/decode/jpeg_test_support.h"

namespace sorvane {
namespace {

using card_test::builtin_card;
using card_test::card_at_scale;
using card_test::desktop;
using card_test::paste;
using card_test::reference;

TEST(CardLayout, DeviceEdgesRoundHalvesUp) {
  EXPECT_EQ(device_edge(460, {5, 4}), 575);
  EXPECT_EQ(device_edge(679, {5, 4}), 849);   // 848.75
  EXPECT_EQ(device_edge(679, {3, 2}), 1019);  // 1018.5 rounds up
  EXPECT_EQ(device_edge(679, {7, 4}), 1188);  // 1188.25
  EXPECT_EQ(device_edge(-3, {3, 2}), -4);     // -4.5 rounds up to -4
  EXPECT_EQ(device_edge(-1, {5, 4}), -1);     // -1.25
}

struct PlaceRow {
  const char* name;
  int scale_index;
  int width, height;  // the desktop
  int x, y;           // the card's corner on it
};

TEST(FindCard, FindsTheCardAnywhereAtEveryScaleToThePixel) {
  const PlaceRow rows[] = {
      {"at_100_in_a_full_hd_desktop", 0, 1920, 1080, 713, 201},
      {"at_100_already_at_the_top_left", 0, 1200, 900, 0, 0},
      {"at_100_against_the_bottom_right", 0, 800, 700, 340, 21},
      {"at_125", 1, 1920, 1080, 1301, 97},
      {"at_150", 2, 2560, 1440, 17, 400},
      {"at_175", 3, 2560, 1440, 1200, 3},
      {"at_200_in_a_4k_desktop", 4, 3840, 2160, 2511, 600},
      // At 200 % a corner one device pixel off fits every other compared
      // pixel as well: odd corners are found to the pixel too.
      {"at_200_at_an_odd_place", 4, 3840, 2160, 651, 329},
  };
  for (const PlaceRow& row : rows) {
    SCOPED_TRACE(row.name);
    const CardScale s = kCardScales[static_cast<std::size_t>(row.scale_index)];
    PixelRaster picture = desktop(row.width, row.height, static_cast<std::uint32_t>(row.x));
    paste(card_at_scale(builtin_card(), s), picture, row.x, row.y);
    const std::optional<CardMatch> m = find_card(picture, reference());
    ASSERT_TRUE(m);
    EXPECT_EQ(m->x, row.x);
    EXPECT_EQ(m->y, row.y);
    EXPECT_EQ(m->scale, s);
    EXPECT_GT(m->agreement, 0.99);
  }
}

// A JPEG's halved colour resolution washes out the 2-pixel divider where
// its rows straddle the colour blocks; the inner panel still finds the card.
TEST(FindCard, FindsTheCardInALossyJpegScreenshot) {
  for (const int y : {330, 331}) {
    SCOPED_TRACE(y);
    PixelRaster picture = desktop(1280, 1024, 21);
    paste(builtin_card(), picture, 403, y);
    test::JpegOptions o;  // 4:2:0
    o.quality = 80;
    const std::optional<PixelRaster> lossy = load_picture(test::encode_jpeg(picture, o));
    ASSERT_TRUE(lossy);
    const std::optional<CardMatch> m = find_card(*lossy, reference());
    ASSERT_TRUE(m);
    EXPECT_EQ(m->x, 403);
    EXPECT_EQ(m->y, y);
  }
}

TEST(FindCard, FindsNothingWhereNoCardIs) {
  struct Row {
    const char* name;
    PixelRaster picture;
  };
  // The divider alone, at the right lengths, over a desktop.
  PixelRaster stripes = desktop(900, 700, 5);
  for (int y = 300; y < 302; ++y)
    for (int x = 0; x < 456; ++x)
      stripes.row(y)[100 + x] = builtin_card().at(x < 237 ? 100 : 300, 184);
  // The card with its icon bar cut off by the picture's edge.
  PixelRaster cut = desktop(900, 600, 6);
  paste(builtin_card(), cut, 200, 0);
  // The card's cover and divider over another window's page.
  PixelRaster covered = desktop(900, 900, 7);
  paste(builtin_card(), covered, 100, 100);
  for (int y = 100 + 190; y < 900; ++y)
    for (int x = 100; x < 560; ++x) covered.row(y)[x] = make_pixel(250, 250, 250);
  Row rows[] = {
      {"a_desktop", desktop(1920, 1080, 1)},
      {"one_flat_colour", PixelRaster{640, 480, std::vector<Pixel>(640 * 480, make_pixel(235, 243, 230))}},
      {"the_divider_alone", stripes},
      {"a_card_cut_off_above_its_icon_bar", cut},
      {"a_cover_over_another_window", covered},
      {"nothing_at_all", PixelRaster{}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_FALSE(find_card(row.picture, reference()));
  }
}

TEST(CardReference, WantsAWholeCardAt100) {
  EXPECT_FALSE(CardReference::from_card(PixelRaster{}));
  EXPECT_FALSE(CardReference::from_card(desktop(460, 678, 1)));
  EXPECT_TRUE(CardReference::from_card(builtin_card()));
}

TEST(ScaleTo100, GivesBackTheCardAsDrawnAt100AndKeepsTheGridAroundIt) {
  for (const CardScale s : kCardScales) {
    SCOPED_TRACE(s.percent());
    PixelRaster picture = desktop(2400, 1600, 9);
    const int x = 333, y = 101;
    paste(card_at_scale(builtin_card(), s), picture, x, y);
    const std::optional<CardAt100> at100 = scale_to_100(picture, x, y, s);
    ASSERT_TRUE(at100);
    // Every logical pixel left of and above the corner that fits whole.
    EXPECT_EQ(at100->card_x, (s == CardScale{1, 1} ? x : x * s.denominator / s.numerator));
    ASSERT_GE(at100->picture.width, at100->card_x + kCardWidth);
    ASSERT_GE(at100->picture.height, at100->card_y + kCardHeight);
    for (int j = 0; j < kCardHeight; ++j)
      for (int i = 0; i < kCardWidth; ++i)
        ASSERT_EQ(at100->picture.at(at100->card_x + i, at100->card_y + j), builtin_card().at(i, j))
            << i << "," << j;
  }
}

TEST(ScaleTo100, AveragesEachLogicalPixelsDeviceSpan) {
  // At 150 % logical pixel 0 spans device 0-1 and logical 1 device 2, in
  // both directions; here both device rows are alike.
  PixelRaster picture{3, 2, {make_pixel(10, 20, 30), make_pixel(20, 41, 30), make_pixel(7, 8, 9),
                             make_pixel(10, 20, 30), make_pixel(20, 41, 30), make_pixel(7, 8, 9)}};
  const std::optional<CardAt100> at100 = scale_to_100(picture, 0, 0, {3, 2});
  ASSERT_TRUE(at100);
  ASSERT_EQ(at100->picture.width, 2);
  EXPECT_EQ(at100->picture.at(0, 0), make_pixel(15, 31, 30));  // 30.5 rounds up
  EXPECT_EQ(at100->picture.at(1, 0), make_pixel(7, 8, 9));
}

// The picture as the intake takes these bytes in.
IntakePicture taken_in(const ByteBuffer& bytes) { return intake_picture(bytes).picture(); }

std::vector<Pixel> pixels_of(const SharedPixels& p) {
  return std::vector<Pixel>(p.data(), p.data() + p.pixel_count());
}

TEST(PlaceBackground, PutsTheCardUnderTheOverlayAndLeavesOtherPicturesAlone) {
  // The built-in card itself: its own pixels, at the top-left.
  const builtin::EmbeddedBytes b = builtin::background_picture();
  const ByteBuffer builtin_bytes(b.data, b.data + b.size);
  IntakePicture in = taken_in(builtin_bytes);
  PlacedBackground placed = place_background(in, reference());
  EXPECT_EQ(placed.picture.arrival, in.arrival);
  EXPECT_TRUE(same_pixels(placed.picture.pixels, in.pixels));
  EXPECT_EQ(placed.origin_x, 0);
  EXPECT_EQ(placed.origin_y, 0);
  ASSERT_TRUE(placed.card);

  // At 100 % in a desktop: the same picture, moved.
  PixelRaster picture = desktop(1280, 1024, 3);
  paste(builtin_card(), picture, 411, 250);
  in = taken_in(encode_bmp24(picture));
  placed = place_background(in, reference());
  EXPECT_EQ(placed.picture.arrival, in.arrival);
  EXPECT_TRUE(same_pixels(placed.picture.pixels, in.pixels));
  EXPECT_EQ(placed.origin_x, -411);
  EXPECT_EQ(placed.origin_y, -250);

  // At 200 %: brought to 100 %, the card's corner at the origin; the
  // arrival keeps the bytes as they came and says how they were scaled,
  // and making the picture again from it gives the same pixels.
  picture = desktop(2560, 1600, 4);
  paste(card_at_scale(builtin_card(), {2, 1}), picture, 1000, 120);
  const ByteBuffer at_200 = encode_bmp24(picture);
  placed = place_background(taken_in(at_200), reference());
  const SharedPixels& shown = placed.picture.pixels;
  EXPECT_EQ(shown.width(), 1280);
  EXPECT_EQ(placed.origin_x, -500);
  EXPECT_EQ(placed.origin_y, -60);
  EXPECT_EQ(shown.at(500, 60 + 603), builtin_card().at(0, 603));
  EXPECT_EQ(shown.at(500 + 459, 60 + 678), builtin_card().at(459, 678));
  EXPECT_EQ(placed.picture.arrival->bytes, at_200);
  EXPECT_FALSE(placed.picture.arrival->shown_as_is);
  ASSERT_TRUE(placed.picture.arrival->scaling);
  const IntakeResult again = remake_background(placed.picture.arrival);
  ASSERT_TRUE(again);
  EXPECT_EQ(pixels_of(again.picture().pixels), pixels_of(shown));

  // No card: unchanged, at the top-left.
  in = taken_in(encode_bmp24(desktop(300, 200, 8)));
  placed = place_background(in, reference());
  EXPECT_EQ(placed.picture.arrival, in.arrival);
  EXPECT_EQ(placed.origin_x, 0);
  EXPECT_EQ(placed.origin_y, 0);
  EXPECT_FALSE(placed.card);
  // Nothing taken in: nothing placed.
  placed = place_background(IntakePicture{}, reference());
  EXPECT_FALSE(placed.picture.arrival);
  EXPECT_FALSE(placed.card);
}

}  // namespace
}  // namespace sorvane
