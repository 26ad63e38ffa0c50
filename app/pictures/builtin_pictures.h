#pragma once

// The built-in pictures, embedded into the program at build time from the
// files in app/pictures/. Nothing here reads a file at run time.

#include <cstddef>
#include <cstdint>

#include "common/byte_buffer.h"
#include "common/shared_pixels.h"

namespace sorvane::builtin {

// A run of constant bytes that lives for the whole program.
struct EmbeddedBytes {
  const std::uint8_t* data;
  std::size_t size;
  ByteBuffer to_buffer() const;  // a copy the caller owns
};

EmbeddedBytes background_picture();  // JPEG 460 x 679
EmbeddedBytes overlay_picture();     // PNG 460 x 879 RGBA
EmbeddedBytes panel_picture();       // JPEG 372 x 435
EmbeddedBytes window_icon();         // ICO, 35,022 bytes
EmbeddedBytes program_icon();        // 32 x 32 program icon (PNG or ICO bytes)

// The overlay and the panel as the client draws them at a display scale,
// for a card shown at that scale: the overlay PNG d(460) x d(879) RGBA,
// opaque only in the rows [d(603), d(877)), the panel JPEG d(372) x d(435),
// where d(v) = floor(v * percent / 100 + 1/2). 100 gives the files above.
// Only the 100 % pictures have prepared pixels: the others are decoded
// when a save asks for them.
EmbeddedBytes overlay_picture_at(int percent);  // 100, 125, 150, 175, 200; {nullptr, 0} for any other
EmbeddedBytes panel_picture_at(int percent);

// The pixels of the background, overlay and panel pictures, made from
// their files during the build by tools/prepare_pictures with the
// program's own decoders: the background and the panel as load_picture
// gives them (opaque), the overlay as decode_object_picture gives its one
// frame (with its transparency). They live as long as the program and are
// handed on without a copy; empty only if the build's data were malformed.
SharedPixels background_pixels();
SharedPixels overlay_pixels();
SharedPixels panel_pixels();

// Lets the panel picture control draw the built-in panel from its pixels
// instead of decoding its file (display/decode/prepared_pictures.h). False
// when they were refused (the panel is decoded then, as any other JPEG).
bool use_prepared_pixels();

}  // namespace sorvane::builtin
