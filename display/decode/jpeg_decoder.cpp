// JPEG decoding into rasters, over the libjpeg call sequence of jpeg_core.
#include "display/decode/decode_count.h"
#include "display/decode/jpeg_core.h"
#include "display/decode/picture_decoders.h"
#include "display/decode/size_checks.h"

namespace sorvane {
namespace {

// Gives libjpeg's output a home in a raster; an allocation failure abandons
// the decode instead of throwing through the C library.
Pixel* room_in_raster(void* sink, int width, int height) {
  auto* raster = static_cast<PixelRaster*>(sink);
  if (allocate_raster(*raster, width, height) != DecodeFailure::None) return nullptr;
  return raster->pixels.data();
}

JpegJob make_job(const std::uint8_t* data, std::size_t size, const DecodeLimits& limits,
                 PixelRaster& raster) {
  JpegJob job;
  job.data = data;
  job.size = size;
  job.max_side = limits.max_side;
  job.max_pixels = limits.max_pixels;
  job.max_work_bytes = limits.max_jpeg_work_bytes;
  job.max_scans = limits.max_jpeg_scans;
  job.sink = &raster;
  job.allocate = room_in_raster;
  return job;
}

}  // namespace

DecodeResult<PixelRaster> decode_jpeg(const std::uint8_t* data, std::size_t size,
                                      const DecodeLimits& limits) {
  count_decode();
  if (data == nullptr || size == 0) return DecodeFailure::Empty;
  PixelRaster raster;
  JpegJob job = make_job(data, size, limits, raster);
  const DecodeFailure failure = run_jpeg_job(job);
  if (failure != DecodeFailure::None) return failure;
  if (raster.empty()) return DecodeFailure::LibraryError;
  return raster;
}

}  // namespace sorvane
