// The display area's model without a window or Qt: the whole area as a
// capture shows it, rectangles of it, the hit test, the rectangles it
// reports stale, and its objects and settings, pixel for pixel.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/pictures/builtin_pictures.h"
#include "display/model/display_model.h"
#include "display/decode/picture.h"
#include "display/decode/bmp_encoder.h"
#include "tests/display/decode/png_webp_test_support.h"

namespace sorvane {

// Prints an AreaRect as (x, y, w x h), so failed comparisons of stale rectangles and compose_into
// results are readable.
void PrintTo(const AreaRect& r, std::ostream* os) {
  *os << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}

namespace {

// A default fill unlike the model's own, so that a row cannot pass by
// falling back on it.
constexpr Pixel kFill = make_pixel(212, 208, 200);
constexpr Pixel kRed = make_pixel(255, 0, 0);
constexpr Pixel kGreen = make_pixel(0, 255, 0);
constexpr Pixel kBlue = make_pixel(0, 0, 255);
constexpr Pixel kWhite = make_pixel(255, 255, 255);
constexpr Pixel kBlack = make_pixel(0, 0, 0);
// The colour value 0x00030201 gives this pixel: the low byte is red, so red 1, green 2, blue 3.
constexpr Pixel kUnder = make_pixel(1, 2, 3);  // a BackColor
// White at alpha 128 (T 127) over black: 0 + round(255 * 128 / 255).
constexpr Pixel kHalfWhiteOverBlack = make_pixel(128, 128, 128);

// The expected pixels of a row, one letter a pixel.
Pixel legend(char c) {
  switch (c) {
    case 'F': return kFill;
    case 'R': return kRed;
    case 'G': return kGreen;
    case 'B': return kBlue;
    case 'W': return kWhite;
    case 'K': return kBlack;
    case 'U': return kUnder;
    case 'H': return kHalfWhiteOverBlack;
  }
  // An unknown letter fails the test but returns 0, so the raster keeps its size and the
  // comparison still runs.
  ADD_FAILURE() << "no colour for '" << c << "'";
  return 0;
}

PixelRaster raster_of(const std::vector<std::string>& rows) {
  PixelRaster r;
  r.height = static_cast<int>(rows.size());
  // The width comes from the first row; every row must be as long, since the pixels are pushed
  // with no check.
  r.width = rows.empty() ? 0 : static_cast<int>(rows.front().size());
  for (const std::string& row : rows)
    for (char c : row) r.pixels.push_back(legend(c));
  return r;
}

// A 24-bit BMP whose rows are given as letters.
ByteBuffer bmp(const std::vector<std::string>& rows) { return encode_bmp24(raster_of(rows)); }

ByteBuffer solid_bmp(int w, int h, char colour) {
  return bmp(std::vector<std::string>(static_cast<std::size_t>(h), std::string(w, colour)));
}

// An RGBA PNG of the given pixels (r, g, b, a each), rows from the top.
ByteBuffer png(int w, int h, std::vector<std::uint8_t> rgba) {
  return test::encode_png_rgba({w, h, std::move(rgba)});
}

// Bytes no decoder accepts: the rows and the object test rely on them failing to decode, which
// leaves the fill showing or clears an object's picture.
const ByteBuffer kNotAPicture = {'B', 'M', 0, 0, 0, 0};

struct ObjectSpec {
  int x;
  int y;
  ByteBuffer bytes{};              // empty: the object gets no picture
  // -1 for no transparent colour, -2 for the picture's top-left pixel, otherwise a colour value
  // such as 0xFFFFFF, as the rows use them.
  std::int64_t transparent = -1;
  bool visible = true;
};

struct Scene {
  int width;
  int height;
  ColourValue back_color = kNoColour;
  ByteBuffer pic{};
  // 0 puts the picture at the top left, 1 stretches it, 2 centres it and 3 tiles it, as the
  // WholeArea rows show.
  int draw_mode = 0;
  std::vector<ObjectSpec> objects{};
};

void build(DisplayModel& m, const Scene& s) {
  // The fill is set first, so everything after composes over kFill rather than the model's own
  // default; objects are then created in list order, so their ids follow that order from 1.
  m.set_default_fill(kFill);
  m.set_size(s.width, s.height);
  m.set_back_color(s.back_color);
  m.set_pic(s.pic);
  m.set_pic_draw_mode(s.draw_mode);
  for (const ObjectSpec& o : s.objects) {
    const int id = m.create_object(o.x, o.y, o.visible);
    // Empty bytes leave the object with no picture at all, which is not the same as giving it
    // bytes that fail to decode.
    if (!o.bytes.empty()) m.set_object_picture(id, o.bytes, o.transparent);
  }
}

// The whole area composed: what a capture of the area shows when nothing
// lies over it.
struct AreaRow {
  const char* name;
  Scene scene;
  std::vector<std::string> expected;
};

class WholeArea : public ::testing::TestWithParam<AreaRow> {};

TEST_P(WholeArea, ComposesExactly) {
  const AreaRow& row = GetParam();
  DisplayModel m;
  build(m, row.scene);
  const PixelRaster shown = m.compose_area();
  const PixelRaster expected = raster_of(row.expected);
  ASSERT_EQ(shown.width, expected.width);
  ASSERT_EQ(shown.height, expected.height);
  EXPECT_EQ(shown.pixels, expected.pixels);
  // Composing the whole rectangle must agree with compose_area, so the two paths cannot drift
  // apart.
  EXPECT_EQ(m.compose({0, 0, row.scene.width, row.scene.height}).pixels, shown.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, WholeArea,
    ::testing::Values(
        AreaRow{"fill_only", {3, 2}, {"FFF", "FFF"}},
        AreaRow{"back_color_replaces_the_fill", {3, 1, 0x00030201}, {"UUU"}},
        // PNG is no background format: the bytes are kept, the fill shows.
        AreaRow{"undecodable_pic_shows_the_fill",
                {2, 1, kNoColour, png(1, 1, {255, 0, 0, 255})},
                {"FF"}},
        AreaRow{"pic_top_left", {3, 2, kNoColour, solid_bmp(2, 1, 'R')}, {"RRF", "FFF"}},
        AreaRow{"pic_stretched", {3, 2, kNoColour, solid_bmp(1, 1, 'B'), 1}, {"BBB", "BBB"}},
        AreaRow{"pic_centred", {3, 3, kNoColour, solid_bmp(1, 1, 'B'), 2}, {"FFF", "FBF", "FFF"}},
        AreaRow{"pic_tiled", {5, 2, kNoColour, bmp({"RB"}), 3}, {"RBRBR", "RBRBR"}},
        AreaRow{"later_object_draws_above",
                {4, 4, kNoColour, {}, 0, {{0, 0, solid_bmp(3, 3, 'R')}, {1, 1, solid_bmp(3, 3, 'B')}}},
                {"RRRF", "RBBB", "RBBB", "FBBB"}},
        AreaRow{"object_over_the_background",
                {3, 2, kNoColour, solid_bmp(3, 2, 'R'), 0, {{1, 0, solid_bmp(1, 1, 'G')}}},
                {"RGR", "RRR"}},
        AreaRow{"objects_cut_at_the_edges",
                {3, 3, kNoColour, {}, 0, {{-1, -1, solid_bmp(2, 2, 'R')}, {2, 2, solid_bmp(2, 2, 'B')}}},
                {"RFF", "FFF", "FFB"}},
        AreaRow{"hidden_object_is_not_drawn",
                {2, 1, kNoColour, {}, 0, {{0, 0, solid_bmp(2, 1, 'R'), -1, false}}},
                {"FF"}},
        AreaRow{"undecodable_object_is_not_drawn",
                {2, 1, kNoColour, {}, 0, {{0, 0, kNotAPicture}}},
                {"FF"}},
        AreaRow{"top_left_pixel_as_transparent_colour",
                {3, 1, 0x00030201, {}, 0, {{0, 0, solid_bmp(3, 1, 'W'), -2}}},
                {"UUU"}},
        AreaRow{"transparent_colour_value",
                {3, 1, 0x00030201, {}, 0, {{0, 0, bmp({"WRW"}), 0xFFFFFF}}},
                {"URU"}},
        AreaRow{"no_transparent_colour",
                {3, 1, 0x00030201, {}, 0, {{0, 0, solid_bmp(3, 1, 'W'), -1}}},
                {"WWW"}},
        AreaRow{"partly_transparent_object_blends",
                {3, 1, 0x00000000, {}, 0,
                 {{0, 0, png(3, 1, {255, 255, 255, 128, 255, 255, 255, 0, 255, 255, 255, 255})}}},
                {"HKW"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Rectangles of one area: red 3 x 3 at (0, 0) under blue 3 x 3 at (1, 1).
struct RectRow {
  const char* name;
  AreaRect rect;
  AreaRect composed;  // what compose_into reports
  std::vector<std::string> expected;
};

class Rectangle : public ::testing::TestWithParam<RectRow> {};

TEST_P(Rectangle, IsClippedToTheAreaAndComposedExactly) {
  const RectRow& row = GetParam();
  DisplayModel m;
  build(m, {4, 4, kNoColour, {}, 0, {{0, 0, solid_bmp(3, 3, 'R')}, {1, 1, solid_bmp(3, 3, 'B')}}});
  const PixelRaster shown = m.compose(row.rect);
  const PixelRaster expected = raster_of(row.expected);
  ASSERT_EQ(shown.width, expected.width);
  ASSERT_EQ(shown.height, expected.height);
  EXPECT_EQ(shown.pixels, expected.pixels);

  // The painter's form: the same pixels, marked opaque the toolkit's way.
  std::vector<Pixel> painted;
  // compose_into gives each pixel with the mask's bits set and returns the rectangle it filled,
  // clipped to the area: (2, 3, 5 x 5) on the 4 x 4 area becomes (2, 3, 2 x 1).
  EXPECT_EQ(m.compose_into(row.rect, 0xFF000000u, painted), row.composed);
  // An empty result leaves nothing to compare, so painted is not checked.
  if (row.composed.empty()) return;
  std::vector<Pixel> marked = expected.pixels;
  for (Pixel& p : marked) p |= 0xFF000000u;
  EXPECT_EQ(painted, marked);
}

INSTANTIATE_TEST_SUITE_P(
    Rects, Rectangle,
    ::testing::Values(
        RectRow{"whole_area", {0, 0, 4, 4}, {0, 0, 4, 4}, {"RRRF", "RBBB", "RBBB", "FBBB"}},
        RectRow{"inside", {0, 2, 2, 2}, {0, 2, 2, 2}, {"RB", "FB"}},
        RectRow{"cut_at_the_right_and_bottom", {2, 3, 5, 5}, {2, 3, 2, 1}, {"BB"}},
        RectRow{"cut_at_the_left_and_top", {-1, -1, 2, 3}, {0, 0, 1, 2}, {"R", "R"}},
        RectRow{"outside", {4, 0, 1, 1}, {}, {}},
        RectRow{"without_width", {0, 0, 0, 3}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The built-in card: the overlay's opaque band (rows 603-876) over the
// background (460 x 679) over the fill; the overlay is transparent
// elsewhere.
struct CardRow {
  const char* name;
  int width;
  int height;
};

class BuiltInCard : public ::testing::TestWithParam<CardRow> {};

TEST_P(BuiltInCard, ShowsTheOverlayOverTheBackgroundOverTheFill) {
  const CardRow& row = GetParam();
  // The built-in pictures are decoded here apart from the model; the assertions pin the sizes that
  // the expected regions below rest on.
  const std::optional<PixelRaster> background = load_picture(builtin::background_picture().to_buffer());
  const Picture overlay =
      decode_object_picture(builtin::overlay_picture().to_buffer(), kNoColour, false);
  ASSERT_TRUE(background);
  ASSERT_EQ(background->width, 460);
  ASSERT_EQ(background->height, 679);
  ASSERT_EQ(overlay.height, 879);

  DisplayModel m;
  build(m, {row.width, row.height, kNoColour, builtin::background_picture().to_buffer()});
  // One object at (0, 0) with no transparent colour, so the overlay's own alpha decides what shows
  // of it.
  m.set_object_picture(m.create_object(0, 0), builtin::overlay_picture().to_buffer(), -1);
  const PixelRaster shown = m.compose_area();
  ASSERT_EQ(shown.width, row.width);
  ASSERT_EQ(shown.height, row.height);
  for (int y = 0; y < row.height; ++y)
    for (int x = 0; x < row.width; ++x) {
      Pixel expected;
      // The overlay's first frame is 460 wide: its rows 603 to 876 show with their top byte masked
      // off, the background shows elsewhere within 460 x 679, and the fill beyond both; the
      // smaller size cuts through the band, the larger adds fill right and below.
      if (x < 460 && y >= 603 && y <= 876)
        expected = overlay.frames[0].pixels[static_cast<std::size_t>(y) * 460 + x] & 0xFFFFFFu;
      else if (x < 460 && y <= 678)
        expected = background->at(x, y);
      else
        expected = kFill;
      ASSERT_EQ(shown.at(x, y), expected) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, BuiltInCard,
                         ::testing::Values(CardRow{"the_cards_size", 460, 878},
                                           CardRow{"smaller", 300, 700},
                                           CardRow{"larger", 500, 900}),
                         [](const auto& info) { return std::string(info.param.name); });

// The hit test on one area of 8 x 4:
//   1  opaque red 4 x 3 at (0, 0)
//   2  a 2 x 2 PNG at (2, 1) with white as its transparent colour: opaque
//      blue, fully transparent; opaque white, half-transparent white
//   3  hidden, opaque 2 x 2 at (5, 0)
//   4  no picture, at (6, 2)
//   5  opaque green 1 x 1 at (7, 3)
//   6  white 1 x 1 at (7, 0), its top-left pixel its transparent colour
Scene hit_scene() {
  return {8, 4, kNoColour, {}, 0,
          {{0, 0, solid_bmp(4, 3, 'R')},
           {2, 1,
            png(2, 2, {0, 0, 255, 255, 0, 0, 255, 0, 255, 255, 255, 255, 255, 255, 255, 128}),
            0xFFFFFF},
           {5, 0, solid_bmp(2, 2, 'R'), -1, false},
           {6, 2, {}},
           {7, 3, solid_bmp(1, 1, 'G')},
           {7, 0, solid_bmp(1, 1, 'W'), -2}}};
}

struct HitRow {
  const char* name;
  int x;
  int y;
  int expected;
};

class HitTest : public ::testing::TestWithParam<HitRow> {};

TEST_P(HitTest, FindsTheTopmostObjectShowingThere) {
  DisplayModel m;
  build(m, hit_scene());
  // hit_test gives the id of the topmost visible object whose pixel there shows, or kNoObject; a
  // key-coloured pixel counts as not showing only when it is opaque.
  EXPECT_EQ(m.hit_test(GetParam().x, GetParam().y), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Points, HitTest,
    ::testing::Values(HitRow{"opaque_pixel", 0, 0, 1},
                      HitRow{"upper_object_where_both_are_opaque", 2, 1, 2},
                      HitRow{"transparent_pixel_passes_to_the_object_below", 3, 1, 1},
                      HitRow{"key_coloured_pixel_passes_to_the_object_below", 2, 2, 1},
                      HitRow{"partly_transparent_key_colour_hits", 3, 2, 2},
                      HitRow{"lower_object_where_the_upper_does_not_reach", 0, 2, 1},
                      HitRow{"just_past_an_object", 4, 0, DisplayModel::kNoObject},
                      HitRow{"hidden_object", 5, 0, DisplayModel::kNoObject},
                      HitRow{"object_without_a_picture", 6, 2, DisplayModel::kNoObject},
                      HitRow{"last_pixel_of_an_object", 7, 3, 5},
                      HitRow{"top_left_pixel_as_transparent_colour", 7, 0, DisplayModel::kNoObject},
                      HitRow{"left_of_every_object", -1, 0, DisplayModel::kNoObject}),
    [](const auto& info) { return std::string(info.param.name); });

// The rectangles reported stale, in order, after one change to an area of
// 6 x 4 holding: 1, red 2 x 2 at (1, 1); 2, hidden at (0, 0); 3, no
// picture yet at (5, 3).
struct DamageRow {
  const char* name;
  std::function<void(DisplayModel&)> change;
  std::vector<AreaRect> expected;
};

class Damage : public ::testing::TestWithParam<DamageRow> {};

TEST_P(Damage, ReportsWhatTheChangeMakesStale) {
  DisplayModel m;
  build(m, {6, 4, kNoColour, {}, 0,
            {{1, 1, solid_bmp(2, 2, 'R')}, {0, 0, {}, -1, false}, {5, 3, {}}}});
  std::vector<AreaRect> reported;
  // The handler is set after building, so only the change itself is recorded, in the order the
  // rectangles are reported.
  m.set_damage_handler([&reported](const AreaRect& r) { reported.push_back(r); });
  GetParam().change(m);
  EXPECT_EQ(reported, GetParam().expected);
}

// The whole 6 x 4 area, reported by any change that touches every pixel.
const AreaRect kWhole{0, 0, 6, 4};

INSTANTIATE_TEST_SUITE_P(
    Changes, Damage,
    ::testing::Values(
        DamageRow{"back_color", [](DisplayModel& m) { m.set_back_color(0); }, {kWhole}},
        DamageRow{"pic", [](DisplayModel& m) { m.set_pic(solid_bmp(1, 1, 'R')); }, {kWhole}},
        DamageRow{"draw_mode", [](DisplayModel& m) { m.set_pic_draw_mode(2); }, {kWhole}},
        DamageRow{"default_fill", [](DisplayModel& m) { m.set_default_fill(kBlack); }, {kWhole}},
        DamageRow{"same_default_fill", [](DisplayModel& m) { m.set_default_fill(kFill); }, {}},
        DamageRow{"default_fill_under_a_back_color",
                  [](DisplayModel& m) {
                    // Only one rectangle is expected: the back colour reports the whole area, and
                    // the fill change after it is hidden under that colour and reports nothing.
                    m.set_back_color(0);
                    m.set_default_fill(kBlack);
                  },
                  {kWhole}},
        DamageRow{"stretch_smoothness", [](DisplayModel& m) { m.set_smooth_stretch(false); },
                  {kWhole}},
        DamageRow{"new_size", [](DisplayModel& m) { m.set_size(3, 2); }, {{0, 0, 3, 2}}},
        DamageRow{"same_size", [](DisplayModel& m) { m.set_size(6, 4); }, {}},
        DamageRow{"zero_size",
                  [](DisplayModel& m) {
                    // Neither change reports anything: with no area left there is nothing to make
                    // stale.
                    m.set_size(0, 0);
                    m.set_back_color(0);
                  },
                  {}},
        DamageRow{"new_object", [](DisplayModel& m) { m.create_object(0, 0); }, {}},
        DamageRow{"picture_of_a_visible_object_old_then_new",
                  [](DisplayModel& m) { m.set_object_picture(1, solid_bmp(3, 1, 'B')); },
                  {{1, 1, 2, 2}, {1, 1, 3, 1}}},
        DamageRow{"undecodable_picture_only_the_old",
                  [](DisplayModel& m) { m.set_object_picture(1, kNotAPicture); }, {{1, 1, 2, 2}}},
        DamageRow{"picture_of_a_hidden_object",
                  [](DisplayModel& m) { m.set_object_picture(2, solid_bmp(2, 2, 'B')); }, {}},
        DamageRow{"picture_reaching_past_the_area_is_cut",
                  [](DisplayModel& m) { m.set_object_picture(3, solid_bmp(3, 3, 'B')); },
                  {{5, 3, 1, 1}}},
        DamageRow{"unknown_id",
                  [](DisplayModel& m) { m.set_object_picture(99, solid_bmp(1, 1, 'B')); }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DisplayModelObjects, CountFromOneAndSayWhatBecameOfTheirPictures) {
  DisplayModel m;
  m.set_size(4, 4);
  const int a = m.create_object(0, 0);
  const int b = m.create_object(1, 1, false, "b");
  // Ids start at 1 in creation order, and objects() lists them in the same order, so index 1 is b.
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  ASSERT_EQ(m.objects().size(), 2u);
  EXPECT_EQ(m.objects()[1].name, "b");
  EXPECT_FALSE(m.object(b)->visible);
  EXPECT_EQ(m.object(3), nullptr);

  EXPECT_EQ(m.set_object_picture(a, solid_bmp(3, 3, 'R')), ObjectPictureResult::kSet);
  EXPECT_EQ(m.set_object_picture(b, solid_bmp(3, 3, 'B')), ObjectPictureResult::kSet);
  // Two different pictures, two entries in the store.
  EXPECT_EQ(m.picture_store().size(), 2u);
  // Identical pictures are stored once.
  EXPECT_EQ(m.set_object_picture(b, solid_bmp(3, 3, 'R')), ObjectPictureResult::kSet);
  // b's old blue picture is held by no object any more and leaves the store; a and b now share the
  // one entry.
  EXPECT_EQ(m.picture_store().size(), 1u);
  EXPECT_EQ(m.object(a)->picture, m.object(b)->picture);

  EXPECT_EQ(m.set_object_picture(99, solid_bmp(3, 3, 'R')), ObjectPictureResult::kNoSuchObject);
  EXPECT_EQ(m.set_object_picture(a, kNotAPicture), ObjectPictureResult::kNotDecoded);
  // A picture that does not decode clears both the object's picture and its rendered form instead
  // of keeping the old ones.
  EXPECT_EQ(m.object(a)->picture, nullptr);
  EXPECT_EQ(m.object(a)->rendered, nullptr);
  // Nothing set here is animated, so no object plays.
  EXPECT_FALSE(m.has_playing_objects());
  // Ids are never reused.
  EXPECT_EQ(m.create_object(0, 0), 3);
}

TEST(DisplayModelSettings, ClampKeepAndFill) {
  DisplayModel m;
  m.set_size(5, 5);
  m.set_default_fill(kFill);
  // Draw modes are clamped to 0..3: 9 becomes 3, and -4 below becomes 0.
  m.set_pic_draw_mode(9);
  EXPECT_EQ(m.pic_draw_mode(), 3);
  m.set_pic_draw_mode(-4);
  EXPECT_EQ(m.pic_draw_mode(), 0);
  const ByteBuffer png_bytes = builtin::overlay_picture().to_buffer();
  m.set_pic(png_bytes);
  EXPECT_EQ(m.pic(), png_bytes);  // kept unchanged, though it shows nothing
  // The PNG shows nothing as a background, so the background is the fill alone: 25 fill pixels for
  // 5 x 5.
  EXPECT_EQ(m.fill_pixel(), kFill);
  EXPECT_EQ(m.background().to_raster().pixels, std::vector<Pixel>(25, kFill));
  m.set_back_color(0x00332211);
  EXPECT_EQ(m.back_color(), 0x00332211u);
  // 0x00332211 reads as red 0x11, green 0x22, blue 0x33, the low byte being red.
  EXPECT_EQ(m.background().to_raster().at(4, 4), make_pixel(0x11, 0x22, 0x33));
  // A negative side is clamped to 0, which leaves an empty background and an empty composed area.
  m.set_size(-3, 2);
  EXPECT_EQ(m.width(), 0);
  EXPECT_TRUE(m.background().to_raster().empty());
  EXPECT_TRUE(m.compose_area().empty());
}

}  // namespace
}  // namespace sorvane
