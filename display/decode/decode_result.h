#pragma once

// Why a decode failed, kept inside the decoders (the public entry points in
// display/picture.h still give only an empty result). Every decoder returns
// a DecodeResult: the decoded value, or the reason there is none.

#include <optional>
#include <utility>

namespace sorvane {

enum class DecodeFailure {
  None,           // no failure
  Empty,          // no bytes at all
  UnknownFormat,  // the first bytes match no format the entry point decodes
  Truncated,      // the data ends before what the headers promise
  BadHeader,      // a header field is impossible (zero side, offset inside a header, ...)
  Unsupported,    // a valid variant the decoder does not handle (compression, bit count, ...)
  BeyondBounds,   // a side, the pixel count or the work exceeds the DecodeLimits
  SizeOverflow,   // a byte size the format itself cannot express or hold
  BadData,        // damaged compressed data or structure of one of our own parsers
  LibraryError,   // libjpeg, libpng or libwebp rejected the file
  OutOfMemory,    // an allocation failed
};

// The enumerator's name, for test output.
constexpr const char* decode_failure_name(DecodeFailure f) {
  switch (f) {
    case DecodeFailure::None: return "None";
    case DecodeFailure::Empty: return "Empty";
    case DecodeFailure::UnknownFormat: return "UnknownFormat";
    case DecodeFailure::Truncated: return "Truncated";
    case DecodeFailure::BadHeader: return "BadHeader";
    case DecodeFailure::Unsupported: return "Unsupported";
    case DecodeFailure::BeyondBounds: return "BeyondBounds";
    case DecodeFailure::SizeOverflow: return "SizeOverflow";
    case DecodeFailure::BadData: return "BadData";
    case DecodeFailure::LibraryError: return "LibraryError";
    case DecodeFailure::OutOfMemory: return "OutOfMemory";
  }
  return "?";
}

// A decoded value or the reason for its absence (never both, never neither:
// a result without a value always has a reason other than None).
template <typename T>
class DecodeResult {
 public:
  DecodeResult(T value) : value_(std::move(value)) {}
  DecodeResult(DecodeFailure failure)
      : failure_(failure == DecodeFailure::None ? DecodeFailure::BadData : failure) {}

  bool has_value() const { return value_.has_value(); }
  explicit operator bool() const { return has_value(); }
  DecodeFailure failure() const { return failure_; }

  T& operator*() & { return *value_; }
  const T& operator*() const& { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }

  // The value, moved out, or nothing.
  std::optional<T> take() && { return std::move(value_); }

 private:
  std::optional<T> value_;
  DecodeFailure failure_ = DecodeFailure::None;
};

}  // namespace sorvane
