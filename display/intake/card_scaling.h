#pragma once

// Bringing a screenshot taken at a display scale back to 100 % around a
// card found in it, on the client's own pixel grid: each pixel of the
// result is the average of exactly the device pixels that the client drew
// for that logical pixel (see device_edge in analysis/card_layout.h). Flat
// parts and the 1-pixel rules of the card come back exactly as at 100 %,
// and no stroke of a glyph is dropped, as picking pixels would drop some.
// Outside the card the same grid runs on to the picture's edges.

#include <optional>

#include "analysis/card_layout.h"
#include "common/raster.h"

namespace sorvane {

struct CardAt100 {
  PixelRaster picture;  // opaque
  int card_x = 0;       // where the card's top-left corner lies in it
  int card_y = 0;
};

// Nothing when the card's corner lies outside the picture, or memory ran
// out. At 100 % the picture comes back as it is.
std::optional<CardAt100> scale_to_100(const PixelRaster& picture, int card_x, int card_y,
                                      CardScale scale) noexcept;

// The whole logical pixels that lie before the card's corner on one axis
// (those whose device pixels all lie at or after device 0), with the
// corner at device `corner` >= 0: where the card's corner lies in the
// picture brought to 100 % (CardAt100's card_x for card_x, card_y for
// card_y).
int logical_pixels_before(int corner, CardScale scale) noexcept;

}  // namespace sorvane
