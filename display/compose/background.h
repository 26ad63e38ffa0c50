#pragma once

#include <cstddef>

#include "common/colour.h"
#include "common/raster.h"
#include "common/shared_pixels.h"

namespace sorvane {

// The display area's background: the fill everywhere, and over it at most
// one rectangle of picture pixels. The picture's pixels are shared, not
// copied: a picture placed at its own size is read where it lies, so that
// building the background again after a move costs nothing but a few
// numbers.
class Background {
 public:
  Background() = default;  // an empty area

  // An area of width x height showing `fill`.
  static Background filled(int width, int height, Pixel fill);

  // `picture` placed with its top-left corner at (left, top) of the area;
  // whatever falls outside the area is cut off. The background holds the
  // pixels as long as it lives.
  Background with_picture(SharedPixels picture, int left, int top) &&;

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
  SharedPixels picture_;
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
