// Where the window and its controls go on screens of every scale.
#include "app/controls/window_plan.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace sorvane {
namespace {

// The program's window as its description places it at 100 %: the display
// area, three buttons, the panel over the area, two file dialogs.
constexpr int kArea = 0, kUpload = 1, kPanel = 2, kToggle = 3, kSave = 4;
const std::vector<PlannedControl> kControls = {
    {{1, 0, 460, 878}, true},     {{467, 13, 40, 64}, false},  {{36, 169, 372, 435}, true},
    {{467, 133, 40, 88}, false},  {{467, 77, 40, 56}, false},  {{464, 224, 26, 26}, false, true},
    {{489, 224, 26, 26}, false, true}};

// A screen of `width` x `height` device pixels at `scale`, with a taskbar
// of 40 logical pixels at the bottom and a window frame of a thin border
// and a 30-pixel title bar.
ScreenFacts screen(int width, int height, double scale) {
  ScreenFacts f;
  f.scale = scale;
  const int w = static_cast<int>(std::lround(width / scale));
  const int h = static_cast<int>(std::lround(height / scale));
  f.screen = {0, 0, w, h};
  f.usable = {0, 0, w, h - 40};
  f.frame = {1, 30, 1, 1};
  return f;
}

struct ScaledRow {
  const char* name;
  int width, height;
  double scale;
  int k;
  bool fits;
};

class ScaledPlan : public ::testing::TestWithParam<ScaledRow> {};

TEST_P(ScaledPlan, PicksWholePixelsAndKeepsTheWindowInTheUsableArea) {
  const ScaledRow& row = GetParam();
  const ScreenFacts facts = screen(row.width, row.height, row.scale);
  const WindowPlan plan = plan_window(kControls, 523, 905, facts);
  const int k = plan.pixel_scale;
  EXPECT_EQ(k, row.k);
  EXPECT_EQ(plan.fits, row.fits);

  const PlanRect& outer = plan.outer;
  const PlanRect& usable = facts.usable;
  if (row.fits) {
    // Inside the usable area, centred in it to the pixel.
    EXPECT_GE(outer.x, usable.x);
    EXPECT_GE(outer.y, usable.y);
    EXPECT_LE(outer.right(), usable.right());
    EXPECT_LE(outer.bottom(), usable.bottom());
    EXPECT_LE(std::abs((outer.x - usable.x) - (usable.right() - outer.right())), 1);
    EXPECT_LE(std::abs((outer.y - usable.y) - (usable.bottom() - outer.bottom())), 1);
  } else {
    // Too large: the title bar stays within reach.
    EXPECT_EQ(outer.y, usable.y);
  }
  EXPECT_EQ(plan.client.width, outer.width - 2);
  EXPECT_EQ(plan.client.height, outer.height - 31);

  // The pictures: k x k device pixels each, the panel where it lies over
  // the area, each widget covering all of its grid's device pixels.
  const ControlPlan& area = plan.controls[kArea];
  const ControlPlan& panel = plan.controls[kPanel];
  EXPECT_EQ(area.grid, (PixelGrid{k, 0, k, 460, 878}));
  EXPECT_EQ(panel.grid, (PixelGrid{36 * k, 169 * k, k, 372, 435}));
  for (const ControlPlan* c : {&area, &panel}) {
    EXPECT_LE(c->place.x * row.scale, c->grid.x + 1e-9);
    EXPECT_LE(c->place.y * row.scale, c->grid.y + 1e-9);
    EXPECT_GE(c->place.right() * row.scale, c->grid.x + c->grid.device_width() - 1e-9);
    EXPECT_GE(c->place.bottom() * row.scale, c->grid.y + c->grid.device_height() - 1e-9);
    // No more than one logical pixel past the grid on any side.
    EXPECT_GT((c->place.x + 1) * row.scale, c->grid.x);
    EXPECT_LT((c->place.right() - 1) * row.scale, c->grid.x + c->grid.device_width());
  }
  EXPECT_EQ(area.exact, k == row.scale);

  // The buttons keep their size, order and tops, 6 pixels right of the area.
  for (int i : {kUpload, kSave, kToggle}) {
    const PlanRect& b = plan.controls[i].place;
    EXPECT_EQ(b.x, area.place.right() + 6);
    EXPECT_EQ(b.width, kControls[i].place.width);
    EXPECT_EQ(b.height, kControls[i].place.height);
    EXPECT_EQ(b.y, kControls[i].place.y);
  }
  EXPECT_EQ(plan.client.width, plan.controls[kUpload].place.right() + 1);
  EXPECT_EQ(plan.client.height, area.place.bottom());
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScaledPlan,
    ::testing::Values(ScaledRow{"full_hd_125", 1920, 1080, 1.25, 1, true},
                      ScaledRow{"full_hd_150", 1920, 1080, 1.5, 1, true},
                      ScaledRow{"full_hd_175", 1920, 1080, 1.75, 1, true},
                      ScaledRow{"full_hd_200_too_low_for_k2", 1920, 1080, 2.0, 1, true},
                      ScaledRow{"qhd_125", 2560, 1440, 1.25, 1, true},
                      ScaledRow{"qhd_150", 2560, 1440, 1.5, 1, true},
                      ScaledRow{"qhd_175", 2560, 1440, 1.75, 1, true},
                      ScaledRow{"qhd_200", 2560, 1440, 2.0, 1, true},
                      ScaledRow{"uhd_125", 3840, 2160, 1.25, 1, true},
                      ScaledRow{"uhd_150", 3840, 2160, 1.5, 1, true},
                      ScaledRow{"uhd_175", 3840, 2160, 1.75, 1, true},
                      ScaledRow{"uhd_200", 3840, 2160, 2.0, 2, true},
                      ScaledRow{"uhd_300_fits_at_k2_not_k3", 3840, 2160, 3.0, 2, true},
                      ScaledRow{"laptop_1366x768_125_fits_nowhere", 1366, 768, 1.25, 1, false},
                      ScaledRow{"below_100_still_whole_pixels", 1920, 1080, 0.75, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct At100Row {
  const char* name;
  int width, height;
  PlanMargins frame;
  PlanRect outer;
};

class PlanAt100 : public ::testing::TestWithParam<At100Row> {};

// At 100 % nothing moves: the description's places, its outer size, and
// the window centred on the whole screen as computed, even above its top.
TEST_P(PlanAt100, KeepsTheDescriptionAndCentresOnTheScreen) {
  const At100Row& row = GetParam();
  ScreenFacts facts = screen(row.width, row.height, 1.0);
  facts.frame = row.frame;
  const WindowPlan plan = plan_window(kControls, 523, 905, facts);
  EXPECT_EQ(plan.pixel_scale, 1);
  EXPECT_EQ(plan.outer, row.outer);
  for (std::size_t i = 0; i < kControls.size(); ++i) {
    EXPECT_EQ(plan.controls[i].place, kControls[i].place);
    if (kControls[i].draws_pixels) {
      const PlanRect& p = kControls[i].place;
      EXPECT_EQ(plan.controls[i].grid, (PixelGrid{p.x, p.y, 1, p.width, p.height}));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PlanAt100,
    ::testing::Values(
        At100Row{"laptop_1366x768_top_above_screen", 1366, 768, {}, {421, -68, 523, 905}},
        At100Row{"full_hd", 1920, 1080, {}, {698, 87, 523, 905}},
        At100Row{"full_hd_with_a_thin_frame", 1920, 1080, {1, 20, 1, 1}, {698, 87, 523, 905}},
        // A frame that leaves less than the area's 878 rows: the window
        // grows downward just enough, from the same place.
        At100Row{"frame_taller_than_the_room", 1920, 1080, {8, 31, 8, 8}, {698, 87, 523, 917}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sorvane
