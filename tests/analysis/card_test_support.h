#pragma once

// Pictures for the card finder's tests: the built-in card, drawn into
// desktops at any place and display scale.

#include <cstdint>
#include <optional>

#include "analysis/card_finder.h"
#include "app/pictures/builtin_pictures.h"
#include "common/raster.h"
#include "display/decode/picture.h"

namespace sorvane::card_test {

inline const PixelRaster& builtin_card() {
  static const PixelRaster card = [] {
    const builtin::EmbeddedBytes b = builtin::background_picture();
    return *load_picture(b.data, b.size);
  }();
  return card;
}

inline const CardReference& reference() {
  static const CardReference r = *CardReference::from_card(builtin_card());
  return r;
}

// A busy desktop: blocks of colour with a little noise, different for each
// seed, so that nothing in it is flat for long.
inline PixelRaster desktop(int width, int height, std::uint32_t seed) {
  PixelRaster r{width, height, std::vector<Pixel>(static_cast<std::size_t>(width) * height)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint32_t h = (static_cast<std::uint32_t>(x / 37) * 73856093u) ^
                        (static_cast<std::uint32_t>(y / 29) * 19349663u) ^ seed * 83492791u;
      h ^= h >> 13;
      h *= 0x5bd1e995u;
      const std::uint32_t n = (static_cast<std::uint32_t>(x * 31 + y * 17) ^ seed) % 9;
      r.row(y)[x] = make_pixel(static_cast<std::uint8_t>((h & 0xFF) / 2 + 60 + n),
                               static_cast<std::uint8_t>(((h >> 8) & 0xFF) / 2 + 60 + n),
                               static_cast<std::uint8_t>(((h >> 16) & 0xFF) / 2 + 60 + n));
    }
  }
  return r;
}

// The card drawn at `scale` the way the client draws itself there: each
// logical pixel fills its device span.
inline PixelRaster card_at_scale(const PixelRaster& card, CardScale s) {
  PixelRaster r;
  r.width = device_edge(card.width, s);
  r.height = device_edge(card.height, s);
  r.pixels.resize(static_cast<std::size_t>(r.width) * r.height);
  for (int ly = 0; ly < card.height; ++ly)
    for (int dy = device_edge(ly, s); dy < device_edge(ly + 1, s); ++dy)
      for (int lx = 0; lx < card.width; ++lx)
        for (int dx = device_edge(lx, s); dx < device_edge(lx + 1, s); ++dx)
          r.row(dy)[dx] = card.at(lx, ly);
  return r;
}

// `what` copied into `into` with its top-left corner at (x, y), cut at the
// edges.
inline void paste(const PixelRaster& what, PixelRaster& into, int x, int y) {
  for (int j = 0; j < what.height; ++j)
    for (int i = 0; i < what.width; ++i)
      if (x + i >= 0 && y + j >= 0 && x + i < into.width && y + j < into.height)
        into.row(y + j)[x + i] = what.at(i, j);
}

}  // namespace sorvane::card_test
