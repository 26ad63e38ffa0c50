#include "services/mime_picture.h"

#include <QMimeData>
#include <QUrl>

namespace sorvane {

namespace {

bool has_local_file(const QMimeData& data) {
  if (!data.hasUrls()) return false;
  for (const QUrl& url : data.urls())
    if (url.isLocalFile()) return true;
  return false;
}

}  // namespace

bool carries_picture(const QMimeData& data) { return has_local_file(data) || data.hasImage(); }

IncomingPicture incoming_picture_from(const QMimeData& data) {
  IncomingPicture in;
  if (data.hasUrls()) {
    for (const QUrl& url : data.urls())
      if (url.isLocalFile()) in.local_files.push_back(url.toLocalFile().toStdString());
  }
  if (data.hasImage()) in.image = raster_from_image(qvariant_cast<QImage>(data.imageData()));
  return in;
}

PixelRaster raster_from_image(const QImage& image) {
  if (image.isNull()) return {};
  // Straight (not premultiplied) alpha, 0xAARRGGBB a pixel.
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  if (argb.isNull()) return {};
  PixelRaster out;
  out.width = argb.width();
  out.height = argb.height();
  out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
  for (int y = 0; y < out.height; ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    Pixel* o = out.row(y);
    for (int x = 0; x < out.width; ++x)
      o[x] = (static_cast<Pixel>(255 - qAlpha(in[x])) << 24) | (in[x] & 0x00FFFFFFu);
  }
  return out;
}

QImage image_from_raster(const PixelRaster& raster) {
  if (raster.empty()) return {};
  QImage image(raster.width, raster.height, QImage::Format_RGB32);
  if (image.isNull()) return {};
  for (int y = 0; y < raster.height; ++y) {
    auto* o = reinterpret_cast<QRgb*>(image.scanLine(y));
    const Pixel* in = raster.row(y);
    for (int x = 0; x < raster.width; ++x) o[x] = 0xFF000000u | (in[x] & 0x00FFFFFFu);
  }
  return image;
}

}  // namespace sorvane
