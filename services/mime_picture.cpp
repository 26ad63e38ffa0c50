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

// Picture data types the program's own decoders read, the lossless and
// most common first (a screenshot tool offers PNG).
constexpr const char* kDecodedTypes[] = {
    "image/png", "image/webp", "image/jpeg", "image/bmp", "image/x-bmp",  "image/x-ms-bmp",
    "image/gif", "image/x-icon", "image/vnd.microsoft.icon", "image/x-pcx"};

// Another program's picture data as its file bytes, in the first type the
// decoders read, else in the first picture type offered (which the intake
// then names as no picture it knows). Never decoded by Qt: only the
// program's decoders, with their bounds, read them.
QByteArray offered_picture_bytes(const QMimeData& data) {
  for (const char* type : kDecodedTypes) {
    const QString t = QString::fromLatin1(type);
    if (!data.hasFormat(t)) continue;
    const QByteArray bytes = data.data(t);
    if (!bytes.isEmpty()) return bytes;
  }
  for (const QString& t : data.formats()) {
    if (!t.startsWith(QLatin1String("image/"))) continue;
    const QByteArray bytes = data.data(t);
    if (!bytes.isEmpty()) return bytes;
  }
  return {};
}

// Data the window system brought from another program (Qt's own kind of
// MIME data for the clipboard and drops), as against data made in this
// process, whose image is a picture already in memory.
bool from_another_program(const QMimeData& data) { return data.inherits("QInternalMimeData"); }

}  // namespace

bool carries_picture(const QMimeData& data) {
  if (has_local_file(data) || data.hasImage()) return true;
  for (const QString& t : data.formats())
    if (t.startsWith(QLatin1String("image/"))) return true;
  return false;
}

IncomingPicture incoming_picture_from(const QMimeData& data) {
  IncomingPicture in;
  if (data.hasUrls()) {
    for (const QUrl& url : data.urls())
      if (url.isLocalFile()) in.local_files.push_back(url.toLocalFile().toStdString());
  }
  if (!in.local_files.empty()) return in;
  const QByteArray bytes = offered_picture_bytes(data);
  if (!bytes.isEmpty()) {
    in.data.assign(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                   reinterpret_cast<const std::uint8_t*>(bytes.constData()) + bytes.size());
  } else if (data.hasImage() && !from_another_program(data)) {
    in.image = raster_from_image(qvariant_cast<QImage>(data.imageData()));
  }
  return in;
}

}  // namespace sorvane
