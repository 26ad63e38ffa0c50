#include "services/mime_picture.h"

#include <QMimeData>
#include <QStringList>
#include <QUrl>

namespace sorvane {

namespace {

bool has_local_file(const QMimeData& data) {
  if (!data.hasUrls()) return false;
  for (const QUrl& url : data.urls())
    if (url.isLocalFile()) return true;
  return false;
}

std::vector<std::string> local_files(const QMimeData& data) {
  std::vector<std::string> files;
  if (data.hasUrls()) {
    for (const QUrl& url : data.urls())
      if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
  }
  return files;
}

// The picture format, among those the intake reads, that the data is
// offered in (PNG first: every program that offers picture data offers
// it); empty when there is none.
QString encoded_picture_format(const QMimeData& data) {
  static const char* const kReadable[] = {"image/png", "image/bmp", "image/jpeg", "image/webp",
                                          "image/gif"};
  const QStringList formats = data.formats();
  for (const char* format : kReadable)
    if (formats.contains(QLatin1String(format))) return QLatin1String(format);
  return {};
}

}  // namespace

bool carries_picture(const QMimeData& data) { return has_local_file(data) || data.hasImage(); }

IncomingPicture incoming_picture_from(const QMimeData& data) {
  IncomingPicture in;
  in.local_files = local_files(data);
  if (data.hasImage()) in.image = raster_from_image(qvariant_cast<QImage>(data.imageData()));
  return in;
}

IncomingPicture dropped_picture_from(const QMimeData& data) {
  IncomingPicture in;
  in.local_files = local_files(data);
  // A file wins over picture data; its name is all that is needed.
  if (!in.local_files.empty() || !data.hasImage()) return in;
  const QString format = encoded_picture_format(data);
  const QByteArray bytes = format.isEmpty() ? QByteArray() : data.data(format);
  if (!bytes.isEmpty())
    in.image_bytes.assign(bytes.constBegin(), bytes.constEnd());
  else
    in.image = raster_from_image(qvariant_cast<QImage>(data.imageData()));
  return in;
}

}  // namespace sorvane
