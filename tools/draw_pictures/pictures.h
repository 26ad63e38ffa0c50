#pragma once

// The built-in pictures and the layout they share. The overlay's band must
// fall exactly on the background's icon bar, and the panel's list shows the
// same icons in the same order, so the geometry lives here in one place.

#include <QImage>
#include <QRect>

#include <string>

#include "analysis/card_layout.h"
#include "common/area_layout.h"

#include "canvas.h"
#include "writers.h"

namespace sorvane::draw {

// The card's own layout (its size, the icon bar, the divider) is the one
// the card finder reads: analysis/card_layout.h. Where the overlay and the
// panel lie over the display area is the program's: common/area_layout.h.
constexpr int kBackgroundHeight = kCardHeight;
constexpr int kOverlayHeight = layout::kOverlayHeight;
constexpr int kOverlayBandTop = layout::kOverlayBandTop;
constexpr int kOverlayBandBottom = layout::kOverlayBandBottom;  // last band row
constexpr int kPanelWidth = layout::kPanelWidth;
constexpr int kPanelHeight = layout::kPanelHeight;
constexpr int kDisplayHeight = layout::kAreaHeight;
static_assert(layout::kOverlayWidth == kCardWidth && layout::kAreaWidth == kCardWidth,
              "the overlay and the display area are as wide as the card");
static_assert(kOverlayBandTop == kCardBarTop, "the overlay's band starts on the card's icon bar");

// The icon bar: its first row, the inner rounded panel and the icon columns.
constexpr int kBarTop = kCardBarTop;
constexpr int kInnerLeft = kInnerPanelLeft;
constexpr int kInnerRight = kInnerPanelRight;
constexpr int kInnerTop = kInnerPanelTop;
constexpr int kIconColumns = 16;
inline int icon_column_x(int k) { return 19 + 22 * k; }
constexpr int kArrowLeftX = 374;   // left-pointing triangle spans x 374-378
constexpr int kArrowRightX = 384;  // right-pointing triangle spans x 384-388

// The overlay's ten icon rows: centre y and how many icons each holds.
constexpr int kOverlayRows = 10;
constexpr int kOverlayRowCentre[kOverlayRows] = {626, 649, 671, 699, 725, 751, 776, 801, 826, 853};
constexpr int kOverlayRowCount[kOverlayRows] = {16, 6, 16, 16, 16, 16, 16, 16, 16, 10};

// Where the panel lies over the display area.
constexpr int kPanelLeft = layout::kPanelLeft;
constexpr int kPanelTop = layout::kPanelTop;
constexpr Rgb kButtonFace{239, 239, 239};

// The aliased rounding of the bar's inner panel (about 5 pixels radius):
// row 611 spans x 14-444 and the last row x 14-445.
CornerInsets inner_panel_corners();

// A solid triangle 5 wide and 9 tall centred on row cy, pointing left or
// right, with its leftmost column at x.
void draw_arrow(QImage& img, int x, int cy, bool left, Rgb colour, Rgb shade);
class ScaledCanvas;
void draw_arrow(ScaledCanvas& c, int x, int cy, bool left, Rgb colour, Rgb shade);

QImage draw_background();      // 460 x 679, opaque
// The overlay and the panel as the client draws them at a display scale
// (1, 1.25, 1.5, 1.75 or 2), laid out in logical pixels the way the card is
// (scaled_canvas.h): logical edge v on device edge d(v) = floor(v * scale +
// 0.5). The overlay is d(460) x d(879), ARGB32, opaque exactly in the device
// rows [d(603), d(877)) that lie over the card's icon bar drawn at the same
// scale, every other pixel (255, 255, 255, 0). The panel is d(372) x d(435),
// opaque.
QImage draw_overlay(double scale = 1.0);
QImage draw_panel(double scale = 1.0);
QImage draw_window_icon();     // 92 x 92, alpha 0 / 150 / 255
// The program icon at size x size (32 is the embedded one), graded alpha at
// the edge; and the same design as a scalable SVG document.
QImage draw_program_icon(int size = 32);
Bytes draw_program_icon_svg();

// The file a picture drawn at `percent` is kept in: "overlay.png" at 100,
// "overlay-150.png" at 150.
std::string picture_file_name(const std::string& stem, const std::string& extension, int percent);

// The composite as the display area shows it: the button-face fill, the
// background and the overlay at (0, 0), the panel at (35, 169).
QImage compose_preview(const QImage& background, const QImage& overlay, const QImage& panel);

}  // namespace sorvane::draw
