// The card search measured on the card corpus that the drawing tool makes
// (sorvane_draw_pictures --corpus DIR): every picture goes the way a
// picture the user brings goes (intake, search, placement, the display
// area's composition), and the figures are printed:
//
//  - cards at 100 %, alone or in a desktop screenshot: found at exactly
//    their corner, and the area shows what it shows with that user's card
//    file at the top-left: every pixel the card and the overlay make. Not
//    compared: the six pixels in each of the card's rounded top corners,
//    which show whatever lay behind the window, and the area's last row,
//    under the overlay's transparent last row, which shows what the
//    screenshot has below the card;
//  - cards at 125 % to 200 %, drawn at that scale or resampled: found at
//    their scale, their corner within 1 pixel of the area's once brought
//    to 100 %;
//  - pictures without a card: none moved.
//
//   sorvane_card_corpus_check DIR
//   sorvane_card_corpus_check --show PICTURE OUT.bmp
//
// The second form writes what the display area shows (without the panel)
// once PICTURE has come in, to look at.
//
// Exits 1 when a goal is missed: every card at 100 % exact, at least 98 %
// of the others within 1 pixel, no picture without a card moved.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "display/intake/card_placement.h"
#include "app/pictures/builtin_pictures.h"
#include "display/intake/picture_intake.h"
#include "display/model/display_model.h"
#include "display/decode/picture.h"
#include "display/decode/bmp_encoder.h"

namespace sorvane {
namespace {

struct Entry {
  std::string file;
  std::string kind;  // card, screenshot, resampled, nocard
  double scale = 1;
  int card_x = 0;
  int card_y = 0;
  std::string profile;
};

std::vector<Entry> read_manifest(const std::string& dir) {
  std::vector<Entry> entries;
  std::ifstream in(dir + "/manifest.tsv");
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    Entry e;
    std::string scale, x, y;
    if (!(fields >> e.file >> e.kind >> scale >> x >> y >> e.profile)) continue;
    e.scale = std::stod(scale);
    if (e.kind != "nocard") {
      e.card_x = std::stoi(x);
      e.card_y = std::stoi(y);
    }
    entries.push_back(e);
  }
  return entries;
}

ByteBuffer read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return ByteBuffer(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const CardReference& reference() {
  static const CardReference r = [] {
    const builtin::EmbeddedBytes b = builtin::background_picture();
    return *CardReference::from_card(*load_picture(b.data, b.size));
  }();
  return r;
}

// The display area as the program has it: 460 x 878, the overlay at (0, 0),
// a grey fill, showing `bytes` with the picture's corner at `origin`.
PixelRaster composite(const IntakePicture& picture, AreaPoint origin) {
  DisplayModel area;
  area.set_size(460, 878);
  area.set_default_fill(make_pixel(239, 239, 239));
  const builtin::EmbeddedBytes overlay = builtin::overlay_picture();
  area.set_object_picture(area.create_object(0, 0), overlay.to_buffer());
  area.set_background(picture.arrival, picture.pixels);
  area.set_pic_origin(origin);
  return area.compose_area();
}

// The rounded top corners' pixels outside the window: 3, 2 and 1 of rows
// 0, 1 and 2 at either side.
bool behind_the_window(int x, int y) {
  const int corner = 3 - y;
  return corner > 0 && (x < corner || x >= kCardWidth - corner);
}

struct Tally {
  int total = 0;
  int good = 0;
  double worst = 0;
  double lowest_agreement = 1;
  double ms = 0;
};

}  // namespace
}  // namespace sorvane

