/*
 * Writes the card corpus in a fixed order: each owner's card at all five scales with a desktop
 * screenshot around most of them, then zooms of four owners' 100 % cards, then pictures that hold
 * no card. CorpusWriter owns the output folder, writes each PNG and records an Entry for it only
 * once the write succeeds. The manifest is written last from those entries, so its rows match the
 * pictures written. The steps run in a short-circuited chain, and the first failed write stops the
 * rest and becomes the error in the result. Every seed is derived from the owner id and the scale
 * index.
 */
#include "corpus.h"

#include <QDir>
#include <QImageWriter>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

#include "card.h"
#include "desktop.h"
#include "pictures.h"
#include "resample.h"

namespace sorvane::draw {

namespace {

// Indexed by k in the loops below: k 0 is the 100 % reference card, and k 4 is the 200 % one that
// goes onto a 3840 x 2160 screen.
constexpr double kScales[] = {1.0, 1.25, 1.5, 1.75, 2.0};
// Only so many 3840 x 2160 screenshots: they are slow to write and large.
constexpr int kFourKCardShots = 5;
// The owners whose 100 % card an image viewer zooms.
constexpr int kZoomedOwners[] = {0, 3, 5, 8};

// One manifest row. card is where the card's top-left lies in the file: (0, 0) for a bare or
// zoomed card, and the placed point for a screenshot.
struct Entry {
  std::string file;
  std::string kind;
  double scale = 1.0;
  QPoint card{-1, -1};  // (-1, -1): no card
  int profile = -1;
};

// 1.25 gives "125"; used only in file names.
std::string percent(double scale) { return std::to_string(static_cast<int>(std::lround(scale * 100))); }

// %g drops trailing zeros, so 2.0 is written "2" and 1.25 "1.25".
std::string scale_text(double scale) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%g", scale);
  return buffer;
}

// Id 3 gives "p03".
std::string owner_text(int id) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "p%02d", id);
  return buffer;
}

// Entries are collected only for files that were written. Only the first error message is kept;
// later failures do not overwrite it.
class CorpusWriter {
 public:
  explicit CorpusWriter(std::string dir) : dir_(std::move(dir)) {}

  // Creates the four subfolders that entry paths name; mkpath also creates dir itself when it is
  // missing.
  bool make_folders() {
    for (const char* sub : {"card", "screenshot", "resampled", "nocard"}) {
      if (!QDir().mkpath(QString::fromStdString(dir_ + "/" + sub))) return fail(dir_ + "/" + sub);
    }
    return true;
  }

  // Converting to RGB888 first makes every PNG opaque and three-channel whatever the source
  // format. The entry is kept only after the write succeeds.
  bool add(const QImage& img, Entry entry) {
    const std::string path = dir_ + "/" + entry.file;
    QImageWriter writer(QString::fromStdString(path), "png");
    writer.setQuality(70);  // less compression: the corpus is written often
    if (!writer.write(img.convertToFormat(QImage::Format_RGB888))) return fail(path);
    entries_.push_back(std::move(entry));
    return true;
  }

  // Writes one tab-separated row per written file, in writing order. Rows with no owner (profile
  // below zero) get "-" for card_x, card_y and profile.
  bool write_manifest() {
    const std::string path = dir_ + "/manifest.tsv";
    std::ofstream out(path, std::ios::binary);
    out << "file\tkind\tscale\tcard_x\tcard_y\tprofile\n";
    for (const Entry& e : entries_) {
      out << e.file << '\t' << e.kind << '\t' << scale_text(e.scale) << '\t';
      if (e.profile < 0) {
        out << "-\t-\t-\n";
      } else {
        out << e.card.x() << '\t' << e.card.y() << '\t' << e.profile << '\n';
      }
    }
    out.flush();
    // A failed stream at any point, including the open, reports the manifest path.
    return out ? true : fail(path);
  }

  // files counts the pictures only; the manifest is not an entry.
  CorpusResult result() const {
    CorpusResult r;
    r.ok = error_.empty();
    r.files = static_cast<int>(entries_.size());
    r.error = error_;
    return r;
  }

 private:
  // Always returns false, so callers can write return fail(path).
  bool fail(const std::string& what) {
    if (error_.empty()) error_ = "cannot write " + what;
    return false;
  }

  std::string dir_;
  std::vector<Entry> entries_;
  std::string error_;
};

// The card set into a desktop at a seeded place, no window over it; the
// desktop shows through the window's rounded corners.
QImage screenshot_with(const QImage& card, double scale, std::uint32_t seed, QPoint* at) {
  // The screen size follows the scale, and *at is set before drawing because the desktop keeps
  // that rectangle clear of icons and windows.
  const QSize screen = screen_size(scale);
  *at = place_card(screen, card.size(), scale, seed);
  return draw_desktop_with_card(screen, scale, seed, card, *at);
}

