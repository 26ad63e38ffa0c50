/*
 * Loads the picture, looks for a card in it, and offsets the picture so that the card's corner
 * meets the area's. A card drawn at another scale is brought to 100 % and re-encoded as BMP;
 * otherwise the given bytes come back.
 */
#include "analysis/card_placement.h"

#include <utility>

#include "analysis/card_scaling.h"
#include "display/picture.h"
#include "services/bmp_encoder.h"

namespace sorvane {

PlacedBackground place_background(ByteBuffer bytes, const CardReference& reference) noexcept {
  PlacedBackground placed;
  const std::optional<PixelRaster> picture = load_picture(bytes);
  const std::optional<CardMatch> card =
      picture ? find_card(*picture, reference) : std::nullopt;
  if (card && card->scale != CardScale{1, 1}) {
    std::optional<CardAt100> at100 = scale_to_100(*picture, card->x, card->y, card->scale);
    ByteBuffer encoded = at100 ? encode_bmp24(at100->picture) : ByteBuffer{};
    if (!encoded.empty()) {
      placed.bytes = std::move(encoded);
      // The origin is the negated corner in the picture at 100 %: a card at (120, 40) puts the
      // picture's corner at (-120, -40).
      placed.origin_x = -at100->card_x;
      placed.origin_y = -at100->card_y;
      placed.card = card;
      return placed;
    }
    // Not enough memory to bring it to 100 %: shown as it came.
  } else if (card) {
    placed.origin_x = -card->x;
    placed.origin_y = -card->y;
    placed.card = card;
  }
  placed.bytes = std::move(bytes);
  return placed;
}

}  // namespace sorvane
