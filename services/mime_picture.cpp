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

}  // namespace sorvane
