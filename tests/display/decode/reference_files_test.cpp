// Decodes files made by independent programs (PIL, ImageMagick) and requires
// exactly the pixels that PIL's own decode gives.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "decode_test_support.h"
#include "display/decode/picture.h"
#include "display/decode/picture_decoders.h"

namespace sorvane {
namespace {

// One manifest line: name is the test name and the stem of its .ref file, file is the picture's
// path under the reference directory, and check chooses both the decoder and the comparison rule.
struct ReferenceCase {
  std::string name;
  std::string file;
  std::string check;
};

void PrintTo(const ReferenceCase& c, std::ostream* os) { *os << c.name; }

// Each line must give three whitespace-separated words. A blank or shorter line is skipped and
// extra words are ignored. A missing manifest gives no cases, and the suite then instantiates no
// tests.
std::vector<ReferenceCase> load_manifest() {
  std::vector<ReferenceCase> cases;
  std::ifstream f(std::string(SORVANE_DECODE_REFERENCE_DIR) + "/manifest.txt");
  std::string line;
  while (std::getline(f, line)) {
    std::istringstream in(line);
    ReferenceCase c;
    if (in >> c.name >> c.file >> c.check) cases.push_back(c);
  }
  return cases;
}

struct Reference {
  int width = 0, height = 0;
  ByteBuffer rgba;
};

// A .ref file holds a little-endian 32-bit width, a little-endian 32-bit height, then width x
// height RGBA quadruples. A file under eight bytes leaves a 0 x 0 reference.
Reference read_reference(const std::string& name) {
  const ByteBuffer b = test::read_file(std::string(SORVANE_DECODE_REFERENCE_DIR) + "/" + name + ".ref");
  Reference r;
  if (b.size() < 8) return r;
  // For example, the bytes 20 01 00 00 give 0x120 = 288.
  r.width = static_cast<int>(b[0] | b[1] << 8 | b[2] << 16 | b[3] << 24);
  r.height = static_cast<int>(b[4] | b[5] << 8 | b[6] << 16 | b[7] << 24);
  r.rgba.assign(b.begin() + 8, b.end());
  return r;
}

class ReferenceFileTest : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(ReferenceFileTest, MatchesIndependentDecode) {
  const ReferenceCase& c = GetParam();
  const ByteBuffer file = test::read_file(std::string(SORVANE_DECODE_REFERENCE_DIR) + "/" + c.file);
  ASSERT_FALSE(file.empty()) << c.file;
  const Reference ref = read_reference(c.name);
  // This guards the indexing below: a truncated or padded .ref fails here instead of reading past
  // the end of rgba.
  ASSERT_EQ(ref.rgba.size(), static_cast<std::size_t>(ref.width) * ref.height * 4);

  int width = 0, height = 0;
  std::vector<Pixel> pixels;
  // "opaque" decodes through load_picture and "icon" through decode_icon. Any other check uses
  // decode_object_picture, which must give exactly one frame.
  if (c.check == "opaque") {
    std::optional<PixelRaster> r = load_picture(file);
    ASSERT_TRUE(r.has_value());
    width = r->width;
    height = r->height;
    pixels = r->pixels;
  } else if (c.check == "icon") {
    DecodeResult<PixelRaster> r = decode_icon(file.data(), file.size());
    ASSERT_TRUE(r.has_value());
    width = r->width;
    height = r->height;
    pixels = r->pixels;
  } else {
    Picture p = decode_object_picture(file, kNoColour, false);
    ASSERT_FALSE(p.empty());
    ASSERT_EQ(p.frames.size(), 1u);
    width = p.width;
    height = p.height;
    pixels = p.frames[0].pixels.to_vector();
  }
  ASSERT_EQ(width, ref.width);
  ASSERT_EQ(height, ref.height);

  int mismatches = 0;
  std::string first;
  for (int i = 0; i < width * height; ++i) {
    const std::uint8_t* e = &ref.rgba[static_cast<std::size_t>(i) * 4];
    const Pixel p = pixels[static_cast<std::size_t>(i)];
    const bool colour_same = pixel_red(p) == e[0] && pixel_green(p) == e[1] && pixel_blue(p) == e[2];
    bool ok = true;
    // Opaque needs equal colour and transparency 0. Alpha needs equal colour and transparency 255
    // - a, so a = 64 wants 191. Icon compares colour only where a is non-zero. Any other check
    // compares colour alone.
    if (c.check == "opaque") {
      ok = colour_same && pixel_transparency(p) == 0;
    } else if (c.check == "alpha") {
      ok = colour_same && pixel_transparency(p) == 255 - e[3];
    } else if (c.check == "icon") {
      ok = pixel_transparency(p) == 255 - e[3] && (e[3] == 0 || colour_same);
    } else {
      ok = colour_same;
    }
    // The post-increment compares the old count, so every mismatch is counted but only the first
    // is formatted.
    if (!ok && mismatches++ == 0) {
      char buf[128];
      std::snprintf(buf, sizeof buf, "first at (%d,%d): got %08X want RGBA %02X%02X%02X%02X",
                    i % width, i / width, p, e[0], e[1], e[2], e[3]);
      first = buf;
    }
  }
  EXPECT_EQ(mismatches, 0) << first;
}

INSTANTIATE_TEST_SUITE_P(Files, ReferenceFileTest, ::testing::ValuesIn(load_manifest()),
                         [](const ::testing::TestParamInfo<ReferenceCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace sorvane
