// The reference pairs for saving a whole screenshot: each lit picture is
// its unlit one with the program's overlay and panel pictures at the card's
// scale laid where the display area shows them, as the program's decoders
// read those pictures; no other pixel differs.

#include <QImage>

#include <gtest/gtest.h>

#include <optional>

#include "analysis/card_layout.h"
#include "app/pictures/builtin_pictures.h"
#include "display/decode/picture.h"
#include "pictures.h"
#include "text.h"
#include "whole_shots.h"

namespace sorvane::draw {
namespace {

// The interface font is loaded once before any test, because drawing the pairs needs it. A load
// failure fails the suite.
class WholeShots : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(load_interface_font()); }
};

// A linear search of kCardScales. A percent that is not listed gives nullopt, which the test
// asserts against.
std::optional<CardScale> scale_of(int percent) {
  for (const CardScale s : kCardScales) {
    if (s.percent() == percent) return s;
  }
  return std::nullopt;
}

// This mask drops the alpha byte, so RGB32 pixels and decoded pixels compare by colour alone.
constexpr QRgb kColour = 0x00FFFFFFu;

TEST_F(WholeShots, LitIsUnlitWithTheScaledPicturesLaidOverTheCard) {
  for (const WholeShotRow& row : whole_shot_rows()) {
    SCOPED_TRACE(row.name);
    const WholeShotPair pair = draw_whole_shot_pair(row);
    ASSERT_EQ(pair.unlit.size(), row.screen);
    ASSERT_EQ(pair.lit.size(), row.screen);
    ASSERT_EQ(pair.unlit.format(), QImage::Format_RGB32);
    ASSERT_EQ(pair.lit.format(), QImage::Format_RGB32);

    const bool has_card = row.card != WholeShotRow::Card::kNone;
    // Rows without a card are checked against the 100 % pictures.
    const int percent = has_card ? row.percent : 100;
    const std::optional<CardScale> scale = scale_of(percent);
    ASSERT_TRUE(scale);
    // d maps a logical card coordinate to a device pixel at the row's scale.
    const auto d = [&](int v) { return device_edge(v, *scale); };
    const QPoint card = pair.card;
    if (has_card) {
      // The card is where the pair says: its left outline, its bar's top
      // rule.
      EXPECT_EQ(pair.unlit.pixel(card.x(), card.y() + d(400)) & kColour, 0x535F4Fu);
      EXPECT_EQ(pair.unlit.pixel(card.x() + d(200), card.y() + d(kCardBarTop)) & kColour, 0xA0C88Eu);
    } else {
      // Without a card the pair reports the origin, so the pictures are placed from (0, 0).
      EXPECT_EQ(card, QPoint(0, 0));
    }
    // Here the card lies wholly on the screen, but the rows just past the overlay band's bottom
    // fall below the screen, so the overlay rectangle is clipped.
    if (row.card == WholeShotRow::Card::kNearBottom) {
      // The whole card on the picture, the band past its bottom edge.
      EXPECT_GE(card.x(), 0);
      EXPECT_LE(card.x() + d(kCardWidth), row.screen.width());
      EXPECT_LE(card.y() + d(kCardHeight), row.screen.height());
      EXPECT_GT(card.y() + d(kOverlayBandBottom + 1), row.screen.height());
    }

    const builtin::EmbeddedBytes overlay_file = builtin::overlay_picture_at(percent);
    const Picture overlay = decode_object_picture(overlay_file.data, overlay_file.size, kNoColour, false);
    ASSERT_EQ(overlay.frames.size(), 1u);
    const builtin::EmbeddedBytes panel_file = builtin::panel_picture_at(percent);
    const std::optional<PixelRaster> panel = load_picture(panel_file.data, panel_file.size);
    ASSERT_TRUE(panel);
    // The offset is taken through d as a whole logical value, panel offset included, so rounding
    // happens once per coordinate rather than once per term.
    const QPoint overlay_at = card + QPoint(d(-row.moved_by.x()), d(-row.moved_by.y()));
    const QPoint panel_at = card + QPoint(d(kPanelLeft - row.moved_by.x()), d(kPanelTop - row.moved_by.y()));
    const QRect overlay_rect(overlay_at, QSize(overlay.width, overlay.height));
    const QRect panel_rect(panel_at, QSize(panel->width, panel->height));

    // changed counts the pixels where lit differs from unlit. wrong counts the mismatches against
    // the expectation, and only the first five are reported.
    int changed = 0;
    int wrong = 0;
    for (int y = 0; y < row.screen.height(); ++y) {
      const auto* unlit = reinterpret_cast<const QRgb*>(pair.unlit.constScanLine(y));
      const auto* lit = reinterpret_cast<const QRgb*>(pair.lit.constScanLine(y));
      for (int x = 0; x < row.screen.width(); ++x) {
        QRgb expected = unlit[x] & kColour;
        // Where the panel is shown it wins over the overlay. With the panel hidden, the overlay's
        // pixels apply there too.
        if (row.panel_shown && panel_rect.contains(x, y)) {
          expected = panel->at(x - panel_at.x(), y - panel_at.y()) & kColour;
        } else if (overlay_rect.contains(x, y)) {
          const Pixel p = overlay.frames[0].pixels[static_cast<std::size_t>(y - overlay_at.y()) * overlay.width +
                                                   static_cast<std::size_t>(x - overlay_at.x())];
          // Only fully opaque overlay pixels replace the screenshot's. Any other pixel keeps the
          // unlit colour.
          if (pixel_transparency(p) == 0) expected = p & kColour;
        }
        changed += (lit[x] & kColour) != (unlit[x] & kColour) ? 1 : 0;
        if ((lit[x] & kColour) != expected && ++wrong <= 5) ADD_FAILURE() << "pixel " << x << ", " << y;
      }
    }
    EXPECT_EQ(wrong, 0);
    // This guards against a pair whose lit and unlit pictures barely differ, which would make the
    // per-pixel check pass trivially.
    EXPECT_GT(changed, row.screen.width()) << "the pictures are laid over the screenshot";
  }
}

}  // namespace
}  // namespace sorvane::draw
