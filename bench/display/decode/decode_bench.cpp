// Decoding benchmarks, each wrapper side by side with the bare library loop
// that does the same work into the same kind of buffer:
//  - a 6000 x 4000 photo-like JPEG through load_picture, and through libjpeg
//    alone (memory source, pixel-order output, scanlines straight into a
//    freshly allocated raster of 32-bit pixels);
//  - a 460 x 879 RGBA PNG through decode_object_picture, and through libpng
//    alone (rows straight into a freshly allocated raster).
// The pictures are made when the program starts.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "display/decode/jpeg_error.h"
#include "display/decode/png_error.h"
#include "display/decode/picture.h"
#include "heap_counter.h"
#include "tests/display/decode/jpeg_test_support.h"

namespace sorvane {
namespace {

// Photo-like content: smooth light falling across the frame, soft texture,
// a few hard edges and a little sensor noise.
std::vector<std::uint8_t> photo_rgb(int w, int h) {
  // Three bytes a pixel: 6000 x 4000 x 3 = 72,000,000. The first factor is cast to size_t, so the
  // product is not computed in int.
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
  // A fixed seed makes every run build the same picture, so the JPEG's size and its decode cost
  // repeat from run to run.
  unsigned s = 12345;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // A linear congruential step; the wraparound of unsigned overflow is defined.
      s = s * 1103515245u + 12345u;
      // Bits 16 to 18 give 0..7, so the noise spans -3..4.
      const int noise = static_cast<int>((s >> 16) & 7) - 3;
      const int texture = ((x / 3 + y / 5) % 11) - 5;
      // The frame is cut into 400 x 300 blocks, and the blocks whose index sum is a multiple of 3
      // get more red and less blue, which makes hard edges at their borders.
      const bool edge = ((x / 400) + (y / 300)) % 3 == 0;
      int r = 60 + x * 150 / w + texture + noise + (edge ? 40 : 0);
      int g = 80 + y * 120 / h - texture + noise;
      int b = 140 - (x + y) * 90 / (w + h) + noise + (edge ? -30 : 0);
      std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
      // Offsets can push a channel out of range. For r at x = 5999: 60 + 149 + 5 + 4 + 40 = 258,
      // which is clamped to 255.
      p[0] = static_cast<std::uint8_t>(r < 0 ? 0 : r > 255 ? 255 : r);
      p[1] = static_cast<std::uint8_t>(g < 0 ? 0 : g > 255 ? 255 : g);
      p[2] = static_cast<std::uint8_t>(b < 0 ? 0 : b > 255 ? 255 : b);
    }
  }
  return rgb;
}

ByteBuffer make_jpeg(int w, int h) {
  const std::vector<std::uint8_t> rgb = photo_rgb(w, h);
  test::MemoryJpegWriter writer(w, h, 3, JCS_RGB);
  writer.guarded([&] { jpeg_set_quality(&writer.c, 88, TRUE); });
  writer.start();
  for (int y = 0; y < h; ++y) writer.write_row(&rgb[static_cast<std::size_t>(y) * w * 3]);
  return writer.finish();
}

const ByteBuffer& photo_jpeg() {
  // Encoded on first use, which is before the first JPEG benchmark's loop, so the encoding is
  // never timed.
  static const ByteBuffer file = make_jpeg(6000, 4000);
  return file;
}

// libpng's write callback appends each chunk to the ByteBuffer that was registered as the io
// pointer in png_set_write_fn.
void png_write_to(png_structp png, png_bytep data, std::size_t n) {
  auto* out = static_cast<ByteBuffer*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}
void png_no_flush(png_structp) {}

// An overlay-like RGBA picture: mostly fully transparent, with opaque
// rounded icons in a bar and a soft-edged band.
const ByteBuffer& overlay_png() {
  static const ByteBuffer file = [] {
    const int w = 460, h = 879;
    // Zero-filled, so every pixel that is not set below stays fully transparent black.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
        // cx is the offset from the centre of a 46-pixel-wide cell (-23..22), and cy is the offset
        // from row 600.
        const int cx = x % 46 - 23, cy = y - 600;
        // A disc of radius just under 20 (20 squared is 400) in each cell, centred on row 600, is
        // opaque.
        if (cy > -20 && cy < 20 && cx * cx + cy * cy < 400) {
          p[0] = static_cast<std::uint8_t>(x * 255 / w);
          p[1] = static_cast<std::uint8_t>(200 - x / 4);
          p[2] = static_cast<std::uint8_t>(60 + (x % 46) * 4);
          p[3] = 255;
        } else if (y > 100 && y < 140) {
          p[0] = p[1] = p[2] = 250;
          // The band covers rows 101..139, and alpha falls by 6 a row: row 101 gets 249 and row
          // 139 gets 255 - 234 = 21.
          p[3] = static_cast<std::uint8_t>(255 - (y - 100) * 6);
        }
      }
    ByteBuffer out;
    PngWriteStructs writer;
    // made() is tested first, so run_png_guarded never runs without structs.
    const bool written = writer.made() && run_png_guarded(writer.png, [&] {
      png_set_write_fn(writer.png, &out, png_write_to, png_no_flush);
      png_set_IHDR(writer.png, writer.info, w, h, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                   PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
      png_write_info(writer.png, writer.info);
      for (int y = 0; y < h; ++y)
        png_write_row(writer.png, &rgba[static_cast<std::size_t>(y) * w * 4]);
      png_write_end(writer.png, nullptr);
    });
    // A failed write yields an empty buffer, not partial output.
    return written ? out : ByteBuffer{};
  }();
  return file;
}

