#include "analysis/card_finder.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

namespace sorvane {

namespace {

// The logical rows and columns compared. They cross every edge between
// shared parts (divider and tab row, tab row and page, page and icon bar,
// band and inner panel, panel and bottom edge; the outline, the tab
// separators, the scroll bar, the inner panel's sides) and sample the flat
// parts between, and they miss the tab labels and field labels, whose
// glyphs the client draws afresh at every scale.
constexpr int kProbeRows[] = {184, 185, 186, 187, 190, 200, 210, 215, 216, 217, 218, 219,
                              222, 235, 340, 360, 400, 450, 500, 550, 590, 600, 601, 602,
                              603, 604, 606, 609, 610, 611, 612, 613, 614, 668, 669, 670,
                              671, 672, 674, 675, 676, 677, 678};
constexpr int kProbeColumns[] = {0,   1,   2,   3,   5,   8,   9,   10,  11,  12,  69,
                                 70,  137, 138, 205, 206, 273, 274, 341, 342, 409, 410,
                                 445, 446, 447, 448, 449, 450, 451, 456, 457, 458, 459};

int channel_distance(Pixel a, Pixel b) {
  return std::abs(int{pixel_red(a)} - int{pixel_red(b)}) +
         std::abs(int{pixel_green(a)} - int{pixel_green(b)}) +
         std::abs(int{pixel_blue(a)} - int{pixel_blue(b)});
}

bool close_to(Pixel p, Pixel colour) { return channel_distance(p, colour) <= 60; }

// The divider's two colours are saturated; a JPEG's halved colour
// resolution pales them where they meet the rows above and below, but
// leaves their hue. A pixel counts as the divider's green or orange when it
// is that colour or a paler one of the same hue.
bool divider_green(Pixel p, Pixel green) {
  const int r = pixel_red(p), g = pixel_green(p), b = pixel_blue(p);
  return close_to(p, green) || (g >= r + 40 && g >= b + 80);
}

bool divider_orange(Pixel p, Pixel orange) {
  const int r = pixel_red(p), g = pixel_green(p), b = pixel_blue(p);
  return close_to(p, orange) || (r >= g + 70 && r >= b + 100);
}

// A proposed corner and scale, from one place where the divider or the
// icon bar's inner panel was seen.
struct Proposal {
  int x;
  int y;
  std::size_t scale_index;
};

// A proposal already made by the same run on an earlier row.
bool already_proposed(const std::vector<Proposal>& proposals, const Proposal& p) {
  return std::any_of(proposals.begin(), proposals.end(), [&p](const Proposal& q) {
    return q.scale_index == p.scale_index && std::abs(q.x - p.x) <= 2 && p.y >= q.y &&
           p.y - q.y <= 16;
  });
}

constexpr std::size_t kMaxProposals = 64;

bool near_length(int seen, int wanted) { return std::abs(seen - wanted) <= 3 + wanted / 50; }

// Collects the proposals of one picture, row by row.
class Proposer {
 public:
  Proposer(const PixelRaster& picture, const CardReference& reference)
      : picture_(picture),
        green_(reference.divider_green()),
        orange_(reference.divider_orange()),
        inner_(reference.inner_panel()) {}

  std::vector<Proposal> run() {
    for (int y = 0; y < picture_.height && proposals_.size() < kMaxProposals; ++y) {
      const Pixel* row = picture_.row(y);
      // Every fourth pixel is enough to meet a run of 200 and more.
      for (int x = 0; x < picture_.width; x += 4) {
        if (divider_green(row[x], green_)) {
          x = divider_at(row, y, x);
        } else if (close_to(row[x], inner_)) {
          x = inner_panel_at(row, y, x);
        }
      }
    }
    return std::move(proposals_);
  }

 private:
  // The run of pixels like `like` through x: its first and last pixel.
  template <typename Like>
  std::pair<int, int> run_through(const Pixel* row, int x, Like like) const {
    int first = x, last = x;
    while (first > 0 && like(row[first - 1])) --first;
    while (last + 1 < picture_.width && like(row[last + 1])) ++last;
    return {first, last};
  }

  void propose(const Proposal& p) {
    if (!already_proposed(proposals_, p) && proposals_.size() < kMaxProposals)
      proposals_.push_back(p);
  }

