#pragma once

// The whole screenshot: the background picture as it came in, at its own
// size, with the overlay and (while it is shown) the panel laid over it
// where the display area shows them, drawn at the scale of the card that
// was found in it (display/intake/whole_placement.h). Made when asked for,
// from the picture as it came (one decode at most: none when the area
// shows the picture as it came), and not kept. Plain C++, no Qt.

#include <memory>
#include <string>

#include "common/arrived_picture.h"
#include "common/byte_buffer.h"
#include "common/shared_pixels.h"
#include "display/compose/whole_picture.h"

namespace sorvane {

// Why there is no whole picture or file.
enum class WholeShotFailure {
  kNone,
  kNoPicture,    // the area shows no picture of its own
  kTooLarge,     // the file would not fit a byte buffer
  kOutOfMemory,  // memory ran out (for the picture, a layer or the file)
};

// What the area shows, as far as the whole picture needs it.
struct WholeShotSource {
  std::shared_ptr<const ArrivedPicture> arrival;  // the picture as it came
  SharedPixels shown;  // the pixels the area shows of it (DisplayModel::picture_pixels)
  int origin_x = 0;    // where their top-left corner lies in the area
  int origin_y = 0;
  bool panel_shown = true;
};

struct WholeShot {
  WholePicture picture;
  WholeShotFailure failure = WholeShotFailure::kNone;
  bool ok() const { return failure == WholeShotFailure::kNone; }
};

WholeShot make_whole_shot(const WholeShotSource& source) noexcept;

// The files a whole picture is written as.
enum class WholeShotFormat { kPng, kBmp };
// BMP when the name ends in ".bmp" (in any case), PNG for every other name.
WholeShotFormat whole_shot_format_for(const std::string& file_name);

struct WholeShotFile {
  ByteBuffer bytes;  // empty after a failure
  WholeShotFailure failure = WholeShotFailure::kNone;
};
// The picture as a 24-bit PNG or BMP file.
WholeShotFile encode_whole_shot(const WholePicture& picture, WholeShotFormat format) noexcept;

}  // namespace sorvane
