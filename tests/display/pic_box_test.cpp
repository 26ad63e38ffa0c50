// The panel picture control over the display area: it covers exactly its
// rectangle, and hiding it uncovers the area's own pixels.
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include "app/pictures/builtin_pictures.h"
#include "display/cartoon_box.h"
#include "display/pic_box.h"
#include "display/decode/picture.h"
#include "display/qt_raster.h"
#include "tests/display/decode/decode_test_support.h"

namespace sorvane {
namespace {

// Each row runs in a process of its own under ctest; the prepared row
// registers the built-in pictures' prepared pixels, as the program does.
struct PixelSourceRow {
  // Returned by the name generator at the foot of the instantiation, so the two rows run as the
  // Decoded and Prepared cases.
  const char* name;
  // When true, the test registers the prepared pixels first and expects the panel's picture to
  // carry them.
  bool prepared;
};

class PicBoxOverTheArea : public ::testing::TestWithParam<PixelSourceRow> {};

TEST_P(PicBoxOverTheArea, CoversItsRectangleAndUncoversTheAreaWhenHidden) {
  if (GetParam().prepared) {
    // ASSERT stops this row at once if registering fails, since every check below would then test
    // the decoded path twice.
    ASSERT_TRUE(builtin::use_prepared_pixels());
  }
  QWidget window;
  window.resize(523, 905);
  CartoonBox area(&window);
  // The area sits one pixel right of the window's edge, so window x equals area x plus 1. The
  // grabs below use the same rectangle, so their pixels are in area coordinates.
  area.setGeometry(1, 0, 460, 878);
  area.set_pic(builtin::background_picture().to_buffer());
  // An object at the area's origin with the overlay picture makes the area's own pixels more than
  // the plain background.
  area.set_object_picture(area.create_object(0, 0), builtin::overlay_picture().to_buffer());
  PicBox panel(&window);
  // In area coordinates the panel spans x 35 to 35+372-1 = 406 and y 169 to 169+435-1 = 603, the
  // bounds tested below.
  panel.setGeometry(36, 169, 372, 435);
  EXPECT_TRUE(panel.set_pic(builtin::panel_picture().to_buffer()));
  // The picture holds prepared pixels exactly when this row registered them, and holds none
  // otherwise.
  EXPECT_EQ(panel.picture().prepared_pixels != nullptr, GetParam().prepared);
  window.show();

  // Decoding the same bytes independently gives the expected panel pixels at natural size.
  const std::optional<PixelRaster> panel_pixels = load_picture(builtin::panel_picture().to_buffer());
  ASSERT_TRUE(panel_pixels);
  // Composing the area's whole rectangle gives what the area draws by itself, with nothing over
  // it.
  const PixelRaster own = area.compose(QRect(0, 0, 460, 878));

  const PixelRaster shown = opaque_raster_from_image(window.grab(QRect(1, 0, 460, 878)).toImage());
  for (int y = 0; y < 878; ++y)
    for (int x = 0; x < 460; ++x) {
      // For example, window pixel (36, 169) is area pixel (35, 169), which should be the panel's
      // pixel (0, 0).
      const bool under_panel = x >= 35 && x <= 406 && y >= 169 && y <= 603;
      const Pixel expected = under_panel ? panel_pixels->at(x - 35, y - 169) : own.at(x, y);
      // ASSERT stops at the first mismatch rather than reporting up to 460 × 878 failures; the
      // streamed x,y names that pixel.
      ASSERT_EQ(shown.at(x, y), expected) << x << "," << y;
    }

  panel.hide();
  const PixelRaster uncovered = opaque_raster_from_image(window.grab(QRect(1, 0, 460, 878)).toImage());
  // Once the panel is hidden, every grabbed pixel must be the area's own, including those the
  // panel covered.
  EXPECT_EQ(uncovered.pixels, own.pixels);
}

INSTANTIATE_TEST_SUITE_P(PicBoxTest, PicBoxOverTheArea,
                         ::testing::Values(PixelSourceRow{"Decoded", false},
                                           PixelSourceRow{"Prepared", true}),
                         [](const ::testing::TestParamInfo<PixelSourceRow>& info) {
                           return info.param.name;
                         });

TEST(PicBoxTest, KeepsJpegAsBottomUpBgrAndRejectsPng) {
  PicBox box;
  box.resize(372, 435);
  ASSERT_TRUE(box.set_pic(builtin::panel_picture().to_buffer()));
  EXPECT_EQ(box.picture().kind, PictureFormat::Jpeg);
  // 372 × 435 pixels at three bytes each is 485460 bytes.
  EXPECT_EQ(box.picture().bgr_bottom_up.size(), 485460u);
  // The overlay picture is refused, and the refusal leaves no picture kept: the kind falls back to
  // None.
  EXPECT_FALSE(box.set_pic(builtin::overlay_picture().to_buffer()));
  EXPECT_EQ(box.picture().kind, PictureFormat::None);
  // An empty buffer is accepted.
  EXPECT_TRUE(box.set_pic({}));
  box.set_draw_mode(3);
  // A draw mode of 3 is stored as 2.
  EXPECT_EQ(box.draw_mode(), 2);
}

struct BmpFormRow {
  const char* name;
  ByteBuffer file;
  std::vector<std::uint8_t> bgr_bottom_up;
};

// gtest prints a parameter through PrintTo, so a failing row shows its name instead of a dump of
// its byte vectors.
void PrintTo(const BmpFormRow& r, std::ostream* os) { *os << r.name; }

class PicBoxBmpForms : public ::testing::TestWithParam<BmpFormRow> {};

// Run-length data and OS/2 headers reach the control through the same BMP
// decoder, kept as bottom-up blue, green, red bytes.
TEST_P(PicBoxBmpForms, KeepsTheDecodedPixels) {
  const BmpFormRow& r = GetParam();
  PicBox box;
  ASSERT_TRUE(box.set_pic(r.file));
  EXPECT_EQ(box.picture().kind, PictureFormat::Bmp);
  EXPECT_EQ(box.picture().bgr_bottom_up, r.bgr_bottom_up);
}

// Each entry is 0xRRGGBB. Entry 0, 0x102030, is stored as the bytes 0x30, 0x20, 0x10, so the
// expected rows below read blue, green, red.
const std::vector<std::uint32_t> kForms = {0x102030, 0xFF0000, 0x00FF00, 0x0000FF};

// RLE8 trace: (2, 3) puts two pixels of entry 3 on the bottom row; (0, 0) ends the line; (0, 2, 1,
// 0) moves one pixel right; (1, 1) writes entry 1; (0, 1) ends the bitmap. The skipped top-left
// pixel takes entry 0. In the core-header row, 0x40 has bits 0 then 1, giving entries 0 and 1.
INSTANTIATE_TEST_SUITE_P(
    Forms, PicBoxBmpForms,
    ::testing::Values(
        // 2 x 2 RLE8: bottom row a run of blue, top row a delta past its first pixel then red.
        BmpFormRow{"rle8_run_delta_and_unwritten_entry_zero",
                   test::bmp_file(test::dib_info_header(40, 2, 2, 8, 1, 4), test::dib_colour_table(kForms),
                                  test::Bytes().raw({2, 3, 0, 0, 0, 2, 1, 0, 1, 1, 0, 1})),
                   {0xFF, 0, 0, 0xFF, 0, 0, 0x30, 0x20, 0x10, 0, 0, 0xFF}},
        // 3 x 1 RLE4: an absolute run of three nibbles.
        BmpFormRow{"rle4_absolute_run",
                   test::bmp_file(test::dib_info_header(40, 3, 1, 4, 2, 4), test::dib_colour_table(kForms),
                                  test::Bytes().raw({0, 3, 0x21, 0x30, 0, 1})),
                   {0, 0xFF, 0, 0, 0, 0xFF, 0xFF, 0, 0}},
        // 2 x 1 core header, 1 bit a pixel through 3-byte table entries.
        BmpFormRow{"core_header_three_byte_table",
                   test::bmp_file(test::dib_info_header(12, 2, 1, 1),
                                  test::dib_colour_table({0x102030, 0x0000FF}, 3),
                                  test::Bytes().raw({0x40, 0, 0, 0})),
                   {0x30, 0x20, 0x10, 0xFF, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PicBoxTest, LeftPressReportsPointAndKeysWithoutTakingFocus) {
  PicBox box;
  box.resize(50, 50);
  std::vector<int> got;
  box.set_left_press_handler([&got](int x, int y, int keys) { got = {x, y, keys}; });
  box.show();
  QTest::mouseClick(&box, Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier, QPoint(10, 20));
  // Control together with Alt is reported as the keys value 5, alongside the press point in the
  // box's own coordinates.
  EXPECT_EQ(got, (std::vector<int>{10, 20, 5}));
  // Clicking the box leaves keyboard focus where it was.
  EXPECT_FALSE(box.hasFocus());
}

struct PlacementRow {
  const char* name;
  int mode;
  QSize client, picture;
  QRect expected;
};

class PicBoxPlacement : public ::testing::TestWithParam<PlacementRow> {};

TEST_P(PicBoxPlacement, Places) {
  const PlacementRow& r = GetParam();
  EXPECT_EQ(PicBox::placement(r.mode, r.client, r.picture), r.expected);
}

// Mode 0 keeps the natural size at the origin, even when it is wider than the client. Mode 1 fills
// the client. Mode 2 centres a smaller picture, rounding down: (100-11)/2 = 44 and (80-21)/2 = 29.
// In the scaled-down case y = (80-33)/2 = 23.
INSTANTIATE_TEST_SUITE_P(
    Modes, PicBoxPlacement,
    ::testing::Values(
        PlacementRow{"natural_size", 0, {100, 80}, {150, 40}, {0, 0, 150, 40}},
        PlacementRow{"stretched", 1, {100, 80}, {10, 10}, {0, 0, 100, 80}},
        PlacementRow{"centred_small", 2, {100, 80}, {11, 21}, {44, 29, 11, 21}},
        // 300 x 100 into 100 x 80: scale 1/3, sides 100 x 33, centred.
        PlacementRow{"centred_scaled_down", 2, {100, 80}, {300, 100}, {0, 23, 100, 33}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sorvane
