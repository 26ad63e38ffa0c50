/*
 * Builds reference screenshot pairs for whole-screen saving and writes them out with a manifest.
 * whole_shot_rows fixes the cases. draw_whole_shot_pair decodes the committed overlay PNG and
 * panel JPEG for a row's scale, draws the desktop with or without a card, and lays the pictures
 * onto a copy to make the lit shot. write_whole_shots filters the rows by name, draws each one,
 * writes two PNGs per row and then a tab-separated manifest. Each row's seed feeds the choice of
 * card owner, the card's placement and the desktop drawing.
 */
#include "whole_shots.h"

#include <QDir>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>

#include <jpeglib.h>
#include <png.h>

#include "analysis/card_layout.h"
#include "card.h"
#include "desktop.h"
#include "display/decode/jpeg_error.h"
#include "display/decode/png_error.h"
#include "pictures.h"
#include "writers.h"

namespace sorvane::draw {

namespace {

using Card = WholeShotRow::Card;

// Linear search over kCardScales; a percent that is not listed gives nullopt, and
// draw_whole_shot_pair then returns an empty pair.
std::optional<CardScale> scale_of(int percent) {
  for (const CardScale s : kCardScales) {
    if (s.percent() == percent) return s;
  }
  return std::nullopt;
}

// A missing or unreadable file gives an empty buffer, which both decoders treat as failure.
Bytes read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An in-memory read cursor for libpng; offset stays at or below the file size because the read
// callback checks before copying.
struct PngSource {
  const Bytes* file;
  std::size_t offset;
};

void png_read_from(png_structp png, png_bytep out, png_size_t n) {
  auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
  // A request for more bytes than remain calls png_error, which never returns here, so the copy
  // below never reads past the buffer. Since offset never exceeds size, the subtraction cannot
  // wrap.
  if (n > src->file->size() - src->offset) png_error(png, "read past the end");
  std::copy_n(src->file->data() + src->offset, n, out);
  src->offset += n;
}

// The overlay's stored samples: 8-bit RGBA, nothing transformed. A null
// picture for any other layout.
QImage decode_overlay(const Bytes& file) {
  QImage img;
  PngSource src{&file, 0};
  PngReadStructs r;
  // An empty file, or libpng structures that could not be made, return a null image before any
  // decoding.
  if (file.empty() || !r.made()) return {};
  const bool decoded = run_png_guarded(r.png, [&] {
    png_set_read_fn(r.png, &src, png_read_from);
    png_read_info(r.png, r.info);
    // Returning here leaves img null, so the result is null even though the guarded run itself
    // succeeded.
    if (png_get_color_type(r.png, r.info) != PNG_COLOR_TYPE_RGB_ALPHA ||
        png_get_bit_depth(r.png, r.info) != 8 || png_get_interlace_type(r.png, r.info) != PNG_INTERLACE_NONE)
      return;
    img = QImage(static_cast<int>(png_get_image_width(r.png, r.info)),
                 static_cast<int>(png_get_image_height(r.png, r.info)), QImage::Format_RGBA8888);
    if (img.isNull()) return;
    // Rows are read straight into the scanlines, because RGBA8888 stores bytes in the same R, G,
    // B, A order as the PNG samples.
    for (int y = 0; y < img.height(); ++y) png_read_row(r.png, img.scanLine(y), nullptr);
    png_read_end(r.png, nullptr);
  });
  // A libpng error makes decoded false, which discards any partly filled image.
  return decoded ? img : QImage();
}

// The panel as libjpeg decodes its file with the library's default
// settings (the program's decoder uses them too), as RGB.
QImage decode_panel(const Bytes& file) {
  QImage img;
  JpegDecompressor d;
  if (file.empty()) return {};
  const bool decoded = run_jpeg_guarded(d.err, [&] {
    jpeg_create_decompress(&d.cinfo);
    jpeg_mem_src(&d.cinfo, file.data(), static_cast<unsigned long>(file.size()));
    if (jpeg_read_header(&d.cinfo, TRUE) != JPEG_HEADER_OK) return;
    // Forcing RGB output gives three bytes per pixel, which matches Format_RGB888's rows.
    d.cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&d.cinfo);
    img = QImage(static_cast<int>(d.cinfo.output_width), static_cast<int>(d.cinfo.output_height),
                 QImage::Format_RGB888);
    if (img.isNull()) return;
    // Each call decodes the row numbered by output_scanline into the image row of the same number.
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
      JSAMPROW row = img.scanLine(static_cast<int>(d.cinfo.output_scanline));
      jpeg_read_scanlines(&d.cinfo, &row, 1);
    }
    jpeg_finish_decompress(&d.cinfo);
  });
  return decoded ? img : QImage();
}

