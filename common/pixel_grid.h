#pragma once

#include <cstddef>
#include <optional>

#include "common/colour.h"

namespace sorvane {

// Where a picture control's pixels lie on the screen. On a scaled display
// each picture pixel is drawn as a square of `scale` x `scale` device
// pixels, never enlarged by a fraction or smoothed, so what the screen shows
// is what a save writes.
struct PixelGrid {
  // The control's top-left picture pixel, in device pixels from the top-left
  // of its window's client area.
  int x = 0;
  int y = 0;
  // Device pixels per picture pixel, each way; 1 at 100 %.
  int scale = 1;
  // The control's client area, in picture pixels.
  int width = 0;
  int height = 0;

  int device_width() const { return width * scale; }
  int device_height() const { return height * scale; }
  bool operator==(const PixelGrid& o) const {
    return x == o.x && y == o.y && scale == o.scale && width == o.width && height == o.height;
  }
  bool operator!=(const PixelGrid& o) const { return !(*this == o); }
};

// A control that draws its pixels on a grid (the display area, the panel).
class PixelGridOwner {
 public:
  virtual ~PixelGridOwner() = default;
  // Where the control's pixels lie now.
  virtual PixelGrid pixel_grid() const = 0;
  // Lays the pixels out as the window's plan says on a scaled display;
  // without a grid (at 100 %) they follow the control's own rectangle.
  // `exact`: the control's rectangle covers exactly the grid's device
  // pixels, no more.
  virtual void set_pixel_grid(const std::optional<PixelGrid>& grid, bool exact) = 0;
};

// Enlarges `rows` rows of `width` pixels (row i at src + i * src_stride) by
// `scale` each way, by repeating every pixel: writes rows * scale rows of
// width * scale pixels, row j at dst + j * dst_stride.
inline void enlarge_pixels(const Pixel* src, std::size_t src_stride, int width, int rows, int scale,
                           Pixel* dst, std::size_t dst_stride) {
  for (int y = 0; y < rows; ++y) {
    const Pixel* s = src + static_cast<std::size_t>(y) * src_stride;
    Pixel* first = dst + static_cast<std::size_t>(y) * scale * dst_stride;
    Pixel* d = first;
    for (int x = 0; x < width; ++x)
      for (int i = 0; i < scale; ++i) *d++ = s[x];
    // The other rows of the square repeat the first.
    for (int r = 1; r < scale; ++r) {
      Pixel* copy = first + static_cast<std::size_t>(r) * dst_stride;
      for (int x = 0; x < width * scale; ++x) copy[x] = first[x];
    }
  }
}

}  // namespace sorvane
