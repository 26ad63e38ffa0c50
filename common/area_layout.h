#pragma once

// Where the composite's parts lie, written once: the display area in the
// window, the overlay over the area, the panel over the area. Every number
// is in the area's pixels at 100 % (picture pixels), (0, 0) the area's
// top-left pixel unless said otherwise. The window's description, the
// drawing tool, the whole-picture composition and the end-to-end harness
// (tests/e2e/area_layout.py reads this file) all take them from here.

namespace sorvane::layout {

// The display area, and its place in the window's client area.
constexpr int kAreaLeft = 1;
constexpr int kAreaTop = 0;
constexpr int kAreaWidth = 460;
constexpr int kAreaHeight = 878;

// The overlay picture, laid at the area's (0, 0): opaque only in the band
// of rows kOverlayBandTop to kOverlayBandBottom (both included), every
// column; every other pixel is fully transparent.
constexpr int kOverlayWidth = 460;
constexpr int kOverlayHeight = 879;
constexpr int kOverlayBandTop = 603;
constexpr int kOverlayBandBottom = 876;

// The panel picture, over the area.
constexpr int kPanelLeft = 35;
constexpr int kPanelTop = 169;
constexpr int kPanelWidth = 372;
constexpr int kPanelHeight = 435;

// The panel's place in the window's client area, as the window's
// description gives it.
constexpr int kPanelWindowLeft = kAreaLeft + kPanelLeft;
constexpr int kPanelWindowTop = kAreaTop + kPanelTop;

}  // namespace sorvane::layout
