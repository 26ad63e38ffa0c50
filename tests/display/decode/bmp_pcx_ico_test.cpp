// BMP, PCX, ICO and CUR files built byte by byte, decoded to exact pixels.
#include <gtest/gtest.h>

#include "decode_test_support.h"
#include "display/decode/picture.h"
#include "display/decode/picture_decoders.h"

namespace sorvane {
namespace {

using test::Bytes;
using test::pcx_header;


// ---------------------------------------------------------------- BMP

// File header + 40-byte information header; the caller appends the colour
// table and pixel data and passes the data offset.
Bytes bmp_header(int w, int h, int bits, std::uint32_t offset, std::uint32_t colours = 0,
                 std::uint32_t compression = 0) {
  // The file size field is left 0, and the decoder is still expected to read these files. The info
  // header gives one plane, resolutions of 2835, the colour count passed in and 0 important
  // colours.
  Bytes b;
  b.text("BM").u32(0).u32(0).u32(offset);
  b.u32(40).s32(w).s32(h).u16(1).u16(static_cast<unsigned>(bits)).u32(compression);
  b.u32(0).u32(2835).u32(2835).u32(colours).u32(0);
  return b;
}

TEST(Bmp, TwentyFourBitsBottomUpWithPadding) {
  // Each triple is read as blue, green, red, so bytes 11 12 13 give 0x131211. The second stored
  // row is the top row and comes out first.
  Bytes b = bmp_header(3, 2, 24, 54);
  // Bottom row first: blue, green, red bytes; 9 bytes + 3 padding a row.
  b.raw({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0, 0, 0});
  b.raw({0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0, 0, 0});
  const std::optional<PixelRaster> r = load_picture(ByteBuffer(b));
  ASSERT_TRUE(r.has_value());
  ASSERT_EQ(r->width, 3);
  ASSERT_EQ(r->height, 2);
  EXPECT_EQ(r->pixels, (std::vector<Pixel>{0x131211, 0x161514, 0x191817, 0x030201, 0x060504,
                                           0x090807}));
}

TEST(Bmp, LastRowMayLackItsPadding) {
  Bytes b = bmp_header(1, 2, 24, 54);
  // The bottom row is stored as 3 bytes plus 1 padding byte. The top row ends the file after its 3
  // bytes.
  b.raw({1, 2, 3, 0, 4, 5, 6});  // the top row has no padding byte
  const std::optional<PixelRaster> r = load_picture(ByteBuffer(b));
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->pixels, (std::vector<Pixel>{0x060504, 0x030201}));
}

TEST(Bmp, ThirtyTwoBitsIgnoreTheFourthByte) {
  Bytes b = bmp_header(2, 1, 32, 54);
  // The fourth byte of each pixel is dropped whether it is 0xFF or 0x7F, leaving transparency 0.
  b.raw({0x10, 0x20, 0x30, 0xFF, 0x40, 0x50, 0x60, 0x7F});
  const std::optional<PixelRaster> r = load_picture(ByteBuffer(b));
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->pixels, (std::vector<Pixel>{0x302010, 0x605040}));
}

TEST(Bmp, EightBitsThroughATableOfTheHeadersColourCount) {
  // Three table entries; index 3 is beyond them and gives black.
  Bytes b = bmp_header(4, 1, 8, 54 + 12, 3);
  // Entries are blue, green, red, 0: entry 0 is 0xFF0000, entry 1 is 0x00FF00 and entry 2 is
  // 0x0000FF. The indices 2, 0, 1 therefore map to the first three expected pixels.
  b.raw({0x00, 0x00, 0xFF, 0, 0x00, 0xFF, 0x00, 0, 0xFF, 0x00, 0x00, 0});
  b.raw({2, 0, 1, 3});
  const std::optional<PixelRaster> r = load_picture(ByteBuffer(b));
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->pixels, (std::vector<Pixel>{0x0000FF, 0xFF0000, 0x00FF00, 0x000000}));
}

