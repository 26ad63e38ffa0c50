/*
 * Converts pixels between Qt's images and the program's rasters. The two templates hold the
 * per-pixel loops: image_of walks a raster into a new QImage, and raster_of first converts any
 * QImage to one 32-bit format and walks it back. The public functions only pick the format and the
 * pixel formula. The rgb32_view overloads wrap existing pixels without copying them.
 */
#include "display/qt_raster.h"

namespace sorvane {

namespace {

// A QImage of the raster's size in `format`, each pixel made by `convert`.
template <typename Convert>
QImage image_of(const PixelRaster& raster, QImage::Format format, Convert convert) {
  if (raster.empty()) return {};
  QImage image(raster.width, raster.height, format);
  // A QImage whose memory cannot be allocated is null, so writing through its scan lines would
  // fail.
  if (image.isNull()) return {};
  for (int y = 0; y < raster.height; ++y) {
    const Pixel* in = raster.row(y);
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < raster.width; ++x) out[x] = convert(in[x]);
  }
  return image;
}

// A raster of the image's size in `format`, each pixel made by `convert`.
template <typename Convert>
PixelRaster raster_of(const QImage& image, QImage::Format format, Convert convert) {
  if (image.isNull()) return {};
  // Converting first lets every source format, indexed or 16-bit alike, be read as one QRgb a
  // pixel.
  const QImage converted = image.convertToFormat(format);
  if (converted.isNull()) return {};
  PixelRaster out;
  out.width = converted.width();
  out.height = converted.height();
  // The count is multiplied in size_t, so large sides cannot overflow int.
  out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
  for (int y = 0; y < out.height; ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(converted.constScanLine(y));
    Pixel* o = out.row(y);
    for (int x = 0; x < out.width; ++x) o[x] = convert(in[x]);
  }
  return out;
}

}  // namespace

PixelRaster raster_from_image(const QImage& image) {
  // Straight (not premultiplied) alpha, 0xAARRGGBB a pixel.
  return raster_of(image, QImage::Format_ARGB32, [](QRgb p) {
    // For example, a Qt pixel 0x80FF0000 (alpha 128) becomes 0x7FFF0000, with T = 127.
    return (static_cast<Pixel>(255 - qAlpha(p)) << 24) | (p & 0x00FFFFFFu);
  });
}

PixelRaster opaque_raster_from_image(const QImage& image) {
  // RGB32 conversion has already dropped alpha, so masking the top byte leaves T = 0.
  return raster_of(image, QImage::Format_RGB32, [](QRgb p) { return Pixel{p & 0x00FFFFFFu}; });
}

QImage image_from_raster(const PixelRaster& raster) {
  return image_of(raster, QImage::Format_RGB32,
                  [](Pixel p) { return QRgb{0xFF000000u | (p & 0x00FFFFFFu)}; });
}

QImage image_with_transparency(const PixelRaster& raster) {
  return image_of(raster, QImage::Format_ARGB32, [](Pixel p) {
    return QRgb{(p & 0x00FFFFFFu) | (static_cast<QRgb>(255 - pixel_transparency(p)) << 24)};
  });
}

// Each Pixel is 4 bytes, so a packed row is width * 4 bytes.
QImage rgb32_view(Pixel* pixels, int width, int height) {
  return QImage(reinterpret_cast<uchar*>(pixels), width, height,
                static_cast<qsizetype>(width) * 4, QImage::Format_RGB32);
}

QImage rgb32_view(const Pixel* pixels, int width, int height) {
  return rgb32_view(pixels, width, height, width);
}

QImage rgb32_view(const Pixel* pixels, int width, int height, std::ptrdiff_t stride) {
  return QImage(reinterpret_cast<const uchar*>(pixels), width, height,
                static_cast<qsizetype>(stride) * 4, QImage::Format_RGB32);
}

}  // namespace sorvane
