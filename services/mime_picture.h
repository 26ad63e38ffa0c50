#pragma once

// Between Qt's MIME data (the clipboard's, a drag's) and the program's
// plain pixels. The image conversions themselves are qt_raster.h's.

#include "services/clipboard.h"
#include "display/qt_raster.h"

class QMimeData;

namespace sorvane {

// True when the data carry a local file or image data: what a paste or a
// drop can take.
bool carries_picture(const QMimeData& data);

// The local files (text/uri-list with file: URLs) and the image data that
// `data` carries, decoding nothing where the data comes in a format the
// decoders read: a drop takes it so while it lasts, and is taken in later.
IncomingPicture incoming_picture_from(const QMimeData& data);

}  // namespace sorvane
