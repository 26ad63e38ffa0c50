/*
 * Maps logical coordinates to device pixels through d(). put and blend paint every device pixel of
 * a logical pixel's block; hline, vline and fill go through device_rect; grain is computed per
 * logical pixel, so each block is one colour. Images land on the device point of their logical
 * corner at their own device size. Text gets its position or box in device pixels and its sizes
 * and fit limits rounded by device_length, while painters switch to logical units with to_logical.
 */
#include "scaled_canvas.h"

#include <cmath>

namespace sorvane::draw {

// At scale 1.25, d(1) = 1, d(2) = 3 and d(3) = 4, so logical pixel 1 covers device pixels 1-2 and
// pixel 2 covers only device pixel 3.
int device_edge(int v, double scale) { return static_cast<int>(std::floor(v * scale + 0.5)); }

QRect ScaledCanvas::device_rect(const QRect& r) const {
  // QRect's right and bottom are inclusive, so the far edge is d(right + 1) - 1; neighbouring
  // rectangles then tile without gap or overlap.
  return QRect(QPoint(d(r.left()), d(r.top())), QPoint(d(r.right() + 1) - 1, d(r.bottom() + 1) - 1));
}

int ScaledCanvas::device_length(int n) const { return static_cast<int>(std::lround(n * scale_)); }

void ScaledCanvas::put(int x, int y, Rgb c) {
  for (int dy = d(y); dy < d(y + 1); ++dy) {
    for (int dx = d(x); dx < d(x + 1); ++dx) draw::put(img_, dx, dy, c);
  }
}

// Reads only the top-left device pixel of the block.
Rgb ScaledCanvas::get(int x, int y) const { return draw::get(img_, d(x), d(y)); }

void ScaledCanvas::blend(int x, int y, Rgb c, double a) {
  for (int dy = d(y); dy < d(y + 1); ++dy) {
    for (int dx = d(x); dx < d(x + 1); ++dx) draw::blend(img_, dx, dy, c, a);
  }
}

void ScaledCanvas::hline(int x0, int x1, int y, Rgb c) {
  if (x1 < x0) return;
  draw::fill(img_, device_rect(QRect(QPoint(x0, y), QPoint(x1, y))), c);
}

void ScaledCanvas::vline(int x, int y0, int y1, Rgb c) {
  if (y1 < y0) return;
  draw::fill(img_, device_rect(QRect(QPoint(x, y0), QPoint(x, y1))), c);
}

void ScaledCanvas::fill(const QRect& r, Rgb c) { draw::fill(img_, device_rect(r), c); }

void ScaledCanvas::fill_grain(const QRect& r, Rgb c, int amplitude, std::uint32_t seed) {
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) put(x, y, grain_colour(x, y, c, amplitude, seed));
  }
}

void ScaledCanvas::fill_rounded_grain(const QRect& r, const CornerInsets& c, Rgb colour,
                                      int amplitude, std::uint32_t seed) {
  for (int y = r.top(); y <= r.bottom(); ++y) {
    int x0 = 0;
    int x1 = 0;
    if (!rounded_span(r, c, y, &x0, &x1)) continue;
    fill_grain(QRect(QPoint(x0, y), QPoint(x1, y)), colour, amplitude, seed);
  }
}

void ScaledCanvas::fill_vgradient(const QRect& r, Rgb top, Rgb bottom, int amplitude,
                                  std::uint32_t seed) {
  // Dividing by height - 1 gives the first row exactly top and the last row exactly bottom; max(1,
  // …) keeps a one-row rectangle, which gets top, from dividing by zero. For rows 1-23, row 12
  // takes 11 / 22 = 0.5.
  const int h = std::max(1, r.height() - 1);
  for (int y = r.top(); y <= r.bottom(); ++y) {
    const Rgb c = mix(top, bottom, static_cast<double>(y - r.top()) / h);
    fill_grain(QRect(r.left(), y, r.width(), 1), c, amplitude, seed);
  }
}

void ScaledCanvas::draw_image(int x, int y, const QImage& device_picture) {
  composite(img_, device_picture, d(x), d(y));
}

void ScaledCanvas::to_logical(QPainter& p) const {
  if (scale_ != 1.0) p.scale(scale_, scale_);
}

TextStyle ScaledCanvas::device_style(const TextStyle& style) const {
  TextStyle s = style;
  s.pixel_size = device_length(style.pixel_size);
  s.letter_spacing = device_length(style.letter_spacing);
  return s;
}

void ScaledCanvas::text_at_ink(int left, int top, const QString& text, const TextStyle& style) {
  draw_text_at_ink(img_, d(left), d(top), text, device_style(style));
}

void ScaledCanvas::text_baseline(int x, int baseline, const QString& text,
                                 const TextStyle& style) {
  draw_text_baseline(img_, d(x), d(baseline), text, device_style(style));
}

void ScaledCanvas::text_centred(const QRect& box, const QString& text, const TextStyle& style) {
  draw_text_centred(img_, device_rect(box), text, device_style(style));
}

void ScaledCanvas::text_fitted(const QRect& box, const QString& text, const TextStyle& style) {
  FitRange range;
  range.smallest = device_length(range.smallest);
  range.largest = device_length(range.largest);
  range.widest_spacing = device_length(range.widest_spacing);
  draw_text_fitted(img_, device_rect(box), text, style, range);
}

}  // namespace sorvane::draw
