#pragma once

// Reference pairs for saving a whole screenshot. Each pair is a desktop
// screenshot holding a profile card as the client draws it (unlit), and the
// same screenshot as the program must save it with the card lit: the
// overlay and, while it is shown, the panel at the card's display scale,
// laid where the display area shows them over the card.

#include <QImage>
#include <QPoint>
#include <QSize>

#include <cstdint>
#include <string>
#include <vector>

namespace sorvane::draw {

struct WholeShotRow {
  std::string name;  // e.g. "2560x1440_150"
  QSize screen;      // device pixels
  int percent = 100; // display scale of the card: 100, 125, 150, 175, 200
  enum class Card {
    kOnScreen,    // fully on the screen, clear of the taskbar
    kNearBottom,  // fully on the screen, its lit bar reaching past the bottom edge
    kNone,        // no card: the 100 % pictures over the picture's corner
  } card = Card::kOnScreen;
  bool panel_shown = true;
  // How far the user moved the background by hand after placing, in the
  // area's (logical) pixels: +x right, +y down (as the arrow keys move it).
  QPoint moved_by;
  std::uint32_t seed = 0;
};

struct WholeShotPair {
  QImage unlit;  // opaque RGB32, row.screen
  QImage lit;    // the same with the overlay and the panel laid over it
  QPoint card;   // the card's top-left corner in device pixels; (0, 0) without a card
};

// The screenshots the whole save is checked on: every display scale, each
// screen size, a card whose lit bar the picture's bottom edge cuts off, the
// panel hidden, a background moved by hand, a picture without a card.
std::vector<WholeShotRow> whole_shot_rows();

// Lays the pictures over the unlit screenshot as the program must: the
// overlay's top-left corner at card + (d(-moved_by.x), d(-moved_by.y)) and
// the panel's at card + (d(35 - moved_by.x), d(169 - moved_by.y)), where d
// is device_edge at the row's scale (the identity without a card). Only the
// overlay's opaque pixels are copied; the panel's pixels are its JPEG file's
// as libjpeg decodes it by default. Whatever lies past the picture's edges
// is cut off. The pictures are the committed files in app/pictures (the
// overlay-NNN.png and panel-NNN.jpg of the row's scale); an empty pair when
// they cannot be read.
WholeShotPair draw_whole_shot_pair(const WholeShotRow& row);

struct WholeShotResult {
  bool ok = false;
  int rows = 0;
  std::string error;  // what went wrong, when !ok
};

// Draws every row into dir (created if missing) as DIR/<name>-unlit.png and
// DIR/<name>-lit.png, 8-bit RGB PNG, and writes DIR/manifest.tsv: a header
// line, then per row its name, both files, the screen's width and height,
// the percent, the card's kind, the card's x and y, whether the panel is
// shown (0/1) and how far the background was moved (dx, dy). The same bytes
// every run.
// `only` names the rows to draw; empty draws every row, and a name that
// no row has is an error.
WholeShotResult write_whole_shots(const std::string& dir,
                                  const std::vector<std::string>& only = {});

// The manifest's name of a card kind: on_screen, near_bottom, none.
const char* card_kind_name(WholeShotRow::Card card);

}  // namespace sorvane::draw
