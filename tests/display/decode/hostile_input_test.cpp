// Files made to break the decoders. Every row must give nothing from
// load_picture and the empty picture from decode_object_picture, quickly
// and without touching memory it does not own (the sanitizer build checks
// the latter), and every entry point must name the row's reason. WebP rows,
// a format only decode_webp reads, have their own table. Final tests cut
// valid files of every format everywhere.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "decode_test_support.h"
#include "display/decode/picture.h"
#include "display/decode/picture_decoders.h"
#include "png_webp_test_support.h"

namespace sorvane {
namespace {

using test::Bytes;
using test::pcx_header;
using test::GifBuilder;

using F = DecodeFailure;

// One hostile case: its name becomes the test's name, `make` builds the file's bytes when the test
// runs, and `limits` is passed unchanged to every entry point.
struct HostileRow {
  const char* name;
  DecodeFailure reason;  // what every entry point gives as the reason
  std::function<ByteBuffer()> make;
  DecodeLimits limits = kDefaultDecodeLimits;
};

// gtest calls this to print a parameter in failure messages; printing only the name keeps a
// failing row's output to one word instead of a byte dump of the whole struct.
void PrintTo(const HostileRow& r, std::ostream* os) { *os << r.name; }

// The BMP helper `rle` writes exactly these four entries as its colour table, and the damage rows
// map their expected indices back through the same table.
const std::vector<std::uint32_t>& kRleTable = test::kFourColours;

// BMP: file header + information header with the given fields, then `tail`.
ByteBuffer bmp(std::int32_t w, std::int32_t h, int bits, std::uint32_t offset,
               std::uint32_t colours = 0, std::uint32_t compression = 0,
               std::uint32_t header_size = 40, std::size_t tail = 64) {
  // The file-size field of the file header is left 0 in every row, so only the buffer's real
  // length tells where the file ends.
  Bytes b;
  // File header: 2 bytes of "BM" plus three 32-bit fields make 14 bytes, and the third field is
  // the offset of the pixel data.
  b.text("BM").u32(0).u32(0).u32(offset);
  // Info header from byte 14: with the usual size of 40 it ends at 54, which is why most rows give
  // 54 as the data offset; planes is always 1.
  b.u32(header_size).s32(w).s32(h).u16(1).u16(static_cast<unsigned>(bits)).u32(compression);
  // Image size and the two resolutions stay 0, then the claimed colour-table count, then the
  // important-colour count.
  b.u32(0).u32(0).u32(0).u32(colours).u32(0);
  // The tail stands for both the colour table and the pixel data, so its length alone decides
  // where the data runs out; for example, an 8 x 8 24-bit picture needs 8 rows of 24 bytes, and
  // the tail of 24 * 7 + 23 in bmp_data_ends_early is one byte short.
  b.fill(tail, 0x11);
  return b;
}

// A bottom-up run-length BMP (RLE8 for 8 bits, RLE4 for 4) whose header
// claims `colours` table entries; four entries are written.
ByteBuffer rle(std::int32_t w, std::int32_t h, int bits, const ByteBuffer& stream,
               std::uint32_t colours = 4) {
  // Compression 1 is RLE8 and 2 is RLE4, matching the bit count; the stream follows the four table
  // entries directly, whatever `colours` claims.
  return test::bmp_file(test::dib_info_header(40, w, h, bits, bits == 8 ? 1 : 2, colours),
                        test::dib_colour_table(kRleTable), stream);
}

// An ICO with one directory entry pointing at `entry` (or wherever told).
ByteBuffer ico(const ByteBuffer& entry, int count = 1, std::int64_t offset = -1,
               std::int64_t size = -1, bool write_all_entries = true) {
  // Layout: a 6-byte header (reserved 0, type 1, count), then 16 bytes for each directory entry,
  // then the one entry's data.
  Bytes b;
  b.u16(0).u16(1).u16(static_cast<unsigned>(count));
  // When only one entry is written but `count` claims more, the claimed directory (6 + 16 * count
  // bytes) overlaps the entry's data.
  const int written = write_all_entries ? count : 1;
  // Default data offset is just past the written directory; one entry gives 6 + 16 = 22.
  const std::uint32_t at = static_cast<std::uint32_t>(6 + 16 * written);
  for (int i = 0; i < written; ++i) {
    // All entries get the same fixed dimensions, colour count, planes and bit count; only the size
    // and offset fields vary between rows.
    b.u8(16).u8(16).u8(16).u8(0).u16(1).u16(4);
    // A negative `size` means the entry's real length; any other value is cut to 32 bits and
    // written as given.
    b.u32(size >= 0 ? static_cast<std::uint32_t>(size) : static_cast<std::uint32_t>(entry.size()));
    // A negative `offset` means the default computed above; any other value is cut to 32 bits.
    b.u32(offset >= 0 ? static_cast<std::uint32_t>(offset) : at);
  }
  // The entry's bytes are appended once, however many directory entries claim them.
  b.raw(entry);
  return b;
}

// A 40-byte info header with no file header, the form an ICO entry holds, followed by `tail` zero
// bytes that stand for the colour table, pixels and mask.
ByteBuffer dib(std::int32_t w, std::int32_t h, int bits, std::uint32_t colours = 0,
               std::uint32_t compression = 0, std::size_t tail = 256) {
  Bytes b;
  b.u32(40).s32(w).s32(h).u16(1).u16(static_cast<unsigned>(bits)).u32(compression);
  b.u32(0).u32(0).u32(0).u32(colours).u32(0);
  b.fill(tail, 0);
  return b;
}

ByteBuffer pcx(int version, int bits, int xmin, int ymin, int xmax, int ymax, int planes,
               int bytes_per_line, const ByteBuffer& data) {
  // The 128-byte header comes from pcx_header with the given fields; `data` is appended unchanged
  // as the encoded pixel stream.
  Bytes b = pcx_header(version, bits, xmin, ymin, xmax, ymax, planes, bytes_per_line);
  b.raw(data);
  return b;
}

// Bounds that admit a 65536 x 65536 picture, so that a BMP of that size
// passes them and reaches the format's own size check: at 32 bits a pixel
// its rows hold 2^34 bytes, more than the file's 32-bit sizes can describe.
DecodeLimits wide_limits() {
  DecodeLimits limits;
  limits.max_side = 65536;
  // 2^32 is exactly 65536 * 65536, so the pixel bound is met too and only the 32-bit size check
  // remains to reject the file.
  limits.max_pixels = std::uint64_t{1} << 32;
  return limits;
}

// Four colours fit a minimum code size of 2, so in the LZW rows code 4 is clear, 5 is end, 6 is
// the first free code, and codes start 3 bits wide.
const std::vector<std::uint32_t> kTable = {0xFF0000, 0x00FF00, 0x0000FF, 0x000000};

// A GIF with one image covering the whole w x h screen, whose data is the prepared stream from
// `codes` rather than an encoding of real pixels; the minimum code size is written as given, even
// when it is invalid.
ByteBuffer gif_with_codes(const test::LzwCodes& codes, int min_code_size = 2, int w = 2,
                          int h = 2) {
  const std::vector<std::uint8_t> lzw = codes.bytes();
  return GifBuilder(w, h, kTable).image(0, 0, w, h, {}, {}, false, min_code_size, &lzw).trailer();
}

const std::vector<HostileRow>& rows() {
  // Built once on first call, at test registration; each name becomes a test name, so the names
  // must be unique and use only letters, digits and underscores.
  static const std::vector<HostileRow> kRows = {
      // BMP
      {"bmp_six_bytes", F::Truncated, [] { return ByteBuffer{'B', 'M', 0, 0, 0, 0}; }},
      {"bmp_size_product_overflows_32_bits", F::SizeOverflow, [] { return bmp(65536, 65536, 32, 54); },
       wide_limits()},
      {"bmp_height_int32_min", F::BadHeader, [] { return bmp(4, INT32_MIN, 24, 54); }},
      {"bmp_width_zero", F::BadHeader, [] { return bmp(0, 4, 24, 54); }},
      {"bmp_width_negative", F::BadHeader, [] { return bmp(-4, 4, 24, 54); }},
      {"bmp_height_zero", F::BadHeader, [] { return bmp(4, 0, 24, 54); }},
      {"bmp_side_beyond_bound", F::BeyondBounds, [] { return bmp(16385, 1, 24, 54, 0, 0, 40, 16385 * 3 + 4); }},
      {"bmp_colour_count_all_ones", F::BadHeader, [] { return bmp(2, 2, 8, 54, 0xFFFFFFFFu); }},
      {"bmp_colour_count_beyond_bits", F::BadHeader, [] { return bmp(2, 2, 4, 54 + 68, 17); }},
      {"bmp_colour_table_past_end", F::Truncated, [] { return bmp(2, 2, 8, 54, 0, 0, 40, 64); }},
      {"bmp_data_offset_zero", F::BadHeader, [] { return bmp(2, 2, 24, 0); }},
      {"bmp_data_offset_inside_header", F::BadHeader, [] { return bmp(2, 2, 24, 40); }},
      {"bmp_data_offset_past_end", F::Truncated, [] { return bmp(2, 2, 24, 0x7FFFFFFF); }},
      {"bmp_data_ends_early", F::Truncated, [] { return bmp(8, 8, 24, 54, 0, 0, 40, 24 * 7 + 23); }},
      {"bmp_rle8_on_four_bits", F::Unsupported, [] { return bmp(2, 2, 4, 54 + 64, 0, 1, 40, 2000); }},
      {"bmp_rle4_on_eight_bits", F::Unsupported, [] { return bmp(2, 2, 8, 54 + 1024, 0, 2, 40, 2000); }},
      {"bmp_run_length_top_down", F::BadHeader, [] { return rle(2, -2, 8, {2, 1, 0, 1}); }},
      {"bmp_run_length_delta_beyond_picture", F::BadData, [] { return rle(2, 2, 8, {1, 1, 0, 2, 0, 2, 1, 1, 0, 1}); }},
      {"bmp_run_length_delta_beyond_row", F::BadData, [] { return rle(2, 2, 8, {1, 1, 0, 2, 2, 0, 0, 1}); }},
      {"bmp_rle8_colour_count_beyond_table", F::BadHeader, [] { return rle(2, 2, 8, {2, 1, 0, 1}, 257); }},
      {"bmp_rle4_colour_count_beyond_table", F::BadHeader, [] { return rle(2, 2, 4, {2, 1, 0, 1}, 17); }},
      {"bmp_run_length_table_past_end", F::Truncated, [] { return rle(2, 2, 8, {2, 1, 0, 1}, 0); }},
      {"bmp_bit_count_two", F::Unsupported, [] { return bmp(2, 2, 2, 54 + 16); }},
      {"bmp_bit_count_zero", F::Unsupported, [] { return bmp(2, 2, 0, 54); }},
      {"bmp_core_header_height_zero", F::BadHeader, [] {
         // A 12-byte core header whose height field is 0; the 16 data bytes are there so that the
         // header check, not a short file, is what rejects it.
         return test::bmp_file(test::dib_info_header(12, 2, 0, 24), {}, ByteBuffer(16, 0));
       }},
      {"bmp_core_header_table_past_end", F::Truncated, [] {
         // A core header at 8 bits claims a 256-entry table, but 600 table bytes plus 8 data bytes
         // fall short of what that table needs.
         return test::bmp_file(test::dib_info_header(12, 2, 2, 8), ByteBuffer(600, 0), ByteBuffer(8, 0));
       }},
      {"bmp_header_size_between_core_and_os2", F::Unsupported, [] { return bmp(2, 2, 24, 54, 0, 0, 14); }},
      {"bmp_os2_header_past_end", F::Truncated, [] {
         // A 20-byte info header with no colour table and no pixel data.
         ByteBuffer b = test::bmp_file(test::dib_info_header(20, 2, 2, 24), {}, {});
         // Byte 14 is the low byte of the info header's size field, just after the 14-byte file
         // header; 36 claims more header bytes than the 20 that follow.
         b[14] = 36;
         return b;
       }},
      // In OS/2 2.x headers compression 3 means Huffman coding.
      {"bmp_os2_huffman", F::Unsupported, [] { return bmp(8, 1, 1, 54, 0, 3, 20); }},
      {"bmp_header_size_past_end", F::Truncated, [] { return bmp(2, 2, 24, 54, 0, 0, 0xFFFFFFF0u); }},
      {"bmp_bitfields_masks_missing", F::Truncated, [] { return bmp(1, 1, 32, 54, 0, 3, 40, 4); }},
      // ICO and CUR
      // Five entries claimed, one written: the claimed directory runs over
      // the entry's data, whose offset then lies inside the directory.
      {"ico_directory_truncated", F::BadHeader, [] { return ico(dib(2, 4, 4), 5, -1, -1, false); }},
      {"ico_entry_past_end", F::Truncated, [] { return ico(dib(2, 4, 4), 1, -1, 100000); }},
      {"ico_entry_offset_past_end", F::Truncated, [] { return ico(dib(2, 4, 4), 1, 0xFFFFFFF0u); }},
      {"ico_entry_offset_inside_directory", F::BadHeader, [] { return ico(dib(2, 4, 4), 1, 2); }},
      {"ico_entry_size_wraps", F::Truncated, [] { return ico(dib(2, 4, 4), 1, 22, 0xFFFFFFFFu); }},
      {"ico_entry_empty", F::BadHeader, [] { return ico(dib(2, 4, 4), 1, -1, 0); }},
      {"ico_inner_height_one", F::BadHeader, [] { return ico(dib(2, 1, 4)); }},
      {"ico_inner_height_negative", F::BadHeader, [] { return ico(dib(2, -4, 4)); }},
      {"ico_inner_width_huge", F::BeyondBounds, [] { return ico(dib(0x7FFFFFFF, 4, 4)); }},
      {"ico_inner_bit_count_seven", F::Unsupported, [] { return ico(dib(2, 4, 7)); }},
      {"ico_inner_compressed", F::Unsupported, [] { return ico(dib(2, 4, 4, 0, 2)); }},
      {"ico_colour_count_beyond_bits", F::BadHeader, [] { return ico(dib(2, 4, 4, 17)); }},
      {"ico_mask_missing", F::Truncated, [] { return ico(dib(8, 16, 4, 0, 0, 64 + 32)); }},
      {"ico_inner_header_size_beyond_entry", F::Truncated, [] {
         // A well-formed 2 x 4 4-bit entry, whose first byte is then damaged below.
         ByteBuffer e = dib(2, 4, 4);
         // The low byte of the inner header size becomes 0xFF, so the header claims 255 bytes
         // instead of the 40 written.
         e[0] = 0xFF;
         return ico(e);
       }},
      {"ico_png_entry_damaged", F::Truncated, [] {
         // The 8-byte PNG signature is followed by an IHDR length of 13 but only two letters of
         // the chunk type, so the embedded PNG ends inside its first chunk.
         return ico(ByteBuffer{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H'});
       }},
      // PCX
      {"pcx_xmax_below_xmin", F::BadHeader, [] { return pcx(5, 8, 10, 0, 9, 0, 1, 2, ByteBuffer(800, 1)); }},
      {"pcx_ymax_below_ymin", F::BadHeader, [] { return pcx(5, 8, 0, 10, 0, 9, 1, 2, ByteBuffer(800, 1)); }},
      {"pcx_line_shorter_than_width", F::BadHeader, [] { return pcx(5, 8, 0, 0, 9, 0, 1, 4, ByteBuffer(800, 1)); }},
      {"pcx_two_planes", F::Unsupported, [] { return pcx(5, 8, 0, 0, 1, 0, 2, 2, ByteBuffer(800, 1)); }},
      {"pcx_one_bit_four_planes", F::Unsupported, [] { return pcx(3, 1, 0, 0, 7, 0, 4, 1, ByteBuffer(800, 1)); }},
      {"pcx_data_ends_early", F::Truncated, [] { return pcx(5, 8, 0, 0, 63, 63, 1, 64, ByteBuffer{0xFF, 1, 0xFF, 2}); }},
      {"pcx_run_count_at_end_of_data", F::Truncated, [] { return pcx(5, 8, 0, 0, 3, 0, 1, 4, ByteBuffer{1, 2, 0xC2}); }},
      {"pcx_beyond_side_bound", F::BeyondBounds, [] { return pcx(5, 8, 0, 0, 65535, 0, 1, 65535, ByteBuffer(64, 0xFF)); }},
      {"pcx_header_only", F::Truncated, [] { return pcx(5, 8, 0, 0, 0, 0, 1, 1, {}); }},
      // GIF
      {"gif_header_only", F::Truncated, [] { return ByteBuffer{'G', 'I', 'F', '8', '9', 'a'}; }},
      {"gif_screen_zero", F::BadHeader, [] { return ByteBuffer(GifBuilder(0, 0, kTable).image(0, 0, 1, 1, {0}).trailer()); }},
      {"gif_no_image", F::BadData, [] { return ByteBuffer(GifBuilder(2, 2, kTable).trailer()); }},
      {"gif_global_table_truncated", F::Truncated, [] { return ByteBuffer{'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0x87, 0, 0, 1, 2, 3}; }},
      {"gif_min_code_size_twelve", F::BadData, [] { return gif_with_codes(test::LzwCodes().code(4096, 13), 12); }},
      {"gif_min_code_size_zero", F::BadData, [] { return gif_with_codes(test::LzwCodes().code(1, 1), 0); }},
      {"gif_code_beyond_next_free", F::BadData, [] {
         // Clear, then literal 0; the first code after a clear adds no table entry, so the next
         // free code is still 6, and 7 lies beyond even the one not-yet-defined code LZW allows.
         return gif_with_codes(test::LzwCodes().code(4, 3).code(0, 3).code(7, 3).code(5, 3));
       }},
      {"gif_first_code_after_clear_not_literal", F::BadData, [] {
         // A code that follows a clear must be a literal (0 to 3), because no entry above 5 exists
         // yet; 6 is undefined.
         return gif_with_codes(test::LzwCodes().code(4, 3).code(6, 3).code(5, 3));
       }},
      {"gif_end_code_before_image_full", F::Truncated, [] {
         // Clear, one literal pixel, then the end code: 1 of the 4 pixels is written before the
         // stream says it is done.
         return gif_with_codes(test::LzwCodes().code(4, 3).code(0, 3).code(5, 3));
       }},
      {"gif_data_ends_before_image_full", F::Truncated, [] {
         // The padding bits after the last code decode as a few more pixels,
         // still far fewer than 16.
         return gif_with_codes(test::LzwCodes().code(4, 3).code(0, 3).code(1, 3), 2, 4, 4);
       }},
      {"gif_image_area_beyond_bound", F::BeyondBounds, [] {
         // 65535 x 65535 on a 1 x 1 screen: more pixels than any picture may have.
         return ByteBuffer(GifBuilder(1, 1, kTable).image(0, 0, 65535, 65535, {0}).trailer());
       }},
      {"gif_extension_truncated", F::Truncated, [] {
         // Header, screen and global table with no trailer, so the bytes appended below are read
         // as the next block.
         ByteBuffer b = GifBuilder(1, 1, kTable);
         // Introducer 0x21, comment label 0xFE, then a sub-block that claims 10 bytes but holds
         // only 2.
         b.insert(b.end(), {0x21, 0xFE, 10, 'a', 'b'});
         return b;
       }},
      {"gif_local_table_truncated", F::Truncated, [] {
         ByteBuffer b = GifBuilder(1, 1, kTable);
         // Image descriptor at 0,0, size 1 x 1; the packed byte 0x87 sets the local table flag
         // with size field 7, which means 2^(7+1) = 256 entries (768 bytes), but only 3 bytes
         // follow.
         b.insert(b.end(), {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0x87, 1, 2, 3});
         return b;
       }},
      {"gif_stray_byte_before_any_image", F::BadData, [] {
         ByteBuffer b = GifBuilder(1, 1, kTable);
         // 0x99 is neither an image separator (0x2C), an extension (0x21) nor the trailer (0x3B),
         // and it comes before any image.
         b.push_back(0x99);
         return b;
       }},
  };
  return kRows;
}

// The fixture is empty; all data comes from the HostileRow parameter.
class HostileInputTest : public ::testing::TestWithParam<HostileRow> {};

TEST_P(HostileInputTest, GivesNothing) {
  const HostileRow& row = GetParam();
  const ByteBuffer bytes = row.make();
  const std::uint8_t* data = bytes.data();
  const std::size_t size = bytes.size();
  // A precondition, not the subject of the test: the damaged bytes must still be recognised as
  // their format, so the failures below come from that format's decoder. ASSERT stops the row here
  // if they are not.
  ASSERT_NE(recognise_picture_format(data, size), PictureFormat::None);
  // The plain entry points only report failure, as nothing and an empty picture.
  EXPECT_FALSE(load_picture(data, size, row.limits).has_value());
  EXPECT_TRUE(decode_object_picture(data, size, kNoColour, true, row.limits).empty());

  // Both entry points that give a reason must name the same one that the row names.
  EXPECT_EQ(load_picture_with_reason(data, size, row.limits).failure(), row.reason);
  EXPECT_EQ(decode_object_picture_with_reason(data, size, kNoColour, true, row.limits).failure(),
            row.reason);
}

// The lambda turns each row's name into the test's name, so a failure names its row.
INSTANTIATE_TEST_SUITE_P(Rows, HostileInputTest, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<HostileRow>& info) {
                           return std::string(info.param.name);
                         });

// WebP files made to break decode_webp. The general loader does not read
// WebP: every row gives it nothing for an unknown format, and the object
// decoder nothing either; decode_webp names the row's reason.
ByteBuffer lossless_webp() { return test::encode_webp_lossless(test::rgba_pattern(7, 5)); }
// Lossy counterpart of lossless_webp, made from a 19 x 11 pattern.
ByteBuffer lossy_webp() { return test::encode_webp_lossy(test::rgba_pattern(19, 11)); }

// A lossless file with its image data after the chunk's 5-byte header
// overwritten: bits that no Huffman code set can be read from.
ByteBuffer lossless_webp_with_damaged_data() {
  ByteBuffer b = lossless_webp();
  // Starts at byte 25: 12 bytes of RIFF header, 8 of chunk header and the chunk's 5-byte header,
  // so the signature and dimensions stay readable and only the coded data becomes 0xFF.
  for (std::size_t i = 12 + 8 + 5; i < b.size(); ++i) b[i] = 0xFF;
  return b;
}

// Keeps size / 2 bytes, rounded down, so an odd length of 41 keeps 20; the cast to long is for the
// iterator arithmetic.
ByteBuffer first_half(const ByteBuffer& b) { return ByteBuffer(b.begin(), b.begin() + static_cast<long>(b.size() / 2)); }

ByteBuffer animation(const ByteBuffer& frame_chunks, bool with_anim_chunk = true) {
  // VP8X declares animation and alpha on a 7 x 5 canvas, the size of the lossless frame that every
  // caller passes.
  std::vector<ByteBuffer> chunks = {test::vp8x_chunk(test::kWebpAnimationFlag | test::kWebpAlphaFlag, 7, 5)};
  // Leaving out ANIM gives webp_animation_without_anim_chunk its malformed file; the default keeps
  // the animation complete.
  if (with_anim_chunk) chunks.push_back(test::anim_chunk());
  // One ANMF frame at 0,0 covering the whole 7 x 5 canvas and holding the given image chunks.
  chunks.push_back(test::anmf_chunk(0, 0, 7, 5, frame_chunks));
  return test::webp_file(chunks);
}

// Only the side bound is lowered; the 7 x 5 lossless image then fails on its width of 7, and the
// pixel bound keeps its default.
DecodeLimits side_four() {
  DecodeLimits limits;
  limits.max_side = 4;
  return limits;
}

const std::vector<HostileRow>& webp_rows() {
  static const std::vector<HostileRow> kRows = {
      {"webp_riff_prefix_only", F::Truncated, [] { return ByteBuffer{'R', 'I', 'F', 'F', 0x20, 0}; }},
      {"webp_header_of_a_longer_file", F::Truncated, [] {
         const ByteBuffer b = lossless_webp();
         // The first 12 bytes are the RIFF header alone, whose size field still claims the rest of
         // the file.
         return ByteBuffer(b.begin(), b.begin() + 12);
       }},
      // Complete as its RIFF size says, with no image in it.
      {"webp_empty_container", F::LibraryError, [] { return test::webp_file({}); }},
      {"webp_lossless_cut_in_half", F::Truncated, [] { return first_half(lossless_webp()); }},
      {"webp_lossy_cut_in_half", F::Truncated, [] { return first_half(lossy_webp()); }},
      {"webp_lossless_data_damaged", F::LibraryError, lossless_webp_with_damaged_data},
      {"webp_lossless_signature_byte_wrong", F::LibraryError, [] {
         ByteBuffer b = lossless_webp();
         b[20] = 0x2E;  // a lossless image starts with 0x2F
         return b;
       }},
      {"webp_unknown_image_chunk", F::LibraryError, [] {
         // A container holding only an unknown chunk, with no image chunk of any kind.
         return test::webp_file({test::riff_chunk("JUNK", ByteBuffer(40, 7))});
       }},
      {"webp_canvas_not_the_image_size", F::LibraryError, [] {
         // The VP8X canvas claims 8 x 5 while the image inside is 7 x 5.
         return test::webp_file({test::vp8x_chunk(test::kWebpAlphaFlag, 8, 5), test::webp_chunks(lossless_webp())});
       }},
      {"webp_canvas_100000_square", F::BeyondBounds, [] {
         // 10^10 pixels: far beyond both the side and the pixel bounds, and beyond 32 bits.
         return test::webp_file({test::vp8x_chunk(test::kWebpAlphaFlag, 100000, 100000), test::webp_chunks(lossless_webp())});
       }},
      {"webp_canvas_side_beyond_bound", F::BeyondBounds, [] {
         // Only the width is beyond the side bound; a height of 1 keeps the pixel count small, so
         // the side check alone must catch it.
         return test::webp_file({test::vp8x_chunk(0, 16385, 1), test::webp_chunks(lossless_webp())});
       }},
      {"webp_lossless_beyond_bound", F::BeyondBounds, lossless_webp, side_four()},
      // Allowed as a picture, but the animation decoder's two canvases of
      // 2^28 pixels would take 2 GiB.
      {"webp_animation_canvases_beyond_frame_memory", F::BeyondBounds, [] {
         // The file holds only VP8X and ANIM with no frame, so the rejection must come from the
         // canvas size that VP8X declares.
         return test::webp_file({test::vp8x_chunk(test::kWebpAnimationFlag, 16384, 16384), test::anim_chunk()});
       }},
      {"webp_animation_cut_in_half", F::Truncated, [] { return first_half(animation(test::webp_chunks(lossless_webp()))); }},
      {"webp_animation_without_anim_chunk", F::LibraryError, [] {
         // Otherwise well formed: the same single frame as the valid animation, with only the ANIM
         // chunk left out.
         return animation(test::webp_chunks(lossless_webp()), false);
       }},
      {"webp_animation_frame_damaged", F::LibraryError, [] {
         // The frame's chunk header stays intact; only its coded image data is overwritten with
         // 0xFF.
         return animation(test::webp_chunks(lossless_webp_with_damaged_data()));
       }},
  };
  return kRows;
}

class WebpHostileInputTest : public ::testing::TestWithParam<HostileRow> {};

TEST_P(WebpHostileInputTest, GivesNothing) {
  // Unlike HostileInputTest, recognition must fail here, because the general loader does not read
  // WebP.
  const HostileRow& row = GetParam();
  const ByteBuffer bytes = row.make();
  const std::uint8_t* data = bytes.data();
  const std::size_t size = bytes.size();
  // Only decode_webp reads WebP, so only it names the row's own reason.
  EXPECT_EQ(decode_webp(data, size, row.limits).failure(), row.reason);
  EXPECT_EQ(recognise_picture_format(data, size), PictureFormat::None);
  // The general loader, given bytes it does not recognise, reports that and nothing
  // format-specific.
  EXPECT_EQ(load_picture_with_reason(data, size, row.limits).failure(), F::UnknownFormat);
  EXPECT_TRUE(decode_object_picture(data, size, kNoColour, true, row.limits).empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, WebpHostileInputTest, ::testing::ValuesIn(webp_rows()),
                         [](const ::testing::TestParamInfo<HostileRow>& info) {
                           return std::string(info.param.name);
                         });

// Every cut of a valid WebP (lossless, lossy, animated) is a file that ends
// early, never a picture.
TEST(HostileInput, EveryCutOfAWebpIsTruncated) {
  // The animation is the one lossless frame wrapped in VP8X, ANIM and ANMF, so the cuts cover the
  // container chunks as well.
  for (const ByteBuffer& file : {lossless_webp(), lossy_webp(), animation(test::webp_chunks(lossless_webp()))}) {
    // Each whole file must decode first, so any failure below comes from the cut and not from the
    // file.
    ASSERT_TRUE(decode_webp(file.data(), file.size()).has_value());
    // Lengths run from 1 to one byte short of the whole; the empty buffer is left out, and even a
    // cut inside the RIFF tag must say Truncated.
    for (std::size_t n = 1; n < file.size(); ++n) {
      const ByteBuffer cut(file.begin(), file.begin() + static_cast<long>(n));
      EXPECT_EQ(decode_webp(cut.data(), cut.size()).failure(), F::Truncated) << n;
    }
  }
}

// Damaged run-length streams that still give a picture: a run crossing its
// row's end is clipped, data past the picture is ignored, and a stream that
// ends early keeps what it decoded (unwritten pixels are table entry 0).
// Endless runs that write nothing end with the data, their work bounded by
// its size.
struct RunLengthDamageRow {
  const char* name;
  // Builds the damaged file; load_picture_with_reason must still give a picture from it.
  std::function<ByteBuffer()> make;
  std::vector<int> indices;  // kRleTable indices, top row first
};

void PrintTo(const RunLengthDamageRow& r, std::ostream* os) { *os << r.name; }

// Appends `unit` `times` times after `head`; 20000 copies of a 4-byte unit make an 80000-byte
// stream.
ByteBuffer repeated(const ByteBuffer& head, const ByteBuffer& unit, int times) {
  ByteBuffer b = head;
  for (int i = 0; i < times; ++i) b.insert(b.end(), unit.begin(), unit.end());
  return b;
}

const std::vector<RunLengthDamageRow>& damage_rows() {
  // Rows are bottom-up, so streams fill the bottom row first. In encoded_run_past_the_row, a run
  // of 5 of index 1 fills the 2-pixel bottom row and is clipped; the run of 3 of index 1 that
  // follows is dropped because the row is full; 0,0 moves to the top row; 1,2 writes index 2
  // there; 0,1 ends, so the top row's second pixel keeps index 0, giving {2, 0, 1, 1}.
  static const std::vector<RunLengthDamageRow> kRows = {
      {"encoded_run_past_the_row", [] { return rle(2, 2, 8, {5, 1, 1, 3, 0, 0, 1, 2, 0, 1}); }, {2, 0, 1, 1}},
      {"absolute_run_past_the_row", [] { return rle(2, 2, 8, {0, 3, 1, 2, 3, 0, 0, 0, 1, 2, 0, 1}); }, {2, 0, 1, 2}},
      {"rle4_run_past_the_row", [] { return rle(3, 1, 4, {4, 0x12, 0, 1}); }, {1, 2, 1}},
      {"runs_past_the_picture", [] { return rle(1, 1, 8, {1, 2, 0, 0, 9, 3, 0, 3, 1, 1, 1, 0, 0, 1}); }, {2}},
      {"data_cut_inside_an_encoded_run", [] { return rle(3, 2, 8, {3, 1, 0, 0, 2}); }, {0, 0, 0, 1, 1, 1}},
      {"data_cut_inside_a_delta", [] { return rle(2, 2, 8, {1, 1, 0, 2, 1}); }, {0, 0, 1, 0}},
      {"data_cut_before_the_end_of_bitmap", [] { return rle(2, 2, 8, {2, 3, 0, 0}); }, {0, 0, 3, 3}},
      {"absolute_run_longer_than_the_data", [] { return rle(4, 1, 8, {0, 4, 1, 2}); }, {1, 2, 0, 0}},
      {"rle4_absolute_run_longer_than_the_data", [] { return rle(4, 1, 4, {0, 4, 0x12}); }, {1, 2, 0, 0}},
      {"padding_byte_missing_at_the_end", [] { return rle(4, 1, 8, {0, 3, 1, 2, 3}); }, {1, 2, 3, 0}},
      {"endless_empty_deltas", [] { return repeated(rle(1, 1, 8, {}), {0, 2, 0, 0}, 20000); }, {0}},
      {"endless_runs_past_the_row", [] { return repeated(rle(2, 1, 8, {2, 1}), {255, 2}, 20000); }, {1, 1}},
  };
  return kRows;
}

class RunLengthDamageTest : public ::testing::TestWithParam<RunLengthDamageRow> {};

TEST_P(RunLengthDamageTest, KeepsWhatIsDecoded) {
  const RunLengthDamageRow& row = GetParam();
  const ByteBuffer bytes = row.make();
  // The reason-giving loader is used so that a failed ASSERT can print the name of the failure.
  DecodeResult<PixelRaster> r = load_picture_with_reason(bytes.data(), bytes.size(), kDefaultDecodeLimits);
  ASSERT_TRUE(r.has_value()) << decode_failure_name(r.failure());
  // Each expected index is expanded through kRleTable into a pixel, in the same top-row-first
  // order as load_picture's rows.
  EXPECT_EQ(r->pixels, test::indexed_pixels(row.indices, kRleTable));
}

INSTANTIATE_TEST_SUITE_P(Rows, RunLengthDamageTest, ::testing::ValuesIn(damage_rows()),
                         [](const ::testing::TestParamInfo<RunLengthDamageRow>& info) {
                           return std::string(info.param.name);
                         });

// Valid small files of every format, cut at every length: no cut may crash,
// read outside the buffer or give a picture of another size than the file's.
TEST(HostileInput, EveryCutOfEveryFormatIsSafe) {
  // A 3 x 2 1-bit BMP: pixel data starts at 54 + 8, after two 4-byte table entries, and the header
  // claims 2 colours.
  Bytes bmp_file;
  bmp_file.text("BM").u32(0).u32(0).u32(54 + 8);
  bmp_file.u32(40).s32(3).s32(2).u16(1).u16(1).u32(0).u32(0).u32(0).u32(0).u32(2).u32(0);
  // Black and white table entries, then the rows bottom-up, each padded to 4 bytes; with the high
  // bit first, 0xA0 gives 1,0,1 and 0x40 gives 0,1,0.
  bmp_file.raw({0, 0, 0, 0, 255, 255, 255, 0, 0xA0, 0, 0, 0, 0x40, 0, 0, 0});
  Bytes ico_file;
  // Type 2 makes this a cursor, whose directory holds two hotspot words (0,0) where an icon has
  // planes and bit count; the entry is 40 + 64 + 16 = 120 bytes at offset 22.
  ico_file.u16(0).u16(2).u16(1).u8(2).u8(2).u8(16).u8(0).u16(0).u16(0).u32(40 + 64 + 16).u32(22);
  // A 2 x 4 DIB whose height counts image and mask together: a 16-entry table of 64 bytes, then 2
  // image rows and 2 mask rows of 4 bytes each, or 64 + 16 bytes.
  ico_file.raw(dib(2, 4, 4, 0, 0, 64 + 16));
  Bytes pcx_file;
  // 3 x 2 at 8 bits with 4 bytes per line needs 8 decoded bytes: 0xC5 7 is 5 sevens, 9 is a
  // literal, 0xC1 0xC8 is one 0xC8 (a value of 0xC0 or more must be sent as a run), and 0 is a
  // literal, for 5 + 1 + 1 + 1 = 8.
  pcx_file.raw(pcx(5, 8, 0, 0, 2, 1, 1, 4, ByteBuffer{0xC5, 7, 9, 0xC1, 0xC8, 0}));
  // The 0x0C marker followed by a 256-entry palette of 768 bytes, placed after the pixel data.
  pcx_file.u8(0x0C).fill(768, 0x42);
  const std::vector<ByteBuffer> files = {
      bmp_file, ico_file, pcx_file,
      rle(3, 2, 8, {1, 1, 0, 2, 1, 0, 1, 2, 0, 0, 0, 3, 1, 2, 3, 0, 0, 1}),
      rle(3, 2, 4, {0, 3, 0x12, 0x30, 0, 0, 0, 2, 1, 0, 2, 0x31, 0, 1}),
      test::bmp_file(test::dib_info_header(12, 2, 2, 1), test::dib_colour_table({0x101010, 0xFF0000}, 3),
                     ByteBuffer{0x40, 0, 0, 0, 0x80, 0, 0, 0}),
      GifBuilder(3, 2, kTable).control(2, 5, 1).image(0, 0, 3, 2, {0, 1, 2, 3, 2, 1}).image(1, 1, 1, 1, {3}).trailer(),
  };
  for (const ByteBuffer& file : files) {
    // Each file must decode whole, both to be sure it is valid and to give the size that every cut
    // is checked against.
    const std::optional<PixelRaster> whole = load_picture(file);
    ASSERT_TRUE(whole.has_value());
    // Lengths run from 0, so the empty buffer is tried too.
    for (std::size_t n = 0; n < file.size(); ++n) {
      const ByteBuffer cut(file.begin(), file.begin() + static_cast<long>(n));
      const std::optional<PixelRaster> r = load_picture(cut);
      // Some cuts still give a picture, as the damage rows show for run-length BMPs; only its size
      // is checked, since pixels past the cut may differ.
      if (r) {
        EXPECT_EQ(r->width, whole->width) << n;
        EXPECT_EQ(r->height, whole->height) << n;
      }
      // The object decoder is held to the same width, and each of its frames must hold exactly
      // width * height pixels.
      const Picture p = decode_object_picture(cut, kNoColour, true);
      if (!p.empty()) {
        EXPECT_EQ(p.width, whole->width) << n;
        for (const PictureFrame& f : p.frames)
          EXPECT_EQ(f.pixels.size(), static_cast<std::size_t>(p.width) * p.height);
      }
    }
  }
}

}  // namespace
}  // namespace sorvane