TEST(Bmp, FourAndOneBitsWithFullTablesAndADataOffset) {
  {
    // Table entry i holds blue i, green 2i, red 3i. The high nibble comes first, so 0x1F 0x70
    // gives indices 1, 15, 7, which are (3,2,1), (45,30,15) and (21,14,7).
    Bytes b = bmp_header(3, 1, 4, 54 + 64 + 6);  // six stray bytes before the data
    for (int i = 0; i < 16; ++i) b.u8(i).u8(i * 2).u8(i * 3).u8(0);
    b.fill(6, 0xEE);
    b.raw({0x1F, 0x70, 0, 0});
    const std::optional<PixelRaster> r = load_picture(ByteBuffer(b));
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->pixels, (std::vector<Pixel>{make_pixel(3, 2, 1), make_pixel(45, 30, 15),
                                             make_pixel(21, 14, 7)}));
  }
  {
    // Entry 0 is black and entry 1 white. The bits run from the highest first, and the row is
    // padded to 4 bytes.
    Bytes b = bmp_header(10, 1, 1, 54 + 8);
    b.raw({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0});
    b.raw({0xA5, 0x80, 0, 0});  // 1010 0101 10
    const std::optional<PixelRaster> r = load_picture(ByteBuffer(b));
    ASSERT_TRUE(r.has_value());
    const Pixel W = 0xFFFFFF, K = 0;
    EXPECT_EQ(r->pixels, (std::vector<Pixel>{W, K, W, K, K, W, K, W, W, K}));
  }
}

TEST(Bmp, TopDownRowsForANegativeHeight) {
  // With a negative height the first stored row is the top one, so the order is not reversed.
  Bytes b = bmp_header(1, -2, 24, 54);
  b.raw({1, 2, 3, 0, 4, 5, 6, 0});
  const std::optional<PixelRaster> r = load_picture(ByteBuffer(b));
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->pixels, (std::vector<Pixel>{0x030201, 0x060504}));
}

TEST(Bmp, SixteenBitsFiveFiveFiveAndBitFields) {
  {
    Bytes b = bmp_header(2, 1, 16, 54);
    // Both 16-bit cases fit v * 255 / 31 rounded down: 31 gives 255, 1 gives 8 and 16 gives 131.
    b.u16(0x7FFF).u16((1u << 10) | (16u << 5) | 31u);
    const std::optional<PixelRaster> r = load_picture(ByteBuffer(b));
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->pixels, (std::vector<Pixel>{0xFFFFFF, make_pixel(8, 131, 255)}));
  }
  {
    // Compression 3 takes red, green and blue masks (5-6-5) after the header. The 6-bit green 32
    // gives 32 * 255 / 63 rounded down = 129.
    Bytes b = bmp_header(2, 1, 16, 54 + 12, 0, 3);
    b.u32(0xF800).u32(0x07E0).u32(0x001F);
    b.u16(0xF800).u16((32u << 5) | 1u);
    const std::optional<PixelRaster> r = load_picture(ByteBuffer(b));
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->pixels, (std::vector<Pixel>{0xFF0000, make_pixel(0, 129, 8)}));
  }
}

// ------------------------------------------------ BMP run lengths, OS/2

const std::vector<std::uint32_t>& kRunTable = test::kFourColours;

struct BmpFixture {
  const char* name;
  ByteBuffer file;
  int width, height;
  std::vector<int> indices;  // kRunTable indices, top row first
};

// Lets gtest print a fixture by its name in failure messages.
void PrintTo(const BmpFixture& f, std::ostream* os) { *os << f.name; }

// kRunTable padded to the 16 entries that a 4-bit header without a colour
// count asks for.
std::vector<std::uint32_t> sixteen_entries() {
  std::vector<std::uint32_t> table = kRunTable;
  table.resize(16, 0);
  return table;
}

// A bottom-up run-length BMP over kRunTable with a Windows header.
ByteBuffer run_length_bmp(int w, int h, int bits, std::initializer_list<unsigned> stream) {
  // Compression 1 is RLE8 and 2 is RLE4. The header claims the four colours of kRunTable.
  const std::uint32_t compression = bits == 8 ? 1 : 2;
  return test::bmp_file(test::dib_info_header(40, w, h, bits, compression, 4),
                        test::dib_colour_table(kRunTable), Bytes().raw(stream));
}

