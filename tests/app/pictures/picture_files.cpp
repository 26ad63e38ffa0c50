/*
 * Splits a JPEG file into its marker segments and a PNG file into its chunks, checking each
 * chunk's CRC, so that tests can look at how a picture file is built. decode_jpeg and decode_png
 * turn a file into rows of 8-bit samples, top row first, using the JPEG and PNG libraries. Each
 * library call runs inside a guarded step, and any failure the step reports becomes an empty
 * optional rather than a partial image. distance gives the largest gap in any one channel, which
 * is the measure every colour test in these files compares against its tolerance.
 */
#include "picture_files.h"

#include <algorithm>
#include <cstdlib>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include "display/decode/jpeg_error.h"
#include "display/decode/png_error.h"

namespace sorvane::pictures_test {

std::uint32_t be32(const std::uint8_t* p) {
  // Reads big-endian, first byte most significant; for example the bytes 00 00 01 CC give 460.
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
std::uint16_t be16(const std::uint8_t* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }
std::uint32_t le32(const std::uint8_t* p) {
  return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
}
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>((p[1] << 8) | p[0]); }

int distance(Rgb a, Rgb b) {
  // Chebyshev distance: (163,137,104) against (160,140,99) gives max(3, 3, 5) = 5, so one channel
  // that is far off decides the result even if the other two match.
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

std::vector<JpegSegment> jpeg_segments(const ByteBuffer& f) {
  std::vector<JpegSegment> out;
  // Anything that does not begin with the SOI bytes gives an empty list rather than a partial one,
  // and so does every other malformed case below.
  if (f.size() < 4 || f[0] != 0xFF || f[1] != 0xD8) return {};
  // SOI has no length field, so it is recorded with an empty body and scanning starts at offset 2.
  out.push_back({0xD8, {}});
  std::size_t i = 2;
  // Header segments up to SOS.
  while (true) {
    if (i + 4 > f.size() || f[i] != 0xFF) return {};
    const std::uint8_t marker = f[i + 1];
    // The length counts its own two bytes, so the body is length - 2 bytes, starting 4 bytes after
    // the 0xFF.
    const std::size_t length = be16(&f[i + 2]);
    // A length under 2 would not even cover the length field itself.
    if (length < 2 || i + 2 + length > f.size()) return {};
    out.push_back({marker, std::vector<std::uint8_t>(f.begin() + static_cast<std::ptrdiff_t>(i + 4),
                                                     f.begin() + static_cast<std::ptrdiff_t>(i + 2 + length))});
    i += 2 + length;
    // SOS is kept as a header segment; after it the bytes are entropy-coded and carry no length,
    // so the loop below scans them byte by byte.
    if (marker == 0xDA) break;
  }
  // Entropy-coded data: 0xFF 0x00 is a stuffed byte; anything else a marker.
  while (i + 1 < f.size()) {
    // 0xFF 0xFF is skipped one byte at a time, so a run of fill bytes ends at the real marker
    // byte.
    if (f[i] == 0xFF && f[i + 1] != 0x00 && f[i + 1] != 0xFF) {
      out.push_back({f[i + 1], {}});
      if (f[i + 1] == 0xD9) {
        // EOI must end the file exactly: any trailing byte makes the whole result empty.
        if (i + 2 != f.size()) return {};  // bytes after EOI
        return out;
      }
      i += 2;
    } else {
      ++i;
    }
  }
  return {};  // no EOI
}

std::vector<PngChunk> png_chunks(const ByteBuffer& f) {
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The eight-byte PNG file signature must open the file.
  if (f.size() < 8 || !std::equal(kSignature, kSignature + 8, f.begin())) return {};
  std::vector<PngChunk> out;
  std::size_t i = 8;
  while (i < f.size()) {
    // Each chunk needs at least 12 bytes: a 4-byte length, a 4-byte type and a 4-byte CRC around
    // its data.
    if (i + 12 > f.size()) return {};
    const std::size_t length = be32(&f[i]);
    // Written as a subtraction so that a huge stored length cannot wrap around when added to i.
    if (length > f.size() - i - 12) return {};
    PngChunk c;
    c.type.assign(reinterpret_cast<const char*>(&f[i + 4]), 4);
    c.data.assign(f.begin() + static_cast<std::ptrdiff_t>(i + 8),
                  f.begin() + static_cast<std::ptrdiff_t>(i + 8 + length));
    const std::uint32_t stored = be32(&f[i + 8 + length]);
    // The CRC covers the type and the data but not the length, hence it starts at i + 4 and runs
    // length + 4 bytes.
    const uLong crc = crc32(0, &f[i + 4], static_cast<uInt>(length + 4));
    // A bad CRC does not stop parsing; it is only flagged for the tests to check.
    c.crc_ok = stored == static_cast<std::uint32_t>(crc);
    out.push_back(std::move(c));
    i += 12 + length;
  }
  return out;
}

namespace {

struct PngSource {
  const ByteBuffer* file;
  std::size_t offset;
};

void png_read_from(png_structp png, png_bytep out, png_size_t n) {
  auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
  // Reading past the end is turned into a libpng error, which leaves the guarded step, so no byte
  // outside the buffer is copied.
  if (n > src->file->size() - src->offset) png_error(png, "read past the end");
  std::copy_n(src->file->data() + src->offset, n, out);
  // The offset moves forward by each read, so libpng sees the file as one continuous stream.
  src->offset += n;
}

}  // namespace

std::optional<RgbImage> decode_jpeg(const ByteBuffer& file) {
  // The decompressor's owner and the result are declared before the guarded
  // step, which holds nothing with a destructor (see jpeg_error.h).
  RgbImage img;
  JpegDecompressor d;
  bool header_ok = false;
  const bool decoded = run_jpeg_guarded(d.err, [&] {
    jpeg_create_decompress(&d.cinfo);
    jpeg_mem_src(&d.cinfo, file.data(), static_cast<unsigned long>(file.size()));
    // header_ok is captured by reference so that a header which is not OK also gives nullopt, even
    // though the guarded step itself finished.
    header_ok = jpeg_read_header(&d.cinfo, TRUE) == JPEG_HEADER_OK;
    if (!header_ok) return;
    // Asking for RGB output makes every pixel three bytes, which matches the size of img.rgb set
    // below.
    d.cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&d.cinfo);
    img.width = static_cast<int>(d.cinfo.output_width);
    img.height = static_cast<int>(d.cinfo.output_height);
    img.rgb.resize(static_cast<std::size_t>(img.width) * img.height * 3);
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
      // output_scanline advances with each jpeg_read_scanlines call, so each row lands at its own
      // offset of width * 3 bytes.
      JSAMPROW row =
          img.rgb.data() + static_cast<std::size_t>(d.cinfo.output_scanline) * img.width * 3;
      jpeg_read_scanlines(&d.cinfo, &row, 1);
    }
    jpeg_finish_decompress(&d.cinfo);
  });
  if (!decoded || !header_ok) return std::nullopt;
  return img;
}

