#include "analysis/card_layout.h"

namespace sorvane {

namespace {

struct LogicalRect {
  int left, top, right, bottom;  // inclusive
  bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// What differs between users inside the shared part below the cover: the
// field values beside their labels, and the icons of the bar (lit, greyed,
// badged as each user chose).
constexpr LogicalRect kFieldValues{88, 247, 445, 320};
constexpr LogicalRect kIconRows{17, 615, 368, 667};

}  // namespace

bool is_shared_card_pixel(int x, int y) {
  if (x < 0 || y < 0 || x >= kCardWidth || y >= kCardHeight) return false;
  // The outline runs down both sides of the cover too, below its rounded
  // corners; the rest of the cover is the user's.
  if (y < kDividerTop) return (x == 0 || x == kCardWidth - 1) && y >= 4;
  // The rounded bottom corners show the desktop behind the window.
  if (y >= 676 && (x < 4 || x > kCardWidth - 5)) return false;
  return !kFieldValues.contains(x, y) && !kIconRows.contains(x, y);
}

}  // namespace sorvane
