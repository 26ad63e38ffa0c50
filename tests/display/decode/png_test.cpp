// PNG through decode_object_picture: alpha to transparency, opaque colour
// and grey forms, palettes, 16-bit samples, interlacing, the background
// chunk, the transparent colour, and damaged files.
#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <string>

#include "decode_test_support.h"
#include "display/decode/picture.h"
#include "display/decode/picture_decoders.h"
#include "display/decode/png_error.h"

namespace sorvane {
namespace {

// PNG files are built in memory with libpng's writer from a PngSpec, then read back mostly through
// decode_object_picture (wrapped by decode) and checked pixel by pixel. PngSpec carries the header
// fields, an optional palette and background, and the packed rows. encode_png turns a spec into a
// file, or into an empty buffer when libpng fails. Pixels are compared as transparency in the top
// byte (255 minus the file's alpha) over red, green and blue. The last tests damage files by
// cutting them or rewriting the header, then check that decoding gives an empty picture.
struct PngSpec {
  int width = 1, height = 1;
  int colour_type = PNG_COLOR_TYPE_RGB_ALPHA;
  int bit_depth = 8;
  bool interlaced = false;
  std::vector<png_color> palette;
  const png_color_16* background = nullptr;
  std::vector<std::uint8_t> rows;  // packed rows as libpng takes them
};

// libpng calls this for each piece of output; appending to the buffer behind the io pointer keeps
// the file in write order.
void write_to_buffer(png_structp png, png_bytep data, std::size_t n) {
  auto* out = static_cast<ByteBuffer*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}
// Output goes only to memory, so there is nothing to flush, but png_set_write_fn is given a flush
// callback anyway.
void no_flush(png_structp) {}

ByteBuffer encode_png(const PngSpec& s) {
  ByteBuffer out;
  // Every row is taken to have the same length, so rows must hold a whole multiple of height rows.
  // With the default height of 1, the whole vector is one row; for example, 12 bytes of 16-bit RGB
  // give a stride of 12 for two pixels.
  const std::size_t stride = s.rows.size() / static_cast<std::size_t>(s.height);
  std::vector<png_bytep> rows;
  for (int y = 0; y < s.height; ++y)
    rows.push_back(const_cast<png_bytep>(s.rows.data() + static_cast<std::size_t>(y) * stride));
  PngWriteStructs w;
  // If libpng's structs cannot be made, the result is an empty buffer, which the tests' decode
  // turns into an empty picture.
  if (!w.made()) return {};
  // Any libpng error inside the guard drops the partly written output and returns an empty buffer.
  const bool written = run_png_guarded(w.png, [&] {
    png_set_write_fn(w.png, &out, write_to_buffer, no_flush);
    png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(s.width),
                 static_cast<png_uint_32>(s.height), s.bit_depth, s.colour_type,
                 s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The palette is written only when one is given; the palette colour type needs it before
    // png_write_info.
    if (!s.palette.empty())
      png_set_PLTE(w.png, w.info, s.palette.data(), static_cast<int>(s.palette.size()));
    if (s.background != nullptr) png_set_bKGD(w.png, w.info, s.background);
    // libpng needs this order: the header chunks first, then every row, then the end chunk.
    png_write_info(w.png, w.info);
    png_write_image(w.png, rows.data());
    png_write_end(w.png, nullptr);
  });
  return written ? out : ByteBuffer{};
}

// By default there is no transparent colour and no automatic choice, so frames report kNoColour.
Picture decode(const ByteBuffer& b, ColourValue k = kNoColour, bool automatic = false) {
  return decode_object_picture(b, k, automatic);
}

TEST(Png, AlphaBecomesTransparencyAndChannelsKeepTheirPlaces) {
  PngSpec s;
  s.width = 3;
  // For alpha 255, 0 and 200 the transparency bytes are 0, 0xFF and 255 - 200 = 55 = 0x37, which
  // gives the expected pixels below.
  s.rows = {0x11, 0x22, 0x33, 255, 0x44, 0x55, 0x66, 0, 0x77, 0x88, 0x99, 200};
  const ByteBuffer png = encode_png(s);
  const Picture p = decode(png);
  ASSERT_EQ(p.frames.size(), 1u);
  EXPECT_EQ(p.width, 3);
  EXPECT_EQ(p.height, 1);
  EXPECT_EQ(p.frames[0].pixels, (std::vector<Pixel>{0x00112233, 0xFF445566, 0x37778899}));
  EXPECT_EQ(p.frames[0].delay_ms, 0);
  EXPECT_EQ(p.frames[0].transparent_colour, kNoColour);
}

TEST(Png, LoadPictureRejectsWhatTheObjectDecoderDecodes) {
  PngSpec s;
  s.rows = {1, 2, 3, 4};
  const ByteBuffer png = encode_png(s);
  // The same one-pixel RGBA file is refused by load_picture but decoded by the object decoder.
  EXPECT_FALSE(load_picture(png).has_value());
  EXPECT_FALSE(decode(png).empty());
}

TEST(Png, RgbIsOpaque) {
  PngSpec s;
  s.width = 2;
  s.colour_type = PNG_COLOR_TYPE_RGB;
  s.rows = {0xFF, 0x00, 0x00, 0x01, 0x02, 0x03};
  const Picture p = decode(encode_png(s));
  ASSERT_FALSE(p.empty());
  EXPECT_EQ(p.frames[0].pixels, (std::vector<Pixel>{0x00FF0000, 0x00010203}));
}

// The decoder says a picture is opaque only where no pixel can be
// transparent; the intake then skips laying it over white.
TEST(Png, OpaqueOnlyWithoutAlpha) {
  // Each case is one row of two pixels; 16-bit samples are big-endian, so {1, 0} is 0x0100.
  const struct {
    const char* name;
    int colour_type;
    int bit_depth;
    std::vector<std::uint8_t> row;  // two pixels
    bool opaque;
  } rows[] = {
      {"rgb", PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}, true},
      {"rgb_16_bits", PNG_COLOR_TYPE_RGB, 16, {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0}, true},
      {"grey", PNG_COLOR_TYPE_GRAY, 8, {7, 8}, true},
      {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, {1, 2, 3, 255, 4, 5, 6, 255}, false},
      {"grey_alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, {7, 255, 8, 0}, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    PngSpec s;
    s.width = 2;
    s.colour_type = r.colour_type;
    s.bit_depth = r.bit_depth;
    s.rows = r.row;
    const Picture p = decode(encode_png(s));
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.frames[0].opaque, r.opaque);
    // A frame marked opaque must also have a transparency byte of 0 in every pixel.
    if (p.frames[0].opaque)
      for (Pixel px : p.frames[0].pixels) EXPECT_EQ(pixel_transparency(px), 0);
  }
}

struct GreyCase {
  const char* name;
  int bit_depth;
  std::vector<std::uint8_t> row;  // one packed row
  // The expected 8-bit grey value for each pixel of the row, one per pixel; its length sets the
  // width.
  std::vector<std::uint8_t> levels;
};

class PngGreyTest : public ::testing::TestWithParam<GreyCase> {};

TEST_P(PngGreyTest, LevelsFollowTheRamp) {
  const GreyCase& c = GetParam();
  PngSpec s;
  s.width = static_cast<int>(c.levels.size());
  s.colour_type = PNG_COLOR_TYPE_GRAY;
  s.bit_depth = c.bit_depth;
  s.rows = c.row;
  const Picture p = decode(encode_png(s));
  ASSERT_FALSE(p.empty());
  std::vector<Pixel> expected;
  for (std::uint8_t v : c.levels) expected.push_back(make_pixel(v, v, v));
  EXPECT_EQ(p.frames[0].pixels, expected);
}

// Low depths are scaled to the full range. For 2 bits, 0x1B splits into 0, 1, 2, 3, which becomes
// 0, 85, 170, 255 in steps of 255 / 3. Each 4-bit level n becomes n * 17. For 16 bits only the
// high byte is kept, so 0x12FF gives 0x12.
INSTANTIATE_TEST_SUITE_P(
    Depths, PngGreyTest,
    ::testing::Values(
        GreyCase{"one_bit", 1, {0xA0}, {255, 0, 255, 0}},
        GreyCase{"two_bits", 2, {0x1B}, {0, 85, 170, 255}},
        GreyCase{"four_bits", 4, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF},
                 {0, 17, 34, 51, 68, 85, 102, 119, 136, 153, 170, 187, 204, 221, 238, 255}},
        GreyCase{"eight_bits", 8, {0, 1, 128, 255}, {0, 1, 128, 255}},
        GreyCase{"sixteen_bits_keep_high_byte", 16, {0x12, 0xFF, 0xAB, 0x01}, {0x12, 0xAB}}),
    [](const ::testing::TestParamInfo<GreyCase>& info) { return std::string(info.param.name); });

