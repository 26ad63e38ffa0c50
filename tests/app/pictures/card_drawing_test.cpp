// The drawing tool's profile card: the default owner at scale 1 is the
// built-in background, every owner shares the client's own structure, and a
// card drawn at a display scale keeps that structure's colours on the device
// pixels d(v) = floor(v * scale + 0.5) lay out. And the image viewer's zoom
// the card corpus uses.

#include <QFile>
#include <QImage>
#include <QRegion>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card.h"
#include "pictures.h"
#include "resample.h"
#include "scaled_canvas.h"
#include "text.h"
#include "writers.h"

namespace sorvane::draw {
namespace {

class CardDrawing : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(load_interface_font()); }
};

Bytes file_bytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray data = f.readAll();
  return Bytes(data.begin(), data.end());
}

TEST_F(CardDrawing, DefaultOwnerAtScaleOneIsTheBuiltInBackgroundFile) {
  // The file keeps every quantiser at 1, so one changed pixel changes bytes.
  const Bytes drawn = encode_jpeg(draw_card(default_profile(), 1.0), background_jpeg_options());
  const Bytes file = file_bytes(QStringLiteral(SORVANE_PICTURES_DIR "/background.jpg"));
  ASSERT_FALSE(file.empty());
  EXPECT_TRUE(drawn == file);
}

// A card's device size, and how many device pixels its rounded corners
// leave to the desktop (20 logical pixels).
struct Size {
  double scale;
  int width;
  int height;
  int corner_area;
};

const Size kSizes[] = {{1.0, 460, 679, 20},
                       {1.25, 575, 849, 32},
                       {1.5, 690, 1019, 51},
                       {1.75, 805, 1188, 56},
                       {2.0, 920, 1358, 80}};

TEST_F(CardDrawing, CardAtEachScaleIsTheScaledLogicalSize) {
  for (const Size& s : kSizes) {
    const QImage card = draw_card(default_profile(), s.scale);
    EXPECT_EQ(card.width(), s.width) << s.scale;
    EXPECT_EQ(card.height(), s.height) << s.scale;
  }
}

// One logical pixel of the structure every card shares. has_colour: the
// pixel is plain, of that colour; otherwise it is grained skin whose colour
// is whatever scale 1 shows there. A one-pixel rule runs across (its
// neighbours above and below differ) or down (left and right differ).
enum class Rule { kNone, kAcross, kDown };

struct Point {
  const char* name;
  int x;
  int y;
  bool has_colour;
  Rgb colour;
  Rule rule;
};

const Point kPoints[] = {
    {"outline, left", 0, 400, true, {83, 95, 79}, Rule::kDown},
    {"outline, right", 459, 400, true, {83, 95, 79}, Rule::kDown},
    {"divider, green", 100, 184, false, {}, Rule::kNone},
    {"divider, orange", 300, 185, false, {}, Rule::kNone},
    {"tab row's separator", 69, 200, true, {200, 214, 192}, Rule::kDown},
    {"tab row's bottom rule", 200, 216, true, {178, 198, 168}, Rule::kAcross},
    {"selected tab's pointer", 35, 218, true, {132, 181, 220}, Rule::kNone},
    {"edit button's top border", 400, 225, true, {142, 160, 132}, Rule::kAcross},
    {"page", 200, 450, false, {}, Rule::kNone},
    {"rule under the fields", 100, 328, true, {214, 226, 207}, Rule::kAcross},
    {"scroll bar's left edge", 446, 400, true, {206, 219, 199}, Rule::kDown},
    {"scroll bar's track", 452, 400, false, {}, Rule::kNone},
    {"icon bar's top rule", 200, 603, true, {160, 200, 142}, Rule::kAcross},
    {"icon bar's side", 1, 640, true, {176, 208, 162}, Rule::kDown},
    {"icon bar's band", 5, 640, false, {}, Rule::kNone},
    {"inner panel between the icon rows", 200, 640, false, {}, Rule::kNone},
    {"bottom edge, upper row", 200, 676, true, {128, 170, 110}, Rule::kAcross},
    {"bottom edge, lower row", 200, 677, true, {166, 200, 150}, Rule::kAcross},
    {"bottom outline", 200, 678, true, {83, 95, 79}, Rule::kAcross},
};

