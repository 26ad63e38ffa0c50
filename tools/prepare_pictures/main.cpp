// Decodes the built-in pictures with the program's own decoders and writes
// their pixels as prepared pixel data (display/decode/prepared_pictures.h),
// which the build embeds beside the picture files. Run it whenever a
// built-in picture changes:
//
//   sorvane_prepare_pictures [PICTURES_DIR]
//
// reads background.jpg, panel.jpg and overlay.png from PICTURES_DIR
// (app/pictures by default) and writes PICTURES_DIR/prepared/*.pixels.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/raster.h"
#include "display/picture.h"

namespace {

using sorvane::Pixel;

std::vector<std::uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put_le32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

bool write_prepared(const std::string& path, int width, int height,
                    const std::vector<Pixel>& pixels) {
  std::vector<std::uint8_t> out = {'S', 'V', 'P', 'X'};
  put_le32(out, static_cast<std::uint32_t>(width));
  put_le32(out, static_cast<std::uint32_t>(height));
  put_le32(out, 0);
  for (Pixel p : pixels) put_le32(out, p);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : SORVANE_PICTURES_DIR;
  bool ok = true;
  // The two JPEG pictures as the general loader gives them (opaque).
  for (const char* name : {"background", "panel"}) {
    const std::vector<std::uint8_t> file = read_file(dir + "/" + name + ".jpg");
    const std::optional<sorvane::PixelRaster> raster = sorvane::load_picture(file);
    if (!raster || raster->empty()) {
      std::fprintf(stderr, "%s.jpg does not decode\n", name);
      ok = false;
      continue;
    }
    ok = write_prepared(dir + "/prepared/" + name + ".pixels", raster->width, raster->height,
                        raster->pixels) && ok;
  }
  // The overlay as the object-picture decoder gives it: one frame with its
  // alpha channel.
  const std::vector<std::uint8_t> overlay = read_file(dir + "/overlay.png");
  const sorvane::Picture picture =
      sorvane::decode_object_picture(overlay, sorvane::kNoColour, false);
  if (picture.empty() || picture.frames.size() != 1) {
    std::fprintf(stderr, "overlay.png does not decode to one frame\n");
    ok = false;
  } else {
    ok = write_prepared(dir + "/prepared/overlay.pixels", picture.width, picture.height,
                        picture.frames[0].pixels.to_vector()) && ok;
  }
  return ok ? 0 : 1;
}
