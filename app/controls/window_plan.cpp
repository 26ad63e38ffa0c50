#include "app/controls/window_plan.h"

#include <algorithm>
#include <cmath>

namespace sorvane {

namespace {

// Scales come as fractions such as 1.25 or 1.75 in floating point; a device
// edge that is a whole number of logical pixels must come out as one.
constexpr double kEpsilon = 1e-6;

int floor_div(int device, double scale) {
  return static_cast<int>(std::floor(device / scale + kEpsilon));
}

int ceil_div(int device, double scale) {
  return static_cast<int>(std::ceil(device / scale - kEpsilon));
}

bool whole(int logical, int device, double scale) {
  return std::fabs(logical * scale - device) < kEpsilon * std::max(1.0, std::fabs(device * 1.0));
}

bool inside(const PlanRect& r, const PlanRect& area) {
  return r.x >= area.x && r.y >= area.y && r.right() <= area.right() && r.bottom() <= area.bottom();
}

PlanRect outer_of(const PlanRect& client, const PlanMargins& frame) {
  return {client.x - frame.left, client.y - frame.top, client.width + frame.left + frame.right,
          client.height + frame.top + frame.bottom};
}

// Centred in `area`; where the window is larger, it starts at the area's
// left or top so that its title bar stays within reach.
int centred(int start, int length, int outer) {
  return outer > length ? start : start + (length - outer) / 2;
}

// The plan at 100 %: the description's places, its outer size, the window
// centred on the whole screen.
WindowPlan plan_at_100(const std::vector<PlannedControl>& controls, int outer_width,
                       int outer_height, const ScreenFacts& facts) {
  WindowPlan plan;
  int right = 0, bottom = 0;
  for (const PlannedControl& c : controls) {
    ControlPlan p;
    p.place = c.place;
    p.draws_pixels = c.draws_pixels;
    if (c.draws_pixels) p.grid = {c.place.x, c.place.y, 1, c.place.width, c.place.height};
    plan.controls.push_back(p);
    if (c.windowless) continue;
    right = std::max(right, c.place.right());
    bottom = std::max(bottom, c.place.bottom());
  }
  const PlanMargins& f = facts.frame;
  // The outer size is kept exactly, unless the frame is so large that the
  // controls would not fit: then the window grows just enough to hold them.
  const int client_width = std::max(outer_width - f.left - f.right, right);
  const int client_height = std::max(outer_height - f.top - f.bottom, bottom);
  const PlanRect place = centred_on_screen(facts.screen, outer_width, outer_height);
  plan.client = {place.x + f.left, place.y + f.top, client_width, client_height};
  plan.outer = outer_of(plan.client, f);
  plan.fits = inside(plan.outer, facts.usable);
  return plan;
}

// The plan on a scaled display with picture pixels of k x k device pixels;
// the window at the usable area's centre.
WindowPlan plan_scaled(const std::vector<PlannedControl>& controls, int k, const ScreenFacts& facts) {
  const double s = facts.scale;
  WindowPlan plan;
  plan.pixel_scale = k;

  // The picture controls' right edge at 100 %: what lies right of it moves
  // with it.
  int pictures_right_100 = 0;
  for (const PlannedControl& c : controls)
    if (c.draws_pixels) pictures_right_100 = std::max(pictures_right_100, c.place.right());

  int pictures_right = 0;
  for (const PlannedControl& c : controls) {
    ControlPlan p;
    p.draws_pixels = c.draws_pixels;
    if (c.draws_pixels) {
      p.grid = {c.place.x * k, c.place.y * k, k, c.place.width, c.place.height};
      const int left = p.grid.x, top = p.grid.y;
      const int right = left + p.grid.device_width(), bottom = top + p.grid.device_height();
      // The widget covers every device pixel of its grid.
      const int x0 = floor_div(left, s), y0 = floor_div(top, s);
      const int x1 = ceil_div(right, s), y1 = ceil_div(bottom, s);
      p.place = {x0, y0, x1 - x0, y1 - y0};
      p.exact = whole(x0, left, s) && whole(y0, top, s) && whole(x1, right, s) && whole(y1, bottom, s);
      pictures_right = std::max(pictures_right, x1);
    }
    plan.controls.push_back(p);
  }

  int left_margin = -1, right = 0, bottom = 0;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    ControlPlan& p = plan.controls[i];
    const PlanRect& at_100 = controls[i].place;
    if (controls[i].windowless) {
      p.place = at_100;
      continue;
    }
    // As much room right of the controls as the description leaves left
    // of them.
    left_margin = left_margin < 0 ? at_100.x : std::min(left_margin, at_100.x);
    if (!p.draws_pixels) {
      // Buttons keep their size, which the toolkit scales with their
      // captions, and their gap to the pictures.
      p.place = at_100;
      if (pictures_right_100 > 0 && at_100.x >= pictures_right_100)
        p.place.x += pictures_right - pictures_right_100;
    }
    right = std::max(right, p.place.right());
    bottom = std::max(bottom, p.place.bottom());
  }
  const int client_width = right + std::max(left_margin, 0);
  const int client_height = bottom;

  const PlanMargins& f = facts.frame;
  const int outer_width = client_width + f.left + f.right;
  const int outer_height = client_height + f.top + f.bottom;
  const int x = centred(facts.usable.x, facts.usable.width, outer_width);
  const int y = centred(facts.usable.y, facts.usable.height, outer_height);
  plan.outer = {x, y, outer_width, outer_height};
  plan.client = {x + f.left, y + f.top, client_width, client_height};
  plan.fits = inside(plan.outer, facts.usable);
  return plan;
}

}  // namespace

PlanRect centred_on_screen(const PlanRect& screen, int outer_width, int outer_height) {
  // Integer division in C++ truncates toward zero: (768 - 905) / 2 is -68.
  return {screen.x + (screen.width - outer_width) / 2, screen.y + (screen.height - outer_height) / 2,
          outer_width, outer_height};
}

WindowPlan plan_window(const std::vector<PlannedControl>& controls, int outer_width,
                       int outer_height, const ScreenFacts& facts) {
  if (facts.scale == 1.0) return plan_at_100(controls, outer_width, outer_height, facts);
  // The largest whole k no larger than the scale at which the window fits;
  // where none does, 1, the smallest the pixels can be drawn.
  const int largest = std::max(1, static_cast<int>(std::floor(facts.scale + kEpsilon)));
  for (int k = largest; k > 1; --k) {
    WindowPlan plan = plan_scaled(controls, k, facts);
    if (plan.fits) return plan;
  }
  return plan_scaled(controls, 1, facts);
}

}  // namespace sorvane
