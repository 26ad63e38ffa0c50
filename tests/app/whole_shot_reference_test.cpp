// The whole screenshot against the drawing tool's reference pairs: each
// desktop screenshot holding a user's card as the client draws it, pasted
// and moved as the row says, saved whole, equals the same screenshot with
// the card lit as the client would draw it at that scale, to the byte.
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QTest>

#include <ostream>

#include <gtest/gtest.h>

#include "app/builtin_window_description.h"
#include "app/commands.h"
#include "app/controls/main_window.h"
#include "display/cartoon_box.h"
#include "display/decode/picture_decoders.h"
#include "tests/app/fake_services.h"
#include "whole_shots.h"

namespace sorvane {
namespace draw {
// A row by its name in the test's output.
void PrintTo(const WholeShotRow& row, std::ostream* out) { *out << row.name; }
}  // namespace draw

namespace {

ByteBuffer png_file(const QImage& image) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  image.convertToFormat(QImage::Format_RGB888).save(&buffer, "PNG");
  return ByteBuffer(data.begin(), data.end());
}

// The picture's opaque pixels as 0x00RRGGBB.
std::vector<Pixel> pixels_of(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  std::vector<Pixel> out;
  out.reserve(static_cast<std::size_t>(rgb.width()) * rgb.height());
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x) out.push_back(row[x] & 0xFFFFFFu);
  }
  return out;
}

std::string first_difference(const std::vector<Pixel>& got, const std::vector<Pixel>& want,
                             int width) {
  for (std::size_t i = 0; i < std::min(got.size(), want.size()); ++i)
    if (got[i] != want[i]) {
      char text[96];
      std::snprintf(text, sizeof text, "first difference at (%d, %d): %06x, expected %06x",
                    static_cast<int>(i % width), static_cast<int>(i / width), got[i], want[i]);
      return text;
    }
  return got.size() == want.size() ? "equal" : "sizes differ";
}

class WholeShotReference : public ::testing::TestWithParam<draw::WholeShotRow> {};

TEST_P(WholeShotReference, TheWholeSaveOfTheUnlitPictureIsItsLitReference) {
  const draw::WholeShotRow& row = GetParam();
  const draw::WholeShotPair pair = draw::draw_whole_shot_pair(row);
  ASSERT_EQ(pair.unlit.size(), row.screen);
  ASSERT_EQ(pair.lit.size(), row.screen);

  FakeServices services;
  std::unique_ptr<MainWindow> window = load_main_window(
      builtin_window_description(), builtin_control_factory(), services.binder());
  ASSERT_NE(window, nullptr);
  const CommandTargets t = *find_command_targets(*window, services.all());
  QApplication::setActiveWindow(window.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  t.display_area.setFocus();

  // The user's screenshot comes as a PNG file's bytes, is placed, then
  // moved by hand with the arrow keys.
  services.clipboard.held.data = png_file(pair.unlit);
  QTest::keyClick(&t.display_area, Qt::Key_V, Qt::ControlModifier);
  ASSERT_TRUE(services.messages.shown.empty());
  ASSERT_EQ(t.display_area.arrival()->scaling.has_value(),
            row.card != draw::WholeShotRow::Card::kNone && row.percent != 100);
  const auto steps = [&](int n, Qt::Key forward, Qt::Key back) {
    for (int i = 0; i < std::abs(n); ++i)
      QTest::keyClick(&t.display_area, n > 0 ? forward : back);
  };
  steps(row.moved_by.x(), Qt::Key_Right, Qt::Key_Left);
  steps(row.moved_by.y(), Qt::Key_Down, Qt::Key_Up);
  if (!row.panel_shown) handle_panel_toggle_click(t);

  QTest::keyClick(&t.display_area, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(services.messages.shown.empty());
  ASSERT_EQ(services.clipboard.put.size(), 1u);
  const PixelRaster& whole = services.clipboard.put[0];
  ASSERT_EQ(whole.width, row.screen.width());
  ASSERT_EQ(whole.height, row.screen.height());
  const std::vector<Pixel> lit = pixels_of(pair.lit);
  EXPECT_TRUE(whole.pixels == lit) << first_difference(whole.pixels, lit, whole.width);
  // The PNG put beside it holds the same pixels.
  const ByteBuffer& png = services.clipboard.put_png[0];
  DecodeResult<Picture> decoded = decode_png(png.data(), png.size());
  ASSERT_TRUE(decoded);
  EXPECT_TRUE(decoded->frames[0].pixels.to_vector() == lit);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WholeShotReference, ::testing::ValuesIn(draw::whole_shot_rows()),
    [](const ::testing::TestParamInfo<draw::WholeShotRow>& info) { return info.param.name; });

}  // namespace
}  // namespace sorvane
