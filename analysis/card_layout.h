#pragma once

// The profile card's layout as every user's copy of it shares it: the
// client draws the window outline, the divider under the cover, the tab
// row, the content page with its edit button, field labels and scroll bar,
// the icon bar's band and rounded inner panel, and the bottom edge the same
// way for everyone. The cover, avatar, name, texts and which icons are lit
// differ from user to user and are left out.
//
// Coordinates are logical: pixels of the card as drawn at 100 %, (0, 0) its
// top-left corner. At a display scale s the client draws logical edge v at
// device pixel device_edge(v, s), so logical pixel v covers the device
// pixels [device_edge(v, s), device_edge(v + 1, s)).

#include <array>
#include <cmath>

namespace sorvane {

constexpr int kCardWidth = 460;
constexpr int kCardHeight = 679;
// The first row of the card's icon bar, where the overlay's band begins.
constexpr int kCardBarTop = 603;

// A display scale as a fraction: 5/4 is 125 %.
struct CardScale {
  int numerator = 1;
  int denominator = 1;

  double value() const { return static_cast<double>(numerator) / denominator; }
  int percent() const { return 100 * numerator / denominator; }
  friend bool operator==(CardScale a, CardScale b) {
    return a.numerator * b.denominator == b.numerator * a.denominator;
  }
  friend bool operator!=(CardScale a, CardScale b) { return !(a == b); }
};

// The usual display scales, 100 % first.
constexpr std::array<CardScale, 5> kCardScales = {
    CardScale{1, 1}, CardScale{5, 4}, CardScale{3, 2}, CardScale{7, 4}, CardScale{2, 1}};

// floor(v * s + 1/2), exactly, for any integer v.
inline int device_edge(int v, CardScale s) {
  const long long twice = 2LL * v * s.numerator + s.denominator;
  const long long d = 2LL * s.denominator;
  return static_cast<int>(twice >= 0 ? twice / d : -((-twice + d - 1) / d));
}

// The divider under the cover: two rows, green over x 2-238 and orange over
// x 239-457.
constexpr int kDividerTop = 184;
constexpr int kDividerGreenLeft = 2;
constexpr int kDividerOrangeLeft = 239;
constexpr int kDividerRight = 457;  // last orange column

// The icon bar's rounded inner panel: x 10-449 from row 611 on (its top
// rows rounded a few pixels in).
constexpr int kInnerPanelLeft = 10;
constexpr int kInnerPanelRight = 449;
constexpr int kInnerPanelTop = 611;

// Whether logical pixel (x, y) belongs to what every card shares, and so
// may be compared with the reference card.
bool is_shared_card_pixel(int x, int y);

}  // namespace sorvane