// An uncompressed 4-bit picture of kRunTable indices with the given header
// size and table entry bytes (12: core header, 3-byte entries).
ByteBuffer four_bit_bmp(std::uint32_t header_size, int entry_bytes, int w, int h,
                        const std::vector<int>& top_first) {
  Bytes data;
  // Four bits a pixel, rounded up to whole 32-bit words: a width of 3 takes 12 bits, stored as 4
  // bytes.
  const int stride = ((w * 4 + 31) / 32) * 4;
  for (int y = h - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(static_cast<std::size_t>(stride), 0);
    for (int x = 0; x < w; ++x)
      row[static_cast<std::size_t>(x / 2)] |=
          static_cast<std::uint8_t>(top_first[static_cast<std::size_t>(y * w + x)] << (x % 2 ? 0 : 4));
    data.raw(row);
  }
  return test::bmp_file(test::dib_info_header(header_size, w, h, 4),
                        test::dib_colour_table(sixteen_entries(), entry_bytes), data);
}

std::vector<BmpFixture> bmp_fixtures() {
  // Trace of the first stream: 2 pixels of index 1, 1 of index 2, end of line, 3 of index 3, end
  // of bitmap. The bottom row is thus 1,1,2 and the top row 3,3,3. In the delta case, the delta
  // moves from x 1 by 2 right and 1 row up, so index 2 lands at x 3 of the middle row.
  return {
      // RLE8 escapes.
      {"rle8_encoded_runs_and_end_of_line", run_length_bmp(3, 2, 8, {2, 1, 1, 2, 0, 0, 3, 3, 0, 1}),
       3, 2, {3, 3, 3, 1, 1, 2}},
      {"rle8_absolute_runs_odd_one_padded",
       run_length_bmp(4, 2, 8, {0, 3, 1, 2, 3, 0, 1, 1, 0, 0, 0, 4, 3, 2, 1, 0, 0, 1}),
       4, 2, {3, 2, 1, 0, 1, 2, 3, 1}},
      {"rle8_delta_skips_pixels_leaving_entry_zero",
       run_length_bmp(4, 3, 8, {1, 1, 0, 2, 2, 1, 1, 2, 0, 1}),
       4, 3, {0, 0, 0, 0, 0, 0, 0, 2, 1, 0, 0, 0}},
      {"rle8_end_of_bitmap_leaves_the_rest_entry_zero",
       run_length_bmp(2, 2, 8, {2, 3, 0, 1, 2, 1}), 2, 2, {0, 0, 3, 3}},
      {"rle8_end_of_line_on_a_short_row_leaves_entry_zero",
       run_length_bmp(3, 2, 8, {1, 2, 0, 0, 0, 0, 0, 1}), 3, 2, {0, 0, 0, 2, 0, 0}},
      // RLE4 escapes.
      {"rle4_encoded_runs_alternate_the_two_nibbles",
       run_length_bmp(5, 1, 4, {5, 0x12, 0, 1}), 5, 1, {1, 2, 1, 2, 1}},
      {"rle4_absolute_runs_padded_to_sixteen_bits",
       run_length_bmp(6, 2, 4, {0, 5, 0x12, 0x31, 0x20, 0, 1, 0x33, 0, 0, 0, 3, 0x12, 0x30, 0, 1}),
       6, 2, {1, 2, 3, 0, 0, 0, 1, 2, 3, 1, 2, 3}},
      {"rle4_delta_and_end_of_line",
       run_length_bmp(3, 3, 4, {1, 0x10, 0, 2, 1, 1, 1, 0x20, 0, 0, 2, 0x33, 0, 1}),
       3, 3, {3, 3, 0, 0, 0, 2, 1, 0, 0}},
      // Header forms.
      {"core_header_with_three_byte_table", four_bit_bmp(12, 3, 3, 2, {1, 2, 3, 3, 0, 1}),
       3, 2, {1, 2, 3, 3, 0, 1}},
      {"os2_sixteen_byte_header", four_bit_bmp(16, 4, 3, 2, {2, 2, 1, 0, 3, 1}),
       3, 2, {2, 2, 1, 0, 3, 1}},
      {"os2_sixty_four_byte_header", four_bit_bmp(64, 4, 2, 2, {3, 1, 2, 0}), 2, 2, {3, 1, 2, 0}},
      {"os2_twenty_byte_header_with_rle4",
       test::bmp_file(test::dib_info_header(20, 2, 2, 4, 2),
                      test::dib_colour_table(sixteen_entries()),
                      Bytes().raw({2, 0x13, 0, 0, 1, 0x20, 0, 1})),
       2, 2, {2, 0, 1, 3}},
      {"os2_sixty_four_byte_header_with_rle8",
       test::bmp_file(test::dib_info_header(64, 2, 1, 8, 1, 4), test::dib_colour_table(kRunTable),
                      Bytes().raw({1, 3, 1, 2, 0, 1})),
       2, 1, {3, 2}},
  };
}

