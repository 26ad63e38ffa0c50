#include "display/intake/card_scaling.h"

#include <new>
#include <vector>

namespace sorvane {

namespace {

// The device pixels [first, first + count) that make one logical pixel.
struct Span {
  int first;
  int count;
};

// The logical pixels of one axis that lie wholly inside [0, length), with
// the card's corner at device `corner`; `corner_index` receives the index of
// the card's first logical pixel among them.
std::vector<Span> spans(int length, int corner, CardScale s, int* corner_index) {
  // From the first logical pixel that starts at or after device 0 ...
  *corner_index = logical_pixels_before(corner, s);
  int v = -*corner_index;
  // ... to the last that ends at or before the edge.
  std::vector<Span> out;
  for (; corner + device_edge(v + 1, s) <= length; ++v) {
    const int first = corner + device_edge(v, s);
    out.push_back({first, device_edge(v + 1, s) - device_edge(v, s)});
  }
  return out;
}

}  // namespace

int logical_pixels_before(int corner, CardScale s) noexcept {
  int v = -static_cast<int>(static_cast<long long>(corner) * s.denominator / s.numerator) - 2;
  while (corner + device_edge(v, s) < 0) ++v;
  return -v;
}

std::optional<CardAt100> scale_to_100(const PixelRaster& picture, int card_x, int card_y,
                                      CardScale scale) noexcept {
  if (picture.empty() || card_x < 0 || card_y < 0 || card_x >= picture.width ||
      card_y >= picture.height ||
      picture.pixels.size() < static_cast<std::size_t>(picture.width) * picture.height)
    return std::nullopt;
  if (scale == CardScale{1, 1}) {
    try {
      return CardAt100{picture, card_x, card_y};
    } catch (const std::bad_alloc&) {
      return std::nullopt;
    }
  }
  try {
    CardAt100 out;
    const std::vector<Span> columns = spans(picture.width, card_x, scale, &out.card_x);
    const std::vector<Span> rows = spans(picture.height, card_y, scale, &out.card_y);
    if (columns.empty() || rows.empty()) return std::nullopt;
    out.picture.width = static_cast<int>(columns.size());
    out.picture.height = static_cast<int>(rows.size());
    out.picture.pixels.resize(columns.size() * rows.size());
    // Column sums of each logical row's device rows, then the spans across.
    std::vector<unsigned> sums(static_cast<std::size_t>(picture.width) * 3);
    for (std::size_t j = 0; j < rows.size(); ++j) {
      std::fill(sums.begin(), sums.end(), 0u);
      for (int r = 0; r < rows[j].count; ++r) {
        const Pixel* src = picture.row(rows[j].first + r);
        for (int x = 0; x < picture.width; ++x) {
          sums[3 * x] += pixel_red(src[x]);
          sums[3 * x + 1] += pixel_green(src[x]);
          sums[3 * x + 2] += pixel_blue(src[x]);
        }
      }
      Pixel* dst = out.picture.row(static_cast<int>(j));
      for (std::size_t i = 0; i < columns.size(); ++i) {
        const Span& c = columns[i];
        const unsigned n = static_cast<unsigned>(c.count * rows[j].count);
        unsigned rgb[3] = {0, 0, 0};
        for (int k = 0; k < c.count; ++k)
          for (int ch = 0; ch < 3; ++ch) rgb[ch] += sums[3 * (c.first + k) + ch];
        dst[i] = make_pixel(static_cast<std::uint8_t>((rgb[0] + n / 2) / n),
                            static_cast<std::uint8_t>((rgb[1] + n / 2) / n),
                            static_cast<std::uint8_t>((rgb[2] + n / 2) / n));
      }
    }
    return out;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

}  // namespace sorvane
