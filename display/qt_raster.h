#pragma once

// Between Qt's images and the program's rasters, in one place. Our pixels
// are 0xTTRRGGBB with T the transparency (0 opaque); Qt's 32-bit RGB
// pixels are 0xffRRGGBB, its ARGB ones 0xAARRGGBB with A = 255 - T.

#include <cstddef>

#include <QImage>

#include "common/raster.h"

namespace sorvane {

// Pixels of any QImage with their transparency (T = 255 - alpha); empty for
// a null image.
PixelRaster raster_from_image(const QImage& image);

// Pixels of any QImage as Qt shows it on an opaque 32-bit surface, every
// T = 0; empty for a null image.
PixelRaster opaque_raster_from_image(const QImage& image);

// The raster as an opaque 32-bit QImage that owns a copy of the pixels
// (their transparency ignored); null for an empty raster.
QImage image_from_raster(const PixelRaster& raster);

// The raster as a 32-bit QImage with alpha (A = 255 - T) that owns a copy
// of the pixels; null for an empty raster.
QImage image_with_transparency(const PixelRaster& raster);

// A 32-bit RGB QImage over width x height pixels without copying them:
// Qt draws into a writable view, and reads a read-only one. The view must
// not outlive the pixels.
QImage rgb32_view(Pixel* pixels, int width, int height);
QImage rgb32_view(const Pixel* pixels, int width, int height);
// The same over rows `stride` pixels apart.
QImage rgb32_view(const Pixel* pixels, int width, int height, std::ptrdiff_t stride);

}  // namespace sorvane
