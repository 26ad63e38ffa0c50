#include "app/pictures/builtin_pictures.h"

#include "display/decode/prepared_pictures.h"
#include "embedded_files.h"

namespace sorvane::builtin {

ByteBuffer EmbeddedBytes::to_buffer() const {
  if (data == nullptr || size == 0) return {};
  return ByteBuffer(data, data + size);
}

EmbeddedBytes background_picture() { return {embedded::background_jpg, embedded::background_jpg_size}; }
EmbeddedBytes overlay_picture() { return {embedded::overlay_png, embedded::overlay_png_size}; }
EmbeddedBytes panel_picture() { return {embedded::panel_jpg, embedded::panel_jpg_size}; }
EmbeddedBytes window_icon() { return {embedded::window_icon_ico, embedded::window_icon_ico_size}; }
// The ICO form: one 32 x 32, 32-bit image with its 1-bit mask, as the
// program file's icon resource carries it.
EmbeddedBytes program_icon() { return {embedded::program_icon_ico, embedded::program_icon_ico_size}; }


EmbeddedBytes background_pixels() {
  return {embedded::background_pixels, embedded::background_pixels_size};
}
EmbeddedBytes overlay_pixels() { return {embedded::overlay_pixels, embedded::overlay_pixels_size}; }
EmbeddedBytes panel_pixels() { return {embedded::panel_pixels, embedded::panel_pixels_size}; }

bool use_prepared_pixels() {
  const struct {
    EmbeddedBytes file;
    EmbeddedBytes pixels;
  } pairs[] = {{background_picture(), background_pixels()},
               {overlay_picture(), overlay_pixels()},
               {panel_picture(), panel_pixels()}};
  bool all = true;
  for (const auto& p : pairs)
    all = add_prepared_picture(p.file.data, p.file.size, p.pixels.data, p.pixels.size) && all;
  return all;
}

}  // namespace sorvane::builtin