// Copies the picture's pixels whose alpha is 255 (every pixel when it has
// no alpha) onto img with the picture's top-left corner at `at`.
void lay(QImage& img, const QImage& picture, QPoint at) {
  // RGBA8888 pictures are read four bytes per pixel and skip any pixel that is not fully opaque.
  // Every other format is read as packed three-byte RGB, as decode_panel gives it.
  const bool alpha = picture.format() == QImage::Format_RGBA8888;
  const int step = alpha ? 4 : 3;
  const int x0 = std::max(0, -at.x());
  // Columns are clipped to img. At x -5 copying starts at picture column 5; a 300-wide picture at
  // x 1700 on a 1920-wide image stops at column 220.
  const int x1 = std::min(picture.width(), img.width() - at.x());
  for (int y = std::max(0, -at.y()); y < std::min(picture.height(), img.height() - at.y()); ++y) {
    const std::uint8_t* src = picture.constScanLine(y);
    // Writing QRgb words assumes img holds 32 bits per pixel, which is why draw_whole_shot_pair
    // converts to RGB32 before laying.
    auto* dst = reinterpret_cast<QRgb*>(img.scanLine(at.y() + y));
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* p = src + step * x;
      if (alpha && p[3] != 255) continue;
      dst[at.x() + x] = qRgb(p[0], p[1], p[2]);
    }
  }
}

// A card near the screen's bottom edge: the card itself fully on the
// screen, over the taskbar, a few pixels above the edge at most, so that
// its lit bar reaches past the edge.
QPoint near_bottom(QSize screen, QSize card, std::uint32_t seed) {
  Dice dice(seed);
  const int x = dice.below(screen.width() - card.width() + 1);
  const int gap = dice.below(card.height() / 40 + 1);
  // The card's bottom lies gap pixels above the screen's bottom edge, so a gap of 0 puts it
  // exactly on the edge.
  return QPoint(x, screen.height() - card.height() - gap);
}

}  // namespace

std::vector<WholeShotRow> whole_shot_rows() {
  const QSize hd(1920, 1080);
  const QSize qhd(2560, 1440);
  const QSize uhd(3840, 2160);
  // Fields in order: name, screen, percent, card kind, panel shown, moved_by, seed. Each row has
  // its own seed.
  return {
      {"1920x1080_100", hd, 100, Card::kOnScreen, true, QPoint(0, 0), 4101u},
      {"1920x1080_125", hd, 125, Card::kOnScreen, true, QPoint(-5, 7), 4102u},
      {"1920x1080_125_near_bottom", hd, 125, Card::kNearBottom, true, QPoint(0, 0), 4103u},
      {"1920x1080_no_card", hd, 100, Card::kNone, true, QPoint(4, 6), 4104u},
      {"2560x1440_150", qhd, 150, Card::kOnScreen, true, QPoint(0, 0), 4105u},
      {"2560x1440_150_moved", qhd, 150, Card::kOnScreen, true, QPoint(3, -2), 4106u},
      {"2560x1440_175_no_panel", qhd, 175, Card::kOnScreen, false, QPoint(0, 0), 4107u},
      {"3840x2160_200", uhd, 200, Card::kOnScreen, true, QPoint(0, 0), 4108u},
  };
}

const char* card_kind_name(Card card) {
  switch (card) {
    case Card::kOnScreen: return "on_screen";
    case Card::kNearBottom: return "near_bottom";
    case Card::kNone: return "none";
  }
  // Reached only for a value outside the enumerators.
  return "?";
}

