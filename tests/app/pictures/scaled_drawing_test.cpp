// The overlay and the panel the drawing tool draws at each display scale:
// they are the committed files (so the 100 % ones are the very pictures
// drawn before there were scales), and the overlay's band lies on the
// card's icon bar drawn at the same scale, to the device pixel.

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "analysis/card_layout.h"
#include "card.h"
#include "icons.h"
#include "pictures.h"
#include "text.h"
#include "writers.h"

namespace sorvane::draw {
namespace {

class ScaledDrawing : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(load_interface_font()); }
};

QString committed(const char* stem, const char* extension, int percent) {
  return QString::fromStdString(std::string(SORVANE_PICTURES_DIR "/") +
                                picture_file_name(stem, extension, percent));
}

Bytes file_bytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray data = f.readAll();
  return Bytes(data.begin(), data.end());
}

TEST_F(ScaledDrawing, OverlayAndPanelAtEachScaleAreTheCommittedFiles) {
  for (const CardScale scale : kCardScales) {
    const int percent = scale.percent();
    const Bytes overlay = file_bytes(committed("overlay", "png", percent));
    const Bytes panel = file_bytes(committed("panel", "jpg", percent));
    ASSERT_FALSE(overlay.empty()) << percent;
    ASSERT_FALSE(panel.empty()) << percent;
    EXPECT_TRUE(encode_png_rgba(draw_overlay(scale.value())) == overlay) << percent;
    EXPECT_TRUE(encode_jpeg(draw_panel(scale.value()), panel_jpeg_options()) == panel) << percent;
  }
}

// The parts of the icon bar's structure, which the card draws in greens and
// the overlay in browns: the window's outline, the bar's light side, the
// band, the rounded inner panel and the band's top row.
constexpr int kParts = 5;
const Rgb kCardParts[kParts] = {{83, 95, 79}, {176, 208, 162}, {143, 187, 124}, {107, 140, 93}, {160, 200, 142}};
const Rgb kOverlayParts[kParts] = {{97, 84, 78}, {181, 166, 147}, {163, 137, 104}, {120, 102, 78}, {176, 152, 120}};

// The part whose colour lies nearest (the grain moves a colour by a few
// units; the parts lie at least 13 apart).
int part(Rgb c, const Rgb (&parts)[kParts]) {
  int best = 0;
  int best_distance = 256;
  for (int i = 0; i < kParts; ++i) {
    const int distance =
        std::max({std::abs(c.r - parts[i].r), std::abs(c.g - parts[i].g), std::abs(c.b - parts[i].b)});
    if (distance < best_distance) {
      best = i;
      best_distance = distance;
    }
  }
  return best;
}

bool same(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

TEST_F(ScaledDrawing, OverlaysBandLiesOnTheCardsIconBarAtEachScale) {
  const CardProfile owner = default_profile();
  for (const CardScale scale : kCardScales) {
    const int percent = scale.percent();
    const auto d = [&](int v) { return device_edge(v, scale); };
    const QImage card = draw_card(owner, scale.value());
    const QImage overlay = QImage(committed("overlay", "png", percent)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(overlay.width(), card.width()) << percent;

    // The band's first opaque row is the card's bar's first row.
    EXPECT_EQ(qAlpha(overlay.pixel(0, d(kCardBarTop) - 1)), 0) << percent;
    EXPECT_EQ(qAlpha(overlay.pixel(0, d(kCardBarTop))), 255) << percent;
    EXPECT_TRUE(same(get(card, d(200), d(kCardBarTop)), kCardParts[4])) << percent;
    EXPECT_FALSE(same(get(card, d(200), d(kCardBarTop) - 1), kCardParts[4])) << percent;

    // Across a row through the inner panel's rounded top, and down a column
    // from the bar's top row to the first icons, every device pixel shows
    // the same part on both.
    const int row = d(612);
    for (int x = 0; x < card.width(); ++x) {
      EXPECT_EQ(part(get(card, x, row), kCardParts), part(get(overlay, x, row), kOverlayParts))
          << percent << " %, device column " << x;
    }
    for (int y = d(kCardBarTop); y < d(618); ++y) {
      EXPECT_EQ(part(get(card, d(200), y), kCardParts), part(get(overlay, d(200), y), kOverlayParts))
          << percent << " %, device row " << y;
    }

    // The card's lit icons in its first row are the overlay's first row's,
    // on the same device pixels.
    const int icon_size = static_cast<int>(std::lround(kIconSize * scale.value()));
    for (const int index : owner.lit_icons) {
      if (index >= kIconColumns) continue;
      const QImage icon = icon_lit(index, icon_size);
      const int left = d(icon_column_x(index));
      const int top = d(618);
      int opaque = 0;
      for (int y = 0; y < icon_size; ++y) {
        for (int x = 0; x < icon_size; ++x) {
          if (qAlpha(icon.pixel(x, y)) != 255) continue;
          ++opaque;
          EXPECT_TRUE(same(get(card, left + x, top + y), get(overlay, left + x, top + y)))
              << percent << " %, icon " << index << " at " << x << ", " << y;
        }
      }
      EXPECT_GT(opaque, icon_size * 2) << percent << " %, icon " << index;
    }
  }
}

}  // namespace
}  // namespace sorvane::draw
