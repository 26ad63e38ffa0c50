// The overlay and the panel at every display scale, as the program carries
// them: the committed files, which its decoders read at the scale's device
// size, the overlay opaque exactly in the device rows over the card's icon
// bar (logical rows 603-876 at d(v) = floor(v * scale + 0.5)).

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/pictures/builtin_pictures.h"
#include "display/decode/picture.h"

namespace sorvane {
namespace {

// One row per display scale, holding the device sizes the decoders must report for that scale's
// overlay and panel. At 125 % the band runs from d(603) = floor(753.75 + 0.5) = 754 up to d(877) =
// floor(1096.25 + 0.5) = 1096, which is the row's 754 and 1096.
struct Scale {
  const char* name;
  int percent;
  int overlay_width;
  int overlay_height;
  int band_top;  // first opaque row, d(603)
  int band_end;  // first transparent row after the band, d(877)
  int panel_width;
  int panel_height;
};

// All five scales. Each size is the 100 % size taken through d, for example an overlay height at
// 150 % of floor(879 * 1.5 + 0.5) = 1319 and a panel height of floor(435 * 1.5 + 0.5) = 653.
const Scale kScales[] = {
    {"100", 100, 460, 879, 603, 877, 372, 435},      {"125", 125, 575, 1099, 754, 1096, 465, 544},
    {"150", 150, 690, 1319, 905, 1316, 558, 653},    {"175", 175, 805, 1538, 1055, 1535, 651, 761},
    {"200", 200, 920, 1758, 1206, 1754, 744, 870},
};

// The 100 % files carry no suffix, so the names are overlay.png beside overlay-125.png and so on.
std::string file_name(const char* stem, const char* extension, int percent) {
  const std::string scale = percent == 100 ? "" : "-" + std::to_string(percent);
  return std::string(SORVANE_PICTURES_DIR "/") + stem + scale + "." + extension;
}

// A file that cannot be opened reads as an empty buffer, which the callers' ASSERT_FALSE catches
// before two empty buffers could compare equal.
ByteBuffer file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return ByteBuffer(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ScaledPictures : public ::testing::TestWithParam<Scale> {};

// The program must carry exactly the committed bytes for each scale, byte for byte.
TEST_P(ScaledPictures, EmbeddedBytesAreTheCommittedFiles) {
  const Scale& s = GetParam();
  const ByteBuffer overlay = file_bytes(file_name("overlay", "png", s.percent));
  const ByteBuffer panel = file_bytes(file_name("panel", "jpg", s.percent));
  ASSERT_FALSE(overlay.empty());
  ASSERT_FALSE(panel.empty());
  EXPECT_TRUE(builtin::overlay_picture_at(s.percent).to_buffer() == overlay);
  EXPECT_TRUE(builtin::panel_picture_at(s.percent).to_buffer() == panel);
}

TEST_P(ScaledPictures, OverlayDecodesOpaqueExactlyInTheBandRowsAndTransparentWhiteElsewhere) {
  const Scale& s = GetParam();
  const builtin::EmbeddedBytes file = builtin::overlay_picture_at(s.percent);
  const Picture picture = decode_object_picture(file.data, file.size, kNoColour, false);
  ASSERT_EQ(picture.frames.size(), 1u);
  ASSERT_EQ(picture.width, s.overlay_width);
  ASSERT_EQ(picture.height, s.overlay_height);
  const FramePixels& pixels = picture.frames[0].pixels;
  // Every wrong pixel is counted, but only the first five are reported, so that one broken row
  // does not flood the output.
  int wrong = 0;
  for (int y = 0; y < picture.height; ++y) {
    // The band is half-open: band_top is its first opaque row and band_end is the first row past
    // it.
    const bool band = y >= s.band_top && y < s.band_end;
    for (int x = 0; x < picture.width; ++x) {
      const Pixel p = pixels[static_cast<std::size_t>(y) * picture.width + x];
      // Inside the band a pixel passes only at transparency 0. Outside it, a pixel must equal
      // make_pixel(255, 255, 255, 255) exactly.
      const bool right = band ? pixel_transparency(p) == 0 : p == make_pixel(255, 255, 255, 255);
      if (!right && ++wrong <= 5) ADD_FAILURE() << "pixel " << x << ", " << y << ": " << std::hex << p;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_P(ScaledPictures, PanelDecodesToItsSize) {
  const Scale& s = GetParam();
  const builtin::EmbeddedBytes file = builtin::panel_picture_at(s.percent);
  // The panel goes through the general loader, and an empty optional means it failed to decode.
  const std::optional<PixelRaster> panel = load_picture(file.data, file.size);
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->width, s.panel_width);
  EXPECT_EQ(panel->height, s.panel_height);
}

// Each scale becomes its own test, named by its row's name, such as "150".
INSTANTIATE_TEST_SUITE_P(Pictures, ScaledPictures, ::testing::ValuesIn(kScales),
                         [](const auto& info) { return std::string(info.param.name); });

// At 100 % the same data pointer comes back as from the unscaled accessors. Any percent not in the
// table, whether near a scale (99, 101), between scales, zero or negative, yields null data and
// size 0.
TEST(ScaledPictures, HundredIsThePlainPictureAndOtherScalesHaveNone) {
  EXPECT_EQ(builtin::overlay_picture_at(100).data, builtin::overlay_picture().data);
  EXPECT_EQ(builtin::panel_picture_at(100).data, builtin::panel_picture().data);
  for (const int percent : {0, 99, 101, 120, 250, 300, -100}) {
    EXPECT_EQ(builtin::overlay_picture_at(percent).data, nullptr) << percent;
    EXPECT_EQ(builtin::overlay_picture_at(percent).size, 0u) << percent;
    EXPECT_EQ(builtin::panel_picture_at(percent).data, nullptr) << percent;
    EXPECT_EQ(builtin::panel_picture_at(percent).size, 0u) << percent;
  }
}

}  // namespace
}  // namespace sorvane
