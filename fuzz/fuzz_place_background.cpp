// libFuzzer target: placing a new background on arbitrary bytes, as a
// picture that comes in does: the intake, then the card search and, for a
// card drawn at another scale, bringing it to 100 %. Whatever is found,
// the picture made again from what is kept of it gives the same pixels,
// and a picture without a card stays as it came.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "display/intake/card_placement.h"
#include "display/intake/picture_intake.h"
#include "display/decode/picture.h"
#include "fuzz_limits.h"

namespace {

// A card of the right size and colours: its divider green and orange,
// everything else in bands of the page's colour, so that pictures with
// those colours reach the comparison.
const sorvane::CardReference& reference() {
  using namespace sorvane;
  static const CardReference r = [] {
    PixelRaster card{kCardWidth, kCardHeight,
                     std::vector<Pixel>(static_cast<std::size_t>(kCardWidth) * kCardHeight)};
    for (int y = 0; y < kCardHeight; ++y)
      for (int x = 0; x < kCardWidth; ++x)
        card.row(y)[x] = y == kDividerTop || y == kDividerTop + 1
                             ? (x < kDividerOrangeLeft ? make_pixel(84, 184, 0)
                                                       : make_pixel(248, 81, 10))
                             : make_pixel(235, 243, static_cast<std::uint8_t>(230 - y % 7));
    return *CardReference::from_card(card);
  }();
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sorvane;
  const IntakeResult in = intake_picture(data, size, fuzz::limits());
  if (!in.ok()) return 0;
  const PlacedBackground placed = place_background(in.picture(), reference());
  fuzz::require(placed.picture.arrival && !placed.picture.pixels.empty());
  if (!placed.card) {
    fuzz::require(placed.picture.arrival == in.picture().arrival &&
                  same_pixels(placed.picture.pixels, in.picture().pixels) &&
                  placed.origin_x == 0 && placed.origin_y == 0);
  } else {
    fuzz::require(placed.origin_x <= 0 && placed.origin_y <= 0);
  }
  const IntakeResult again = remake_background(placed.picture.arrival);
  fuzz::require(again.ok());
  const SharedPixels& a = again.picture().pixels;
  const SharedPixels& b = placed.picture.pixels;
  fuzz::require(a.width() == b.width() && a.height() == b.height() &&
                std::memcmp(a.data(), b.data(), a.pixel_count() * sizeof(Pixel)) == 0);
  return 0;
}