int main(int argc, char** argv) {
  using namespace sorvane;
  if (argc == 4 && std::string(argv[1]) == "--show") {
    IntakeResult in = intake_picture(read_file(argv[2]));
    if (!in) return 1;
    const PlacedBackground placed = place_background(std::move(in).take_picture(), reference());
    const ByteBuffer bmp = encode_bmp24(composite(placed.picture, {placed.origin_x, placed.origin_y}));
    std::ofstream(argv[3], std::ios::binary).write(reinterpret_cast<const char*>(bmp.data()),
                                                   static_cast<std::streamsize>(bmp.size()));
    return 0;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  const std::vector<Entry> entries = read_manifest(dir);
  if (entries.empty()) {
    std::fprintf(stderr, "no manifest.tsv with entries in %s\n", dir.c_str());
    return 2;
  }
  // Each profile's card alone at 100 %: the composite a placed card must give.
  std::map<std::string, IntakePicture> card_at_100;
  for (const Entry& e : entries)
    if (e.kind == "card" && std::abs(e.scale - 1) < 1e-6)
      card_at_100[e.profile] = intake_picture(read_file(dir + "/" + e.file)).picture();

  std::map<std::string, Tally> tallies;  // by group
  std::vector<std::string> misses;
  for (const Entry& e : entries) {
    const ByteBuffer file = read_file(dir + "/" + e.file);
    const auto start = std::chrono::steady_clock::now();
    IntakeResult in = intake_picture(file);
    if (!in) {
      misses.push_back(e.file + ": not taken in");
      continue;
    }
    const PlacedBackground placed = place_background(std::move(in).take_picture(), reference());
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const bool at_100 = std::abs(e.scale - 1) < 1e-6;
    const std::string group = e.kind == "nocard" ? "no card"
                              : at_100           ? "cards at 100 %"
                                                 : "cards at 125-200 % (" + e.kind + ")";
    Tally& t = tallies[group];
    ++t.total;
    t.ms += ms;
    bool good = false;
    std::string why;
    if (e.kind == "nocard") {
      good = !placed.card && placed.origin_x == 0 && placed.origin_y == 0;
      if (!good) why = "moved, though it holds no card";
    } else if (!placed.card) {
      why = "no card found";
    } else if (std::abs(placed.card->scale.value() - e.scale) > 1e-6) {
      why = "found at " + std::to_string(placed.card->scale.percent()) + " %";
    } else {
      t.lowest_agreement = std::min(t.lowest_agreement, placed.card->agreement);
      const double ex = (e.card_x - placed.card->x) / e.scale;
      const double ey = (e.card_y - placed.card->y) / e.scale;
      const double err = std::max(std::abs(ex), std::abs(ey));
      t.worst = std::max(t.worst, err);
      if (at_100) {
        good = err == 0;
        if (good && e.kind != "card") {
          const auto ref = card_at_100.find(e.profile);
          const PixelRaster a = composite(placed.picture, {placed.origin_x, placed.origin_y});
          const PixelRaster b = ref == card_at_100.end() ? PixelRaster{} : composite(ref->second, {});
          good = !a.empty() && a.width == b.width && a.height == b.height;
          for (int y = 0; good && y < 877; ++y)
            for (int x = 0; good && x < 460; ++x)
              good = behind_the_window(x, y) || a.at(x, y) == b.at(x, y);
          if (!good) why = "placed exactly, but the composite differs";
        } else if (!good) {
          why = "off by " + std::to_string(err) + " px";
        }
      } else {
        good = err <= 1;
        if (!good) why = "off by " + std::to_string(err) + " px";
      }
    }
    if (good) {
      ++t.good;
    } else {
      misses.push_back(e.file + ": " + why);
    }
  }

  std::printf("%-36s %8s %6s %9s %10s %8s\n", "group", "pictures", "right", "worst px",
              "agreement", "ms each");
  for (const auto& [group, t] : tallies) {
    char agreement[16] = "-";
    if (group != "no card") std::snprintf(agreement, sizeof agreement, "%.3f", t.lowest_agreement);
    std::printf("%-36s %8d %6d %9.2f %10s %8.1f\n", group.c_str(), t.total, t.good, t.worst,
                agreement, t.ms / t.total);
  }
  std::printf("(worst px: how far the worst card's corner lies from the area's, at 100 %%;\n"
              " agreement: the lowest share of compared pixels that agreed, where a card was found)\n");
  for (const std::string& m : misses) std::printf("miss: %s\n", m.c_str());

  bool ok = true;
  int scaled_total = 0, scaled_good = 0;
  for (const auto& [group, t] : tallies) {
    if (group == "cards at 100 %" || group == "no card") ok = ok && t.good == t.total;
    if (group.rfind("cards at 125", 0) == 0) {
      scaled_total += t.total;
      scaled_good += t.good;
    }
  }
  if (scaled_total > 0) {
    std::printf("scaled cards within 1 pixel: %d of %d (%.1f %%)\n", scaled_good, scaled_total,
                100.0 * scaled_good / scaled_total);
    ok = ok && scaled_good * 100 >= scaled_total * 98;
  }
  std::printf("%s\n", ok ? "every goal met" : "a goal missed");
  return ok ? 0 : 1;
}
