#include "services/system_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "services/mime_picture.h"
#include "display/qt_raster.h"

namespace sorvane {

void SystemClipboard::put_picture(const PixelRaster& picture) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QImage image = image_from_raster(picture);
  if (clipboard == nullptr || image.isNull()) return;
  auto* data = new QMimeData;  // the clipboard takes it over
  data->setImageData(image);
  clipboard->setMimeData(data);
}

void SystemClipboard::put_picture_with_png(const PixelRaster& picture, const ByteBuffer& png) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QImage image = image_from_raster(picture);
  if (clipboard == nullptr || image.isNull()) return;
  auto* data = new QMimeData;  // the clipboard takes it over
  data->setImageData(image);
  if (!png.empty()) {
    const QByteArray bytes(reinterpret_cast<const char*>(png.data()),
                           static_cast<qsizetype>(png.size()));
    data->setData(QStringLiteral("image/png"), bytes);
#ifdef Q_OS_WIN
    data->setData(QStringLiteral("application/x-qt-windows-mime;value=\"PNG\""), bytes);
#endif
  }
  clipboard->setMimeData(data);
}

IncomingPicture SystemClipboard::incoming() const {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  return data ? incoming_picture_from(*data) : IncomingPicture{};
}

}  // namespace sorvane
