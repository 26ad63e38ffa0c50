// Intake benchmarks: a 1920 x 1080 RGBA screenshot as PNG, lossless WebP
// and lossy WebP through intake_picture (decode, lay over white), each
// beside its decoder alone. The screenshot is made when the program
// starts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "display/decode/picture_decoders.h"
#include "display/intake/picture_intake.h"
#include "display/decode/picture.h"
#include "tests/display/decode/png_webp_test_support.h"

namespace sorvane {
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A desktop screenshot: a window with rounded, fully transparent corners and
// a soft half-transparent shadow, a title bar, a side panel and a content
// area of flat fills and text-like strokes, and a photo-like gradient.
test::RgbaPicture screenshot() {
  test::RgbaPicture p;
  p.width = kWidth;
  p.height = kHeight;
  p.rgba.resize(static_cast<std::size_t>(kWidth) * kHeight * 4);
  const int shadow = 12, radius = 10;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * kWidth + x) * 4];
      // Distance into the window from its nearest edge, with rounded corners.
      const int dx = std::min(x, kWidth - 1 - x) - shadow;
      const int dy = std::min(y, kHeight - 1 - y) - shadow;
      int inside = std::min(dx, dy);
      if (dx < radius && dy < radius) {
        const int cx = radius - dx, cy = radius - dy;
        inside = radius - static_cast<int>(std::sqrt(static_cast<double>(cx * cx + cy * cy)));
      }
      if (inside < 0) {
        // The shadow fades out to nothing at the picture's edge.
        const int depth = shadow + inside;
        px[0] = px[1] = px[2] = 0;
        px[3] = static_cast<std::uint8_t>(depth > 0 ? depth * 6 : 0);
        continue;
      }
      std::uint8_t r = 246, g = 247, b = 249;
      if (y < shadow + 36) {
        r = 40, g = 44, b = 52;  // title bar
      } else if (x < shadow + 280) {
        r = 232, g = 234, b = 238;  // side panel
        if ((y / 32) % 7 == 3) r = 200, g = 220, b = 250;  // selected row
      } else if (x > 1100 && y > 300 && y < 800) {
        // A photo-like picture in the content.
        r = static_cast<std::uint8_t>(60 + (x - 1100) * 150 / 800 + ((x * 7 + y * 3) % 5));
        g = static_cast<std::uint8_t>(90 + (y - 300) * 120 / 500);
        b = static_cast<std::uint8_t>(160 - (x + y) % 40);
      }
      // Text-like strokes: short runs of dark pixels on lines of text.
      const int line = (y - 60) % 28;
      if (y > 60 && line >= 8 && line < 22 && x % 9 < 5 && ((x / 9) * 31 + y / 28) % 13 > 2 &&
          x > shadow + 300 && x < 1080)
        r = g = b = static_cast<std::uint8_t>(30 + (line * 13) % 40);
      px[0] = r;
      px[1] = g;
      px[2] = b;
      px[3] = 255;
    }
  return p;
}

const test::RgbaPicture& screenshot_pixels() {
  static const test::RgbaPicture p = screenshot();
  return p;
}
const ByteBuffer& screenshot_png() {
  static const ByteBuffer file = test::encode_png_rgba(screenshot_pixels());
  return file;
}
const ByteBuffer& screenshot_webp_lossless() {
  static const ByteBuffer file = test::encode_webp_lossless(screenshot_pixels());
  return file;
}
const ByteBuffer& screenshot_webp_lossy() {
  static const ByteBuffer file = test::encode_webp_lossy(screenshot_pixels(), 80);
  return file;
}

void report_sizes(benchmark::State& state, const ByteBuffer& in, std::size_t out) {
  state.counters["file_KiB"] = static_cast<double>(in.size()) / 1024.0;
  state.counters["pixels_KiB"] = static_cast<double>(out) / 1024.0;
}

void intake(benchmark::State& state, const ByteBuffer& file) {
  std::size_t out = 0;
  for (auto _ : state) {
    IntakeResult r = intake_picture(file);
    if (!r.ok()) {
      state.SkipWithError(intake_failure_name(r.failure()));
      break;
    }
    out = r.picture().pixels.pixel_count() * sizeof(Pixel);
    benchmark::DoNotOptimize(r.picture().pixels.data());
  }
  report_sizes(state, file, out);
}

void decode_only(benchmark::State& state, const ByteBuffer& file, bool png) {
  for (auto _ : state) {
    DecodeResult<Picture> p = png ? decode_png(file.data(), file.size())
                                  : decode_webp(file.data(), file.size());
    if (!p) {
      state.SkipWithError(decode_failure_name(p.failure()));
      break;
    }
    benchmark::DoNotOptimize(p->frames[0].pixels.data());
  }
}

void BM_Screenshot1920x1080_Png_Intake(benchmark::State& state) { intake(state, screenshot_png()); }
void BM_Screenshot1920x1080_Png_DecodeOnly(benchmark::State& state) {
  decode_only(state, screenshot_png(), true);
}
void BM_Screenshot1920x1080_WebpLossless_Intake(benchmark::State& state) {
  intake(state, screenshot_webp_lossless());
}
void BM_Screenshot1920x1080_WebpLossless_DecodeOnly(benchmark::State& state) {
  decode_only(state, screenshot_webp_lossless(), false);
}
void BM_Screenshot1920x1080_WebpLossy_Intake(benchmark::State& state) {
  intake(state, screenshot_webp_lossy());
}
void BM_Screenshot1920x1080_WebpLossy_DecodeOnly(benchmark::State& state) {
  decode_only(state, screenshot_webp_lossy(), false);
}


BENCHMARK(BM_Screenshot1920x1080_Png_Intake)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Screenshot1920x1080_Png_DecodeOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Screenshot1920x1080_WebpLossless_Intake)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Screenshot1920x1080_WebpLossless_DecodeOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Screenshot1920x1080_WebpLossy_Intake)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Screenshot1920x1080_WebpLossy_DecodeOnly)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sorvane

BENCHMARK_MAIN();
