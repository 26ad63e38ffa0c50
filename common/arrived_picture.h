#pragma once

#include <optional>

#include "common/byte_buffer.h"

namespace sorvane {

// A background picture as it came in (an uploaded, pasted or dropped file,
// pasted or dropped picture data, the built-in picture), with what was
// done to its pixels after decoding. It is what the undo history keeps of
// a step: the pixels can always be made again from it with one decode.
struct ArrivedPicture {
  // The file's bytes as they came: PNG, WebP, JPEG, BMP, ... Pixels handed
  // over without a file (the program's own copy on the clipboard) come as
  // a 24-bit BMP of them.
  ByteBuffer bytes;

  // True when the general loader reads `bytes` and the picture is shown
  // as it decodes: the display area's `pic` then gives `bytes` back.
  // Otherwise (PNG, WebP, a picture brought to 100 %) `pic` gives the
  // 24-bit BMP of the pixels shown.
  bool shown_as_is = true;

  // A card found at another display scale was brought to 100 %: its
  // top-left corner in the decoded picture and the scale as a fraction.
  struct CardScaling {
    int card_x = 0;
    int card_y = 0;
    int numerator = 1;
    int denominator = 1;
  };
  std::optional<CardScaling> scaling;
};

}  // namespace sorvane
