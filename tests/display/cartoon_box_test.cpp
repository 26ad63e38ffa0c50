// The display area as a widget: it paints exactly what its model composes,
// tells the model its client size and the button-face colour, passes left
// presses on to the hit test, and ticks only while a paint is pending. The
// composition and the hit test themselves are the model's
// (tests/display/model/).
#include <functional>

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include "app/pictures/builtin_pictures.h"
#include "display/cartoon_box.h"
#include "display/decode/bmp_encoder.h"
#include "display/qt_raster.h"

namespace sorvane {
namespace {

Pixel face_colour(const QWidget& w) {
  const QColor c = w.palette().color(QPalette::Button);
  return make_pixel(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                    static_cast<std::uint8_t>(c.blue()));
}

ByteBuffer solid_bmp(int w, int h, Pixel colour) {
  return encode_bmp24(PixelRaster{w, h, std::vector<Pixel>(static_cast<std::size_t>(w) * h, colour)});
}

// What the widget painted inside its frame.
PixelRaster painted_client(CartoonBox& area) {
  return opaque_raster_from_image(area.grab(area.contentsRect()).toImage());
}

struct PaintRow {
  const char* name;
  int width;
  int height;
  int border;
  std::function<void(CartoonBox&)> set_up;
};

class Paints : public ::testing::TestWithParam<PaintRow> {};

TEST_P(Paints, ExactlyWhatTheModelComposes) {
  const PaintRow& row = GetParam();
  CartoonBox area;
  area.resize(row.width, row.height);
  area.set_border(row.border);
  row.set_up(area);
  const PixelRaster composed = area.model().compose_area();
  ASSERT_EQ(composed.width, area.contentsRect().width());
  ASSERT_EQ(composed.height, area.contentsRect().height());
  const PixelRaster painted = painted_client(area);
  ASSERT_EQ(painted.width, composed.width);
  ASSERT_EQ(painted.height, composed.height);
  EXPECT_EQ(painted.pixels, composed.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Areas, Paints,
    ::testing::Values(
        PaintRow{"built_in_card", 460, 878, 0,
                 [](CartoonBox& a) {
                   a.set_pic(builtin::background_picture().to_buffer());
                   a.set_object_picture(a.create_object(0, 0),
                                        builtin::overlay_picture().to_buffer());
                 }},
        PaintRow{"button_face_inside_a_sunken_frame", 40, 30, 1, [](CartoonBox&) {}},
        PaintRow{"stretched_inside_a_line", 41, 29, 5,
                 [](CartoonBox& a) {
                   a.set_pic(builtin::panel_picture().to_buffer());
                   a.set_pic_draw_mode(1);
                   a.set_object_picture(a.create_object(3, 4), solid_bmp(5, 6, make_pixel(9, 8, 7)),
                                        -1);
                 }},
        PaintRow{"object_past_the_edge_inside_a_raised_frame", 30, 20, 2,
                 [](CartoonBox& a) {
                   a.set_back_color(0x00112233);
                   a.set_object_picture(a.create_object(20, 10), solid_bmp(30, 30, make_pixel(200, 0, 0)));
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CartoonBoxTest, LeftPressReportsTheObjectHitOrZeroAndTakesTheFocus) {
  CartoonBox area;
  area.resize(460, 878);
  area.set_pic(builtin::background_picture().to_buffer());
  const int overlay_id = area.create_object(0, 0);
  area.set_object_picture(overlay_id, builtin::overlay_picture().to_buffer());
  std::vector<int> reported;
  area.set_object_press_handler([&reported](int id) { reported.push_back(id); });
  area.setFocusPolicy(Qt::StrongFocus);
  area.show();
  QApplication::setActiveWindow(&area);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
  area.clearFocus();
  QTest::mouseClick(&area, Qt::LeftButton, {}, QPoint(100, 700));  // opaque overlay band
  EXPECT_TRUE(area.hasFocus());
  QTest::mouseClick(&area, Qt::LeftButton, {}, QPoint(100, 100));  // transparent part
  QTest::mouseClick(&area, Qt::RightButton, {}, QPoint(100, 700));
  EXPECT_EQ(reported, (std::vector<int>{overlay_id, 0}));
  EXPECT_EQ(area.hit_test(100, 877), -1);  // the overlay's last rows are transparent
}

// Presses are in client coordinates: inside a frame, the frame's width is
// taken off before the hit test.
TEST(CartoonBoxTest, PressesInsideAFrameHitInClientCoordinates) {
  CartoonBox area;
  area.resize(20, 20);
  area.set_border(5);  // a one-pixel line
  ASSERT_EQ(area.contentsRect().topLeft(), QPoint(1, 1));
  const int id = area.create_object(0, 0);
  area.set_object_picture(id, solid_bmp(1, 1, make_pixel(1, 1, 1)));
  std::vector<int> reported;
  area.set_object_press_handler([&reported](int hit) { reported.push_back(hit); });
  area.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
  QTest::mouseClick(&area, Qt::LeftButton, {}, QPoint(1, 1));
  QTest::mouseClick(&area, Qt::LeftButton, {}, QPoint(0, 0));  // the frame
  QTest::mouseClick(&area, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(reported, (std::vector<int>{id, 0, 0}));
}

// The 5 ms tick only hastens pending paints, so it runs while a paint is
// pending and rests otherwise; here the area lies under an opaque sibling,
// as the panel lies over the program's display area, whose part is never
// painted by the area and must not keep the tick awake.
TEST(CartoonBoxTest, TickRestsUnlessAPaintIsPending) {
  QWidget window;
  window.resize(60, 60);
  CartoonBox area(&window);
  area.setGeometry(0, 0, 60, 60);
  area.set_back_color(0x0000FF);
  QWidget cover(&window);
  cover.setAutoFillBackground(true);
  cover.setGeometry(10, 10, 20, 20);
  EXPECT_FALSE(area.ticking()) << "a hidden area has nothing to paint";

  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_TRUE(QTest::qWaitFor([&area] { return !area.ticking(); }, 5000));

  area.set_back_color(0x00FF00);
  EXPECT_TRUE(area.ticking());
  EXPECT_TRUE(QTest::qWaitFor([&area] { return !area.ticking(); }, 5000));
  const PixelRaster shown = opaque_raster_from_image(window.grab().toImage());
  EXPECT_EQ(shown.at(5, 5) & 0xFFFFFFu, colour_to_pixel(0x00FF00) & 0xFFFFFFu);

  // The paint itself puts the tick to rest: no wake is left to find nothing.
  area.set_back_color(0xFF0000);
  EXPECT_TRUE(area.ticking());
  area.repaint();
  EXPECT_FALSE(area.ticking());
}

// What only the widget knows reaches the model: the client size (also after
// a frame takes its room, with no resize) and the button-face colour.
TEST(CartoonBoxTest, TellsTheModelItsClientSizeAndTheButtonFace) {
  CartoonBox area;
  area.resize(5, 5);
  area.set_border(17);
  EXPECT_EQ(area.border(), 5);
  EXPECT_EQ(area.model().width(), 3);
  EXPECT_EQ(area.model().height(), 3);
  area.set_border(0);
  EXPECT_EQ(area.model().width(), 5);
  EXPECT_EQ(area.fill_pixel(), face_colour(area));
  EXPECT_EQ(area.background().to_raster().pixels, std::vector<Pixel>(25, face_colour(area)));
  area.set_back_color(0x00332211);
  EXPECT_EQ(area.fill_pixel(), make_pixel(0x11, 0x22, 0x33));
  EXPECT_EQ(area.background().to_raster().at(4, 4), make_pixel(0x11, 0x22, 0x33));

  QPalette palette = area.palette();
  palette.setColor(QPalette::Button, QColor(10, 20, 30));
  area.setPalette(palette);
  area.set_back_color(kNoColour);
  EXPECT_EQ(area.background().to_raster().at(0, 0), make_pixel(10, 20, 30));
}

}  // namespace
}  // namespace sorvane
