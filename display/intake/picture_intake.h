#pragma once

// Taking in a picture from outside (an uploaded file, pasted or dropped
// data) as the display area's background: its bytes are kept as they came
// and decoded once, under the decoders' bounds, into the opaque pixels the
// area shows. Whatever the general loader (load_picture) reads is shown as
// it decodes; PNG and WebP, which it does not read, are decoded with their
// own decoders and laid over white; everything else is refused with a
// reason a user can be told. Plain C++ over byte buffers: nothing here
// reads a file, throws or keeps a reference to the caller's bytes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "common/arrived_picture.h"
#include "common/byte_buffer.h"
#include "common/raster.h"
#include "common/shared_pixels.h"
#include "display/decode/decode_limits.h"
#include "display/decode/decode_result.h"

namespace sorvane {
// Why a picture could not be taken in, in the terms the user is told.
enum class IntakeFailure {
  None,         // taken in
  NoData,       // no bytes at all (an empty file, empty data)
  Unreadable,   // the file could not be read (set by the caller, see below)
  NotAPicture,  // no picture format we know
  Damaged,      // a known format that does not decode: cut short, bad header or
                // data, a variant not supported, rejected by the codec library
  TooLarge,     // beyond the decoders' bounds, or a size no buffer or BMP can hold
  OutOfMemory,  // memory ran out
};

// The enumerator's name, for test output.
constexpr const char* intake_failure_name(IntakeFailure f) {
  switch (f) {
    case IntakeFailure::None: return "None";
    case IntakeFailure::NoData: return "NoData";
    case IntakeFailure::Unreadable: return "Unreadable";
    case IntakeFailure::NotAPicture: return "NotAPicture";
    case IntakeFailure::Damaged: return "Damaged";
    case IntakeFailure::TooLarge: return "TooLarge";
    case IntakeFailure::OutOfMemory: return "OutOfMemory";
  }
  return "?";
}

// A picture taken in: as it came, and its pixels as the area shows them.
struct IntakePicture {
  std::shared_ptr<const ArrivedPicture> arrival;
  SharedPixels pixels;  // opaque
};

// The picture to give the display area, or why there is none (never both,
// never neither: a result without a picture has a reason other than None).
//
// A caller whose file read failed makes its result from the read's own
// reason (IntakeResult(IntakeFailure::Unreadable), for instance); an empty
// buffer given to intake_picture is NoData.
class IntakeResult {
 public:
  IntakeResult(IntakePicture picture) : picture_(std::move(picture)) {
    if (!picture_.arrival || picture_.pixels.empty()) failure_ = IntakeFailure::Damaged;
  }
  IntakeResult(IntakeFailure failure)
      : failure_(failure == IntakeFailure::None ? IntakeFailure::Damaged : failure) {}

  bool ok() const { return failure_ == IntakeFailure::None; }
  explicit operator bool() const { return ok(); }
  IntakeFailure failure() const { return failure_; }

  // The picture (no arrival and no pixels after a failure).
  const IntakePicture& picture() const { return picture_; }
  IntakePicture take_picture() && { return std::move(picture_); }

  // The bytes the display area's pic gives for the picture: the file
  // itself when the general loader shows it as it is, else the 24-bit BMP
  // of its pixels (encode_bmp24). Empty after a failure.
  ByteBuffer pic() const;

 private:
  IntakePicture picture_;
  IntakeFailure failure_ = IntakeFailure::None;
};

// The user's reason for a decoder's: Empty is NoData, UnknownFormat
// NotAPicture, BeyondBounds and SizeOverflow TooLarge, OutOfMemory itself,
// every other reason Damaged.
IntakeFailure intake_failure_for(DecodeFailure failure);

// A picture file's bytes, whole, decoded once:
//  - bytes that load_picture decodes: its pixels, and the bytes are shown
//    as they are (pic gives them back byte for byte);
//  - PNG (through decode_png, alpha and all; a file with a background
//    chunk comes already laid over that colour) and WebP (through
//    decode_webp, of an animation its first frame): the picture laid over
//    white, each channel
//    (c * a + 255 * (255 - a) + 127) / 255 with a = 255 - T the opacity;
//    pic gives them as a 24-bit BMP, so that load_picture of it gives
//    exactly those pixels;
//  - anything else: the reason, from the decoder's own.
// More than 2^31 - 1 bytes (what a file read can give) is TooLarge.
IntakeResult intake_picture(const std::uint8_t* data, std::size_t size,
                            const DecodeLimits& limits = kDefaultDecodeLimits);
IntakeResult intake_picture(const ByteBuffer& bytes,
                            const DecodeLimits& limits = kDefaultDecodeLimits);
// The same; the bytes are moved into the picture's arrival, not copied.
IntakeResult intake_picture(ByteBuffer&& bytes,
                            const DecodeLimits& limits = kDefaultDecodeLimits);

// A picture taken in earlier decoded again from its kept bytes, exactly as
// at its intake; the arrival is shared, not copied.
IntakeResult intake_again(std::shared_ptr<const ArrivedPicture> arrival,
                          const DecodeLimits& limits = kDefaultDecodeLimits);

// Pixels that arrive already decoded (the program's own picture on the
// clipboard, a bitmap the window system hands over): laid over white as
// above; they are kept as the 24-bit BMP of those pixels. An empty raster
// is NoData; a raster with fewer pixels than its sides say is Damaged; one
// beyond the decoders' bounds, or whose BMP would not fit a signed 32-bit
// length, is TooLarge.
IntakeResult intake_pixels(PixelRaster raster, const DecodeLimits& limits = kDefaultDecodeLimits);

}  // namespace sorvane