TEST(Png, GreyWithAlpha) {
  PngSpec s;
  s.width = 2;
  s.colour_type = PNG_COLOR_TYPE_GRAY_ALPHA;
  s.rows = {0x40, 255, 0x80, 0};
  const Picture p = decode(encode_png(s));
  ASSERT_FALSE(p.empty());
  // Grey 0x40 with alpha 255 stays opaque; grey 0x80 with alpha 0 gets transparency 0xFF.
  EXPECT_EQ(p.frames[0].pixels, (std::vector<Pixel>{0x00404040, 0xFF808080}));
}

TEST(Png, PaletteIndicesBeyondThePaletteAreBlack) {
  PngSpec s;
  s.width = 4;
  s.colour_type = PNG_COLOR_TYPE_PALETTE;
  s.bit_depth = 4;
  s.palette = {{255, 0, 0}, {0, 0, 255}, {1, 2, 3}};
  // The 4-bit indices are 0, 1, 2 and 5. Index 5 is past the three-colour palette, so it decodes
  // to black.
  s.rows = {0x01, 0x25};
  const Picture p = decode(encode_png(s));
  ASSERT_FALSE(p.empty());
  EXPECT_EQ(p.frames[0].pixels, (std::vector<Pixel>{0xFF0000, 0x0000FF, 0x010203, 0x000000}));
}

