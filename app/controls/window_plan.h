#pragma once

#include <vector>

#include "common/pixel_grid.h"

namespace sorvane {

// Where the main window and its controls go on a screen of a given display
// scale. Plain arithmetic, no toolkit: the main window applies the plan.
//
// At 100 % the window keeps the size its description gives and is centred
// on the screen as computed, even where that puts its title bar above the
// screen. On a scaled display the toolkit enlarges everything by the scale,
// texts among them, except the picture controls: their pixels are drawn as
// whole squares of k x k device pixels, k the largest whole number no
// larger than the scale at which the window still fits the screen's usable
// area. The other controls keep their size in logical pixels and their
// place beside the picture controls, and the window, wrapped round its
// controls, is centred in the usable area.

struct PlanRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  int right() const { return x + width; }
  int bottom() const { return y + height; }
  bool operator==(const PlanRect& o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height;
  }
};

struct PlanMargins {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  bool operator==(const PlanMargins& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
  bool operator!=(const PlanMargins& o) const { return !(*this == o); }
};

// One control as the window's description places it, in pixels at 100 %.
struct PlannedControl {
  PlanRect place;
  bool draws_pixels = false;  // a picture control: drawn on a pixel grid
  bool windowless = false;    // shows nothing on the window (a file dialog)
};

// What the window learns of the screen it is on. Rectangles and margins in
// logical pixels, as the toolkit gives them.
struct ScreenFacts {
  double scale = 1.0;      // device pixels per logical pixel
  PlanRect screen;         // the whole screen
  PlanRect usable;         // the screen less its taskbars and panels
  PlanMargins frame;       // the window's frame round its client area
};

struct ControlPlan {
  PlanRect place;          // the widget, in the window's logical pixels
  bool draws_pixels = false;
  PixelGrid grid;          // picture controls: where their pixels go
  // The widget's rectangle covers exactly the device pixels of its grid;
  // otherwise it reaches a little past them on some side.
  bool exact = true;
};

struct WindowPlan {
  int pixel_scale = 1;     // k
  PlanRect outer;          // the window with its frame, logical pixels
  PlanRect client;         // the client area, logical pixels
  std::vector<ControlPlan> controls;  // in the order given
  bool fits = true;        // the whole window lies in the usable area
};

// The place start-up gives a window of `outer` size on a screen
// of `screen` size: centred, each division truncated toward zero, so a screen
// lower than the window gives a negative top.
PlanRect centred_on_screen(const PlanRect& screen, int outer_width, int outer_height);

// The plan for a window whose description gives `outer_width` x
// `outer_height` as its outer size at 100 %.
WindowPlan plan_window(const std::vector<PlannedControl>& controls, int outer_width,
                       int outer_height, const ScreenFacts& facts);

}  // namespace sorvane
