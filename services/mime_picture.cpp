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
// most common first (a screenshot tool offers PNG). Windows programs offer
// PNG under the clipboard format name "PNG", which Qt names as below.
constexpr const char* kDecodedTypes[] = {
    "image/png", "application/x-qt-windows-mime;value=\"PNG\"", "image/webp", "image/jpeg",
    "image/bmp", "image/x-bmp", "image/x-ms-bmp", "image/gif", "image/x-icon",
    "image/vnd.microsoft.icon", "image/x-pcx"};

// Another program's picture data as its file bytes, in the first type the
// decoders read; never decoded by Qt: only the program's decoders, with
// their bounds, read them.
QByteArray decodable_bytes(const QMimeData& data) {
  for (const char* type : kDecodedTypes) {
    const QString t = QString::fromLatin1(type);
    if (!data.hasFormat(t)) continue;
    const QByteArray bytes = data.data(t);
    if (!bytes.isEmpty()) return bytes;
  }
  return {};
}

// The bytes of the first other picture type offered, which the intake then
// names as no picture it knows.
QByteArray other_picture_bytes(const QMimeData& data) {
  for (const QString& t : data.formats()) {
    if (!t.startsWith(QLatin1String("image/"))) continue;
    const QByteArray bytes = data.data(t);
    if (!bytes.isEmpty()) return bytes;
  }
  return {};
}

ByteBuffer to_buffer(const QByteArray& bytes) {
  const auto* begin = reinterpret_cast<const std::uint8_t*>(bytes.constData());
  return ByteBuffer(begin, begin + bytes.size());
}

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
  if (const QByteArray bytes = decodable_bytes(data); !bytes.isEmpty()) {
    in.data = to_buffer(bytes);
  } else if (data.hasImage()) {
    // The program's own picture, already in memory, or a bitmap in the
    // window system's own form (a Windows screenshot on the clipboard),
    // which only Qt reads; the intake holds it to the decoders' bounds.
    in.image = raster_from_image(qvariant_cast<QImage>(data.imageData()));
  } else {
    in.data = to_buffer(other_picture_bytes(data));
  }
  return in;
}

}  // namespace sorvane