TEST(Png, SixteenBitRgbaKeepsHighBytes) {
  PngSpec s;
  s.colour_type = PNG_COLOR_TYPE_RGB_ALPHA;
  s.bit_depth = 16;
  s.rows = {0xAA, 0x01, 0xBB, 0x02, 0xCC, 0x03, 0xC8, 0x99};
  const Picture p = decode(encode_png(s));
  ASSERT_FALSE(p.empty());
  // The high bytes are red 0xAA, green 0xBB, blue 0xCC and alpha 0xC8 = 200, so transparency is
  // 255 - 200 = 0x37.
  EXPECT_EQ(p.frames[0].pixels, (std::vector<Pixel>{0x37AABBCC}));
}

TEST(Png, InterlacedEqualsPlain) {
  PngSpec s;
  s.width = 13;
  s.height = 11;
  // Pixel i gets red i * 7, green i * 13, blue 255 - i and alpha i * 31, each cut to a byte.
  for (int i = 0; i < 13 * 11; ++i) {
    s.rows.push_back(static_cast<std::uint8_t>(i * 7));
    s.rows.push_back(static_cast<std::uint8_t>(i * 13));
    s.rows.push_back(static_cast<std::uint8_t>(255 - i));
    s.rows.push_back(static_cast<std::uint8_t>(i * 31));
  }
  const Picture plain = decode(encode_png(s));
  s.interlaced = true;
  const ByteBuffer interlaced_file = encode_png(s);
  const Picture interlaced = decode(interlaced_file);
  ASSERT_FALSE(plain.empty());
  ASSERT_FALSE(interlaced.empty());
  EXPECT_EQ(plain.frames[0].pixels, interlaced.frames[0].pixels);
  // Pixel 14 is row 1, column 1. Red is 14 * 7 = 98, green is 14 * 13 = 182, blue is 255 - 14 =
  // 241, and alpha is 434 mod 256 = 178. This checks that interlacing placed a pixel off the first
  // row and column correctly.
  EXPECT_EQ(plain.frames[0].pixels[14], make_pixel(98, 182, 241, 255 - 178));
}

