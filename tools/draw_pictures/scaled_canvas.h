#pragma once

// Drawing a picture laid out in logical pixels at a display scale, the way a
// desktop client draws itself on a scaled screen. A logical pixel edge v
// falls on device edge d(v) = floor(v * scale + 0.5), so logical pixel v
// covers device pixels [d(v), d(v + 1)): flat fills and one-pixel rules stay
// crisp and keep their colours, text is set in the font at the scaled pixel
// size and icons are redrawn at the scaled size. At scale 1 every call draws
// exactly what the plain canvas helpers draw.

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include <cstdint>

#include "canvas.h"
#include "text.h"

namespace sorvane::draw {

// The device edge of logical edge v at the given scale.
int device_edge(int v, double scale);

class ScaledCanvas {
 public:
  ScaledCanvas(QImage& img, double scale) : img_(img), scale_(scale) {}

  QImage& image() { return img_; }
  double scale() const { return scale_; }
  int d(int v) const { return device_edge(v, scale_); }
  // The device pixels that logical rectangle r covers.
  QRect device_rect(const QRect& r) const;
  // A length of n logical pixels rounded to device pixels (icon sizes).
  int device_length(int n) const;

  void put(int x, int y, Rgb c);
  Rgb get(int x, int y) const;
  void blend(int x, int y, Rgb c, double a);
  void hline(int x0, int x1, int y, Rgb c);
  void vline(int x, int y0, int y1, Rgb c);
  void fill(const QRect& r, Rgb c);
  // The grain is that of the logical pixel, so a grained area at any scale
  // shows the colours it shows at scale 1, each one over a larger block.
  void fill_grain(const QRect& r, Rgb c, int amplitude, std::uint32_t seed);
  void fill_rounded_grain(const QRect& r, const CornerInsets& c, Rgb colour, int amplitude,
                          std::uint32_t seed);
  void fill_vgradient(const QRect& r, Rgb top, Rgb bottom, int amplitude, std::uint32_t seed);

  // Draws a picture already at device size with its top-left corner on
  // logical point (x, y).
  void draw_image(int x, int y, const QImage& device_picture);
  // Lets a painter draw in logical coordinates.
  void to_logical(QPainter& p) const;

  TextStyle device_style(const TextStyle& style) const;
  void text_at_ink(int left, int top, const QString& text, const TextStyle& style);
  void text_baseline(int x, int baseline, const QString& text, const TextStyle& style);
  void text_centred(const QRect& box, const QString& text, const TextStyle& style);
  void text_fitted(const QRect& box, const QString& text, const TextStyle& style);

 private:
  QImage& img_;
  double scale_;
};

}  // namespace sorvane::draw
