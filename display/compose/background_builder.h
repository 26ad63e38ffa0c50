#pragma once

#include "common/colour.h"
#include "common/raster.h"
#include "common/shared_pixels.h"
#include "display/compose/background.h"

namespace sorvane {

// How the display area places its background picture.
enum class PicDrawMode : int { kTopLeft = 0, kStretched = 1, kCentred = 2, kTiled = 3 };

// Builds the display area's background of width x height from the
// picture's decoded pixels: the fill pixel everywhere, with the picture
// placed by `mode`. Stretching averages when `smooth`, and picks pixels
// otherwise. No picture (empty pixels) leaves the fill alone. A zero-sized
// area gives an empty background. Nothing is decoded here: the top-left
// and centred placements read the picture's pixels where they lie, so
// that a move costs no more than the numbers it changes.
//
// In the top-left placement the picture's top-left corner goes to
// (origin_x, origin_y) of the area, (0, 0) unless the picture was moved;
// the other placements do not move.
Background build_background(const SharedPixels& picture, int width, int height,
                            Pixel fill, PicDrawMode mode, bool smooth, int origin_x = 0,
                            int origin_y = 0);

// Resamples `source` to width x height, by area averaging or by picking.
PixelRaster resample(const SharedPixels& source, int width, int height, bool smooth);

}  // namespace sorvane
