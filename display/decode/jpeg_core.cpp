// The libjpeg call sequence behind the JPEG decoders, split into three
// steps: read the header, choose the rows and columns, read the rows. They
// run as one guarded step of jpeg_error.h; the decompressor and every
// structure the library points at are plain C data owned by run_jpeg_job's
// frame, declared before the guard, so a libjpeg error jumps over nothing
// that has a destructor and the owner still destroys the decompressor.
#include "display/decode/jpeg_core.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

#include "display/decode/jpeg_error.h"

namespace sorvane {
namespace {

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr J_COLOR_SPACE kPixelOrder = JCS_EXT_XRGB;  // bytes X R G B = 0xXXRRGGBB
#else
constexpr J_COLOR_SPACE kPixelOrder = JCS_EXT_BGRX;  // bytes B G R X = 0xXXRRGGBB
#endif

// Rows handed to one jpeg_read_scanlines call when decoding straight into
// the output.
constexpr int kRowBatch = 16;

struct ScanWatch {
  jpeg_progress_mgr pub;
  int max_scans;
  bool exceeded;  // set when the file has more scans than max_scans
};

const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

void source_noop(j_decompress_ptr) {}

struct MemorySource {
  jpeg_source_mgr pub;
  bool headers_read;  // set once jpeg_read_header has returned
};

// The whole file is in the buffer from the start, so running out means the
// data ends early. Inside the headers that is a damaged file. Inside the
// scan data, like libjpeg's own memory source, hand the library an end
// marker so that it finishes the picture with what it has.
boolean source_exhausted(j_decompress_ptr cinfo) {
  if (!reinterpret_cast<MemorySource*>(cinfo->src)->headers_read)
    ERREXIT(cinfo, JERR_INPUT_EOF);
  WARNMS(cinfo, JWRN_JPEG_EOF);
  cinfo->src->next_input_byte = kEndOfImage;
  cinfo->src->bytes_in_buffer = sizeof kEndOfImage;
  return TRUE;
}

void source_skip(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* src = cinfo->src;
  if (static_cast<unsigned long>(count) > src->bytes_in_buffer) {
    source_exhausted(cinfo);
    return;
  }
  src->next_input_byte += count;
  src->bytes_in_buffer -= static_cast<std::size_t>(count);
}

void watch_scans(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  const auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
  auto* watch = reinterpret_cast<ScanWatch*>(cinfo->progress);
  if (dinfo->input_scan_number > watch->max_scans) {
    watch->exceeded = true;
    ERREXIT(cinfo, JERR_BAD_SCAN_SCRIPT);
  }
}

// Clears the transparency byte, four pixels at a time so that the compiler
// vectorises it.
inline void make_opaque(Pixel* p, int count) {
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    p[i] &= 0x00FFFFFFu;
    p[i + 1] &= 0x00FFFFFFu;
    p[i + 2] &= 0x00FFFFFFu;
    p[i + 3] &= 0x00FFFFFFu;
  }
  for (; i < count; ++i) p[i] &= 0x00FFFFFFu;
}

inline std::uint8_t mul255(unsigned a, unsigned b) {
  return static_cast<std::uint8_t>((a * b + 127) / 255);
}

// CMYK samples to opaque pixels. Adobe files store the inks inverted
// (255 = no ink), others store them plainly.
void cmyk_to_pixels(const JSAMPLE* in, Pixel* out, int count, bool inverted) {
  for (int i = 0; i < count; ++i, in += 4) {
    unsigned c = in[0], m = in[1], y = in[2], k = in[3];
    if (!inverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    out[i] = make_pixel(mul255(c, k), mul255(m, k), mul255(y, k));
  }
}

// How the rows are delivered, chosen once the header is known.
struct JpegPlan {
  bool cmyk;  // CMYK samples converted here; else pixel order from the library
};

// Reads the header and checks the picture against the limits; sets the
// output colour space.
DecodeFailure read_header(jpeg_decompress_struct& cinfo, MemorySource& src, ScanWatch& scans,
                          JpegJob& job, JpegPlan& plan) {
  jpeg_create_decompress(&cinfo);
  cinfo.mem->max_memory_to_use =
      static_cast<long>(std::min<std::uint64_t>(job.max_work_bytes, LONG_MAX));

  std::memset(&src, 0, sizeof src);
  src.pub.init_source = source_noop;
  src.pub.fill_input_buffer = source_exhausted;
  src.pub.skip_input_data = source_skip;
  src.pub.resync_to_restart = jpeg_resync_to_restart;
  src.pub.term_source = source_noop;
  src.pub.next_input_byte = job.data;
  src.pub.bytes_in_buffer = job.data != nullptr ? job.size : 0;
  src.headers_read = false;
  cinfo.src = &src.pub;

  std::memset(&scans, 0, sizeof scans);
  scans.pub.progress_monitor = watch_scans;
  scans.max_scans = job.max_scans;
  scans.exceeded = false;
  cinfo.progress = &scans.pub;

  jpeg_read_header(&cinfo, TRUE);
  src.headers_read = true;
  const JDIMENSION w = cinfo.image_width, h = cinfo.image_height;
  if (w == 0 || h == 0) return DecodeFailure::BadHeader;
  if (w > static_cast<JDIMENSION>(job.max_side) || h > static_cast<JDIMENSION>(job.max_side) ||
      static_cast<std::uint64_t>(w) * h > job.max_pixels)
    return DecodeFailure::BeyondBounds;
  job.picture_width = static_cast<int>(w);
  job.picture_height = static_cast<int>(h);

  // The library's default output is RGB for colour, grey for one component
  // and CMYK for four. RGB and grey are delivered straight in pixel order
  // (grey copied into all three channels); CMYK is converted here.
  plan.cmyk = false;
  switch (cinfo.out_color_space) {
    case JCS_RGB:
    case JCS_GRAYSCALE:
      cinfo.out_color_space = kPixelOrder;
      break;
    case JCS_CMYK:
      plan.cmyk = true;
      break;
    default:
      return DecodeFailure::Unsupported;
  }
  return DecodeFailure::None;
}

// Starts the decompression and reads every row into memory from
// `allocate`: straight into the output for pixel-order rows, through the
// library's row buffer for CMYK. Stops after the last row: what follows
// cannot change the pixels, so the decode does not read on to the end
// marker.
DecodeFailure read_rows(jpeg_decompress_struct& cinfo, JpegJob& job, const JpegPlan& plan) {
  const JDIMENSION w = cinfo.image_width, h = cinfo.image_height;
  jpeg_start_decompress(&cinfo);
  if (cinfo.output_width != w || cinfo.output_height != h) return DecodeFailure::LibraryError;
  const int width = static_cast<int>(w), height = static_cast<int>(h);
  Pixel* const out = job.allocate(job.sink, width, height);
  if (out == nullptr) return DecodeFailure::OutOfMemory;

  if (!plan.cmyk) {
    JSAMPROW rows[kRowBatch];
    while (cinfo.output_scanline < h) {
      const int y = static_cast<int>(cinfo.output_scanline);
      const int n = std::min(kRowBatch, height - y);
      for (int i = 0; i < n; ++i)
        rows[i] = reinterpret_cast<JSAMPROW>(out + static_cast<std::size_t>(y + i) * width);
      const JDIMENSION got = jpeg_read_scanlines(&cinfo, rows, static_cast<JDIMENSION>(n));
      if (got == 0) return DecodeFailure::LibraryError;
      make_opaque(out + static_cast<std::size_t>(y) * width, static_cast<int>(got) * width);
    }
    return DecodeFailure::None;
  }

  const int batch = std::max(1, cinfo.rec_outbuf_height);
  JSAMPARRAY rows = (*cinfo.mem->alloc_sarray)(
      reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
      cinfo.output_width * static_cast<JDIMENSION>(cinfo.output_components),
      static_cast<JDIMENSION>(batch));
  while (cinfo.output_scanline < h) {
    const int y = static_cast<int>(cinfo.output_scanline);
    const int n = std::min(batch, height - y);
    const JDIMENSION got = jpeg_read_scanlines(&cinfo, rows, static_cast<JDIMENSION>(n));
    if (got == 0) return DecodeFailure::LibraryError;
    for (JDIMENSION i = 0; i < got; ++i)
      cmyk_to_pixels(rows[i], out + static_cast<std::size_t>(y + static_cast<int>(i)) * width,
                     width, cinfo.saw_Adobe_marker != 0);
  }
  return DecodeFailure::None;
}

// The reason for an error libjpeg reported by its message code.
DecodeFailure library_failure(const JpegErrorManager& err, const ScanWatch& scans) {
  if (scans.exceeded) return DecodeFailure::BeyondBounds;
  switch (err.pub.msg_code) {
    case JERR_INPUT_EOF:
      return DecodeFailure::Truncated;
    case JERR_NO_BACKING_STORE:  // the work memory would pass max_memory_to_use
      return DecodeFailure::BeyondBounds;
    case JERR_OUT_OF_MEMORY:
      return DecodeFailure::OutOfMemory;
    default:
      return DecodeFailure::LibraryError;
  }
}

}  // namespace

DecodeFailure run_jpeg_job(JpegJob& job) {
  // The owner of the decompressor and the plain C structures the library
  // points at, all declared before the guard sets its jump point: a jump
  // lands in run_jpeg_guarded, below this frame, so they are all still in
  // scope and the owner's destructor runs on every way out.
  JpegDecompressor decompressor;
  MemorySource src;
  ScanWatch scans;
  JpegPlan plan;
  std::memset(&scans, 0, sizeof scans);
  std::memset(&plan, 0, sizeof plan);
  DecodeFailure failure = DecodeFailure::None;
  jpeg_decompress_struct& cinfo = decompressor.cinfo;
  const bool finished = run_jpeg_guarded(decompressor.err, [&] {
    failure = read_header(cinfo, src, scans, job, plan);
    if (failure != DecodeFailure::None) return;
    failure = read_rows(cinfo, job, plan);
  });
  if (!finished) return library_failure(decompressor.err, scans);
  return failure;
}

}  // namespace sorvane
