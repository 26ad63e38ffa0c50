#include "display/intake/whole_placement.h"

#include "common/area_layout.h"
#include "display/intake/card_scaling.h"

namespace sorvane {

WholePlacement place_whole_layers(const ArrivedPicture& arrival, int origin_x,
                                  int origin_y) noexcept {
  WholePlacement p;
  if (!arrival.scaling) {
    // Shown as it came: the area's pixels are the picture's.
    p.overlay_x = -origin_x;
    p.overlay_y = -origin_y;
    p.panel_x = layout::kPanelLeft - origin_x;
    p.panel_y = layout::kPanelTop - origin_y;
    return p;
  }
  const ArrivedPicture::CardScaling& c = *arrival.scaling;
  p.scale = CardScale{c.numerator, c.denominator};
  // The area's (0, 0) as a logical pixel counted from the card's corner,
  // then each layer's corner on the client's grid from the card's device
  // corner.
  const int left = -origin_x - logical_pixels_before(c.card_x, p.scale);
  const int top = -origin_y - logical_pixels_before(c.card_y, p.scale);
  p.overlay_x = c.card_x + device_edge(left, p.scale);
  p.overlay_y = c.card_y + device_edge(top, p.scale);
  p.panel_x = c.card_x + device_edge(left + layout::kPanelLeft, p.scale);
  p.panel_y = c.card_y + device_edge(top + layout::kPanelTop, p.scale);
  return p;
}

}  // namespace sorvane
