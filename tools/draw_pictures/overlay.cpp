// The overlay: a taller, brown icon bar with every service lit, ending in a
// window bottom edge of its own. Only the band x 0-459, y 603-876 is opaque;
// every other pixel is stored as (255, 255, 255, 0). At a display scale the
// band is laid out in logical pixels as the card's icon bar is, so that it
// covers exactly the card's bar drawn at the same scale.

#include "icons.h"
#include "pictures.h"
#include "scaled_canvas.h"
#include "text.h"

namespace sorvane::draw {

namespace {

constexpr Rgb kBody{163, 137, 104};
constexpr Rgb kDark{97, 84, 78};
constexpr Rgb kLight{181, 166, 147};
constexpr Rgb kInnerBrown{120, 102, 78};
constexpr Rgb kNearWhite{250, 249, 247};

// Draws the band at the overlay's logical coordinates. Its grain is laid
// out from the band's own first row, so a grained pixel's colour depends on
// its row less kBarTop.
struct Band {
  ScaledCanvas& c;

  void grain_span(int x0, int x1, int y, Rgb colour, int amplitude, std::uint32_t seed) {
    for (int x = x0; x <= x1; ++x) c.put(x, y, grain_colour(x, y - kBarTop, colour, amplitude, seed));
  }
  // The colour moved by a grain of at most one unit.
  Rgb grained(int x, int y, Rgb colour, std::uint32_t seed) const {
    const int n = grain(x, y - kBarTop, seed, 1);
    return Rgb{colour.r + n, colour.g + n, colour.b + n};
  }
};

void draw_frame(Band& b) {
  for (int y = kBarTop; y <= kOverlayBandBottom; ++y) b.grain_span(0, kCardWidth - 1, y, kBody, 2, 0x0B0Du);
  // The top row continues the card's bar: a faint highlight.
  for (int x = 2; x <= 457; ++x) b.c.put(x, kBarTop, b.grained(x, kBarTop, Rgb{176, 152, 120}, 0x0B0Eu));
  for (int y = kBarTop; y <= 873; ++y) {
    b.c.put(0, y, kDark);
    b.c.put(kCardWidth - 1, y, kDark);
    b.c.put(1, y, kLight);
    b.c.put(kCardWidth - 2, y, kLight);
  }
}

void draw_inner_panel(Band& b) {
  const QRect r(QPoint(kInnerLeft, kInnerTop), QPoint(kInnerRight, 869));
  const CornerInsets corners = inner_panel_corners();
  for (int y = r.top(); y <= r.bottom(); ++y) {
    int x0 = 0;
    int x1 = 0;
    if (rounded_span(r, corners, y, &x0, &x1)) b.grain_span(x0, x1, y, kInnerBrown, 2, 0x0B0Fu);
  }
}

void draw_icons(Band& b) {
  const int icon_size = b.c.device_length(kIconSize);
  int index = 0;
  for (int row = 0; row < kOverlayRows; ++row) {
    const int top = kOverlayRowCentre[row] - 8;
    for (int k = 0; k < kOverlayRowCount[row]; ++k) {
      b.c.draw_image(icon_column_x(k), top, icon_lit(index, icon_size));
      ++index;
    }
    draw_arrow(b.c, kArrowLeftX, kOverlayRowCentre[row], true, Rgb{232, 222, 204}, kInnerBrown);
    draw_arrow(b.c, kArrowRightX, kOverlayRowCentre[row], false, Rgb{232, 222, 204}, kInnerBrown);
  }
}

void draw_label(Band& b) {
  TextStyle s;
  s.colour = Rgb{240, 232, 218};
  b.c.text_fitted(QRect(QPoint(394, 734), QPoint(439, 744)), QStringLiteral("图标管理"), s);
}

void draw_bottom_edge(Band& b) {
  // Rows 872-876: a darker fold, the outline, then the lighter lip of the
  // window frame, with small rounded corners showing the near-white desktop.
  const Rgb rows[5] = {{142, 120, 92}, {128, 108, 84}, {97, 84, 78}, {160, 142, 120}, {184, 166, 144}};
  for (int i = 0; i < 5; ++i) {
    const int y = 872 + i;
    for (int x = 0; x < kCardWidth; ++x) {
      b.c.put(x, y, b.grained(x, y, rows[i], 0x0BA0u + static_cast<std::uint32_t>(i)));
    }
  }
  for (int y = 872; y <= 873; ++y) {
    b.c.put(0, y, kDark);
    b.c.put(kCardWidth - 1, y, kDark);
  }
  // Corner pixels: on row 876 three at each end, row 875 two, row 874 one.
  const int corner[3] = {1, 2, 3};
  for (int i = 0; i < 3; ++i) {
    const int y = 874 + i;
    for (int x = 0; x < corner[i]; ++x) {
      b.c.put(x, y, kNearWhite);
      b.c.put(kCardWidth - 1 - x, y, kNearWhite);
    }
    b.c.blend(corner[i], y, kNearWhite, 0.45);
    b.c.blend(kCardWidth - 1 - corner[i], y, kNearWhite, 0.45);
  }
}

}  // namespace

QImage draw_overlay(double scale) {
  const int width = device_edge(kCardWidth, scale);
  QImage img = new_canvas(width, device_edge(kOverlayHeight, scale), kBody);
  ScaledCanvas c(img, scale);
  Band b{c};
  draw_frame(b);
  draw_inner_panel(b);
  draw_icons(b);
  draw_label(b);
  draw_bottom_edge(b);

  // Only the band's device rows keep their pixels, made opaque.
  const int band_top = c.d(kBarTop);
  const int band_end = c.d(kOverlayBandBottom + 1);
  QImage out(width, img.height(), QImage::Format_ARGB32);
  out.fill(static_cast<uint>(qRgba(255, 255, 255, 0)));
  for (int y = band_top; y < band_end; ++y) {
    const auto* src = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < width; ++x) dst[x] = qRgba(qRed(src[x]), qGreen(src[x]), qBlue(src[x]), 255);
  }
  return out;
}

}  // namespace sorvane::draw
