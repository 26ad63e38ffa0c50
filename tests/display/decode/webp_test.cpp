// WebP through decode_webp: lossless pixels exactly, lossy pixels as
// libwebp's own decode gives them, alpha to transparency, the first frame
// of an animation, recognition, and that the general loader still reads no
// WebP. Damaged and oversized files are rows of hostile_input_test.cpp.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "decode_test_support.h"
#include "display/decode/picture_decoders.h"
#include "display/decode/picture.h"
#include "png_webp_test_support.h"

namespace sorvane {
namespace {

using test::RgbaPicture;

RgbaPicture opaque(RgbaPicture p) {
  for (std::size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
  return p;
}

struct StillRow {
  const char* name;
  std::function<ByteBuffer()> make;
  int width, height;
  std::function<std::vector<Pixel>(const ByteBuffer&)> expected;
};

void PrintTo(const StillRow& r, std::ostream* os) { *os << r.name; }

std::vector<Pixel> of_pattern(const ByteBuffer&) {
  return test::transparency_pixels(test::rgba_pattern(7, 5));
}

const std::vector<StillRow>& still_rows() {
  static const std::vector<StillRow> kRows = {
      {"lossless_with_alpha",
       [] { return test::encode_webp_lossless(test::rgba_pattern(7, 5)); }, 7, 5, of_pattern},
      {"lossless_opaque",
       [] { return test::encode_webp_lossless(opaque(test::rgba_pattern(7, 5))); }, 7, 5,
       [](const ByteBuffer&) {
         return test::transparency_pixels(opaque(test::rgba_pattern(7, 5)));
       }},
      // Lossy colour changes the pixels; libwebp's own decode is the reference.
      {"lossy_with_alpha",
       [] { return test::encode_webp_lossy(test::rgba_pattern(19, 11)); }, 19, 11,
       test::libwebp_pixels},
      {"lossy_opaque",
       [] { return test::encode_webp_lossy(opaque(test::rgba_pattern(19, 11))); }, 19, 11,
       test::libwebp_pixels},
      // An extended header (VP8X) ahead of the lossless image.
      {"extended_header_before_lossless", [] {
         const ByteBuffer simple = test::encode_webp_lossless(test::rgba_pattern(7, 5));
         return test::webp_file({test::vp8x_chunk(test::kWebpAlphaFlag, 7, 5),
                                 test::webp_chunks(simple)});
       }, 7, 5, of_pattern},
  };
  return kRows;
}

class WebpStillTest : public ::testing::TestWithParam<StillRow> {};

TEST_P(WebpStillTest, DecodesEveryPixel) {
  const StillRow& row = GetParam();
  const ByteBuffer file = row.make();
  ASSERT_TRUE(has_webp_signature(file.data(), file.size()));
  DecodeResult<Picture> p = decode_webp(file.data(), file.size());
  ASSERT_TRUE(p.has_value()) << decode_failure_name(p.failure());
  EXPECT_EQ(p->width, row.width);
  EXPECT_EQ(p->height, row.height);
  ASSERT_EQ(p->frames.size(), 1u);
  EXPECT_EQ(p->frames[0].pixels, row.expected(file));
  EXPECT_EQ(p->frames[0].delay_ms, 0);
  EXPECT_EQ(p->frames[0].transparent_colour, kNoColour);
}

INSTANTIATE_TEST_SUITE_P(Rows, WebpStillTest, ::testing::ValuesIn(still_rows()),
                         [](const ::testing::TestParamInfo<StillRow>& info) {
                           return std::string(info.param.name);
                         });

TEST(Webp, LosslessAlphaByHand) {
  // Alpha 0, 128 and 255: transparency 255, 127 and 0, colours kept.
  RgbaPicture p{3, 1, {200, 100, 50, 0, 200, 100, 50, 128, 200, 100, 50, 255}};
  const ByteBuffer file = test::encode_webp_lossless(p);
  DecodeResult<Picture> r = decode_webp(file.data(), file.size());
  ASSERT_TRUE(r.has_value()) << decode_failure_name(r.failure());
  EXPECT_EQ(r->frames[0].pixels, (std::vector<Pixel>{0xFFC86432, 0x7FC86432, 0x00C86432}));
}

// An animation of a 6 x 4 canvas whose first frame, 4 x 2 pixels at (2, 2),
// is followed by a frame covering the whole canvas.
ByteBuffer two_frame_animation() {
  const RgbaPicture first = test::rgba_pattern(4, 2, 3);
  const RgbaPicture second = opaque(test::rgba_pattern(6, 4, 5));
  return test::webp_file(
      {test::vp8x_chunk(test::kWebpAnimationFlag | test::kWebpAlphaFlag, 6, 4),
       test::anim_chunk(0xFF0000FFu, 0),
       test::anmf_chunk(2, 2, 4, 2, test::webp_chunks(test::encode_webp_lossless(first))),
       test::anmf_chunk(0, 0, 6, 4, test::webp_chunks(test::encode_webp_lossless(second)))});
}

TEST(Webp, AnimationGivesItsFirstFrameOnATransparentCanvas) {
  const ByteBuffer file = two_frame_animation();
  DecodeResult<Picture> r = decode_webp(file.data(), file.size());
  ASSERT_TRUE(r.has_value()) << decode_failure_name(r.failure());
  ASSERT_EQ(r->width, 6);
  ASSERT_EQ(r->height, 4);
  ASSERT_EQ(r->frames.size(), 1u);
  // Outside the first frame the canvas is transparent black (the ANIM
  // background colour is only a hint, which libwebp's decoder does not paint).
  std::vector<Pixel> expected(6 * 4, 0xFF000000u);
  const std::vector<Pixel> frame = test::transparency_pixels(test::rgba_pattern(4, 2, 3));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      expected[static_cast<std::size_t>(y + 2) * 6 + x + 2] = frame[static_cast<std::size_t>(y) * 4 + x];
  EXPECT_EQ(r->frames[0].pixels, expected);
}

TEST(Webp, TheGeneralLoaderAndTheObjectDecoderStillReadNoWebp) {
  for (const ByteBuffer& file :
       {test::encode_webp_lossless(test::rgba_pattern(7, 5)),
        test::encode_webp_lossy(test::rgba_pattern(7, 5)), two_frame_animation()}) {
    ASSERT_TRUE(decode_webp(file.data(), file.size()).has_value());
    EXPECT_EQ(recognise_picture_format(file.data(), file.size()), PictureFormat::None);
    EXPECT_FALSE(load_picture(file).has_value());
    EXPECT_EQ(load_picture_with_reason(file.data(), file.size(), kDefaultDecodeLimits).failure(),
              DecodeFailure::UnknownFormat);
    EXPECT_TRUE(decode_object_picture(file, kNoColour, false).empty());
  }
}

TEST(Webp, SignatureNeedsRiffAndWebpAroundAnySize) {
  const ByteBuffer riff = {'R', 'I', 'F', 'F', 0xFF, 0xFF, 0xFF, 0xFF, 'W', 'E', 'B', 'P'};
  EXPECT_TRUE(has_webp_signature(riff.data(), riff.size()));
  EXPECT_FALSE(has_webp_signature(riff.data(), 11));
  EXPECT_FALSE(has_webp_signature(nullptr, 12));
  ByteBuffer wave = riff;
  wave[8] = 'W', wave[9] = 'A', wave[10] = 'V', wave[11] = 'E';
  EXPECT_FALSE(has_webp_signature(wave.data(), wave.size()));
  EXPECT_EQ(decode_webp(wave.data(), wave.size()).failure(), DecodeFailure::UnknownFormat);
  EXPECT_EQ(decode_webp(nullptr, 0).failure(), DecodeFailure::Empty);
}

}  // namespace
}  // namespace sorvane
