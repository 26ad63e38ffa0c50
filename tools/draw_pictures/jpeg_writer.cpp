/*
 * Encodes a QImage as an in-memory JPEG through libjpeg, with the quantisation tables and markers
 * taken from a JpegOptions, and writes byte buffers to files. It also builds two option sets:
 * all-ones tables with a JFIF header for the background, and scaled-down standard tables with an
 * Adobe marker and restart markers for the panel. All libjpeg calls run inside run_jpeg_guarded,
 * so a failed encode yields an empty Bytes.
 */
#include <cstdio>

#include <jpeglib.h>

#include "display/decode/jpeg_error.h"
#include "writers.h"

namespace sorvane::draw {

Bytes encode_jpeg(const QImage& image, const JpegOptions& options) {
  // RGB888 rows are three bytes per pixel, matching the JCS_RGB input, so each scanline can be
  // handed to libjpeg unchanged.
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  // The owner of the compressor and its output, declared before the guarded
  // step; the step holds nothing with a destructor (see jpeg_error.h).
  JpegCompressor c;
  const bool written = run_jpeg_guarded(c.err, [&] {
    jpeg_create_compress(&c.cinfo);
    jpeg_mem_dest(&c.cinfo, &c.out, &c.out_size);

    c.cinfo.image_width = static_cast<JDIMENSION>(rgb.width());
    c.cinfo.image_height = static_cast<JDIMENSION>(rgb.height());
    c.cinfo.input_components = 3;
    c.cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c.cinfo);
    // Factor 1 for every component means no chroma subsampling.
    for (int i = 0; i < c.cinfo.num_components; ++i) {
      c.cinfo.comp_info[i].h_samp_factor = 1;
      c.cinfo.comp_info[i].v_samp_factor = 1;
    }
    // Scale factor 100 uses the table entries as given, and force_baseline clamps them to 1..255.
    jpeg_add_quant_table(&c.cinfo, 0, options.luminance, 100, TRUE);
    jpeg_add_quant_table(&c.cinfo, 1, options.chrominance, 100, TRUE);
    c.cinfo.optimize_coding = FALSE;
    c.cinfo.dct_method = JDCT_ISLOW;
    c.cinfo.write_JFIF_header = options.jfif ? TRUE : FALSE;
    c.cinfo.JFIF_major_version = 1;
    c.cinfo.JFIF_minor_version = 1;
    c.cinfo.density_unit = 1;  // dots per inch
    c.cinfo.X_density = 96;
    c.cinfo.Y_density = 96;
    c.cinfo.write_Adobe_marker = options.adobe ? TRUE : FALSE;
    c.cinfo.restart_interval = options.restart_interval;
    c.cinfo.restart_in_rows = 0;

    jpeg_start_compress(&c.cinfo, TRUE);
    while (c.cinfo.next_scanline < c.cinfo.image_height) {
      // libjpeg takes non-const row pointers but only reads the rows.
      JSAMPROW row =
          const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(c.cinfo.next_scanline)));
      jpeg_write_scanlines(&c.cinfo, &row, 1);
    }
    jpeg_finish_compress(&c.cinfo);
  });
  // An empty result is reported by the caller's save as a write failure.
  if (!written) return {};
  return Bytes(c.out, c.out + c.out_size);
}

bool write_file(const std::string& path, const Bytes& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose can fail when it flushes buffered data, so its result counts too.
  return (std::fclose(f) == 0) && ok;
}

JpegOptions background_jpeg_options() {
  JpegOptions o;
  for (int i = 0; i < 64; ++i) {
    o.luminance[i] = 1;
    o.chrominance[i] = 1;
  }
  o.jfif = true;
  return o;
}

namespace {

// The usual JPEG base tables, in natural order.
const unsigned kStdLuminance[64] = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
    14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
    18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
const unsigned kStdChrominance[64] = {
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
    24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// Rounds to nearest, then clamps; for example 16 × 0.14 = 2.24 gives 2, raised to lo 4, and 99 ×
// 0.24 = 23.76 gives 24.
unsigned scaled(unsigned v, double f, unsigned lo, unsigned hi) {
  const unsigned s = static_cast<unsigned>(v * f + 0.5);
  return s < lo ? lo : (s > hi ? hi : s);
}

}  // namespace

JpegOptions panel_jpeg_options() {
  JpegOptions o;
  for (int i = 0; i < 64; ++i) {
    o.luminance[i] = scaled(kStdLuminance[i], 0.14, 4, 16);
    o.chrominance[i] = scaled(kStdChrominance[i], 0.24, 7, 24);
  }
  o.jfif = false;
  o.adobe = true;
  // libjpeg counts this interval in MCUs.
  o.restart_interval = 47;
  return o;
}

}  // namespace sorvane::draw
