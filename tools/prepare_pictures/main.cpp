// Decodes the built-in pictures with the program's own decoders and writes
// their pixels, which the build embeds beside the picture files so that
// the program starts without decoding them. Run by the build:
//
//   sorvane_prepare_pictures PICTURES_DIR OUT_DIR
//
// reads background.jpg, panel.jpg and overlay.png from PICTURES_DIR and
// writes OUT_DIR/background.pixels, panel.pixels and overlay.pixels: a
// 16-byte header ("SVPX", then width, height and 0 as 32-bit little-endian
// numbers) followed by width * height pixel words, little-endian, as the
// decoders give them (app/pictures/builtin_pictures.h reads them).
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/raster.h"
#include "display/decode/picture.h"

namespace {

using sorvane::Pixel;

std::vector<std::uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put_le32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

bool write_pixels(const std::string& path, int width, int height, const Pixel* pixels) {
  std::vector<std::uint8_t> out = {'S', 'V', 'P', 'X'};
  put_le32(out, static_cast<std::uint32_t>(width));
  put_le32(out, static_cast<std::uint32_t>(height));
  put_le32(out, 0);
  const std::size_t count = static_cast<std::size_t>(width) * height;
  out.reserve(out.size() + 4 * count);
  for (std::size_t i = 0; i < count; ++i) put_le32(out, pixels[i]);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  file.close();
  if (!file) std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s PICTURES_DIR OUT_DIR\n", argv[0]);
    return 2;
  }
  const std::string in = argv[1];
  const std::string out = argv[2];
  bool ok = true;
  // The two JPEG pictures as the general loader gives them (opaque).
  for (const char* name : {"background", "panel"}) {
    const std::vector<std::uint8_t> file = read_file(in + "/" + name + ".jpg");
    const std::optional<sorvane::PixelRaster> raster = sorvane::load_picture(file);
    if (!raster || raster->empty()) {
      std::fprintf(stderr, "%s.jpg does not decode\n", name);
      ok = false;
      continue;
    }
    ok = write_pixels(out + "/" + name + ".pixels", raster->width, raster->height,
                      raster->pixels.data()) && ok;
  }
  // The overlay as the object-picture decoder gives it: one frame with its
  // alpha channel.
  const std::vector<std::uint8_t> overlay = read_file(in + "/overlay.png");
  const sorvane::Picture picture =
      sorvane::decode_object_picture(overlay, sorvane::kNoColour, false);
  if (picture.empty() || picture.frames.size() != 1) {
    std::fprintf(stderr, "overlay.png does not decode to one frame\n");
    ok = false;
  } else {
    ok = write_pixels(out + "/overlay.pixels", picture.width, picture.height,
                      picture.frames[0].pixels.data()) && ok;
  }
  return ok ? 0 : 1;
}