  // The divider: a green run, then at once (or after a pixel or two that
  // blend both) an orange one, each as long as the scale makes it. Gives
  // where the scan goes on.
  int divider_at(const Pixel* row, int y, int x) {
    const auto green = [this](Pixel p) { return divider_green(p, green_); };
    const auto orange = [this](Pixel p) { return divider_orange(p, orange_); };
    const auto [g0, g1] = run_through(row, x, green);
    if (g1 - g0 + 1 < kDividerOrangeLeft - kDividerGreenLeft - 4) return g1;
    int o0 = g1 + 1;
    while (o0 < picture_.width && o0 <= g1 + 3 && !orange(row[o0])) ++o0;
    if (o0 >= picture_.width || !orange(row[o0])) return g1;
    const int o1 = run_through(row, o0, orange).second;
    for (std::size_t i = 0; i < kCardScales.size(); ++i) {
      const CardScale s = kCardScales[i];
      if (near_length(o0 - g0, device_edge(kDividerOrangeLeft, s) - device_edge(kDividerGreenLeft, s)) &&
          near_length(o1 - o0 + 1, device_edge(kDividerRight + 1, s) - device_edge(kDividerOrangeLeft, s)))
        propose({g0 - device_edge(kDividerGreenLeft, s), y - device_edge(kDividerTop, s), i});
    }
    return o1;
  }

  // The icon bar's inner panel above its first row of icons: one run as
  // wide as the panel, its rounded ends a few pixels in on its top rows.
  // Its middle gives the corner's x; the first row it is seen on, its y.
  // Large and flat, it stays recognisable where a JPEG has washed out the
  // thin divider.
  int inner_panel_at(const Pixel* row, int y, int x) {
    const auto inner = [this](Pixel p) { return close_to(p, inner_); };
    const auto [i0, i1] = run_through(row, x, inner);
    // Only the panel's top edge proposes, not every row of it.
    const int middle_x = (i0 + i1 + 1) / 2;
    if (y == 0 || inner(picture_.at(middle_x, y - 1))) return i1;
    for (std::size_t i = 0; i < kCardScales.size(); ++i) {
      const CardScale s = kCardScales[i];
      const int wanted = device_edge(kInnerPanelRight + 1, s) - device_edge(kInnerPanelLeft, s);
      if (i1 - i0 + 1 < wanted - 12 * s.numerator / s.denominator || i1 - i0 + 1 > wanted + 3)
        continue;
      const int middle = device_edge(kInnerPanelLeft + kInnerPanelRight + 1, {s.numerator, 2 * s.denominator});
      propose({middle_x - middle, y - device_edge(kInnerPanelTop, s), i});
    }
    return i1;
  }

  const PixelRaster& picture_;
  Pixel green_, orange_, inner_;
  std::vector<Proposal> proposals_;
};

std::vector<Proposal> propose(const PixelRaster& picture, const CardReference& reference) {
  return Proposer(picture, reference).run();
}

// How badly the reference's shared pixels, those of every `stride`-th
// logical pixel, fit the picture with the card's corner at (x, y): the
// mean channel distance, each pixel's capped so that a few covered pixels
// do not outweigh the rest. Pixels beyond the picture count as the worst
// fit. A sampled logical pixel is compared at both its device pixels: at
// one alone, a corner one device pixel off would fit as well.
constexpr int kWorstFit = 96;

struct Fit {
  double cost = 0;
  double agreement = 0;
};

Fit fit_at(const PixelRaster& picture, const std::vector<CardReference::Probe>& probes, int x,
           int y, std::size_t stride) {
  long long cost = 0;
  std::size_t agreeing = 0;
  std::size_t compared = 0;
  std::size_t logical = 0;
  for (std::size_t i = 0; i < probes.size(); ++i) {
    const CardReference::Probe& p = probes[i];
    if (p.first && logical++ % stride != 0) {
      // Skips the logical pixel: this probe and its second, if any.
      if (i + 1 < probes.size() && !probes[i + 1].first) ++i;
      continue;
    }
    const int px = x + p.dx;
    const int py = y + p.dy;
    ++compared;
    if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) {
      cost += kWorstFit;
      continue;
    }
    const int d = channel_distance(picture.at(px, py), p.colour);
    cost += std::min(d, kWorstFit);
    if (d <= 48) ++agreeing;
  }
  if (compared == 0) return {kWorstFit, 0};
  return {static_cast<double>(cost) / compared, static_cast<double>(agreeing) / compared};
}

// The best corner within a few device pixels of the proposal: first on a
// quarter of the shared pixels, then on all of them for the three best.
CardMatch settle(const PixelRaster& picture, const CardReference& reference, const Proposal& p) {
  constexpr int kReach = 3;
  const std::vector<CardReference::Probe>& probes = reference.probes(p.scale_index);
  struct Tried {
    int x, y;
    double cost;
  };
  std::vector<Tried> tried;
  for (int dy = -kReach; dy <= kReach; ++dy)
    for (int dx = -kReach; dx <= kReach; ++dx)
      tried.push_back({p.x + dx, p.y + dy, fit_at(picture, probes, p.x + dx, p.y + dy, 4).cost});
  std::partial_sort(tried.begin(), tried.begin() + 3, tried.end(),
                    [](const Tried& a, const Tried& b) { return a.cost < b.cost; });
  CardMatch best;
  double best_cost = kWorstFit + 1;
  for (int i = 0; i < 3; ++i) {
    const Fit f = fit_at(picture, probes, tried[i].x, tried[i].y, 1);
    if (f.cost < best_cost) {
      best_cost = f.cost;
      best = {tried[i].x, tried[i].y, kCardScales[p.scale_index], f.agreement};
    }
  }
  return best;
}

}  // namespace

