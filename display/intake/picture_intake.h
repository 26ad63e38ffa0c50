#pragma once

// Taking in a picture from outside (an uploaded file, pasted or dropped
// data) as the bytes of the display area's background: whatever the
// general loader (load_picture) reads passes through untouched; PNG and WebP,
// which it does not read, are decoded and laid over white into a 24-bit
// BMP; everything else is refused with a reason a user can be told. Plain
// C++ over byte buffers: nothing here reads a file, throws or keeps a
// reference to the caller's bytes.

#include <cstddef>
#include <cstdint>
#include <utility>

#include "common/byte_buffer.h"
#include "common/raster.h"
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

// The bytes to give the display area, or why there are none (never both,
// never neither: a result without bytes has a reason other than None).
//
// read_whole_file gives an empty buffer both for an empty file and for one
// it could not read. A caller that knows the read failed makes its result
// as IntakeResult(IntakeFailure::Unreadable); an empty buffer given to
// intake_picture is NoData.
class IntakeResult {
 public:
  IntakeResult(ByteBuffer bytes) : bytes_(std::move(bytes)) {
    if (bytes_.empty()) failure_ = IntakeFailure::NoData;
  }
  IntakeResult(IntakeFailure failure)
      : failure_(failure == IntakeFailure::None ? IntakeFailure::Damaged : failure) {}

  bool ok() const { return failure_ == IntakeFailure::None; }
  explicit operator bool() const { return ok(); }
  IntakeFailure failure() const { return failure_; }

  // The bytes for the display area's picture (empty after a failure).
  const ByteBuffer& bytes() const { return bytes_; }
  ByteBuffer take_bytes() && { return std::move(bytes_); }

 private:
  ByteBuffer bytes_;
  IntakeFailure failure_ = IntakeFailure::None;
};

// The user's reason for a decoder's: Empty is NoData, UnknownFormat
// NotAPicture, BeyondBounds and SizeOverflow TooLarge, OutOfMemory itself,
// every other reason Damaged.
IntakeFailure intake_failure_for(DecodeFailure failure);

// The bytes of a picture file, whole, as the display area's background:
//  - bytes that load_picture decodes: themselves, byte for byte;
//  - PNG (through decode_png, alpha and all; a file with a background
//    chunk comes already laid over that colour) and WebP (through
//    decode_webp, of an animation its first frame): the picture laid over
//    white, each channel
//    (c * a + 255 * (255 - a) + 127) / 255 with a = 255 - T the opacity,
//    as a 24-bit BMP (encode_bmp24), so that load_picture of it gives
//    exactly those pixels;
//  - anything else: the reason, from the decoder's own.
// More than 2^31 - 1 bytes (what a file read can give) is TooLarge.
IntakeResult intake_picture(const std::uint8_t* data, std::size_t size,
                            const DecodeLimits& limits = kDefaultDecodeLimits);
IntakeResult intake_picture(const ByteBuffer& bytes,
                            const DecodeLimits& limits = kDefaultDecodeLimits);
// The same; passed-through bytes are moved into the result, not copied.
IntakeResult intake_picture(ByteBuffer&& bytes,
                            const DecodeLimits& limits = kDefaultDecodeLimits);

// Pixels that arrive already decoded (picture data from the clipboard or a
// drop): laid over white as above and encoded as a 24-bit BMP. An empty
// raster is NoData; a raster with fewer pixels than its sides say is
// Damaged; one whose BMP would not fit a signed 32-bit length is TooLarge.
IntakeResult intake_pixels(PixelRaster raster);

}  // namespace sorvane
