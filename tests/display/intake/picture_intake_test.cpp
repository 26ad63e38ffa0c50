// The intake of background pictures: PNG and WebP laid over white into a
// BMP whose pixels load_picture gives exactly, the general loader's formats
// passed through byte for byte, and the reason for everything else.
#include <gtest/gtest.h>

#include <zlib.h>

#include <functional>
#include <string>

#include "display/decode/picture_decoders.h"
#include "display/intake/picture_intake.h"
#include "display/decode/picture.h"
#include "display/decode/bmp_encoder.h"
#include "tests/display/decode/decode_test_support.h"
#include "tests/display/decode/jpeg_test_support.h"
#include "tests/display/decode/png_webp_test_support.h"

namespace sorvane {

// Lets gtest print an IntakeFailure by its name, so a failed comparison of reasons shows the
// reason and not a bare number.
void PrintTo(IntakeFailure failure, std::ostream* os) { *os << intake_failure_name(failure); }

namespace {

using test::RgbaPicture;

// Alpha 0, 128 and 255 over one colour, (200, 100, 50).
const RgbaPicture kThreeAlphas{3, 1, {200, 100, 50, 0, 200, 100, 50, 128, 200, 100, 50, 255}};
// The same over white, worked out by hand:
//   alpha 0:   white;
//   alpha 128: (c * 128 + 255 * 127 + 127) / 255 = 227, 177, 152;
//   alpha 255: the colour.
const std::vector<Pixel> kThreeAlphasOverWhite = {0xFFFFFF, 0xE3B198, 0xC86432};

// Opaque pixels laid over white from the decoders' transparency pixels.
std::vector<Pixel> over_white(const std::vector<Pixel>& pixels) {
  std::vector<Pixel> out;
  for (Pixel p : pixels) {
    // The decoders' pixels carry transparency rather than alpha, so 255 minus it gives the alpha
    // that test::over_white weighs each channel by; a transparency of 0 gives alpha 255.
    const unsigned a = 255u - pixel_transparency(p);
    out.push_back(make_pixel(test::over_white(pixel_red(p), a), test::over_white(pixel_green(p), a),
                             test::over_white(pixel_blue(p), a)));
  }
  return out;
}

ByteBuffer first_half(const ByteBuffer& b) {
  // Keeps the first size / 2 bytes, rounding down (a 101-byte file keeps 50), so the file loses
  // its end whatever its format.
  return ByteBuffer(b.begin(), b.begin() + static_cast<long>(b.size() / 2));
}

// A 6 x 4 animation whose first frame (4 x 2 at 2, 2) is followed by one
// covering the canvas.
ByteBuffer animation() {
  // The second frame covers the whole 6 x 4 canvas with other pixels, so if any of them turned up
  // in the result, more than the first frame was composed.
  RgbaPicture second = test::rgba_pattern(6, 4, 5);
  return test::webp_file(
      {test::vp8x_chunk(test::kWebpAnimationFlag | test::kWebpAlphaFlag, 6, 4),
       test::anim_chunk(),
       test::anmf_chunk(2, 2, 4, 2, test::webp_chunks(test::encode_webp_lossless(test::rgba_pattern(4, 2, 3)))),
       test::anmf_chunk(0, 0, 6, 4, test::webp_chunks(test::encode_webp_lossless(second)))});
}

std::vector<Pixel> animation_first_frame_over_white() {
  // The canvas starts white for the parts the first frame leaves uncovered; the frame's rows are
  // copied in at offset (2, 2), so its pixel (0, 0) lands at index 2 * 6 + 2 = 14.
  std::vector<Pixel> canvas(6 * 4, 0xFFFFFF);
  const std::vector<Pixel> frame = test::over_white_pixels(test::rgba_pattern(4, 2, 3));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      canvas[static_cast<std::size_t>(y + 2) * 6 + x + 2] = frame[static_cast<std::size_t>(y) * 4 + x];
  return canvas;
}

// The expected pixels are worked out from the file itself, because the lossy row can only know
// them by decoding that same file.
struct ConversionRow {
  const char* name;
  std::function<ByteBuffer()> make;
  int width, height;
  std::function<std::vector<Pixel>(const ByteBuffer& file)> expected;
};

void PrintTo(const ConversionRow& r, std::ostream* os) { *os << r.name; }

// Shared by the PNG and lossless WebP rows, whose 13 x 9 pattern must come back exactly, laid over
// white.
std::vector<Pixel> pattern_over_white(const ByteBuffer&) {
  return test::over_white_pixels(test::rgba_pattern(13, 9));
}

const std::vector<ConversionRow>& conversion_rows() {
  static const std::vector<ConversionRow> kRows = {
      {"png_alpha_0_128_255", [] { return test::encode_png_rgba(kThreeAlphas); }, 3, 1,
       [](const ByteBuffer&) { return kThreeAlphasOverWhite; }},
      {"png_pattern", [] { return test::encode_png_rgba(test::rgba_pattern(13, 9)); }, 13, 9,
       pattern_over_white},
      {"webp_lossless_alpha_0_128_255", [] { return test::encode_webp_lossless(kThreeAlphas); }, 3, 1,
       [](const ByteBuffer&) { return kThreeAlphasOverWhite; }},
      {"webp_lossless_pattern", [] { return test::encode_webp_lossless(test::rgba_pattern(13, 9)); },
       13, 9, pattern_over_white},
      // Lossy pixels are what libwebp itself decodes, laid over white.
      {"webp_lossy_pattern", [] { return test::encode_webp_lossy(test::rgba_pattern(13, 9)); }, 13, 9,
       [](const ByteBuffer& file) { return over_white(test::libwebp_pixels(file)); }},
      {"webp_animation_first_frame", animation, 6, 4,
       [](const ByteBuffer&) { return animation_first_frame_over_white(); }},
  };
  return kRows;
}

class IntakeConversionTest : public ::testing::TestWithParam<ConversionRow> {};

TEST_P(IntakeConversionTest, GivesA24BitBmpOfThePictureOverWhite) {
  const ConversionRow& row = GetParam();
  const ByteBuffer file = row.make();
  ASSERT_FALSE(file.empty());
  const IntakeResult result = intake_picture(file);
  ASSERT_TRUE(result.ok()) << intake_failure_name(result.failure());
  // Decoded once, laid over white; pic gives those pixels as a BMP.
  const SharedPixels& pixels = result.picture().pixels;
  ASSERT_EQ(pixels.width(), row.width);
  ASSERT_EQ(pixels.height(), row.height);
  EXPECT_EQ(std::vector<Pixel>(pixels.data(), pixels.data() + pixels.pixel_count()),
            row.expected(file));
  // The arrival keeps the file as it came even though it is not shown as is; pic() is a BMP built
  // from the decoded pixels.
  EXPECT_EQ(result.picture().arrival->bytes, file);
  EXPECT_FALSE(result.picture().arrival->shown_as_is);
  const ByteBuffer bmp = result.pic();
  ASSERT_GE(bmp.size(), kBmpPixelDataOffset);
  EXPECT_EQ(recognise_picture_format(bmp.data(), bmp.size()), PictureFormat::Bmp);
  // Byte 28 is the bits-per-pixel field: 14 bytes of file header plus 14 bytes into the info
  // header.
  EXPECT_EQ(bmp[28], 24);  // bits a pixel
  // The size is exactly the pixel data offset plus one stride per row, so the BMP holds no palette
  // and nothing after its last row.
  EXPECT_EQ(bmp.size(), kBmpPixelDataOffset + bmp24_stride(row.width) * row.height);

  // Reading the BMP back through load_picture closes the loop: the pixels that are shown must
  // equal the ones intake decoded.
  const std::optional<PixelRaster> shown = load_picture(bmp);
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->width, row.width);
  EXPECT_EQ(shown->height, row.height);
  EXPECT_EQ(shown->pixels, row.expected(file));
}

// Names each instance after its row, so a failing case reads as, for example, png_pattern.
INSTANTIATE_TEST_SUITE_P(Rows, IntakeConversionTest, ::testing::ValuesIn(conversion_rows()),
                         [](const ::testing::TestParamInfo<ConversionRow>& info) {
                           return std::string(info.param.name);
                         });

struct PassThroughRow {
  const char* name;
  std::function<ByteBuffer()> make;
};

void PrintTo(const PassThroughRow& r, std::ostream* os) { *os << r.name; }

const std::vector<PassThroughRow>& pass_through_rows() {
  static const std::vector<PassThroughRow> kRows = {
      {"jpeg", [] { return test::encode_jpeg(test::photo_raster(21, 13)); }},
      {"bmp_24", [] {
         return test::bmp_file(test::dib_info_header(40, 2, 1, 24), {}, ByteBuffer{1, 2, 3, 4, 5, 6, 0, 0});
       }},
      {"gif", [] {
         return ByteBuffer(test::GifBuilder(3, 2, test::kFourColours).image(0, 0, 3, 2, {0, 1, 2, 3, 2, 1}).trailer());
       }},
      {"pcx_8", [] {
         test::Bytes b = test::pcx_header(5, 8, 0, 0, 2, 0, 1, 4);
         b.raw({1, 2, 3, 0}).u8(0x0C).fill(768, 0x42);
         return ByteBuffer(b);
       }},
  };
  return kRows;
}

class IntakePassThroughTest : public ::testing::TestWithParam<PassThroughRow> {};

TEST_P(IntakePassThroughTest, KeepsTheFileByteForByte) {
  const ByteBuffer file = GetParam().make();
  // A precondition, not the behaviour under test: the file must be one the general loader already
  // reads.
  ASSERT_TRUE(load_picture(file).has_value());
  const IntakeResult copied = intake_picture(file);
  ASSERT_TRUE(copied.ok()) << intake_failure_name(copied.failure());
  EXPECT_EQ(copied.pic(), file);
  // shown_as_is marks that pic() is the caller's own file, unlike the converted rows.
  EXPECT_TRUE(copied.picture().arrival->shown_as_is);
  const SharedPixels& pixels = copied.picture().pixels;
  // The pixels are what load_picture gives for the same bytes, so intake changes nothing in them
  // for these formats.
  EXPECT_EQ(std::vector<Pixel>(pixels.data(), pixels.data() + pixels.pixel_count()),
            load_picture(file)->pixels);

  // Given the buffer itself, the result takes it over without a copy.
  ByteBuffer owned = file;
  // The storage address is taken before the move; finding it again inside the arrival shows the
  // bytes were moved in, not copied.
  const std::uint8_t* const storage = owned.data();
  IntakeResult moved = intake_picture(std::move(owned));
  ASSERT_TRUE(moved.ok());
  const IntakePicture taken = std::move(moved).take_picture();
  EXPECT_EQ(taken.arrival->bytes, file);
  EXPECT_EQ(taken.arrival->bytes.data(), storage);
}

INSTANTIATE_TEST_SUITE_P(Rows, IntakePassThroughTest, ::testing::ValuesIn(pass_through_rows()),
                         [](const ::testing::TestParamInfo<PassThroughRow>& info) {
                           return std::string(info.param.name);
                         });

// A PNG whose header declares width x height, with no image data.
ByteBuffer png_declaring(std::uint32_t width, std::uint32_t height) {
  // Starts from a real PNG so that everything but the declared sides stays valid; only IHDR
  // changes and its CRC is worked out again.
  ByteBuffer png = test::encode_png_rgba(kThreeAlphas);
  // IHDR's width and height are at bytes 16..23, its CRC at 29..32.
  const std::uint32_t sides[2] = {width, height};
  for (int i = 0; i < 2; ++i)
    for (int k = 0; k < 4; ++k)
      png[static_cast<std::size_t>(16 + 4 * i + k)] = static_cast<std::uint8_t>(sides[i] >> (24 - 8 * k));
  // The CRC covers the chunk type at 12..15 and the 13 IHDR data bytes, 17 in all, and goes at 12
  // + 17 = 29, so the decoder gets as far as the declared size instead of stopping at a checksum.
  const auto crc = static_cast<std::uint32_t>(crc32(0, png.data() + 12, 17));
  for (int k = 0; k < 4; ++k) png[static_cast<std::size_t>(29 + k)] = static_cast<std::uint8_t>(crc >> (24 - 8 * k));
  return png;
}

// A file with every byte of its image data after `from` inverted.
ByteBuffer inverted_after(ByteBuffer b, std::size_t from) {
  // Inverting each byte rather than zeroing it makes every byte from `from` on differ from what it
  // was.
  for (std::size_t i = from; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(~b[i]);
  return b;
}

struct FailureRow {
  const char* name;
  std::function<ByteBuffer()> make;
  IntakeFailure reason;
  // Most rows use the default bounds; a row gives smaller ones when the bounds, and not the file,
  // are to cause the failure.
  DecodeLimits limits = kDefaultDecodeLimits;
};

void PrintTo(const FailureRow& r, std::ostream* os) { *os << r.name; }

DecodeLimits side_eight() {
  DecodeLimits limits;
  // Eight pixels a side, so the 13 x 9 pattern that passes under the defaults is too wide here.
  limits.max_side = 8;
  return limits;
}

const std::vector<FailureRow>& failure_rows() {
  using I = IntakeFailure;
  static const std::vector<FailureRow> kRows = {
      {"zero_bytes", [] { return ByteBuffer{}; }, I::NoData},
      {"text", [] { return ByteBuffer{'h', 'e', 'l', 'l', 'o', ',', ' ', 'w', 'o', 'r', 'l', 'd', '\n'}; },
       I::NotAPicture},
      {"riff_but_wave", [] {
         // RIFF is also the container of other formats; a WAVE form type after it must be rejected
         // as not a picture.
         return ByteBuffer{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
       }, I::NotAPicture},
      {"png_declaring_100000_square", [] { return png_declaring(100000, 100000); }, I::TooLarge},
      {"webp_declaring_100000_square", [] {
         return test::webp_file({test::vp8x_chunk(test::kWebpAlphaFlag, 100000, 100000),
                                 test::webp_chunks(test::encode_webp_lossless(kThreeAlphas))});
       }, I::TooLarge},
      {"png_beyond_smaller_bounds", [] { return test::encode_png_rgba(test::rgba_pattern(13, 9)); },
       I::TooLarge, side_eight()},
      {"webp_beyond_smaller_bounds", [] { return test::encode_webp_lossless(test::rgba_pattern(13, 9)); },
       I::TooLarge, side_eight()},
      {"bmp_beyond_bounds", [] {
         // The pixel data, 16385 * 3 = 49155 bytes padded to 49156, fills one whole row, so only
         // the width can make it TooLarge.
         return test::bmp_file(test::dib_info_header(40, 16385, 1, 24), {}, ByteBuffer(16385 * 3 + 1, 0));
       }, I::TooLarge},
      {"png_cut_in_half", [] { return first_half(test::encode_png_rgba(test::rgba_pattern(13, 9))); },
       I::Damaged},
      {"webp_lossless_cut_in_half", [] {
         return first_half(test::encode_webp_lossless(test::rgba_pattern(13, 9)));
       }, I::Damaged},
      {"webp_lossy_cut_in_half", [] { return first_half(test::encode_webp_lossy(test::rgba_pattern(13, 9))); },
       I::Damaged},
      // Past the 8-byte signature and the 25-byte IHDR chunk: the data chunk's
      // checksum no longer matches.
      {"png_data_damaged", [] {
         // The extra 8 skip the next chunk's length and type fields, so that chunk is still found
         // and only its contents and checksum change.
         return inverted_after(test::encode_png_rgba(test::rgba_pattern(13, 9)), 8 + 25 + 8);
       }, I::Damaged},
      // Past the RIFF header, the chunk header and the 5-byte image header.
      {"webp_data_damaged", [] {
         ByteBuffer b = test::encode_webp_lossless(test::rgba_pattern(13, 9));
         for (std::size_t i = 12 + 8 + 5; i < b.size(); ++i) b[i] = 0xFF;
         return b;
       }, I::Damaged},
      {"png_signature_only", [] { return ByteBuffer{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}; },
       I::Damaged},
      // Cut inside its headers (a JPEG cut inside its scans still shows, as
      // the general loader decodes it).
      {"jpeg_cut_in_its_headers", [] {
         const ByteBuffer jpeg = test::encode_jpeg(test::photo_raster(21, 13));
         // The first 100 bytes of this 21 x 13 JPEG are taken to end inside its headers; a longer
         // cut could reach the scans and load.
         return ByteBuffer(jpeg.begin(), jpeg.begin() + 100);
       }, I::Damaged},
      {"gif_without_image", [] { return ByteBuffer(test::GifBuilder(2, 2, test::kFourColours).trailer()); },
       I::Damaged},
  };
  return kRows;
}

class IntakeFailureTest : public ::testing::TestWithParam<FailureRow> {};

TEST_P(IntakeFailureTest, NamesTheReason) {
  const FailureRow& row = GetParam();
  const ByteBuffer file = row.make();
  // Passing row.limits lets the bounds rows fail on a picture that would pass under the defaults.
  const IntakeResult result = intake_picture(file, row.limits);
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.failure(), row.reason);
  EXPECT_TRUE(result.pic().empty());
  // A failed result holds neither a BMP nor an arrival.
  EXPECT_FALSE(result.picture().arrival);
  // The overload taking the buffer by value must give the same reason as the one taking it by
  // reference.
  EXPECT_EQ(intake_picture(ByteBuffer(file), row.limits).failure(), row.reason);
}

INSTANTIATE_TEST_SUITE_P(Rows, IntakeFailureTest, ::testing::ValuesIn(failure_rows()),
                         [](const ::testing::TestParamInfo<FailureRow>& info) {
                           return std::string(info.param.name);
                         });

TEST(Intake, EveryDecoderReasonHasAUserReason) {
  using D = DecodeFailure;
  using I = IntakeFailure;
  // Every DecodeFailure here has a reason for the user; None, which names no fault, still maps to
  // Damaged, so an intake failure never comes out as no failure.
  const std::vector<std::pair<D, I>> table = {
      {D::Empty, I::NoData},          {D::UnknownFormat, I::NotAPicture},
      {D::Truncated, I::Damaged},     {D::BadHeader, I::Damaged},
      {D::Unsupported, I::Damaged},   {D::BadData, I::Damaged},
      {D::LibraryError, I::Damaged},
      {D::BeyondBounds, I::TooLarge}, {D::SizeOverflow, I::TooLarge},
      {D::OutOfMemory, I::OutOfMemory}, {D::None, I::Damaged},
  };
  for (const auto& [decode, intake] : table)
    EXPECT_EQ(intake_failure_for(decode), intake) << decode_failure_name(decode);
}

TEST(Intake, ACallerSaysWhenAFileCouldNotBeRead) {
  // A caller that could not read a file builds the result from the reason alone.
  const IntakeResult unreadable(IntakeFailure::Unreadable);
  EXPECT_FALSE(unreadable.ok());
  EXPECT_EQ(unreadable.failure(), IntakeFailure::Unreadable);
  EXPECT_TRUE(unreadable.pic().empty());
  // Success is never made from a reason, nor from no bytes or no pixels.
  EXPECT_EQ(IntakeResult(IntakeFailure::None).failure(), IntakeFailure::Damaged);
  EXPECT_EQ(IntakeResult(IntakePicture{}).failure(), IntakeFailure::Damaged);
  EXPECT_EQ(intake_picture(ByteBuffer{}).failure(), IntakeFailure::NoData);
  // A null pointer with a non-zero size counts as no data and is not read.
  EXPECT_EQ(intake_picture(nullptr, 10).failure(), IntakeFailure::NoData);
}

TEST(Intake, MoreBytesThanAFileReadCanGiveAreTooLarge) {
  // The size alone decides; not one of the bytes is read.
  const ByteBuffer jpeg = test::encode_jpeg(test::photo_raster(21, 13));
  // 2^31 = 2147483648 bytes; the pointer covers only the small JPEG, so the call must decide from
  // the size before touching any byte.
  const std::size_t beyond = std::size_t{1} << 31;
  EXPECT_EQ(intake_picture(jpeg.data(), beyond).failure(), IntakeFailure::TooLarge);
  // The same pointer with its true size succeeds, so the size alone made the difference.
  EXPECT_TRUE(intake_picture(jpeg.data(), jpeg.size()).ok());
}

TEST(Intake, PixelsFromTheClipboardAreLaidOverWhite) {
  PixelRaster raster;
  raster.width = 3;
  raster.height = 1;
  // The fourth argument is transparency: 255 is fully transparent and gives white, 127 matches
  // alpha 128, and 0 gives the colour, hence kThreeAlphasOverWhite in that order.
  raster.pixels = {make_pixel(200, 100, 50, 255), make_pixel(200, 100, 50, 127),
                   make_pixel(200, 100, 50, 0)};
  const IntakeResult result = intake_pixels(raster);
  ASSERT_TRUE(result.ok()) << intake_failure_name(result.failure());
  const std::optional<PixelRaster> shown = load_picture(result.pic());
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->pixels, kThreeAlphasOverWhite);
  // Clipboard pixels come without a file, so the arrival keeps the BMP built from them.
  EXPECT_EQ(result.picture().arrival->bytes, result.pic());  // kept as that BMP

  EXPECT_EQ(intake_pixels(PixelRaster{}).failure(), IntakeFailure::NoData);
  // Held to the decoders' bounds, as a file is.
  DecodeLimits narrow = kDefaultDecodeLimits;
  narrow.max_side = 2;
  // The raster is 3 wide, past a max_side of 2.
  EXPECT_EQ(intake_pixels(raster, narrow).failure(), IntakeFailure::TooLarge);
  raster.pixels.pop_back();
  // Two pixels for a 3 x 1 raster: a count that does not match width * height is Damaged.
  EXPECT_EQ(intake_pixels(raster).failure(), IntakeFailure::Damaged);
}

}  // namespace
}  // namespace sorvane