void report_peak(benchmark::State& state, std::size_t peak_bytes) {
  // The counter is reported only where it exists.
  if (bench::heap_counter_available())
    state.counters["peak_heap_MiB"] = static_cast<double>(peak_bytes) / (1024.0 * 1024.0);
}

// ---------------------------------------------------------------- JPEG

void BM_Jpeg6000x4000_LoadPicture(benchmark::State& state) {
  const ByteBuffer& file = photo_jpeg();
  std::size_t peak = 0;
  for (auto _ : state) {
    // The reset sets the peak to the current use, and the peak only grows until the next reset, so
    // heap_peak() - base cannot underflow. It is the most extra heap that this decode held,
    // libjpeg's own buffers included.
    const std::size_t base = bench::heap_reset_peak();
    std::optional<PixelRaster> r = load_picture(file);
    peak = std::max(peak, bench::heap_peak() - base);
    if (!r) {
      state.SkipWithError("decode failed");
      break;
    }
    benchmark::DoNotOptimize(r->pixels.data());
  }
  report_peak(state, peak);
}

void BM_Jpeg6000x4000_BareLibjpeg(benchmark::State& state) {
  const ByteBuffer& file = photo_jpeg();
  for (auto _ : state) {
    std::vector<Pixel> pixels;
    JpegDecompressor owner;
    jpeg_decompress_struct& d = owner.cinfo;
    const bool decoded = run_jpeg_guarded(owner.err, [&] {
      jpeg_create_decompress(&d);
      jpeg_mem_src(&d, file.data(), static_cast<unsigned long>(file.size()));
      jpeg_read_header(&d, TRUE);
      // JCS_EXT_BGRX, a libjpeg-turbo colour space, writes four bytes a pixel in B, G, R, X order,
      // so the scanlines land directly in the 32-bit pixels.
      d.out_color_space = JCS_EXT_BGRX;
      jpeg_start_decompress(&d);
      // The output size is known only after jpeg_start_decompress: here 6000 x 4000 = 24,000,000
      // pixels.
      pixels.resize(static_cast<std::size_t>(d.output_width) * d.output_height);
      JSAMPROW rows[16];
      while (d.output_scanline < d.output_height) {
        const JDIMENSION y = d.output_scanline;
        // The last batch is shorter in general; 4000 rows divide into exactly 250 batches of 16.
        const JDIMENSION n = std::min<JDIMENSION>(16, d.output_height - y);
        for (JDIMENSION i = 0; i < n; ++i)
          rows[i] = reinterpret_cast<JSAMPROW>(&pixels[static_cast<std::size_t>(y + i) * d.output_width]);
        // This can return fewer rows than asked for; the next pass takes y from output_scanline
        // again, so no row is skipped.
        jpeg_read_scanlines(&d, rows, n);
      }
      jpeg_finish_decompress(&d);
    });
    if (!decoded) {
      state.SkipWithError("decode failed");
      break;
    }
    benchmark::DoNotOptimize(pixels.data());
  }
}

// ---------------------------------------------------------------- PNG

void BM_Png460x879Rgba_DecodeObjectPicture(benchmark::State& state) {
  const ByteBuffer& file = overlay_png();
  for (auto _ : state) {
    Picture p = decode_object_picture(file, kNoColour, false);
    if (p.empty()) {
      state.SkipWithError("decode failed");
      break;
    }
    benchmark::DoNotOptimize(p.frames[0].pixels.data());
  }
}

// A read cursor for png_read_from; pos counts the bytes already handed to libpng.
struct PngReader {
  const ByteBuffer* file;
  std::size_t pos;
};
void png_read_from(png_structp png, png_bytep out, std::size_t n) {
  auto* r = static_cast<PngReader*>(png_get_io_ptr(png));
  // pos never exceeds the size, so the subtraction cannot underflow. png_error does not return, so
  // a short file stops the decode instead of being read past its end.
  if (n > r->file->size() - r->pos) png_error(png, "short");
  std::memcpy(out, r->file->data() + r->pos, n);
  r->pos += n;
}

void BM_Png460x879Rgba_BareLibpng(benchmark::State& state) {
  const ByteBuffer& file = overlay_png();
  for (auto _ : state) {
    PngReader reader{&file, 0};
    std::vector<Pixel> pixels;
    PngReadStructs structs;
    png_structp png = structs.png;
    png_infop info = structs.info;
    const bool decoded = structs.made() && run_png_guarded(png, [&] {
      png_set_read_fn(png, &reader, png_read_from);
      png_read_info(png, info);
      // No transforms are requested, so the rows arrive as the file's 8-bit RGBA, four bytes a
      // pixel, and are written straight into the Pixel rows.
      png_read_update_info(png, info);
      const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
      pixels.resize(static_cast<std::size_t>(w) * h);
      for (png_uint_32 y = 0; y < h; ++y)
        png_read_row(png, reinterpret_cast<png_bytep>(&pixels[static_cast<std::size_t>(y) * w]),
                     nullptr);
    });
    if (!decoded) {
      state.SkipWithError("decode failed");
      break;
    }
    benchmark::DoNotOptimize(pixels.data());
  }
}

// MinTime stretches each run to at least 3 or 2 seconds; the units differ because a JPEG decode
// takes milliseconds while the PNG decode takes microseconds.
BENCHMARK(BM_Jpeg6000x4000_LoadPicture)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_Jpeg6000x4000_BareLibjpeg)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_Png460x879Rgba_DecodeObjectPicture)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_Png460x879Rgba_BareLibpng)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace sorvane

BENCHMARK_MAIN();
