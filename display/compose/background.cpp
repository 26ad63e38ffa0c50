#include "display/compose/background.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace sorvane {

namespace {

// How far ahead copy_row asks for the rows it will copy next.
constexpr int kRowsAhead = 2;

// Loops the compiler vectorises (the buffers never overlap).
void fill_marked(Pixel* out, int n, Pixel value) {
  for (int i = 0; i < n; ++i) out[i] = value;
}

void copy_marked(Pixel* __restrict out, const Pixel* __restrict source, int n, Pixel top) {
  for (int i = 0; i < n; ++i) out[i] = (source[i] & 0xFFFFFFu) | top;
}

}  // namespace

Background Background::filled(int width, int height, Pixel fill) {
  Background b;
  if (width <= 0 || height <= 0) return b;
  b.width_ = width;
  b.height_ = height;
  b.fill_ = fill;
  return b;
}

Background Background::with_picture(SharedPixels picture, int left, int top) && {
  // 64 bits, so that a picture far outside the area cannot overflow.
  const std::int64_t x0 = std::max<std::int64_t>(0, left);
  const std::int64_t y0 = std::max<std::int64_t>(0, top);
  const std::int64_t x1 = std::min<std::int64_t>(width_, std::int64_t{left} + picture.width());
  const std::int64_t y1 = std::min<std::int64_t>(height_, std::int64_t{top} + picture.height());
  if (picture.empty() || x0 >= x1 || y0 >= y1) {
    pixels_ = nullptr;
    picture_ = SharedPixels{};
    return std::move(*this);
  }
  const std::ptrdiff_t stride = picture.width();
  const Pixel* pixels = picture.data();
  picture_ = std::move(picture);
  left_ = static_cast<int>(x0);
  top_ = static_cast<int>(y0);
  right_ = static_cast<int>(x1);
  bottom_ = static_cast<int>(y1);
  stride_ = stride;
  pixels_ = pixels + (y0 - top) * stride + (x0 - left);
  return std::move(*this);
}

void Background::copy_row(int x, int y, int n, Pixel top, Pixel* out) const {
  const Pixel fill = (fill_ & 0xFFFFFFu) | top;
  if (pixels_ == nullptr || y < top_ || y >= bottom_) {
    fill_marked(out, n, fill);
    return;
  }
  const int end = x + n;
  const int a = std::clamp(left_, x, end);
  const int b = std::clamp(right_, x, end);
  fill_marked(out, a - x, fill);
  if (b > a) {
    const Pixel* source = pixels_ + (y - top_) * stride_ + (a - left_);
    // The area is composed row by row, and a large picture's rows lie far
    // apart: ask for a row ahead while this one is copied, so that a move
    // does not wait on memory for every row.
    if (y + kRowsAhead < bottom_) {
      const char* ahead = reinterpret_cast<const char*>(source + kRowsAhead * stride_);
      const char* end = reinterpret_cast<const char*>(source + kRowsAhead * stride_ + (b - a));
      for (; ahead < end; ahead += 64) __builtin_prefetch(ahead);
    }
    copy_marked(out + (a - x), source, b - a, top);
  }
  fill_marked(out + (b - x), end - std::max(a, b), fill);
}

Pixel Background::at(int x, int y) const {
  if (pixels_ != nullptr && x >= left_ && x < right_ && y >= top_ && y < bottom_)
    return pixels_[(y - top_) * stride_ + (x - left_)];
  return fill_;
}

PixelRaster Background::to_raster() const {
  PixelRaster r;
  if (empty()) return r;
  r.width = width_;
  r.height = height_;
  r.pixels.resize(static_cast<std::size_t>(width_) * height_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) r.row(y)[x] = at(x, y);
  return r;
}

}  // namespace sorvane
