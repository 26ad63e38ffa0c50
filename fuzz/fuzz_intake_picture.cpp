// libFuzzer target: the intake of background pictures on arbitrary bytes,
// WebP decoding and the PNG and WebP laid over white among them. Whatever
// it takes in keeps its bytes as they came, and the general loader must
// show the bytes pic gives: the same bytes for the loader's own formats,
// a 24-bit BMP of the decoded pixels for PNG and WebP.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "display/decode/picture_decoders.h"
#include "display/decode/picture_format.h"
#include "display/intake/picture_intake.h"
#include "fuzz_limits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sorvane;
  const DecodeLimits limits = fuzz::limits();
  const IntakeResult result = intake_picture(data, size, limits);
  if (!result.ok()) {
    fuzz::require(result.failure() != IntakeFailure::None && result.pic().empty());
    return 0;
  }
  const IntakePicture& picture = result.picture();
  fuzz::require(picture.arrival->bytes.size() == size &&
                std::memcmp(picture.arrival->bytes.data(), data, size) == 0);
  const ByteBuffer bytes = result.pic();
  const std::optional<PixelRaster> shown = load_picture(bytes.data(), bytes.size(), limits);
  fuzz::require(shown.has_value());
  // The pixels taken in are exactly what pic shows.
  fuzz::require(shown->width == picture.pixels.width() && shown->height == picture.pixels.height());
  fuzz::require(std::memcmp(shown->pixels.data(), picture.pixels.data(),
                            picture.pixels.pixel_count() * sizeof(Pixel)) == 0);

  const bool png = has_png_signature(data, size);
  const bool webp = has_webp_signature(data, size);
  if (!png && !webp) {
    fuzz::require(bytes.size() == size && std::memcmp(bytes.data(), data, size) == 0);
    return 0;
  }
  fuzz::require(recognise_picture_format(bytes.data(), bytes.size()) == PictureFormat::Bmp);
  const DecodeResult<Picture> decoded =
      png ? decode_png(data, size, limits) : decode_webp(data, size, limits);
  fuzz::require(decoded.has_value());
  fuzz::require(decoded->width == shown->width && decoded->height == shown->height);
  // Pixels the decoder gave opaque come through unchanged.
  const FramePixels& pixels = decoded->frames[0].pixels;
  for (std::size_t i = 0; i < pixels.size(); ++i)
    if (pixel_transparency(pixels[i]) == 0) fuzz::require(shown->pixels[i] == pixels[i]);
  return 0;
}
