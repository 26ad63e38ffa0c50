#pragma once

// Between Qt's MIME data (the clipboard's, a drag's) and the program's
// plain pixels.

#include <QImage>

#include "common/raster.h"
#include "services/clipboard.h"

class QMimeData;

namespace sorvane {

// True when the data carry a local file or image data: what a paste or a
// drop can take.
bool carries_picture(const QMimeData& data);

// The local files (text/uri-list with file: URLs) and the image data that
// `data` carries.
IncomingPicture incoming_picture_from(const QMimeData& data);

// Pixels of any QImage with their transparency (T = 255 - alpha); empty for
// a null image.
PixelRaster raster_from_image(const QImage& image);

// The opaque raster as a 32-bit QImage that owns a copy of the pixels.
QImage image_from_raster(const PixelRaster& raster);

}  // namespace sorvane