std::optional<CardReference> CardReference::from_card(const PixelRaster& card) {
  if (card.width != kCardWidth || card.height != kCardHeight ||
      card.pixels.size() < static_cast<std::size_t>(kCardWidth) * kCardHeight)
    return std::nullopt;
  // Each shared pixel on a compared row or column, once.
  std::vector<bool> taken(static_cast<std::size_t>(kCardWidth) * kCardHeight, false);
  struct Logical {
    int x, y;
  };
  std::vector<Logical> logical;
  auto take = [&](int x, int y) {
    const std::size_t i = static_cast<std::size_t>(y) * kCardWidth + x;
    if (taken[i] || !is_shared_card_pixel(x, y)) return;
    taken[i] = true;
    logical.push_back({x, y});
  };
  for (const int y : kProbeRows)
    for (int x = 0; x < kCardWidth; ++x) take(x, y);
  for (const int x : kProbeColumns)
    for (int y = 0; y < kCardHeight; ++y) take(x, y);
  // Row by row, so that a comparison walks the picture in memory order.
  std::sort(logical.begin(), logical.end(),
            [](const Logical& a, const Logical& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });

  CardReference reference;
  for (std::size_t i = 0; i < kCardScales.size(); ++i) {
    const CardScale s = kCardScales[i];
    std::vector<Probe>& probes = reference.probes_[i];
    probes.reserve(logical.size());
    // Where a logical pixel covers several device pixels, its first and its
    // last are both compared: either alone would fit as well one device
    // pixel further on.
    for (const Logical& l : logical) {
      const Pixel colour = card.at(l.x, l.y);
      const int x0 = device_edge(l.x, s), x1 = device_edge(l.x + 1, s) - 1;
      const int y0 = device_edge(l.y, s), y1 = device_edge(l.y + 1, s) - 1;
      probes.push_back({x0, y0, colour, true});
      if (x1 != x0 || y1 != y0) probes.push_back({x1, y1, colour, false});
    }
  }
  reference.green_ = card.at((kDividerGreenLeft + kDividerOrangeLeft) / 2, kDividerTop);
  reference.orange_ = card.at((kDividerOrangeLeft + kDividerRight) / 2, kDividerTop);
  reference.inner_ = card.at((kInnerPanelLeft + kInnerPanelRight) / 2, kInnerPanelTop + 2);
  return reference;
}

std::optional<CardMatch> find_card(const PixelRaster& picture,
                                   const CardReference& reference) noexcept {
  if (picture.empty() ||
      picture.pixels.size() < static_cast<std::size_t>(picture.width) * picture.height)
    return std::nullopt;
  try {
    std::optional<CardMatch> best;
    std::vector<CardMatch> settled;
    for (const Proposal& p : propose(picture, reference)) {
      // The divider and the inner panel of one card propose nearly the
      // same corner; it is settled once.
      if (std::any_of(settled.begin(), settled.end(), [&p](const CardMatch& m) {
            return m.scale == kCardScales[p.scale_index] && std::abs(m.x - p.x) <= 3 &&
                   std::abs(m.y - p.y) <= 3;
          }))
        continue;
      const CardMatch m = settle(picture, reference, p);
      settled.push_back(m);
      if (m.agreement >= kCardMinAgreement && (!best || m.agreement > best->agreement)) best = m;
    }
    return best;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

}  // namespace sorvane