class BmpFixtureTest : public ::testing::TestWithParam<BmpFixture> {};

TEST_P(BmpFixtureTest, DecodesToExactPixels) {
  const BmpFixture& f = GetParam();
  const std::optional<PixelRaster> r = load_picture(f.file);
  ASSERT_TRUE(r.has_value());
  ASSERT_EQ(r->width, f.width);
  ASSERT_EQ(r->height, f.height);
  EXPECT_EQ(r->pixels, test::indexed_pixels(f.indices, kRunTable));
}

INSTANTIATE_TEST_SUITE_P(Bmp, BmpFixtureTest, ::testing::ValuesIn(bmp_fixtures()),
                         [](const ::testing::TestParamInfo<BmpFixture>& info) {
                           return std::string(info.param.name);
                         });

TEST(Bmp, CoreHeaderTwentyFourBits) {
  // A 12-byte core header with 24 bits needs no colour table. Each row is 6 bytes plus 2 padding
  // bytes.
  const ByteBuffer file = test::bmp_file(test::dib_info_header(12, 2, 2, 24), {},
                                         Bytes().raw({1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}));
  const std::optional<PixelRaster> r = load_picture(file);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->pixels, (std::vector<Pixel>{0x090807, 0x0C0B0A, 0x030201, 0x060504}));
}

// ---------------------------------------------------------------- PCX

void append_palette(Bytes& b) {
  // The marker byte 0x0C is followed by 256 triples, where entry i is (i, 255 - i, i / 2), the
  // same values pal builds.
  b.u8(0x0C);
  for (int i = 0; i < 256; ++i) b.u8(i).u8(255 - i).u8(i / 2);
}

Pixel pal(int i) { return make_pixel(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                                     static_cast<std::uint8_t>(i / 2)); }

TEST(Pcx, EightBitRunsThroughThePaletteRunsCrossRowEnds) {
  // 3 x 2, 4 bytes a line: a run of 5 fills row 0 and starts row 1.
  Bytes b = pcx_header(5, 8, 0, 0, 2, 1, 1, 4);
  // Byte 0xC8 is stored as a run of one. The run of 5 covers row 0's three pixels, its
  // line-padding byte and the first pixel of row 1.
  b.raw({0xC5, 7, 0x09, 0xC1, 0xC8, 0x00});  // 7 x5, literal 9, run of one 0xC8, pad
  append_palette(b);
  const std::optional<PixelRaster> r = load_picture(ByteBuffer(b));
  ASSERT_TRUE(r.has_value());
  ASSERT_EQ(r->width, 3);
  ASSERT_EQ(r->height, 2);
  EXPECT_EQ(r->pixels, (std::vector<Pixel>{pal(7), pal(7), pal(7), pal(7), pal(9), pal(0xC8)}));
}

TEST(Pcx, WindowOriginAndThreePlanes) {
  Bytes b = pcx_header(5, 8, 10, 20, 11, 20, 3, 2);
  // The window 10..11 by 20..20 gives 2 x 1. Each line holds the red plane's 2 bytes, then
  // green's, then blue's.
  b.raw({0x10, 0x11, 0x20, 0x21, 0x30, 0x31});  // red, green, blue planes
  const std::optional<PixelRaster> r = load_picture(ByteBuffer(b));
  ASSERT_TRUE(r.has_value());
  ASSERT_EQ(r->width, 2);
  ASSERT_EQ(r->height, 1);
  EXPECT_EQ(r->pixels, (std::vector<Pixel>{0x102030, 0x112131}));
}

TEST(Pcx, OneBitIsBlackAndWhite) {
  // The window 0..9 gives 10 pixels, taken from the high bit down: 0xA5 0x80 is 1010 0101 10.
  Bytes b = pcx_header(3, 1, 0, 0, 9, 0, 1, 2);
  b.raw({0xA5, 0x80});
  const std::optional<PixelRaster> r = load_picture(ByteBuffer(b));
  ASSERT_TRUE(r.has_value());
  const Pixel W = 0xFFFFFF, K = 0;
  EXPECT_EQ(r->pixels, (std::vector<Pixel>{W, K, W, K, K, W, K, W, W, K}));
}

