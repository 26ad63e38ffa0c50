#include "analysis/card_finder.h"

#include <algorithm>
#include <cstdlib>
#include <new>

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

// A proposed corner and scale, from one place where the divider was seen.
struct Proposal {
  int x;
  int y;
  std::size_t scale_index;
};

// A proposal already made by the same divider on an earlier row.
bool already_proposed(const std::vector<Proposal>& proposals, const Proposal& p) {
  return std::any_of(proposals.begin(), proposals.end(), [&p](const Proposal& q) {
    return q.scale_index == p.scale_index && std::abs(q.x - p.x) <= 2 && p.y > q.y &&
           p.y - q.y <= 8;
  });
}

constexpr std::size_t kMaxProposals = 64;

// Every row's green-then-orange runs whose lengths fit a scale's divider.
std::vector<Proposal> propose(const PixelRaster& picture, const CardReference& reference) {
  std::vector<Proposal> proposals;
  const Pixel green = reference.divider_green();
  const Pixel orange = reference.divider_orange();
  // The shortest green run of any scale, with room for blended ends.
  const int shortest = kDividerOrangeLeft - kDividerGreenLeft - 4;
  for (int y = 0; y < picture.height && proposals.size() < kMaxProposals; ++y) {
    const Pixel* row = picture.row(y);
    // Every fourth pixel is enough to meet a run of 200 and more.
    for (int x = 0; x < picture.width; x += 4) {
      if (!close_to(row[x], green)) continue;
      int g0 = x;
      while (g0 > 0 && close_to(row[g0 - 1], green)) --g0;
      int g1 = x;
      while (g1 + 1 < picture.width && close_to(row[g1 + 1], green)) ++g1;
      x = g1;  // go on after this run
      if (g1 - g0 + 1 < shortest) continue;
      // The orange run starts at once, or after a pixel or two blended
      // from both colours.
      int o0 = g1 + 1;
      while (o0 < picture.width && o0 <= g1 + 3 && !close_to(row[o0], orange)) ++o0;
      if (o0 >= picture.width || !close_to(row[o0], orange)) continue;
      int o1 = o0;
      while (o1 + 1 < picture.width && close_to(row[o1 + 1], orange)) ++o1;
      x = o1;
      const int green_length = o0 - g0;  // blended pixels count with the green
      const int orange_length = o1 - o0 + 1;
      for (std::size_t i = 0; i < kCardScales.size(); ++i) {
        const CardScale s = kCardScales[i];
        const int want_green = device_edge(kDividerOrangeLeft, s) - device_edge(kDividerGreenLeft, s);
        const int want_orange = device_edge(kDividerRight + 1, s) - device_edge(kDividerOrangeLeft, s);
        if (std::abs(green_length - want_green) > 3 + want_green / 50 ||
            std::abs(orange_length - want_orange) > 3 + want_orange / 50)
          continue;
        const Proposal p{g0 - device_edge(kDividerGreenLeft, s), y - device_edge(kDividerTop, s), i};
        if (!already_proposed(proposals, p) && proposals.size() < kMaxProposals)
          proposals.push_back(p);
      }
    }
  }
  return proposals;
}

// How badly the reference's shared pixels, every `stride`-th of them, fit
// the picture with the card's corner at (x, y): the mean channel distance,
// each pixel's capped so that a few covered pixels do not outweigh the rest.
// Pixels beyond the picture count as the worst fit.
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
  for (std::size_t i = 0; i < probes.size(); i += stride) {
    const CardReference::Probe& p = probes[i];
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
      probes.push_back({x0, y0, colour});
      if (x1 != x0 || y1 != y0) probes.push_back({x1, y1, colour});
    }
  }
  reference.green_ = card.at((kDividerGreenLeft + kDividerOrangeLeft) / 2, kDividerTop);
  reference.orange_ = card.at((kDividerOrangeLeft + kDividerRight) / 2, kDividerTop);
  return reference;
}

std::optional<CardMatch> find_card(const PixelRaster& picture,
                                   const CardReference& reference) noexcept {
  if (picture.empty() ||
      picture.pixels.size() < static_cast<std::size_t>(picture.width) * picture.height)
    return std::nullopt;
  try {
    std::optional<CardMatch> best;
    for (const Proposal& p : propose(picture, reference)) {
      const CardMatch m = settle(picture, reference, p);
      if (m.agreement >= kCardMinAgreement && (!best || m.agreement > best->agreement)) best = m;
    }
    return best;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

}  // namespace sorvane
