// The intake of background pictures: decode once (PNG and WebP laid over
// white), keep the bytes as they came, and name the reason for the rest.
#include "display/intake/picture_intake.h"

#include <new>

#include "display/decode/picture_decoders.h"
#include "display/decode/picture_format.h"
#include "display/decode/size_checks.h"
#include "display/decode/bmp_encoder.h"

namespace sorvane {
namespace {

// A raster of at least width x height pixels, laid over white (unless it is
// known to be opaque already), as shared pixels; or the reason.
DecodeResult<SharedPixels> opaque_pixels(PixelRaster raster, bool known_opaque = false) {
  if (raster.empty()) return DecodeFailure::Empty;
  std::uint64_t count = 0;
  if (!checked_product(static_cast<std::uint64_t>(raster.width),
                       static_cast<std::uint64_t>(raster.height), count) ||
      raster.pixels.size() < count)
    return DecodeFailure::BadData;
  // The picture's pic may be its 24-bit BMP.
  if (!bmp24_fits(raster.width, raster.height)) return DecodeFailure::SizeOverflow;
  if (!known_opaque) composite_over_white(raster);
  SharedPixels pixels = SharedPixels::own(std::move(raster));
  if (pixels.empty()) return DecodeFailure::OutOfMemory;
  return pixels;
}

// A PNG's or WebP's one frame over white.
DecodeResult<SharedPixels> over_white(DecodeResult<Picture> decoded) {
  if (!decoded) return decoded.failure();
  Picture& picture = *decoded;
  if (picture.empty()) return DecodeFailure::BadData;
  PixelRaster raster;
  raster.width = picture.width;
  raster.height = picture.height;
  raster.pixels = std::move(picture.frames[0].pixels).to_vector();
  return opaque_pixels(std::move(raster), picture.frames[0].opaque);
}

// The picture's pixels, from one decode, and whether the general loader
// shows the bytes as they are.
DecodeResult<SharedPixels> decode_once(const std::uint8_t* data, std::size_t size,
                                       const DecodeLimits& limits, bool& shown_as_is) {
  shown_as_is = false;
  if (data == nullptr || size == 0) return DecodeFailure::Empty;
  if (size > kMaxBufferBytes) return DecodeFailure::SizeOverflow;
  if (has_png_signature(data, size)) return over_white(decode_png(data, size, limits));
  if (has_webp_signature(data, size)) return over_white(decode_webp(data, size, limits));
  DecodeResult<PixelRaster> loaded = load_picture_with_reason(data, size, limits);
  if (!loaded) return loaded.failure();
  SharedPixels pixels = SharedPixels::own(std::move(*loaded));
  if (pixels.empty()) return DecodeFailure::OutOfMemory;
  shown_as_is = true;
  return pixels;
}

IntakeResult take_in(ByteBuffer* owned, const std::uint8_t* data, std::size_t size,
                     const DecodeLimits& limits) {
  bool shown_as_is = false;
  DecodeResult<SharedPixels> pixels = decode_once(data, size, limits, shown_as_is);
  if (!pixels) return intake_failure_for(pixels.failure());
  try {
    auto arrival = std::make_shared<ArrivedPicture>();
    if (owned != nullptr)
      arrival->bytes = std::move(*owned);
    else
      arrival->bytes.assign(data, data + size);
    arrival->shown_as_is = shown_as_is;
    return IntakePicture{std::move(arrival), std::move(*pixels)};
  } catch (const std::bad_alloc&) {
    return IntakeFailure::OutOfMemory;
  }
}

}  // namespace

IntakeFailure intake_failure_for(DecodeFailure failure) {
  switch (failure) {
    case DecodeFailure::Empty: return IntakeFailure::NoData;
    case DecodeFailure::UnknownFormat: return IntakeFailure::NotAPicture;
    case DecodeFailure::BeyondBounds:
    case DecodeFailure::SizeOverflow: return IntakeFailure::TooLarge;
    case DecodeFailure::OutOfMemory: return IntakeFailure::OutOfMemory;
    case DecodeFailure::None:
    case DecodeFailure::Truncated:
    case DecodeFailure::BadHeader:
    case DecodeFailure::Unsupported:
    case DecodeFailure::BadData:
    case DecodeFailure::LibraryError: break;
  }
  return IntakeFailure::Damaged;
}

ByteBuffer IntakeResult::pic() const {
  if (!ok()) return {};
  if (picture_.arrival->shown_as_is) return picture_.arrival->bytes;
  return encode_bmp24(picture_.pixels);
}

IntakeResult intake_picture(const std::uint8_t* data, std::size_t size,
                            const DecodeLimits& limits) {
  return take_in(nullptr, data, size, limits);
}

IntakeResult intake_picture(const ByteBuffer& bytes, const DecodeLimits& limits) {
  return intake_picture(bytes.data(), bytes.size(), limits);
}

IntakeResult intake_picture(ByteBuffer&& bytes, const DecodeLimits& limits) {
  return take_in(&bytes, bytes.data(), bytes.size(), limits);
}

IntakeResult intake_again(std::shared_ptr<const ArrivedPicture> arrival,
                          const DecodeLimits& limits) {
  if (!arrival) return IntakeFailure::NoData;
  bool shown_as_is = false;
  DecodeResult<SharedPixels> pixels =
      decode_once(arrival->bytes.data(), arrival->bytes.size(), limits, shown_as_is);
  if (!pixels) return intake_failure_for(pixels.failure());
  return IntakePicture{std::move(arrival), std::move(*pixels)};
}

IntakeResult intake_pixels(PixelRaster raster, const DecodeLimits& limits) {
  if (!raster.empty() && !picture_size_allowed(raster.width, raster.height, limits))
    return IntakeFailure::TooLarge;
  DecodeResult<SharedPixels> pixels = opaque_pixels(std::move(raster));
  if (!pixels) {
    const DecodeFailure f = pixels.failure();
    return f == DecodeFailure::BadData ? IntakeFailure::Damaged : intake_failure_for(f);
  }
  // Kept as the BMP of the pixels: no file came with them. (Its size was
  // checked with the pixels: only memory can fail here.)
  EncodedBmp bmp = encode_bmp24_with_reason(*pixels);
  if (bmp.failure != EncodeFailure::None) return IntakeFailure::OutOfMemory;
  try {
    auto arrival = std::make_shared<ArrivedPicture>();
    arrival->bytes = std::move(bmp.bytes);
    arrival->shown_as_is = true;
    return IntakePicture{std::move(arrival), std::move(*pixels)};
  } catch (const std::bad_alloc&) {
    return IntakeFailure::OutOfMemory;
  }
}

}  // namespace sorvane
