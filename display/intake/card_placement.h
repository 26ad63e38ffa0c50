#pragma once

// Where a new background goes: a picture holding a profile card is placed
// so that the card's top-left corner lies at the display area's, where the
// overlay fits the card's icon bar; a card drawn at another display scale
// is first brought to 100 %. Any other picture stays at the top-left.
// Nothing here decodes: the search and the scaling read the pixels the
// intake decoded.

#include <memory>
#include <optional>

#include "analysis/card_finder.h"
#include "common/arrived_picture.h"
#include "display/intake/picture_intake.h"

namespace sorvane {

struct PlacedBackground {
  // The picture as the area shows it: the one taken in or, when the card
  // was brought to 100 %, those pixels, with an arrival that says so.
  IntakePicture picture;
  // Where the picture's top-left corner goes in the display area.
  int origin_x = 0;
  int origin_y = 0;
  // The card, in the taken-in picture's pixels, when one was found.
  std::optional<CardMatch> card;
};

// Places a picture the intake took in. Pictures without a card come back
// unchanged at (0, 0); so does one whose card could not be brought to 100 %
// for want of memory.
PlacedBackground place_background(IntakePicture picture, const CardReference& reference) noexcept;

// The pixels of a picture that came in earlier, made again from its bytes
// with one decode (under the decoders' bounds, as at its intake) and, when
// its card was brought to 100 %, scaled again the same way: exactly the
// pixels the area showed for it. The reason when that fails.
IntakeResult remake_background(std::shared_ptr<const ArrivedPicture> arrival);

}  // namespace sorvane
