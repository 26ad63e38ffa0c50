#include "display/compose/background_builder.h"

#include <algorithm>
#include <optional>

#include "display/decode/prepared_pictures.h"
#include "display/picture.h"

namespace sorvane {

namespace {

// Copies `picture` 1:1 with its top-left corner at (left, top) of `target`,
// cutting off whatever falls outside.
void place(const PixelRaster& picture, int left, int top, PixelRaster& target) {
  const int x0 = std::max(0, left);
  const int y0 = std::max(0, top);
  const int x1 = std::min(target.width, left + picture.width);
  const int y1 = std::min(target.height, top + picture.height);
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
  for (int i = 0; i < m; ++i) {
    const std::int64_t a = static_cast<std::int64_t>(i) * n;  // in units of 1/m
    const std::int64_t b = a + n;
    Tap& t = taps[static_cast<std::size_t>(i)];
    t.first = static_cast<int>(a / m);
    for (std::int64_t s = t.first; s * m < b && s < n; ++s) {
      const std::int64_t lo = std::max(a, s * m);
      const std::int64_t hi = std::min(b, (s + 1) * m);
      t.weights.push_back(hi - lo);
    }
  }
  return taps;
}

// The picture's top-left min(w, width) x min(h, height) pixels, decoding
// no more of it than that.
std::optional<PixelRaster> load_picture_top_left(const std::uint8_t* pic, std::size_t size,
                                                 int width, int height) {
  std::optional<PictureRegion> region = load_picture_region(pic, size, 0, 0, width, height);
  if (!region) return std::nullopt;
  return std::move(region->pixels);
}

}  // namespace

PixelRaster resample(const PixelRaster& source, int width, int height, bool smooth) {
  PixelRaster out;
  if (source.empty() || width <= 0 || height <= 0) return out;
  out.width = width;
  out.height = height;
  out.pixels.resize(static_cast<std::size_t>(width) * height);
  if (!smooth) {
    for (int y = 0; y < height; ++y) {
      const Pixel* src = source.row(static_cast<int>(static_cast<std::int64_t>(y) *
                                                     source.height / height));
      Pixel* dst = out.row(y);
      for (int x = 0; x < width; ++x)
        dst[x] = src[static_cast<std::int64_t>(x) * source.width / width];
    }
    return out;
  }
  const std::vector<Tap> xs = area_taps(source.width, width);
  const std::vector<Tap> ys = area_taps(source.height, height);
  // Horizontal pass into 4 channels of 64-bit sums, then vertical.
  std::vector<std::int64_t> rows(static_cast<std::size_t>(width) * source.height * 4);
  for (int y = 0; y < source.height; ++y) {
    const Pixel* src = source.row(y);
    std::int64_t* acc = rows.data() + static_cast<std::size_t>(y) * width * 4;
    for (int x = 0; x < width; ++x) {
      const Tap& t = xs[static_cast<std::size_t>(x)];
      std::int64_t c[4] = {0, 0, 0, 0};
      for (std::size_t k = 0; k < t.weights.size(); ++k) {
        const Pixel p = src[t.first + static_cast<int>(k)];
        for (int ch = 0; ch < 4; ++ch) c[ch] += ((p >> (8 * ch)) & 0xFF) * t.weights[k];
      }
      for (int ch = 0; ch < 4; ++ch) acc[x * 4 + ch] = c[ch];
    }
  }
  const std::int64_t total = static_cast<std::int64_t>(source.width) * source.height;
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

Background build_background(const std::uint8_t* pic, std::size_t size, int width, int height,
                            Pixel fill_pixel, PicDrawMode mode, bool smooth, int origin_x,
                            int origin_y) {
  Background background = Background::filled(width, height, fill_pixel);
  if (background.empty() || size == 0) return background;

  // A picture with prepared pixels (the built-in background) placed at its
  // own size is read from them where they are.
  if (mode == PicDrawMode::kTopLeft || mode == PicDrawMode::kCentred) {
    if (const PreparedPicture* prepared = find_prepared_picture(pic, size)) {
      const bool centred = mode == PicDrawMode::kCentred;
      const int left = centred ? (width - prepared->width) / 2 : origin_x;
      const int top = centred ? (height - prepared->height) / 2 : origin_y;
      return std::move(background)
          .with_borrowed_picture(prepared_pixel_words(*prepared), prepared->width,
                                 prepared->width, prepared->height, left, top);
    }
  }

  // Decode only what the area shows: the top-left width x height pixels
  // for the tiled placement, the part the area shows for the top-left and
  // centred ones; stretching needs the whole picture.
  switch (mode) {
    case PicDrawMode::kTopLeft:
    case PicDrawMode::kCentred: {
      const bool centred = mode == PicDrawMode::kCentred;
      int left = 0, top = 0;  // where the picture's (0, 0) goes
      std::optional<PictureRegion> region = load_picture_region(
          pic, size, [&](int w, int h) {
            left = centred ? (width - w) / 2 : origin_x;
            top = centred ? (height - h) / 2 : origin_y;
            const std::int64_t l = std::max<std::int64_t>(0, -std::int64_t{left});
            const std::int64_t t = std::max<std::int64_t>(0, -std::int64_t{top});
            const std::int64_t r = std::min<std::int64_t>(w, std::int64_t{width} - left);
            const std::int64_t b = std::min<std::int64_t>(h, std::int64_t{height} - top);
            if (r <= l || b <= t) return PictureRect{0, 0, 0, 0};
            return PictureRect{static_cast<int>(l), static_cast<int>(t), static_cast<int>(r - l),
                               static_cast<int>(b - t)};
          });
      if (!region || region->pixels.empty()) return background;
      const std::int64_t at_x = std::int64_t{left} + region->left;
      const std::int64_t at_y = std::int64_t{top} + region->top;
      return std::move(background)
          .with_picture(std::move(region->pixels), static_cast<int>(at_x), static_cast<int>(at_y));
    }
    case PicDrawMode::kTiled: {
      std::optional<PixelRaster> tile = load_picture_top_left(pic, size, width, height);
      if (!tile || tile->empty()) return background;
      PixelRaster tiled;
      tiled.width = width;
      tiled.height = height;
      tiled.pixels.resize(static_cast<std::size_t>(width) * height);
      for (int top = 0; top < height; top += tile->height)
        for (int left = 0; left < width; left += tile->width) place(*tile, left, top, tiled);
      return std::move(background).with_picture(std::move(tiled), 0, 0);
    }
    case PicDrawMode::kStretched: {
      std::optional<PixelRaster> picture = load_picture(pic, size);
      if (!picture || picture->empty()) return background;
      return std::move(background).with_picture(resample(*picture, width, height, smooth), 0, 0);
    }
  }
  return background;
}

}  // namespace sorvane
