// The painting path both picture controls share: it composes only what the
// paint's region needs, rectangle by rectangle, and puts each composed
// picture pixel on its k x k device pixels.
#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QWidget>

#include <gtest/gtest.h>

#include "display/grid_painter.h"

namespace sorvane {
namespace {

constexpr QRgb kUntouched = 0xFF102030u;

// The colour composed for picture pixel (x, y).
Pixel picture_colour(int x, int y) {
  return 0xFF000000u | static_cast<Pixel>(x * 7) << 16 | static_cast<Pixel>(y * 5) << 8 | 0x40u;
}

struct RegionRow {
  const char* name;
  int scale;
  // Painted onto a pixmap, whose pixels are drawn through a band, or onto
  // an image like a window's backing store, into which they are composed
  // straight away at 100 %.
  bool onto_pixmap;
};
void PrintTo(const RegionRow& r, std::ostream* os) { *os << r.name; }

class GridPainterRegionTest : public ::testing::TestWithParam<RegionRow> {};

// A frame-shaped region, as the display area's is on screen where the
// panel covers its middle: the hole is neither composed nor painted, and
// every pixel of the region shows its picture pixel.
TEST_P(GridPainterRegionTest, ComposesAndPaintsOnlyTheRegion) {
  const int k = GetParam().scale;
  constexpr int kSide = 40;  // picture pixels
  QWidget widget;
  widget.resize(kSide * k, kSide * k);
  const PixelGrid grid{0, 0, k, kSide, kSide};
  const QRect hole(10 * k, 12 * k, 20 * k, 15 * k);
  const QRegion region = QRegion(0, 0, kSide * k, kSide * k) - QRegion(hole);

  QRegion composed;
  std::ptrdiff_t widest_stride = 0;
  const ComposeRect compose = [&](const AreaRect& r, Pixel* out, std::ptrdiff_t stride) {
    composed += QRect(r.x, r.y, r.width, r.height);
    widest_stride = std::max(widest_stride, stride);
    for (int y = 0; y < r.height; ++y)
      for (int x = 0; x < r.width; ++x) out[y * stride + x] = picture_colour(r.x + x, r.y + y);
    return r;
  };
  // Wider than the grid, so that its rows are further apart than a band's.
  QImage image(kSide * k + 8, kSide * k, QImage::Format_RGB32);
  image.fill(kUntouched);
  if (GetParam().onto_pixmap) {
    QPixmap pixmap = QPixmap::fromImage(image);
    {
      QPainter painter(&pixmap);
      GridPainter().paint(painter, widget, region, grid, compose, std::nullopt);
    }
    image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
  } else {
    QPainter painter(&image);
    GridPainter().paint(painter, widget, region, grid, compose, std::nullopt);
  }

  const QRect hole_in_picture(10, 12, 20, 15);
  EXPECT_TRUE((composed & QRegion(hole_in_picture)).isEmpty())
      << "composed what the region leaves out";
  EXPECT_EQ(composed, QRegion(0, 0, kSide, kSide) - QRegion(hole_in_picture));
  if (k == 1 && !GetParam().onto_pixmap)
    EXPECT_EQ(widest_stride, image.width()) << "composed through a band, not into the image";
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const bool outside = hole.contains(x, y) || x >= kSide * k;
      const QRgb want = outside ? kUntouched : picture_colour(x / k, y / k);
      ASSERT_EQ(image.pixel(x, y), want) << "device pixel " << x << ", " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, GridPainterRegionTest,
                         ::testing::Values(RegionRow{"at100_into_image", 1, false},
                                           RegionRow{"at100_through_band", 1, true},
                                           RegionRow{"at200", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sorvane