TEST(Png, BackgroundChunkCompositesAlphaAway) {
  PngSpec s;
  s.width = 2;
  png_color_16 background{};
  background.red = 0;
  background.green = 0;
  background.blue = 255;
  s.background = &background;
  // The first pixel is red with alpha 0, so it shows the blue background. The second is green with
  // alpha 255, so it keeps its colour. Both come out opaque.
  s.rows = {255, 0, 0, 0, 0, 255, 0, 255};
  const Picture p = decode(encode_png(s));
  ASSERT_FALSE(p.empty());
  EXPECT_EQ(p.frames[0].pixels, (std::vector<Pixel>{0x000000FF, 0x0000FF00}));
}

TEST(Png, TransparentColourExplicitOrFromTheTopLeftPixel) {
  PngSpec s;
  s.width = 2;
  s.colour_type = PNG_COLOR_TYPE_RGB;
  s.rows = {0xFF, 0xFF, 0xFF, 0x10, 0x20, 0x30};
  const ByteBuffer png = encode_png(s);
  // With automatic off the given colour is kept; with it on, the top-left pixel's white replaces
  // it.
  EXPECT_EQ(decode(png, 0x00ABCDEF, false).frames[0].transparent_colour, 0x00ABCDEFu);
  EXPECT_EQ(decode(png, 0x00ABCDEF, true).frames[0].transparent_colour, 0x00FFFFFFu);
  // Swapping the pixels puts the non-white colour at the top left, so the automatic choice must
  // follow it.
  s.rows = {0x10, 0x20, 0x30, 0xFF, 0xFF, 0xFF};
  // Colour values are 0x00BBGGRR: red 0x10 lands in the low byte.
  EXPECT_EQ(decode(encode_png(s), kNoColour, true).frames[0].transparent_colour, 0x00302010u);
}

TEST(Png, EveryTruncationFails) {
  PngSpec s;
  s.width = 4;
  s.height = 3;
  // 4 × 3 pixels of 4 bytes, all 0x5A.
  s.rows.assign(4 * 3 * 4, 0x5A);
  const ByteBuffer png = encode_png(s);
  // Cuts before the end of the image data (IEND and the last chunk are
  // never needed once every row has been read).
  for (std::size_t n = 0; n + 12 < png.size(); ++n) {
    // Each prefix from the empty file up to just before the last 12 bytes must decode to nothing.
    const ByteBuffer cut(png.begin(), png.begin() + static_cast<long>(n));
    EXPECT_TRUE(decode(cut).empty()) << n;
  }
}

TEST(Png, OversizedHeaderIsRejectedBeforeAnyAllocation) {
  // A valid header of 100000 x 100000 with no image data.
  PngSpec s;
  // One RGBA pixel, so the file is valid before its sides are rewritten.
  s.rows = {1, 2, 3, 4};
  ByteBuffer png = encode_png(s);
  // IHDR's width and height are at bytes 16..23; rewrite them and the CRC.
  for (int i = 0; i < 2; ++i) {
    const std::uint32_t v = 100000;
    png[static_cast<std::size_t>(16 + 4 * i)] = static_cast<std::uint8_t>(v >> 24);
    png[static_cast<std::size_t>(17 + 4 * i)] = static_cast<std::uint8_t>(v >> 16);
    png[static_cast<std::size_t>(18 + 4 * i)] = static_cast<std::uint8_t>(v >> 8);
    png[static_cast<std::size_t>(19 + 4 * i)] = static_cast<std::uint8_t>(v);
  }
  // The CRC covers the 4 type bytes and the 13 IHDR data bytes from offset 12. It is stored at 8 +
  // 4 + 4 + 13 = 29.
  const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, png.data() + 12, 17));
  png[29] = static_cast<std::uint8_t>(crc >> 24);
  png[30] = static_cast<std::uint8_t>(crc >> 16);
  png[31] = static_cast<std::uint8_t>(crc >> 8);
  png[32] = static_cast<std::uint8_t>(crc);
  EXPECT_TRUE(decode(png).empty());
  // The object decoder only gives an empty picture, while decode_png names the reason.
  EXPECT_EQ(decode_png(png.data(), png.size()).failure(), DecodeFailure::BeyondBounds);
}

}  // namespace
}  // namespace sorvane
