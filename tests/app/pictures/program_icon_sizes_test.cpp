// The program icon as the desktop's icon theme gets it: one PNG per size,
// each drawn at its own size, and a scalable SVG of the same design.
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "picture_files.h"

namespace sorvane::pictures_test {
namespace {

ByteBuffer icon_file(const std::string& name) {
  QFile f(QStringLiteral(SORVANE_ICONS_DIR "/") + QString::fromStdString(name));
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray data = f.readAll();
  return ByteBuffer(data.begin(), data.end());
}

class IconSize : public ::testing::TestWithParam<int> {};

TEST_P(IconSize, IsARoundBadgeOfItsOwnSizeWithAWhiteFrame) {
  const int n = GetParam();
  const std::optional<RgbaImage> icon =
      decode_png(icon_file("sorvane-" + std::to_string(n) + ".png"));
  ASSERT_TRUE(icon);
  ASSERT_EQ(icon->width, n);
  ASSERT_EQ(icon->height, n);
  // Round: the corners are clear, the rim's middle is opaque.
  EXPECT_EQ(icon->at(0, 0)[3], 0);
  EXPECT_EQ(icon->at(n - 1, n - 1)[3], 0);
  EXPECT_EQ(icon->at(n / 2, n / 10 + 1)[3], 255);
  // The emblem's white frame at its top middle, in the frame's own colour:
  // a frame smeared over two pixels would be mixed with the green badge.
  const std::uint8_t* frame = icon->at(n / 2, n * 9 / 32);
  EXPECT_GE(frame[0], 235);
  EXPECT_GE(frame[1], 235);
  EXPECT_GE(frame[2], 235);
}

INSTANTIATE_TEST_SUITE_P(Theme, IconSize, ::testing::Values(16, 22, 24, 32, 48, 64, 128, 256));

// The largest step in brightness between two neighbours along the middle
// row, across the badge's edge into the emblem's white frame.
int sharpest_step(const QImage& icon) {
  int sharpest = 0;
  for (int x = 40; x < 80; ++x)
    sharpest = std::max(sharpest, std::abs(qGray(icon.pixel(x + 1, 128)) - qGray(icon.pixel(x, 128))));
  return sharpest;
}

QImage icon_image(const std::string& name) {
  const ByteBuffer bytes = icon_file(name);
  return QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "PNG");
}

// Each size is drawn at that size, not scaled from 32 x 32: the 32-pixel
// icon scaled up blurs the emblem's edge over many pixels in small steps,
// where the drawn one turns from green to white at once.
TEST(IconSizes, LargeSizesAreDrawnNotScaledUp) {
  const QImage drawn = icon_image("sorvane-256.png");
  const QImage scaled_up =
      icon_image("sorvane-32.png").scaled(256, 256, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  ASSERT_FALSE(drawn.isNull());
  ASSERT_FALSE(scaled_up.isNull());
  EXPECT_GT(sharpest_step(drawn), 2 * sharpest_step(scaled_up))
      << sharpest_step(drawn) << " " << sharpest_step(scaled_up);
}

TEST(IconSizes, TheSvgDrawsTheSameBadge) {
  const ByteBuffer svg = icon_file("sorvane.svg");
  QSvgRenderer renderer(QByteArray(reinterpret_cast<const char*>(svg.data()),
                                   static_cast<qsizetype>(svg.size())));
  ASSERT_TRUE(renderer.isValid());
  EXPECT_EQ(renderer.viewBoxF(), QRectF(0, 0, 32, 32));
  QImage drawn(256, 256, QImage::Format_ARGB32);
  drawn.fill(Qt::transparent);
  {
    QPainter p(&drawn);
    renderer.render(&p);
  }
  const std::optional<RgbaImage> png = decode_png(icon_file("sorvane-256.png"));
  ASSERT_TRUE(png);
  // Alike pixel for pixel within the two renderers' antialiasing.
  long long difference = 0;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const QRgb s = drawn.pixel(x, y);
      const std::uint8_t* q = png->at(x, y);
      difference += std::abs(qAlpha(s) - q[3]);
      if (q[3] == 255 && qAlpha(s) == 255)
        difference += std::abs(qRed(s) - q[0]) + std::abs(qGreen(s) - q[1]) +
                      std::abs(qBlue(s) - q[2]);
    }
  EXPECT_LT(difference / (256.0 * 256.0), 4.0);
}

}  // namespace
}  // namespace sorvane::pictures_test
