// The intake of background pictures: pass through what the general loader
// reads, convert PNG and WebP to BMP, and name the reason for the rest.
#include "display/intake/picture_intake.h"

#include <limits>
#include <new>
#include <optional>

#include "display/decode/picture_decoders.h"
#include "display/decode/picture_format.h"
#include "display/decode/size_checks.h"
#include "services/bmp_encoder.h"

namespace sorvane {
namespace {

// A byte buffer's length is a signed 32-bit count where files are read and
// where the BMP headers store it.
constexpr std::uint64_t kMaxBytes = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());

// The raster over white as a 24-bit BMP file.
IntakeResult encode_over_white(PixelRaster& raster) {
  if (raster.empty()) return IntakeFailure::NoData;
  std::uint64_t count = 0;
  if (!checked_product(static_cast<std::uint64_t>(raster.width),
                       static_cast<std::uint64_t>(raster.height), count) ||
      raster.pixels.size() < count)
    return IntakeFailure::Damaged;
  // The file size encode_bmp24 would write, checked here so that its empty
  // answer below can only mean that memory ran out.
  std::uint64_t image_bytes = 0;
  if (!checked_product(bmp24_stride(raster.width), static_cast<std::uint64_t>(raster.height),
                       image_bytes) ||
      image_bytes > kMaxBytes - kBmpPixelDataOffset)
    return IntakeFailure::TooLarge;
  composite_over_white(raster);
  ByteBuffer bmp = encode_bmp24(raster);
  if (bmp.empty()) return IntakeFailure::OutOfMemory;
  return IntakeResult(std::move(bmp));
}

// A PNG or WebP picture (one frame) over white, as a BMP.
IntakeResult convert(DecodeResult<Picture> decoded) {
  if (!decoded) return intake_failure_for(decoded.failure());
  Picture& picture = *decoded;
  if (picture.empty()) return IntakeFailure::Damaged;
  PixelRaster raster;
  raster.width = picture.width;
  raster.height = picture.height;
  raster.pixels = std::move(picture.frames[0].pixels).to_vector();
  return encode_over_white(raster);
}

// The converted file or the reason; nothing for bytes that pass through as
// they are.
std::optional<IntakeResult> take_in(const std::uint8_t* data, std::size_t size,
                                    const DecodeLimits& limits) {
  if (data == nullptr || size == 0) return IntakeResult(IntakeFailure::NoData);
  if (size > kMaxBytes) return IntakeResult(IntakeFailure::TooLarge);
  if (has_png_signature(data, size)) return convert(decode_png(data, size, limits));
  if (has_webp_signature(data, size)) return convert(decode_webp(data, size, limits));
  // The general loader's own formats are decoded once to be sure they will
  // show; the bytes themselves go on unchanged.
  const DecodeResult<PixelRaster> loaded = load_picture_with_reason(data, size, limits);
  if (!loaded) return IntakeResult(intake_failure_for(loaded.failure()));
  return std::nullopt;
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
    case DecodeFailure::LibraryError:
    case DecodeFailure::ChoiceFailed: break;
  }
  return IntakeFailure::Damaged;
}

IntakeResult intake_picture(const std::uint8_t* data, std::size_t size,
                            const DecodeLimits& limits) {
  if (std::optional<IntakeResult> result = take_in(data, size, limits)) return std::move(*result);
  try {
    return IntakeResult(ByteBuffer(data, data + size));
  } catch (const std::bad_alloc&) {
    return IntakeFailure::OutOfMemory;
  }
}

IntakeResult intake_picture(const ByteBuffer& bytes, const DecodeLimits& limits) {
  return intake_picture(bytes.data(), bytes.size(), limits);
}

IntakeResult intake_picture(ByteBuffer&& bytes, const DecodeLimits& limits) {
  if (std::optional<IntakeResult> result = take_in(bytes.data(), bytes.size(), limits))
    return std::move(*result);
  return IntakeResult(std::move(bytes));
}

IntakeResult intake_pixels(PixelRaster raster) { return encode_over_white(raster); }

}  // namespace sorvane