bool same(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

std::string text(Rgb c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

TEST_F(CardDrawing, EveryOwnerSharesTheClientsStructure) {
  const QImage reference = draw_card(default_profile(), 1.0);
  for (const CardProfile& owner : corpus_profiles()) {
    const QImage card = draw_card(owner, 1.0);
    for (const Point& p : kPoints) {
      EXPECT_TRUE(same(get(card, p.x, p.y), get(reference, p.x, p.y)))
          << "owner " << owner.id << ", " << p.name;
    }
  }
}

TEST_F(CardDrawing, ScaledCardKeepsTheStructuresColoursOnItsDevicePixels) {
  const QImage unscaled = draw_card(default_profile(), 1.0);
  for (const Size& s : kSizes) {
    const QImage card = draw_card(default_profile(), s.scale);
    for (const Point& p : kPoints) {
      const Rgb expected = p.has_colour ? p.colour : get(unscaled, p.x, p.y);
      ASSERT_TRUE(same(get(unscaled, p.x, p.y), expected)) << p.name;
      // The logical pixel covers [d(x), d(x + 1)) x [d(y), d(y + 1)).
      const int x0 = device_edge(p.x, s.scale);
      const int x1 = device_edge(p.x + 1, s.scale);
      const int y0 = device_edge(p.y, s.scale);
      const int y1 = device_edge(p.y + 1, s.scale);
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
          EXPECT_TRUE(same(get(card, x, y), expected))
              << p.name << " at scale " << s.scale << ", device " << x << "," << y << ": "
              << text(get(card, x, y)) << " instead of " << text(expected);
        }
      }
      // A rule is exactly its block wide: the device pixels beside it are
      // something else.
      if (p.rule == Rule::kNone) continue;
      const bool down = p.rule == Rule::kDown;
      const int limit = down ? card.width() : card.height();
      for (const int at : {down ? x0 - 1 : y0 - 1, down ? x1 : y1}) {
        if (at < 0 || at >= limit) continue;
        const Rgb beside = down ? get(card, at, y0) : get(card, x0, at);
        EXPECT_FALSE(same(beside, p.colour)) << p.name << " at scale " << s.scale << " spills to " << at;
      }
    }
  }
}

TEST_F(CardDrawing, DesktopShowsInExactlyTheRoundedCornersAtEveryScale) {
  const Rgb desktop{250, 251, 250};
  for (const Size& s : kSizes) {
    const QImage card = draw_card(default_profile(), s.scale);
    const QRegion corners = card_corners(s.scale);
    int area = 0;
    for (const QRect& r : corners) area += r.width() * r.height();
    EXPECT_EQ(area, s.corner_area) << s.scale;
    for (const QRect& r : corners) {
      for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
          EXPECT_TRUE(same(get(card, x, y), desktop)) << "scale " << s.scale << " at " << x << "," << y;
        }
      }
    }
    // The pixel just inside each top corner's cut is the outline, not desktop.
    EXPECT_FALSE(same(get(card, device_edge(3, s.scale), 0), desktop)) << s.scale;
    EXPECT_FALSE(same(get(card, device_edge(kCardWidth - 3, s.scale) - 1, 0), desktop)) << s.scale;
  }
}

struct Zoom {
  const char* name;
  Filter filter;
};

const Zoom kZooms[] = {{"bilinear", Filter::kBilinear}, {"bicubic", Filter::kBicubic}};

TEST_F(CardDrawing, ViewerZoomKeepsACardAtFactorOneAndAFlatPictureFlat) {
  const QImage card = draw_card(default_profile(), 1.0).convertToFormat(QImage::Format_RGB32);
  QImage flat(10, 10, QImage::Format_RGB32);
  flat.fill(QColor(84, 184, 0));
  for (const Zoom& z : kZooms) {
    EXPECT_TRUE(resample(card, 1.0, z.filter) == card) << z.name;
    const QImage zoomed = resample(flat, 1.75, z.filter);
    ASSERT_EQ(zoomed.size(), QSize(18, 18)) << z.name;
    for (int y = 0; y < zoomed.height(); ++y) {
      for (int x = 0; x < zoomed.width(); ++x) {
        EXPECT_TRUE(same(get(zoomed, x, y), Rgb{84, 184, 0})) << z.name << " at " << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace sorvane::draw
