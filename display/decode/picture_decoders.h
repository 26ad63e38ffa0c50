#pragma once

// The per-format decoders behind load_picture and decode_object_picture,
// exposed so that other callers share them instead of decoding twice, and
// the entry points that also tell why a decode failed. All of them take the
// bytes of a whole file held in memory, never throw, keep no reference to
// the bytes and report every failure (damaged, truncated or oversized files)
// as a result without a value that carries the reason.

#include <cstddef>
#include <cstdint>

#include "common/colour.h"
#include "common/raster.h"
#include "display/decode/decode_limits.h"
#include "display/decode/decode_result.h"
#include "display/decode/picture.h"
#include "display/decode/picture_format.h"

namespace sorvane {

// JPEG through libjpeg with its default decompression settings: opaque RGB
// pixels (grey samples copied into all three channels; CMYK converted).
DecodeResult<PixelRaster> decode_jpeg(const std::uint8_t* data, std::size_t size,
                                       const DecodeLimits& limits = kDefaultDecodeLimits);

// PNG through libpng: one frame with T = 255 - alpha (opaque without alpha),
// delay 0 and no transparent colour.
DecodeResult<Picture> decode_png(const std::uint8_t* data, std::size_t size,
                                 const DecodeLimits& limits = kDefaultDecodeLimits);

// WebP through libwebp (lossy, lossless, with or without alpha): one frame
// with T = 255 - alpha (opaque without alpha), delay 0 and no transparent
// colour. Of an animation, the first frame as libwebp's animation decoder
// draws it on a transparent canvas. The declared size is checked against the
// limits before any pixel memory is had; an animation's decoder keeps two
// canvases of its own, which must fit max_frame_bytes together.
DecodeResult<Picture> decode_webp(const std::uint8_t* data, std::size_t size,
                                  const DecodeLimits& limits = kDefaultDecodeLimits);

// Uncompressed (and bit-field) BMP of 1, 4, 8, 16, 24 or 32 bits a pixel:
// opaque pixels.
DecodeResult<PixelRaster> decode_bmp(const std::uint8_t* data, std::size_t size,
                                      const DecodeLimits& limits = kDefaultDecodeLimits);

// ICO or CUR: the chosen entry (the first 32 pixels wide with a colour-count
// byte of 16 or more, else the last) with its own transparency: T = 255
// where the AND mask is set, or 255 - alpha for 32-bit entries with alpha.
DecodeResult<PixelRaster> decode_icon(const std::uint8_t* data, std::size_t size,
                                       const DecodeLimits& limits = kDefaultDecodeLimits);

// GIF, first image only, drawn opaque through its colour table onto a white
// canvas of the logical screen size; transparency is ignored.
DecodeResult<PixelRaster> decode_gif_first_image(const std::uint8_t* data, std::size_t size,
                                                  const DecodeLimits& limits = kDefaultDecodeLimits);

// GIF, every image composed onto the canvas in turn (disposal methods 2 and
// 3 restore what the image covered, the transparent index is honoured); one
// frame per image. Each frame's transparent colour is `transparent`, or the
// canvas's top-left pixel when `automatic` is set.
DecodeResult<Picture> decode_gif_frames(const std::uint8_t* data, std::size_t size,
                                        ColourValue transparent, bool automatic,
                                        const DecodeLimits& limits = kDefaultDecodeLimits);

// PCX, run-length encoded: 8 bits a pixel through the palette behind the
// 0x0C marker (one plane) or 24-bit RGB (three planes), or 1 bit a pixel
// black and white. Opaque pixels.
DecodeResult<PixelRaster> decode_pcx(const std::uint8_t* data, std::size_t size,
                                      const DecodeLimits& limits = kDefaultDecodeLimits);

// The decoder of one recognised format, with icons and cursors keeping their
// own transparency and a GIF giving its first image. None gives
// UnknownFormat.
DecodeResult<PixelRaster> decode_picture_as(PictureFormat format, const std::uint8_t* data,
                                             std::size_t size,
                                             const DecodeLimits& limits = kDefaultDecodeLimits);

// Draws the raster over white in place: each pixel becomes
// white + (colour - white) * (255 - T) / 255, rounded, with T = 0 after.
void composite_over_white(PixelRaster& raster);

// load_picture and decode_object_picture of
// display/picture.h with the reason for a failure. The public entry points
// give exactly these values, or the empty result where these give a reason.
DecodeResult<PixelRaster> load_picture_with_reason(const std::uint8_t* data, std::size_t size,
                                                   const DecodeLimits& limits);
DecodeResult<Picture> decode_object_picture_with_reason(const std::uint8_t* data,
                                                        std::size_t size,
                                                        ColourValue transparent, bool automatic,
                                                        const DecodeLimits& limits);

}  // namespace sorvane
