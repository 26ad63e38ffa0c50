#pragma once

// The whole picture: a background picture at its own size with pictures
// laid over it at places of their own, composed row by row as an encoder
// asks for the rows, so that the composite is never held whole unless a
// caller wants it so. Plain C++ over pixels, no Qt.
//
// Each layer's pixels are laid onto the row with the display area's blend
// (blend_pixel in composition.h: a pixel with transparency T moves what
// lies beneath toward it by (255 - T) / 255, no transparent colour, no
// extra alpha); whatever of a layer falls outside the background is cut
// off. Every pixel that no layer reaches is the background's own.

#include <cstddef>
#include <vector>

#include "common/raster.h"
#include "common/shared_pixels.h"

namespace sorvane {

// A picture laid over the background, its top-left corner at (x, y) in the
// background's pixels (either may be negative).
struct WholeLayer {
  SharedPixels pixels;  // with their transparency bytes
  int x = 0;
  int y = 0;
};

class WholePicture {
 public:
  WholePicture() = default;
  // The layers lie in order, the first lowest. Empty layers are left out.
  WholePicture(SharedPixels background, std::vector<WholeLayer> layers);

  int width() const noexcept { return background_.width(); }
  int height() const noexcept { return background_.height(); }
  bool empty() const noexcept { return background_.empty(); }

  // Row y (0 <= y < height()) as composed, every transparency byte 0: the
  // background's own row where no layer reaches it (or the row itself
  // when it holds no transparency byte but 0), else the row composed into
  // `scratch`, which has room for width() pixels.
  const Pixel* row(int y, Pixel* scratch) const noexcept;

  // Every row composed into one raster; empty when memory ran out.
  PixelRaster to_raster() const noexcept;

 private:
  SharedPixels background_;
  std::vector<WholeLayer> layers_;
};

}  // namespace sorvane
