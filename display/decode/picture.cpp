// The two entry points of picture decoding: the general loader (an opaque
// raster) and the object-picture decoder (frames with transparency and a
// transparent colour).
#include "display/decode/picture.h"

#include <algorithm>
#include <cstring>

#include "display/decode/picture_decoders.h"
#include "display/decode/picture_format.h"
#include "display/decode/size_checks.h"

namespace sorvane {

DecodeResult<PixelRaster> decode_picture_as(PictureFormat format, const std::uint8_t* data,
                                            std::size_t size, const DecodeLimits& limits) {
  switch (format) {
    case PictureFormat::Jpeg:
      return decode_jpeg(data, size, limits);
    case PictureFormat::Bmp:
      return decode_bmp(data, size, limits);
    case PictureFormat::Icon:
    case PictureFormat::Cursor:
      return decode_icon(data, size, limits);
    case PictureFormat::Gif:
      return decode_gif_first_image(data, size, limits);
    case PictureFormat::Pcx8:
    case PictureFormat::Pcx1:
      return decode_pcx(data, size, limits);
    case PictureFormat::None:
    default:
      return DecodeFailure::UnknownFormat;
  }
}

namespace {

constexpr std::size_t kChunk = 4096;

// Whether any of the n pixels has a transparency byte other than 0: one
// pass the compiler vectorises (a whole chunk has a fixed count), so that
// opaque parts (all of most screenshots) cost no more than reading them.
bool any_transparent(const Pixel* p, std::size_t n) {
  Pixel all = 0;
  if (n == kChunk) {
    for (std::size_t i = 0; i < kChunk; ++i) all |= p[i];
  } else {
    for (std::size_t i = 0; i < n; ++i) all |= p[i];
  }
  return (all & 0xFF000000u) != 0;
}

}  // namespace

void composite_over_white(PixelRaster& raster) {
  const std::size_t count = raster.pixels.size();
  for (std::size_t start = 0; start < count; start += kChunk) {
    const std::size_t n = std::min(kChunk, count - start);
    Pixel* const chunk = raster.pixels.data() + start;
    if (!any_transparent(chunk, n)) continue;
    for (std::size_t i = 0; i < n; ++i) {
      Pixel& p = chunk[i];
      const unsigned t = pixel_transparency(p);
      if (t == 0) continue;
      const unsigned a = 255 - t;
      auto over_white = [&](unsigned c) {
        return static_cast<std::uint8_t>((c * a + 255 * t + 127) / 255);
      };
      p = make_pixel(over_white(pixel_red(p)), over_white(pixel_green(p)),
                     over_white(pixel_blue(p)));
    }
  }
}

DecodeResult<PixelRaster> load_picture_with_reason(const std::uint8_t* data, std::size_t size,
                                                   const DecodeLimits& limits) {
  if (data == nullptr || size == 0) return DecodeFailure::Empty;
  const PictureFormat format = recognise_picture_format(data, size);
  if (format == PictureFormat::None) return DecodeFailure::UnknownFormat;
  DecodeResult<PixelRaster> raster = decode_picture_as(format, data, size, limits);
  if (!raster) return raster;
  if (raster->empty()) return DecodeFailure::BadData;
  // Icons and cursors keep their own transparency; the general loader draws
  // them over white. Every other decoder already gives opaque pixels.
  if (format == PictureFormat::Icon || format == PictureFormat::Cursor)
    composite_over_white(*raster);
  return raster;
}

std::optional<PixelRaster> load_picture(const std::uint8_t* data, std::size_t size,
                                        const DecodeLimits& limits) {
  return load_picture_with_reason(data, size, limits).take();
}

std::optional<PixelRaster> load_picture(const std::uint8_t* data, std::size_t size) {
  return load_picture(data, size, kDefaultDecodeLimits);
}

namespace {

// Sets each frame's transparent colour: its top-left pixel when automatic,
// else the given colour.
void assign_transparent_colour(Picture& picture, ColourValue transparent, bool automatic) {
  for (PictureFrame& frame : picture.frames) {
    frame.transparent_colour =
        automatic && !frame.pixels.empty() ? pixel_to_colour(frame.pixels[0]) : transparent;
  }
}

// A picture of one frame holding the raster's pixels.
Picture single_frame(PixelRaster raster) {
  Picture picture;
  picture.width = raster.width;
  picture.height = raster.height;
  picture.frames.resize(1);
  picture.frames[0].pixels = std::move(raster.pixels);
  return picture;
}

}  // namespace

DecodeResult<Picture> decode_object_picture_with_reason(const std::uint8_t* data,
                                                        std::size_t size,
                                                        ColourValue transparent, bool automatic,
                                                        const DecodeLimits& limits) {
  if (data == nullptr || size == 0) return DecodeFailure::Empty;
  if (automatic) transparent = kNoColour;
  if (size > 5 && has_gif_signature(data, size))
    return decode_gif_frames(data, size, transparent, automatic, limits);
  if (size > 7 && has_png_signature(data, size)) {
    DecodeResult<Picture> picture = decode_png(data, size, limits);
    if (!picture) return picture;
    if (picture->empty()) return DecodeFailure::BadData;
    assign_transparent_colour(*picture, transparent, automatic);
    return picture;
  }
  DecodeResult<PixelRaster> raster = load_picture_with_reason(data, size, limits);
  if (!raster) return raster.failure();
  Picture picture = single_frame(std::move(*raster));
  assign_transparent_colour(picture, transparent, automatic);
  return picture;
}

Picture decode_object_picture(const std::uint8_t* data, std::size_t size,
                              ColourValue transparent, bool automatic,
                              const DecodeLimits& limits) {
  std::optional<Picture> picture =
      decode_object_picture_with_reason(data, size, transparent, automatic, limits).take();
  return picture ? std::move(*picture) : Picture{};
}

Picture decode_object_picture(const std::uint8_t* data, std::size_t size,
                              ColourValue transparent, bool automatic) {
  return decode_object_picture(data, size, transparent, automatic, kDefaultDecodeLimits);
}

}  // namespace sorvane
