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

IncomingPicture SystemClipboard::incoming() const {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  return data ? incoming_picture_from(*data) : IncomingPicture{};
}

}  // namespace sorvane