TEST(Pcx, EightBitsWithoutPaletteMarkerAreGrey) {
  Bytes b = pcx_header(5, 8, 0, 0, 1, 0, 1, 2);
  // Without the 0x0C palette marker each byte is a grey level. 0xF0 is written as a run of one
  // because it is 0xC0 or above.
  b.raw({0x05, 0xC1, 0xF0});
  const std::optional<PixelRaster> r = load_picture(ByteBuffer(b));
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->pixels, (std::vector<Pixel>{0x050505, 0xF0F0F0}));
}

TEST(Pcx, RunPastTheEndOfTheImageIsCut) {
  Bytes b = pcx_header(5, 8, 0, 0, 1, 0, 1, 2);
  // A run count of 63 for index 3, where the picture has only two pixels.
  b.raw({0xFF, 3});  // a run of 63 for a 2-byte picture
  append_palette(b);
  const std::optional<PixelRaster> r = load_picture(ByteBuffer(b));
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->pixels, (std::vector<Pixel>{pal(3), pal(3)}));
}

// ---------------------------------------------------------------- ICO, CUR

struct IconEntry {
  int width_byte, height_byte, colour_byte;
  ByteBuffer data;
};

// The directory has 6 bytes of reserved, type and count, then 16 bytes for each entry. Each
// entry's data offset starts after the directory and grows by the size of the previous entry's
// data.
ByteBuffer icon_file(int type, const std::vector<IconEntry>& entries) {
  Bytes b;
  b.u16(0).u16(static_cast<unsigned>(type)).u16(static_cast<unsigned>(entries.size()));
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * entries.size());
  for (const IconEntry& e : entries) {
    b.u8(static_cast<unsigned>(e.width_byte)).u8(static_cast<unsigned>(e.height_byte));
    b.u8(static_cast<unsigned>(e.colour_byte)).u8(0).u16(1).u16(32);
    b.u32(static_cast<std::uint32_t>(e.data.size())).u32(offset);
    offset += static_cast<std::uint32_t>(e.data.size());
  }
  for (const IconEntry& e : entries) b.raw(e.data);
  return b;
}

// A 2 x 2 4-bit bitmap entry whose top-right pixel is masked out; `colour`
// is the colour of table entry 1.
ByteBuffer four_bit_entry(std::uint32_t colour) {
  Bytes b;
  // The height is 4, twice the 2 rows, because the colour rows and the mask rows follow one
  // another. Table entry i is i * 0x111111, except entry 1, which is the given colour.
  b.u32(40).s32(2).s32(4).u16(1).u16(4).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0);
  for (int i = 0; i < 16; ++i) {
    const std::uint32_t c = i == 1 ? colour : static_cast<std::uint32_t>(i * 0x111111);
    b.u8(c & 0xFF).u8((c >> 8) & 0xFF).u8((c >> 16) & 0xFF).u8(0);
  }
  b.raw({0x12, 0, 0, 0});  // bottom row: indices 1, 2
  b.raw({0x31, 0, 0, 0});  // top row: indices 3, 1
  b.raw({0x00, 0, 0, 0});  // mask, bottom row: opaque
  b.raw({0x40, 0, 0, 0});  // mask, top row: the right pixel is transparent
  return b;
}

TEST(Icon, MaskGivesTransparencyAndLoadPictureDrawsOverWhite) {
  // The top row is indices 3, 1, with entry 1 masked, so it carries transparency 0xFF. Drawn over
  // white by load_picture, that pixel becomes 0xFFFFFF.
  const ByteBuffer ico = icon_file(1, {{2, 2, 16, four_bit_entry(0x0000FF)}});
  const DecodeResult<PixelRaster> own = decode_icon(ico.data(), ico.size());
  ASSERT_TRUE(own.has_value());
  EXPECT_EQ(own->pixels, (std::vector<Pixel>{0x00333333, 0xFF0000FF, 0x000000FF, 0x00222222}));
  const std::optional<PixelRaster> r = load_picture(ico);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->pixels, (std::vector<Pixel>{0x333333, 0xFFFFFF, 0x0000FF, 0x222222}));
}

