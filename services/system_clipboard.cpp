#include "services/system_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>

#include "services/mime_picture.h"
#include "display/qt_raster.h"

namespace sorvane {

namespace {

// Hands `data` to the clipboard and tells whether the clipboard now holds
// it. Qt says nothing when it cannot take the clipboard (on Windows, while
// another program holds it open, after a few tries); it then drops the
// data, and the clipboard goes on offering what it held.
bool offer(QClipboard& clipboard, QMimeData* data) {
  const QPointer<QMimeData> offered(data);
  clipboard.setMimeData(data);  // the clipboard takes it over
  return !offered.isNull() && clipboard.mimeData() == offered.data();
}

}  // namespace

bool SystemClipboard::put_picture(const PixelRaster& picture) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QImage image = image_from_raster(picture);
  if (clipboard == nullptr || image.isNull()) return false;
  auto* data = new QMimeData;
  data->setImageData(image);
  return offer(*clipboard, data);
}

bool SystemClipboard::put_picture_with_png(const PixelRaster& picture, const ByteBuffer& png) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QImage image = image_from_raster(picture);
  if (clipboard == nullptr || image.isNull()) return false;
  auto* data = new QMimeData;
  data->setImageData(image);
  if (!png.empty()) {
    const QByteArray bytes(reinterpret_cast<const char*>(png.data()),
                           static_cast<qsizetype>(png.size()));
    data->setData(QStringLiteral("image/png"), bytes);
#ifdef Q_OS_WIN
    data->setData(QStringLiteral("application/x-qt-windows-mime;value=\"PNG\""), bytes);
#endif
  }
  return offer(*clipboard, data);
}

IncomingPicture SystemClipboard::incoming() const {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  return data ? incoming_picture_from(*data) : IncomingPicture{};
}

}  // namespace sorvane
