#pragma once

// Where the overlay and the panel lie on a background picture as it came
// in, when the display area shows them over it: the whole picture's
// layers (display/compose/whole_picture.h). The area shows every picture
// at 100 %; a picture whose card was brought to 100 % from a display scale
// gets its layers at that scale instead, on the client's own pixel grid
// counted from the card's corner (device_edge in analysis/card_layout.h),
// so that a lit bar drawn at that scale lies exactly over the card's bar.

#include "analysis/card_layout.h"
#include "common/arrived_picture.h"

namespace sorvane {

struct WholePlacement {
  // The scale the layers are drawn at: the card's, when it was brought to
  // 100 %; else 100 %.
  CardScale scale;
  // The top-left corners of the overlay and of the panel, in the pixels of
  // the picture as it came (either may lie outside it).
  int overlay_x = 0;
  int overlay_y = 0;
  int panel_x = 0;
  int panel_y = 0;
};

// The layers' places for `arrival` shown with its top-left corner at the
// display area's (origin_x, origin_y) (DisplayModel::pic_origin).
WholePlacement place_whole_layers(const ArrivedPicture& arrival, int origin_x,
                                  int origin_y) noexcept;

}  // namespace sorvane
