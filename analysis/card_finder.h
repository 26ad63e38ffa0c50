#pragma once

// Finding a profile card in a screenshot: where its top-left corner lies
// and at which display scale the client drew it. Plain C++ over pixels; the
// reference is a card drawn at 100 % (the built-in one), of which only what
// every user's card shares is compared (analysis/card_layout.h).
//
// How: the divider under the cover (a green run followed by an orange run
// of lengths fixed by the scale) and the icon bar's dark inner panel (one
// run of a width fixed by the scale) are looked for row by row; each place
// where one is found proposes a corner and a scale. Each proposal is then
// compared with the reference's shared pixels, moved a few device pixels
// each way, and the best fit is kept. A fit counts when most of the
// compared pixels agree with the reference.

#include <array>
#include <optional>
#include <vector>

#include "analysis/card_layout.h"
#include "common/raster.h"

namespace sorvane {

// A card found in a picture.
struct CardMatch {
  int x = 0;  // the card's top-left corner, in the picture's pixels
  int y = 0;
  CardScale scale;
  double agreement = 0;  // share of the compared pixels that agree, 0-1
};

// The reference's shared pixels at every usual display scale, ready to be
// compared. Made once from the reference card.
class CardReference {
 public:
  // Nothing unless `card` is a whole card at 100 % (460 x 679).
  static std::optional<CardReference> from_card(const PixelRaster& card);

  // One compared pixel: its device offset from the card's corner at a
  // scale, and the colour it has in the reference. A logical pixel that
  // covers several device pixels is compared at two of them, one after the
  // other; `first` marks the first probe of each logical pixel.
  struct Probe {
    int dx;
    int dy;
    Pixel colour;
    bool first;
  };
  const std::vector<Probe>& probes(std::size_t scale_index) const { return probes_[scale_index]; }
  Pixel divider_green() const { return green_; }
  Pixel divider_orange() const { return orange_; }
  Pixel inner_panel() const { return inner_; }

 private:
  std::array<std::vector<Probe>, kCardScales.size()> probes_;
  Pixel green_ = 0;
  Pixel orange_ = 0;
  Pixel inner_ = 0;
};

// Below this share of agreeing pixels a fit is not taken for a card.
constexpr double kCardMinAgreement = 0.8;

// The card in `picture` that fits the reference best, if one fits well
// enough; nothing for a picture without a card. Never throws: memory that
// runs out finds nothing.
std::optional<CardMatch> find_card(const PixelRaster& picture,
                                   const CardReference& reference) noexcept;

}  // namespace sorvane
