// The libpng call sequence behind the PNG decoder, split into steps: read
// the header and choose the layout, then read the rows. They run as one
// guarded step of png_error.h; the read structures are owned by run_png_job's
// frame, declared before the guard, so a libpng error jumps over nothing that
// has a destructor and the owner still destroys the structures.
#include "display/decode/png_core.h"

#include <algorithm>
#include <cstring>

#include <png.h>

#include "display/decode/png_error.h"

namespace sorvane {
namespace {

void read_from_buffer(png_structp png, png_bytep out, std::size_t count) {
  auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
  if (count > job->size - job->position) {
    job->ran_out = true;
    png_error(png, "data ends early");
  }
  std::memcpy(out, job->data + job->position, count);
  job->position += count;
}

// RGB to BGR, and RGBA to BGR(255 - A), in place.
void swap_row(std::uint8_t* row, int width, int bytes_per_pixel) {
  if (bytes_per_pixel == 4) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // Whole words, four at a time so that the compiler vectorises them: the bytes
    // R G B A read as 0xAABBGGRR become 0x(255-A)RRGGBB, i.e. B G R (255-A).
    auto swap = [](std::uint32_t v) {
      return (v & 0x0000FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu) | (~v & 0xFF000000u);
    };
    int x = 0;
    for (; x + 4 <= width; x += 4, row += 16) {
      std::uint32_t v[4];
      std::memcpy(v, row, 16);
      v[0] = swap(v[0]);
      v[1] = swap(v[1]);
      v[2] = swap(v[2]);
      v[3] = swap(v[3]);
      std::memcpy(row, v, 16);
    }
    for (; x < width; ++x, row += 4) {
      std::uint32_t v;
      std::memcpy(&v, row, 4);
      v = swap(v);
      std::memcpy(row, &v, 4);
    }
#else
    for (int x = 0; x < width; ++x, row += 4) {
      const std::uint8_t r = row[0];
      row[0] = row[2];
      row[2] = r;
      row[3] = static_cast<std::uint8_t>(255 - row[3]);
    }
#endif
  } else {
    for (int x = 0; x < width; ++x, row += 3) {
      const std::uint8_t r = row[0];
      row[0] = row[2];
      row[2] = r;
    }
  }
}

// Reads the header, checks the picture against the limits, asks for the
// transformations and fills in the job's layout and palette.
DecodeFailure read_header(png_structp png, png_infop info, PngJob& job, int& passes) {
  const png_uint_32 side = static_cast<png_uint_32>(std::max(job.max_side, 1));
  // libpng's own side limit is opened to the format's largest: a header
  // beyond it ends in a bare "Invalid IHDR data", while our bounds, checked
  // right after the header and before anything is allocated for the rows,
  // tell a picture too large from a damaged one.
  png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  png_set_read_fn(png, &job, read_from_buffer);
  png_read_info(png, info);

  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (width == 0 || height == 0) return DecodeFailure::BadHeader;
  if (width > side || height > side ||
      static_cast<std::uint64_t>(width) * height > job.max_pixels)
    return DecodeFailure::BeyondBounds;

  png_color_16p background = nullptr;
  if (png_get_bKGD(png, info, &background) != 0 && background != nullptr)
    png_set_background(png, background, PNG_BACKGROUND_GAMMA_FILE, 1, 1.0);
  if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
  // RGB without a transparent colour comes as R G B 255, which the last pass
  // turns into the pixel words themselves: no second buffer, no conversion.
  if (png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB &&
      png_get_valid(png, info, PNG_INFO_tRNS) == 0)
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);

  const int channels = png_get_channels(png, info);
  const int depth = png_get_bit_depth(png, info);
  const int colour_type = png_get_color_type(png, info);
  job.width = static_cast<int>(width);
  job.height = static_cast<int>(height);
  job.bits = channels * depth;
  job.indexed = colour_type == PNG_COLOR_TYPE_PALETTE;
  job.grey = (colour_type & PNG_COLOR_MASK_COLOR) == 0;
  // A transparent colour (tRNS) is not expanded to alpha, so only an alpha
  // channel makes pixels transparent.
  job.opaque = (colour_type & PNG_COLOR_MASK_ALPHA) == 0;
  job.stride = static_cast<std::size_t>(
      ((static_cast<std::uint64_t>(job.bits) * width + 31) / 32) * 4);
  if (job.bits <= 0 || job.bits > 64 || png_get_rowbytes(png, info) > job.stride)
    return DecodeFailure::Unsupported;

  job.palette_count = 0;
  png_colorp palette = nullptr;
  int palette_entries = 0;
  if (job.bits <= 8 && png_get_PLTE(png, info, &palette, &palette_entries) != 0 &&
      palette != nullptr) {
    const int n = std::min(std::min(palette_entries, 256), 1 << job.bits);
    for (int i = 0; i < n; ++i) {
      job.palette[i][0] = palette[i].red;
      job.palette[i][1] = palette[i].green;
      job.palette[i][2] = palette[i].blue;
    }
    job.palette_count = n;
  }
  return DecodeFailure::None;
}

// Reads every interlace pass into memory from `allocate`, turning colour
// pixels into B G R (255 - A) order on the last pass.
DecodeFailure read_rows(png_structp png, PngJob& job, int passes) {
  std::uint8_t* const buffer = job.allocate(job.sink, job);
  if (buffer == nullptr) return DecodeFailure::OutOfMemory;
  const bool swap = !job.grey && !job.indexed && job.bits >= 24;
  for (int pass = 0; pass < passes; ++pass) {
    const bool last = pass == passes - 1;
    for (int y = 0; y < job.height; ++y) {
      std::uint8_t* row = buffer + static_cast<std::size_t>(y) * job.stride;
      png_read_row(png, row, nullptr);
      if (last && swap) swap_row(row, job.width, job.bits / 8);
    }
  }
  return DecodeFailure::None;
}

// The reason for an error libpng reported.
DecodeFailure library_failure(const PngJob& job, const PngErrorRecord& error) {
  if (job.ran_out) return DecodeFailure::Truncated;
  if (std::strstr(error.message, "memory") != nullptr) return DecodeFailure::OutOfMemory;
  return DecodeFailure::LibraryError;
}

}  // namespace

DecodeFailure run_png_job(PngJob& job) {
  // The owner of the read structures, declared before the guard sets its
  // jump point: a jump lands in run_png_guarded, below this frame, so the
  // owner is still in scope and its destructor runs on every way out.
  PngReadStructs structs;
  if (!structs.made()) return DecodeFailure::OutOfMemory;
  DecodeFailure failure = DecodeFailure::None;
  int passes = 1;
  const bool finished = run_png_guarded(structs.png, [&] {
    failure = read_header(structs.png, structs.info, job, passes);
    if (failure != DecodeFailure::None) return;
    failure = read_rows(structs.png, job, passes);
  });
  if (!finished) return library_failure(job, structs.error);
  return failure;
}

}  // namespace sorvane
