#pragma once

// Between Qt's MIME data (the clipboard's, a drag's) and the program's
// plain pixels. The image conversions themselves are qt_raster.h's.

#include "services/clipboard.h"
#include "services/qt_raster.h"

class QMimeData;

namespace sorvane {

// True when the data carry a local file or image data: what a paste or a
// drop can take.
bool carries_picture(const QMimeData& data);

// The local files (text/uri-list with file: URLs) and the image data that
// `data` carries.
IncomingPicture incoming_picture_from(const QMimeData& data);

// The same, copied out of a drop while it lasts, decoding nothing: the
// image data as the bytes of the first picture format offered (PNG first);
// only data that comes as pixels alone (a drag within the program, a
// Windows bitmap) comes as pixels.
IncomingPicture dropped_picture_from(const QMimeData& data);

}  // namespace sorvane