std::optional<RgbaImage> decode_png(const ByteBuffer& file) {
  RgbaImage img;
  PngSource src{&file, 0};
  std::vector<png_bytep> rows;
  bool wanted_layout = false;
  PngReadStructs r;
  // If the read structures could not be made, nothing is attempted.
  if (!r.made()) return std::nullopt;
  // rows and src live outside the guarded step, so the pointers libpng holds stay valid for the
  // whole read.
  const bool decoded = run_png_guarded(r.png, [&] {
    png_set_read_fn(r.png, &src, png_read_from);
    png_read_info(r.png, r.info);
    // Only the stored 8-bit RGBA samples are wanted: no transformation.
    wanted_layout = png_get_color_type(r.png, r.info) == PNG_COLOR_TYPE_RGB_ALPHA &&
                    png_get_bit_depth(r.png, r.info) == 8;
    // Any other colour type or bit depth gives nullopt instead of being converted.
    if (!wanted_layout) return;
    img.width = static_cast<int>(png_get_image_width(r.png, r.info));
    img.height = static_cast<int>(png_get_image_height(r.png, r.info));
    img.rgba.resize(static_cast<std::size_t>(img.width) * img.height * 4);
    rows.resize(static_cast<std::size_t>(img.height));
    for (int y = 0; y < img.height; ++y) {
      // Each row pointer addresses width * 4 bytes of img.rgba, so png_read_image fills the image
      // in place.
      rows[static_cast<std::size_t>(y)] =
          img.rgba.data() + static_cast<std::size_t>(y) * img.width * 4;
    }
    png_read_image(r.png, rows.data());
    png_read_end(r.png, nullptr);
  });
  if (!decoded || !wanted_layout) return std::nullopt;
  return img;
}

}  // namespace sorvane::pictures_test
