#include <cstdio>

#include <jpeglib.h>

#include "display/decode/jpeg_error.h"
#include "writers.h"

namespace sorvane::draw {

Bytes encode_jpeg(const QImage& image, const JpegOptions& options) {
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
    for (int i = 0; i < c.cinfo.num_components; ++i) {
      c.cinfo.comp_info[i].h_samp_factor = 1;
      c.cinfo.comp_info[i].v_samp_factor = 1;
    }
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
      JSAMPROW row =
          const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(c.cinfo.next_scanline)));
      jpeg_write_scanlines(&c.cinfo, &row, 1);
    }
    jpeg_finish_compress(&c.cinfo);
  });
  if (!written) return {};
  return Bytes(c.out, c.out + c.out_size);
}

bool write_file(const std::string& path, const Bytes& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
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

}  // namespace sorvane::draw