WholeShotPair draw_whole_shot_pair(const WholeShotRow& row) {
  // Without a card the display area shows the pictures as they are.
  const bool has_card = row.card != Card::kNone;
  // Rows without a card always use the 100 % pictures, whatever their percent says.
  const int percent = has_card ? row.percent : 100;
  const std::optional<CardScale> scale = scale_of(percent);
  // An unknown scale or an empty screen gives an empty pair, which write_whole_shots reports as an
  // error.
  if (!scale || row.screen.isEmpty()) return {};
  const std::string dir = SORVANE_PICTURES_DIR;
  // picture_file_name gives overlay-125.png at 125 % and plain overlay.png at 100 %.
  const QImage overlay = decode_overlay(read_file(dir + "/" + picture_file_name("overlay", "png", percent)));
  const QImage panel = decode_panel(read_file(dir + "/" + picture_file_name("panel", "jpg", percent)));
  if (overlay.isNull() || panel.isNull()) return {};

  WholeShotPair pair;
  if (has_card) {
    // Index 0 is never picked, and the modulo needs at least two profiles. With five profiles and
    // seed 4101, 4101 % 4 = 1 picks index 2.
    const std::vector<CardProfile> owners = corpus_profiles();
    // Anyone's card but the built-in background's owner.
    const CardProfile& owner = owners[1 + row.seed % (owners.size() - 1)];
    const QImage card = draw_card(owner, scale->value());
    pair.card = row.card == Card::kNearBottom ? near_bottom(row.screen, card.size(), row.seed)
                                               : place_card(row.screen, card.size(), scale->value(), row.seed);
    pair.unlit = draw_desktop_with_card(row.screen, scale->value(), row.seed, card, pair.card);
  } else {
    // Without a card the desktop is drawn at scale 1.0 with an empty rectangle, and pair.card
    // stays (0, 0).
    pair.unlit = draw_desktop(row.screen, 1.0, row.seed, QRect());
  }
  pair.unlit = pair.unlit.convertToFormat(QImage::Format_RGB32);
  // copy() gives lit its own pixels, so laying pictures onto it leaves unlit untouched.
  pair.lit = pair.unlit.copy();

  // Logical offsets from the card's corner, in device pixels at its scale.
  const auto at = [&](int x, int y) {
    // moved_by is subtracted: moved_by (-5, 7) puts the overlay at card + (device_edge(5),
    // device_edge(-7)), so moving the background right shifts the pictures left of the card.
    return pair.card + QPoint(sorvane::device_edge(x - row.moved_by.x(), *scale),
                              sorvane::device_edge(y - row.moved_by.y(), *scale));
  };
  lay(pair.lit, overlay, at(0, 0));
  // Rows with the panel hidden get only the overlay.
  if (row.panel_shown) lay(pair.lit, panel, at(kPanelLeft, kPanelTop));
  return pair;
}

WholeShotResult write_whole_shots(const std::string& dir, const std::vector<std::string>& only) {
  WholeShotResult result;
  std::vector<WholeShotRow> rows = whole_shot_rows();
  for (const std::string& name : only) {
    // Every requested name is checked before anything is drawn, so an unknown name fails before
    // the directory is made or any file is written.
    if (std::none_of(rows.begin(), rows.end(), [&name](const WholeShotRow& r) { return r.name == name; })) {
      result.error = "no reference row is named " + name;
      return result;
    }
  }
  // Filtering keeps the order of whole_shot_rows rather than that of `only`, and a name given
  // twice is still drawn once.
  if (!only.empty())
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&only](const WholeShotRow& r) {
                                return std::find(only.begin(), only.end(), r.name) == only.end();
                              }),
               rows.end());
  if (!QDir().mkpath(QString::fromStdString(dir))) {
    result.error = "cannot make " + dir;
    return result;
  }
  std::string manifest =
      "name\tunlit\tlit\tscreen_width\tscreen_height\tpercent\tcard\tcard_x\tcard_y\tpanel_shown\t"
      "moved_dx\tmoved_dy\n";
  for (const WholeShotRow& row : rows) {
    const WholeShotPair pair = draw_whole_shot_pair(row);
    // Drawing stops at the first failing row. Files already written for earlier rows stay, and no
    // manifest is written.
    if (pair.unlit.isNull()) {
      result.error = "cannot draw " + row.name + " (are the scaled pictures in app/pictures?)";
      return result;
    }
    const std::string unlit = row.name + "-unlit.png";
    const std::string lit = row.name + "-lit.png";
    // Writes the unlit file first and then the lit one, each paired with a pointer to its image.
    for (const auto& [file, img] : {std::pair{unlit, &pair.unlit}, std::pair{lit, &pair.lit}}) {
      if (!write_file(dir + "/" + file, encode_png_rgb(*img))) {
        result.error = "cannot write " + dir + "/" + file;
        return result;
      }
    }
    char numbers[160];
    std::snprintf(numbers, sizeof numbers, "%d\t%d\t%d\t%s\t%d\t%d\t%d\t%d\t%d", row.screen.width(),
                  row.screen.height(), row.card == Card::kNone ? 100 : row.percent,
                  card_kind_name(row.card), pair.card.x(), pair.card.y(), row.panel_shown ? 1 : 0,
                  row.moved_by.x(), row.moved_by.y());
    manifest += row.name + "\t" + unlit + "\t" + lit + "\t" + numbers + "\n";
    // The count covers only fully written rows; an error return carries the count reached so far.
    ++result.rows;
  }
  // The manifest is written last, only after every row's files have been written.
  if (!write_file(dir + "/manifest.tsv", Bytes(manifest.begin(), manifest.end()))) {
    result.error = "cannot write " + dir + "/manifest.tsv";
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace sorvane::draw
