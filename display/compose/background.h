#pragma once

#include <cstddef>

#include "common/colour.h"
#include "common/raster.h"

namespace sorvane {

// The display area's background: the fill everywhere, and over it at most
// one rectangle of picture pixels. Only that rectangle is held, not a
// raster of the whole area: a picture placed at its own size costs no more
// memory than its part the area shows, and the program's built-in
// background is read straight from its prepared pixels.
//
// Move-only: the picture pixels may be the background's own.
class Background {
 public:
  Background() = default;  // an empty area
  Background(Background&&) noexcept = default;
  Background& operator=(Background&&) noexcept = default;
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;

  // An area of width x height showing `fill`.
  static Background filled(int width, int height, Pixel fill);

  // `picture` placed with its top-left corner at (left, top) of the area;
  // whatever falls outside the area is cut off.
  Background with_picture(PixelRaster picture, int left, int top) &&;

  // The same, with pixels the background does not own: `rows` rows of
  // `columns` pixels, `stride` pixels apart, which must outlive every
  // background that refers to them (the program's prepared pixels do).
  Background with_borrowed_picture(const Pixel* pixels, std::ptrdiff_t stride, int columns,
                                   int rows, int left, int top) &&;

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ <= 0 || height_ <= 0; }

  // Writes the n pixels of row y from column x on (all inside the area) to
  // `out`, each with its transparency byte replaced by `top`.
  void copy_row(int x, int y, int n, Pixel top, Pixel* out) const;

  Pixel at(int x, int y) const;

  // The whole area as one raster.
  PixelRaster to_raster() const;

 private:
  int width_ = 0;
  int height_ = 0;
  Pixel fill_ = 0;
  PixelRaster owned_;  // the picture, when it is the background's own
  // The picture's visible part: area rectangle [left_, right_) x [top_,
  // bottom_), whose pixel (x, y) is pixels_[(y - top_) * stride_ + x - left_].
  const Pixel* pixels_ = nullptr;
  std::ptrdiff_t stride_ = 0;
  int left_ = 0;
  int top_ = 0;
  int right_ = 0;
  int bottom_ = 0;
};

}  // namespace sorvane