// references receives each owner's 100 % card in owner order. references[i] is therefore the owner
// with id i only while corpus_profiles() numbers owners 0, 1, 2 ... in order, which
// write_resampled relies on.
bool write_cards(CorpusWriter& w, const std::vector<CardProfile>& owners,
                 std::vector<QImage>* references) {
  for (const CardProfile& owner : owners) {
    for (int k = 0; k < 5; ++k) {
      const double scale = kScales[k];
      const QImage card = draw_card(owner, scale);
      if (k == 0) references->push_back(card);
      const std::string name = owner_text(owner.id) + "_s" + percent(scale) + ".png";
      if (!w.add(card, Entry{"card/" + name, "card", scale, QPoint(0, 0), owner.id})) return false;
      // The bare card is still written at 200 %; only its screenshot is skipped for ids 5 and up,
      // which leaves 4K card screenshots for ids 0 to 4.
      if (scale == 2.0 && owner.id >= kFourKCardShots) continue;
      QPoint at;
      // Distinct per owner and scale: owner 3 at 150 % (k 2) gets 1032.
      const auto seed = static_cast<std::uint32_t>(1000 + 10 * owner.id + k);
      const QImage shot = screenshot_with(card, scale, seed, &at);
      // Uses the same file name as the bare card, in the screenshot folder; the entry records
      // where the card sits.
      if (!w.add(shot, Entry{"screenshot/" + name, "screenshot", scale, at, owner.id})) return false;
    }
  }
  return true;
}

// Upscales each chosen owner's 100 % card to 125 % through 200 % with both filters, so the corpus
// holds zoomed cards beside natively drawn ones.
bool write_resampled(CorpusWriter& w, const std::vector<QImage>& references) {
  int n = 0;
  for (const int id : kZoomedOwners) {
    for (int k = 1; k < 5; ++k) {
      for (const Filter filter : {Filter::kBilinear, Filter::kBicubic}) {
        const double scale = kScales[k];
        const QImage zoomed = resample(references[static_cast<std::size_t>(id)], scale, filter);
        const std::string name = owner_text(id) + "_s" + percent(scale) + "_" + filter_name(filter) + ".png";
        if (!w.add(zoomed, Entry{"resampled/" + name, "resampled", scale, QPoint(0, 0), id})) return false;
        // One owner's zooms also go into screenshots (at 200 % only the
        // bicubic one, to keep the 4K files few).
        const bool shot_wanted = id == kZoomedOwners[n % 4] && (scale < 2 || filter == Filter::kBicubic);
        // n advances once per owner and scale, so n % 4 equals k - 1 and each scale gets
        // screenshots of one owner: owner 0 at 125 %, 3 at 150 %, 5 at 175 % and 8 at 200 %
        // (bicubic only).
        if (!shot_wanted) continue;
        QPoint at;
        // Seeds from 3000 up keep these desktops apart from the card screenshots' 1000s.
        const QImage shot = screenshot_with(zoomed, scale, static_cast<std::uint32_t>(3000 + 10 * id + k), &at);
        if (!w.add(shot, Entry{"resampled/shot_" + name, "resampled", scale, at, id})) return false;
      }
      ++n;
    }
  }
  return true;
}

// Pictures with no card. n numbers the files in writing order, so the first is
// nocard/00_photo.png; profile -1 makes the manifest write dashes.
bool write_nocard(CorpusWriter& w) {
  int n = 0;
  auto add = [&](const QImage& img, const char* what, double scale) {
    char name[64];
    std::snprintf(name, sizeof name, "nocard/%02d_%s.png", n++, what);
    return w.add(img, Entry{name, "nocard", scale, QPoint(-1, -1), -1});
  };
  for (int k = 0; k < 5; ++k) {
    const double scale = kScales[k];
    if (scale == 2.0) continue;  // one 4K desktop below is enough
    // Seeds 500, 600 and 700 plus k give each scale its own photo, desktop and text page.
    if (!add(draw_photo(screen_size(scale), 500 + k), "photo", scale)) return false;
    if (!add(draw_desktop(screen_size(scale), scale, 600 + k, QRect()), "desktop", scale)) return false;
    if (!add(draw_text_page(screen_size(scale), scale, 700 + k), "text", scale)) return false;
  }
  if (!add(draw_desktop(screen_size(2.0), 2.0, 640, QRect()), "desktop", 2.0)) return false;
  // Sizes that are not screen sizes, so the picture shapes vary.
  if (!add(draw_photo(QSize(1600, 1200), 511), "photo", 1.0)) return false;
  if (!add(draw_text_page(QSize(900, 1200), 1.25, 711), "text", 1.25)) return false;
  if (!add(draw_panel(), "panel_alone", 1.0)) return false;
  if (!add(draw_overlay_on_face(), "overlay_alone", 1.0)) return false;
  for (int k = 0; k < 2; ++k) {
    // k * 2 picks 100 % and 150 %.
    const double scale = kScales[k * 2];
    if (!add(draw_panel_on_desktop(screen_size(scale), scale, 800 + k), "panel", scale)) return false;
    if (!add(draw_green_window_desktop(screen_size(scale), scale, 810 + k), "green_window", scale)) return false;
    if (!add(draw_stripe_picture(screen_size(scale), 820 + k), "stripe", scale)) return false;
  }
  return true;
}

}  // namespace

// The && chain stops at the first step that fails, so the manifest is written only after every
// picture has been written.
CorpusResult write_corpus(const std::string& dir) {
  CorpusWriter w(dir);
  std::vector<QImage> references;
  const bool ok = w.make_folders() && write_cards(w, corpus_profiles(), &references) &&
                  write_resampled(w, references) && write_nocard(w) && w.write_manifest();
  (void)ok;  // the writer keeps the first failure
  return w.result();
}

}  // namespace sorvane::draw
