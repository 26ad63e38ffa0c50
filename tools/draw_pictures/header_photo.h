#pragma once

// The photographic parts of the profile card, drawn procedurally: the
// header's soft-focus picture of flowers held in hands with its slogan, and
// the owner's drawn avatar.

#include <QImage>

#include <cstdint>

namespace sorvane::draw {

// What one owner's photographs look like: the scatter of the header's
// flowers and lights, a turn of its hues, whether it carries the slogan; and
// which of the drawn avatar scenes the owner chose, in which hues.
struct PhotoLook {
  std::uint32_t seed = 20240611u;
  int hue_turn = 0;  // degrees round the colour wheel
  bool slogan = true;
  bool owner_shade = true;  // the darkening behind the owner's lines
};
enum class AvatarScene { kSeaside, kMountains, kCat, kPattern };
struct AvatarLook {
  AvatarScene scene = AvatarScene::kSeaside;
  int hue_turn = 0;
};

// The header photograph, width x height, opaque, ARGB32 premultiplied.
QImage draw_header_photo(int width, int height, const PhotoLook& look = PhotoLook{});
// The avatar picture, size x size, opaque, ARGB32 premultiplied.
QImage draw_avatar_picture(int size, const AvatarLook& look = AvatarLook{});
// Turns every pixel's hue by `degrees` (0 leaves the picture untouched).
void turn_hues(QImage& img, int degrees);

}  // namespace sorvane::draw
