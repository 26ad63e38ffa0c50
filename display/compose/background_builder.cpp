/*
 * Builds the display area's background from a shared decoded picture and a placement mode.
 * Top-left and centred placements give the shared pixels to Background::with_picture with an
 * offset, so nothing is copied. Tiled placement fills a new raster with repeated 1:1 copies, and
 * stretched placement resamples into a new raster; either raster is then placed at (0, 0).
 * Resampling either picks one source pixel per cell or averages areas with integer weights from
 * area_taps, first across and then down.
 */
#include "display/compose/background_builder.h"

#include <algorithm>
#include <cstdint>
#include <vector>


namespace sorvane {

namespace {

// Copies `picture` 1:1 with its top-left corner at (left, top) of `target`,
// cutting off whatever falls outside.
void place(const SharedPixels& picture, int left, int top, PixelRaster& target) {
  const int x0 = std::max(0, left);
  const int y0 = std::max(0, top);
  const int x1 = std::min(target.width, left + picture.width());
  const int y1 = std::min(target.height, top + picture.height());
  // A picture lying wholly outside the target leaves it untouched.
  if (x0 >= x1 || y0 >= y1) return;
  for (int y = y0; y < y1; ++y)
    std::copy_n(picture.row(y - top) + (x0 - left), x1 - x0, target.row(y) + x0);
}

// One axis of area averaging: destination cell i covers source
// [i * n / m, (i + 1) * n / m); weights are in units of 1 / m of a source
// pixel, so that every cell's weights add up to n.
struct Tap {
  int first;
  std::vector<std::int64_t> weights;
};

std::vector<Tap> area_taps(int n, int m) {
  std::vector<Tap> taps(static_cast<std::size_t>(m));
  // Example: 3 source pixels into 2 cells gives cell 0 first 0 with weights {2, 1}, and cell 1
  // first 1 with weights {1, 2}; each cell's weights sum to 3.
  for (int i = 0; i < m; ++i) {
    const std::int64_t a = static_cast<std::int64_t>(i) * n;  // in units of 1/m
    const std::int64_t b = a + n;
    Tap& t = taps[static_cast<std::size_t>(i)];
    t.first = static_cast<int>(a / m);
    // The loop stops at the first source pixel that starts at or past the cell's end, and s < n
    // keeps the last cell inside the source.
    for (std::int64_t s = t.first; s * m < b && s < n; ++s) {
      const std::int64_t lo = std::max(a, s * m);
      const std::int64_t hi = std::min(b, (s + 1) * m);
      t.weights.push_back(hi - lo);
    }
  }
  return taps;
}

}  // namespace

PixelRaster resample(const SharedPixels& source, int width, int height, bool smooth) {
  PixelRaster out;
  if (source.empty() || width <= 0 || height <= 0) return out;
  out.width = width;
  out.height = height;
  out.pixels.resize(static_cast<std::size_t>(width) * height);
  if (!smooth) {
    for (int y = 0; y < height; ++y) {
      // The 64-bit product cannot overflow; for example, 3 rows picked down to 2 take source rows
      // 0 and 1.
      const Pixel* src = source.row(static_cast<int>(static_cast<std::int64_t>(y) *
                                                     source.height() / height));
      Pixel* dst = out.row(y);
      for (int x = 0; x < width; ++x)
        dst[x] = src[static_cast<std::int64_t>(x) * source.width() / width];
    }
    return out;
  }
  const std::vector<Tap> xs = area_taps(source.width(), width);
  const std::vector<Tap> ys = area_taps(source.height(), height);
  // Horizontal pass into 4 channels of 64-bit sums, then vertical.
  std::vector<std::int64_t> rows(static_cast<std::size_t>(width) * source.height() * 4);
  for (int y = 0; y < source.height(); ++y) {
    const Pixel* src = source.row(y);
    std::int64_t* acc = rows.data() + static_cast<std::size_t>(y) * width * 4;
    for (int x = 0; x < width; ++x) {
      const Tap& t = xs[static_cast<std::size_t>(x)];
      std::int64_t c[4] = {0, 0, 0, 0};
      for (std::size_t k = 0; k < t.weights.size(); ++k) {
        const Pixel p = src[t.first + static_cast<int>(k)];
        // All four bytes are averaged, the transparency byte included.
        for (int ch = 0; ch < 4; ++ch) c[ch] += ((p >> (8 * ch)) & 0xFF) * t.weights[k];
      }
      for (int ch = 0; ch < 4; ++ch) acc[x * 4 + ch] = c[ch];
    }
  }
  // The horizontal weights sum to the source width and the vertical ones to its height, so
  // dividing by their product, rounded half up, gives each channel's mean in 0..255.
  const std::int64_t total = static_cast<std::int64_t>(source.width()) * source.height();
  for (int y = 0; y < height; ++y) {
    const Tap& t = ys[static_cast<std::size_t>(y)];
    Pixel* dst = out.row(y);
    for (int x = 0; x < width; ++x) {
      std::int64_t c[4] = {0, 0, 0, 0};
      for (std::size_t k = 0; k < t.weights.size(); ++k) {
        const std::int64_t* acc =
            rows.data() + (static_cast<std::size_t>(t.first) + k) * width * 4 + x * 4;
        for (int ch = 0; ch < 4; ++ch) c[ch] += acc[ch] * t.weights[k];
      }
      Pixel p = 0;
      for (int ch = 0; ch < 4; ++ch)
        p |= static_cast<Pixel>((c[ch] + total / 2) / total) << (8 * ch);
      dst[x] = p;
    }
  }
  return out;
}

Background build_background(const SharedPixels& picture, int width, int height,
                            Pixel fill_pixel, PicDrawMode mode, bool smooth, int origin_x,
                            int origin_y) {
  Background background = Background::filled(width, height, fill_pixel);
  // A zero-sized area or an empty picture leaves the fill alone.
  if (background.empty() || picture.empty()) return background;

  switch (mode) {
    case PicDrawMode::kTopLeft:
      return std::move(background).with_picture(picture, origin_x, origin_y);
    case PicDrawMode::kCentred:
      return std::move(background)
          .with_picture(picture, (width - picture.width()) / 2, (height - picture.height()) / 2);
    case PicDrawMode::kTiled: {
      PixelRaster tiled;
      tiled.width = width;
      tiled.height = height;
      tiled.pixels.resize(static_cast<std::size_t>(width) * height);
      // Tiles step from (0, 0) by the picture's size until they cover the area, and place clips
      // the last row and column of tiles.
      for (int top = 0; top < height; top += picture.height())
        for (int left = 0; left < width; left += picture.width()) place(picture, left, top, tiled);
      return std::move(background).with_picture(SharedPixels::own(std::move(tiled)), 0, 0);
    }
    case PicDrawMode::kStretched:
      return std::move(background)
          .with_picture(SharedPixels::own(resample(picture, width, height, smooth)), 0, 0);
  }
  // Reached only for a mode value outside the four enumerators, which leaves the fill alone.
  return background;
}

}  // namespace sorvane
