#pragma once

// The libjpeg call sequence behind the JPEG decoder, in two steps (read the
// header, read the rows) run under the shared libjpeg error guard of
// jpeg_error.h. Output memory comes from the caller through `allocate`.

#include <cstddef>
#include <cstdint>

#include "common/colour.h"
#include "display/decode/decode_result.h"

namespace sorvane {

struct JpegJob {
  // Input.
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  int max_side = 0;
  std::uint64_t max_pixels = 0;
  std::uint64_t max_work_bytes = 0;
  int max_scans = 0;

  // Output: the picture's size.
  int picture_width = 0, picture_height = 0;

  // Called at most once, with the picture's size (both > 0):
  // returns room for width * height pixels, rows from the top without gaps,
  // or nullptr to abandon the decode. Must not throw.
  void* sink = nullptr;
  Pixel* (*allocate)(void* sink, int width, int height) = nullptr;
};

// Decodes as the job says: None on success, otherwise why not (a library
// error, a picture beyond the limits, or OutOfMemory when `allocate` gives
// nullptr); the job's output is then meaningless.
DecodeFailure run_jpeg_job(JpegJob& job);

}  // namespace sorvane
