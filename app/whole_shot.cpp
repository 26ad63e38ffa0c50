/*
 * Builds the whole screenshot from what the display area shows, then writes it as PNG or BMP
 * bytes. make_whole_shot takes the shown pixels, or decodes the arrival again when its card was
 * scaled, then asks place_whole_layers for a scale and positions and stacks the overlay and,
 * optionally, the panel at that scale's percent. whole_shot_format_for picks the encoding from the
 * file name, and encode_whole_shot turns the WholePicture into bytes. Every failure comes back as
 * a WholeShotFailure value rather than an exception.
 */
#include "app/whole_shot.h"

#include <algorithm>
#include <cctype>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "app/pictures/builtin_pictures.h"
#include "display/decode/bmp_encoder.h"
#include "display/decode/picture.h"
#include "display/decode/png_encoder.h"
#include "display/intake/picture_intake.h"
#include "display/intake/whole_placement.h"

namespace sorvane {

namespace {

// The overlay drawn at `percent`, with its transparency: at 100 % the
// pixels the build made, else decoded from its file.
SharedPixels overlay_at(int percent) {
  if (percent == 100) return builtin::overlay_pixels();
  const builtin::EmbeddedBytes file = builtin::overlay_picture_at(percent);
  // A percent with no file, such as 110, ends here with empty pixels, which make_whole_shot
  // reports as out of memory.
  if (file.data == nullptr) return {};
  Picture picture = decode_object_picture(file.data, file.size, kNoColour, false);
  if (picture.empty()) return {};
  PixelRaster raster;
  raster.width = picture.width;
  raster.height = picture.height;
  // Only the first frame is used.
  raster.pixels = std::move(picture.frames[0].pixels).to_vector();
  return SharedPixels::own(std::move(raster));
}

// The panel drawn at `percent`, opaque.
SharedPixels panel_at(int percent) {
  if (percent == 100) return builtin::panel_pixels();
  const builtin::EmbeddedBytes file = builtin::panel_picture_at(percent);
  if (file.data == nullptr) return {};
  // A failed decode gives nullopt, which becomes empty pixels.
  std::optional<PixelRaster> raster = load_picture(file.data, file.size);
  return raster ? SharedPixels::own(std::move(*raster)) : SharedPixels{};
}

// Only TooLarge keeps its own meaning; every other intake failure counts as memory.
WholeShotFailure failure_for(IntakeFailure f) {
  return f == IntakeFailure::TooLarge ? WholeShotFailure::kTooLarge
                                      : WholeShotFailure::kOutOfMemory;
}

}  // namespace

WholeShot make_whole_shot(const WholeShotSource& source) noexcept {
  WholeShot shot;
  // Both the arrival and the shown pixels are needed; if either is missing the result is
  // kNoPicture.
  if (!source.arrival || source.shown.empty()) {
    shot.failure = WholeShotFailure::kNoPicture;
    return shot;
  }
  // The area shows the picture as it came unless its card was brought to
  // 100 %: then it is decoded again, once, from its bytes as they came.
  SharedPixels pixels = source.shown;
  // When scaling is set, the shown pixels are the card brought to 100 %, not the picture at its
  // own size, so the arrival is decoded again.
  if (source.arrival->scaling) {
    IntakeResult again = intake_again(source.arrival);
    if (!again) {
      // The bytes decoded when they came in: only memory can fail now.
      shot.failure = failure_for(again.failure());
      return shot;
    }
    pixels = std::move(again).take_picture().pixels;
  }
  // For a card found at 200 %, percent is 200, which selects the 200 % overlay and panel.
  const WholePlacement at =
      place_whole_layers(*source.arrival, source.origin_x, source.origin_y);
  const int percent = at.scale.percent();
  // The decodes and push_back can throw bad_alloc; it is caught below, which keeps the function
  // noexcept.
  try {
    std::vector<WholeLayer> layers;
    SharedPixels overlay = overlay_at(percent);
    if (overlay.empty()) {
      shot.failure = WholeShotFailure::kOutOfMemory;
      return shot;
    }
    // Layers go in push order: the overlay first, then the panel.
    layers.push_back({std::move(overlay), at.overlay_x, at.overlay_y});
    if (source.panel_shown) {
      SharedPixels panel = panel_at(percent);
      if (panel.empty()) {
        shot.failure = WholeShotFailure::kOutOfMemory;
        return shot;
      }
      layers.push_back({std::move(panel), at.panel_x, at.panel_y});
    }
    shot.picture = WholePicture(std::move(pixels), std::move(layers));
  } catch (const std::bad_alloc&) {
    shot.failure = WholeShotFailure::kOutOfMemory;
  }
  return shot;
}

// "Shot.BMP" gives kBmp; "bmp" (shorter than ".bmp") and "a.bmpx" give kPng.
WholeShotFormat whole_shot_format_for(const std::string& file_name) {
  static const std::string kBmp = ".bmp";
  if (file_name.size() < kBmp.size()) return WholeShotFormat::kPng;
  // The comparison runs backwards from the end of the name and lowers only the name's characters,
  // since kBmp is already lower case.
  const bool bmp = std::equal(kBmp.rbegin(), kBmp.rend(), file_name.rbegin(), [](char a, char b) {
    return a == std::tolower(static_cast<unsigned char>(b));
  });
  return bmp ? WholeShotFormat::kBmp : WholeShotFormat::kPng;
}

WholeShotFile encode_whole_shot(const WholePicture& picture, WholeShotFormat format) noexcept {
  WholeShotFile file;
  if (picture.empty()) {
    file.failure = WholeShotFailure::kNoPicture;
    return file;
  }
  if (format == WholeShotFormat::kPng) {
    // The encoder pulls rows through the callback, so the PNG path never builds the full composed
    // raster.
    EncodedPng png = encode_png24(picture.width(), picture.height(),
                                  [&picture](int y, Pixel* scratch) { return picture.row(y, scratch); });
    switch (png.failure) {
      case PngEncodeFailure::kNone: file.bytes = std::move(png.bytes); return file;
      case PngEncodeFailure::kTooLarge: file.failure = WholeShotFailure::kTooLarge; return file;
      // Any encoder failure other than kTooLarge is reported as out of memory.
      default: file.failure = WholeShotFailure::kOutOfMemory; return file;
    }
  }
  // The size is checked before composing, so an oversized BMP fails without allocating the raster.
  if (!bmp24_fits(picture.width(), picture.height())) {
    file.failure = WholeShotFailure::kTooLarge;
    return file;
  }
  // BMP needs the full composed raster; an empty one is treated as out of memory.
  SharedPixels composed = SharedPixels::own(picture.to_raster());
  EncodedBmp bmp = composed.empty() ? EncodedBmp{{}, EncodeFailure::OutOfMemory}
                                    : encode_bmp24_with_reason(composed);
  if (bmp.failure == EncodeFailure::None)
    file.bytes = std::move(bmp.bytes);
  else
    file.failure = bmp.failure == EncodeFailure::TooLarge ? WholeShotFailure::kTooLarge
                                                         : WholeShotFailure::kOutOfMemory;
  return file;
}

}  // namespace sorvane
