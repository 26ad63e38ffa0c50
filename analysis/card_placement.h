#pragma once

// Where a new background goes: a picture holding a profile card is placed
// so that the card's top-left corner lies at the display area's, where the
// overlay fits the card's icon bar; a card drawn at another display scale
// is first brought to 100 %. Any other picture stays at the top-left.

#include <optional>

#include "analysis/card_finder.h"
#include "common/byte_buffer.h"

namespace sorvane {

struct PlacedBackground {
  // The background's bytes: the given ones, unchanged, unless the card was
  // brought to 100 %; then that picture as a 24-bit BMP.
  ByteBuffer bytes;
  // Where the picture's top-left corner goes in the display area.
  int origin_x = 0;
  int origin_y = 0;
  // The card, in the given picture's pixels, when one was found.
  std::optional<CardMatch> card;
};

// `bytes` are a picture file that the general loader reads (what the
// intake gives). Bytes it cannot read, and pictures without a card, come
// back unchanged at (0, 0).
PlacedBackground place_background(ByteBuffer bytes, const CardReference& reference) noexcept;

}  // namespace sorvane
