#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

#include "common/colour.h"
#include "common/raster.h"

namespace sorvane {

// An opaque picture's pixels, read-only and shared by whoever shows them:
// the display area, its background and the undo history's current step
// hold the same pixels, never a copy. Either the pixels of a decoded
// raster, kept alive by their holders, or pixels that live as long as the
// program (the built-in pictures'), which are only referred to.
//
// Rows from the top, `width()` pixels each with no gap between them.
class SharedPixels {
 public:
  SharedPixels() = default;

  // Takes the raster over; an empty raster gives no pixels. Nothing when
  // memory ran out for the small shared record (the raster is lost then).
  static SharedPixels own(PixelRaster raster) noexcept {
    SharedPixels s;
    if (raster.empty() ||
        raster.pixels.size() < static_cast<std::size_t>(raster.width) * raster.height)
      return s;
    try {
      auto held = std::make_shared<const PixelRaster>(std::move(raster));
      s.width_ = held->width;
      s.height_ = held->height;
      s.data_ = held->pixels.data();
      s.owner_ = std::move(held);
    } catch (const std::bad_alloc&) {
      return SharedPixels{};
    }
    return s;
  }

  // Refers to width x height pixels that outlive every holder.
  static SharedPixels borrowed(const Pixel* pixels, int width, int height) noexcept {
    SharedPixels s;
    if (pixels == nullptr || width <= 0 || height <= 0) return s;
    s.width_ = width;
    s.height_ = height;
    s.data_ = pixels;
    return s;
  }

  int width() const noexcept { return width_; }
  int height() const noexcept { return height_; }
  bool empty() const noexcept { return data_ == nullptr; }
  explicit operator bool() const noexcept { return !empty(); }
  const Pixel* data() const noexcept { return data_; }
  const Pixel* row(int y) const noexcept { return data_ + static_cast<std::size_t>(y) * width_; }
  Pixel at(int x, int y) const noexcept { return row(y)[x]; }
  std::size_t pixel_count() const noexcept { return static_cast<std::size_t>(width_) * height_; }

  // The same pixels, which share nothing with the caller's: a copy. Empty
  // when memory ran out.
  PixelRaster to_raster() const noexcept {
    PixelRaster r;
    if (empty()) return r;
    try {
      r.pixels.assign(data_, data_ + pixel_count());
    } catch (const std::bad_alloc&) {
      return PixelRaster{};
    }
    r.width = width_;
    r.height = height_;
    return r;
  }

  // The raster that was taken over, when these pixels are one (not
  // borrowed): what reads a whole raster can then read it in place.
  const PixelRaster* raster() const noexcept {
    return owner_ ? static_cast<const PixelRaster*>(owner_.get()) : nullptr;
  }

  // Whether both refer to the very same pixels.
  friend bool same_pixels(const SharedPixels& a, const SharedPixels& b) noexcept {
    return a.data_ == b.data_ && a.width_ == b.width_ && a.height_ == b.height_;
  }

 private:
  int width_ = 0;
  int height_ = 0;
  const Pixel* data_ = nullptr;
  std::shared_ptr<const void> owner_;  // null for borrowed pixels
};

}  // namespace sorvane
