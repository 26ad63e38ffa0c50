#include <vector>

#include <png.h>

#include "display/decode/png_error.h"
#include "writers.h"

namespace sorvane::draw {

namespace {

void append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void flush(png_structp) {}

// The built-in pictures' PNG: RGBA with pHYs and cHRM, compressed as far as
// zlib goes into one IDAT chunk. A screenshot's: RGB, nothing but the
// pixels, zlib's usual compression in chunks of the usual size.
enum class PngKind { kPicture, kScreenshot };

Bytes encode_png(const QImage& image, PngKind kind) {
  const bool picture = kind == PngKind::kPicture;
  const QImage pixels = image.convertToFormat(picture ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  Bytes out;
  std::vector<png_bytep> rows(static_cast<std::size_t>(pixels.height()));
  for (int y = 0; y < pixels.height(); ++y) {
    rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(pixels.constScanLine(y));
  }
  // The owner of the write structures, declared before the guarded step;
  // the step holds nothing with a destructor (see png_error.h).
  PngWriteStructs w;
  if (!w.made()) return {};
  const bool written = run_png_guarded(w.png, [&] {
    png_set_write_fn(w.png, &out, append, flush);
    if (picture) {
      // A buffer larger than the compressed data keeps it in one IDAT chunk.
      png_set_compression_buffer_size(w.png, 4u << 20);
      png_set_compression_level(w.png, 9);
    }
    png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(pixels.width()),
                 static_cast<png_uint_32>(pixels.height()), 8,
                 picture ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (picture) {
      png_set_pHYs(w.png, w.info, 3780, 3780, PNG_RESOLUTION_METER);
      png_set_cHRM_fixed(w.png, w.info, 31269, 32899, 63999, 33001, 30000, 60000, 15000, 5999);
    }
    png_write_info(w.png, w.info);
    png_write_image(w.png, rows.data());
    png_write_end(w.png, w.info);
  });
  if (!written) return {};
  return out;
}

}  // namespace

Bytes encode_png_rgba(const QImage& image) { return encode_png(image, PngKind::kPicture); }

Bytes encode_png_rgb(const QImage& image) { return encode_png(image, PngKind::kScreenshot); }

}  // namespace sorvane::draw
