/*
 * Places a taken-in picture so that a found card's corner lands at the area's origin, and can
 * rebuild those same pixels later. place_background searches the decoded raster, brings a card at
 * another scale to 100 % through scale_to_100 and records that scaling on a copied arrival.
 * remake_background decodes the kept bytes again and replays the recorded scaling, so both paths
 * give equal pixels.
 */
#include "display/intake/card_placement.h"

#include <new>
#include <utility>

#include "display/intake/card_scaling.h"

namespace sorvane {

namespace {

// The whole raster behind the pixels, copied only when they are borrowed
// (pictures that arrive are always decoded, so never in practice).
const PixelRaster* whole_raster(const SharedPixels& pixels, PixelRaster& copy) {
  if (const PixelRaster* raster = pixels.raster()) return raster;
  copy = pixels.to_raster();
  return copy.empty() ? nullptr : &copy;
}

// The card at (card_x, card_y) brought to 100 % from `scale`, or nothing.
std::optional<CardAt100> at_100(const SharedPixels& pixels, int card_x, int card_y,
                                CardScale scale) {
  // Owns any copy whole_raster makes; it must outlive the scale_to_100 call that reads through the
  // returned pointer.
  PixelRaster copy;
  const PixelRaster* raster = whole_raster(pixels, copy);
  if (raster == nullptr) return std::nullopt;
  return scale_to_100(*raster, card_x, card_y, scale);
}

}  // namespace

PlacedBackground place_background(IntakePicture picture, const CardReference& reference) noexcept {
  PlacedBackground placed;
  PixelRaster copy;
  const PixelRaster* raster = picture.arrival ? whole_raster(picture.pixels, copy) : nullptr;
  const std::optional<CardMatch> card = raster ? find_card(*raster, reference) : std::nullopt;
  if (card && card->scale != CardScale{1, 1}) {
    std::optional<CardAt100> scaled = scale_to_100(*raster, card->x, card->y, card->scale);
    try {
      SharedPixels pixels = scaled ? SharedPixels::own(std::move(scaled->picture)) : SharedPixels{};
      if (!pixels.empty()) {
        // A copy, since the shared arrival is const: it is marked not as-is, so pic() encodes
        // these scaled pixels as a BMP rather than giving back the original bytes, and it carries
        // the scaling that remake_background replays.
        auto arrival = std::make_shared<ArrivedPicture>(*picture.arrival);
        arrival->shown_as_is = false;
        arrival->scaling =
            ArrivedPicture::CardScaling{card->x, card->y, card->scale.numerator,
                                        card->scale.denominator};
        // Negated so the picture's top-left goes before the area's: a card corner at (12, 40) in
        // the scaled picture puts the picture at (-12, -40).
        placed.origin_x = -scaled->card_x;
        placed.origin_y = -scaled->card_y;
        placed.card = card;
        placed.picture = {std::move(arrival), std::move(pixels)};
        return placed;
      }
    } catch (const std::bad_alloc&) {
    }
    // Not enough memory to bring it to 100 %: shown as it came.
  } else if (card) {
    placed.origin_x = -card->x;
    placed.origin_y = -card->y;
    placed.card = card;
  }
  placed.picture = std::move(picture);
  return placed;
}

IntakeResult remake_background(std::shared_ptr<const ArrivedPicture> arrival) {
  if (!arrival) return IntakeFailure::NoData;
  IntakeResult decoded = intake_again(arrival);
  if (!decoded) return decoded;
  // Nothing was scaled at intake, so the fresh decode already matches what was shown.
  if (!arrival->scaling) return decoded;
  SharedPixels pixels = std::move(decoded).take_picture().pixels;
  if (const auto& s = arrival->scaling) {
    std::optional<CardAt100> scaled =
        at_100(pixels, s->card_x, s->card_y, CardScale{s->numerator, s->denominator});
    if (!scaled) return IntakeFailure::OutOfMemory;
    pixels = SharedPixels::own(std::move(scaled->picture));
    if (pixels.empty()) return IntakeFailure::OutOfMemory;
  }
  return IntakePicture{std::move(arrival), std::move(pixels)};
}

}  // namespace sorvane