TEST(Icon, CursorIsDecodedTheSameWay) {
  const ByteBuffer cur = icon_file(2, {{2, 2, 16, four_bit_entry(0x00FF00)}});
  const std::optional<PixelRaster> r = load_picture(cur);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->pixels, (std::vector<Pixel>{0x333333, 0xFFFFFF, 0x00FF00, 0x222222}));
}

TEST(Icon, ThirtyTwoBitAlphaIsBlendedOverWhite) {
  Bytes e;
  e.u32(40).s32(2).s32(2).u16(1).u16(32).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0);
  // An alpha of 128 becomes transparency 255 - 128 = 127 (0x7F), and an alpha of 255 becomes 0.
  e.raw({0x00, 0x00, 0xFF, 0x80, 0x00, 0xFF, 0x00, 0xFF});  // one row: red a128, green a255
  e.raw({0, 0, 0, 0});                                      // AND mask, ignored
  const ByteBuffer ico = icon_file(1, {{2, 1, 0, e}});
  const DecodeResult<PixelRaster> own = decode_icon(ico.data(), ico.size());
  ASSERT_TRUE(own.has_value());
  EXPECT_EQ(own->pixels, (std::vector<Pixel>{0x7FFF0000, 0x0000FF00}));
  const std::optional<PixelRaster> r = load_picture(ico);
  ASSERT_TRUE(r.has_value());
  // Green and blue of the half-transparent red: (0 * 128 + 255 * 127 + 127) / 255 = 127.
  EXPECT_EQ(r->pixels, (std::vector<Pixel>{0xFF7F7F, 0x00FF00}));
}

TEST(Icon, ThirtyTwoBitsWithNoAlphaUseTheMask) {
  Bytes e;
  e.u32(40).s32(2).s32(2).u16(1).u16(32).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0);
  // Every alpha byte is zero, so the mask decides: bit 0x80 makes the first pixel transparent, and
  // it shows as white.
  e.raw({0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00});
  e.raw({0x80, 0, 0, 0});
  const ByteBuffer ico = icon_file(1, {{2, 1, 0, e}});
  const std::optional<PixelRaster> r = load_picture(ico);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->pixels, (std::vector<Pixel>{0xFFFFFF, 0x00FF00}));
}

TEST(Icon, ChoosesFirst32WideEntryWithSixteenOrMoreColours) {
  const ByteBuffer a = four_bit_entry(0x000001), b = four_bit_entry(0x000002),
                   c = four_bit_entry(0x000003), d = four_bit_entry(0x000004);
  struct Choice {
    std::vector<IconEntry> entries;
    Pixel expected;  // colour of table entry 1 in the chosen entry
  };
  // Entries are told apart by the colour of table entry 1, read at the bottom-left pixel. The
  // 32-wide entry with 16 colours wins over an earlier 16-wide and an 8-colour one. Colour bytes 0
  // and 15 are passed over for a 48-wide entry. 255 colours is taken first, and a lone 16-wide
  // entry is still used.
  const std::vector<Choice> choices = {
      {{{16, 16, 16, a}, {32, 32, 8, b}, {32, 32, 16, c}, {32, 32, 255, d}}, 3},
      {{{32, 32, 0, a}, {32, 32, 15, b}, {48, 48, 16, c}}, 3},
      {{{32, 32, 255, a}, {32, 32, 16, b}}, 1},
      {{{16, 16, 16, a}}, 1},
  };
  for (std::size_t i = 0; i < choices.size(); ++i) {
    const ByteBuffer ico = icon_file(1, choices[i].entries);
    const DecodeResult<PixelRaster> own = decode_icon(ico.data(), ico.size());
    ASSERT_TRUE(own.has_value()) << i;
    EXPECT_EQ(own->at(0, 1), choices[i].expected) << i;
  }
}

TEST(Icon, EntryHeaderDecidesTheSizeWhenTheDirectoryDisagrees) {
  // The directory claims 32 x 32, but the entry's own header says 2 x 2, and the result is 2 x 2.
  const ByteBuffer ico = icon_file(1, {{32, 32, 16, four_bit_entry(0x0000FF)}});
  const std::optional<PixelRaster> r = load_picture(ico);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->width, 2);
  EXPECT_EQ(r->height, 2);
}

}  // namespace
}  // namespace sorvane
