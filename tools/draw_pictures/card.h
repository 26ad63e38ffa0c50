#pragma once

// The profile card as the chat client draws it for one owner at one display
// scale. Everything that differs from owner to owner lives in CardProfile;
// the window, tabs, page, labels and icon bar are the client's own and the
// same on every card.

#include <QImage>
#include <QRegion>
#include <QString>

#include <cstdint>
#include <vector>

#include "header_photo.h"

namespace sorvane::draw {

// The row of level emblems, badges and the count of days under the name.
struct StatusRow {
  std::vector<int> emblems;  // glyph numbers: suns, moons, stars, crowns
  QString member_badge;      // empty: no membership badge
  int medal_glyph = -1;      // -1: no medal
  int days = 0;              // 0: no count of days
};

struct CardProfile {
  int id = 0;
  PhotoLook header;
  AvatarLook avatar;
  QString name;
  QString account;
  StatusRow status;
  QString signature;  // cut with an ellipsis where it no longer fits
  QString nickname;   // the page's field values
  QString description;
  // The icon bar: which of its 32 services are on; of the others, about
  // hidden_tenths in ten carry the hidden badge (chosen by hidden_seed).
  std::vector<int> lit_icons;
  int hidden_tenths = 7;
  std::uint32_t hidden_seed = 0x5EEDu;
};

// The rounded corners of the window: how many pixels of the three top rows
// and of the three bottom rows (from the left and from the right) lie
// outside it, where a screenshot shows what is behind the window.
constexpr int kTopCornerCut[3] = {3, 2, 1};
constexpr int kBottomCornerCut[3] = {0, 1, 3};
// Those pixels on the card at `scale`, in device pixels.
QRegion card_corners(double scale);

// The owner shown by the built-in background.
CardProfile default_profile();
// The owners of the card corpus, default_profile() first; ids 0, 1, 2 ...
std::vector<CardProfile> corpus_profiles();

// The card for `profile` at `scale` (1, 1.25, 1.5, 1.75 or 2), opaque,
// device_edge(460) x device_edge(679) pixels.
QImage draw_card(const CardProfile& profile, double scale);

}  // namespace sorvane::draw
