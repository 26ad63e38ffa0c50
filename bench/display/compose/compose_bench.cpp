// Composing the whole 460 x 878 display area from the built-in pictures,
// side by side with QPainter's premultiplied SourceOver of the same two
// images into the same buffer, and with a plain copy of the area (the
// memory floor).
#include <cstring>
#include <vector>

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "app/pictures/builtin_pictures.h"
#include "display/compose/background_builder.h"
#include "display/compose/composition.h"
#include "display/decode/picture.h"
#include "display/compose/picture_store.h"
#include "display/qt_raster.h"

namespace {

using namespace sorvane;

constexpr int kW = 460;
constexpr int kH = 878;
// Passed to build_background as its fill colour, together with the area's size kW x kH.
constexpr Pixel kFill = make_pixel(239, 239, 239);

// Built only once, through scene(), so that decoding and conversion stay out of every timed loop;
// all three benchmarks read the same pixels.
struct Scene {
  Background background;
  PixelRaster background_pixels;  // the same as one raster
  PictureStore store;
  std::shared_ptr<const StoredPicture> overlay;
  std::vector<ComposedObject> objects;
  QImage background_image;  // the same pixels as QImage
  QImage overlay_image;     // premultiplied, as QPainter wants it

  Scene() {
    const ByteBuffer bg = builtin::background_picture().to_buffer();
    std::optional<PixelRaster> decoded = load_picture(bg);
    // If the built-in background fails to decode, build_background gets an empty SharedPixels
    // rather than the program stopping.
    background = build_background(decoded ? SharedPixels::own(std::move(*decoded)) : SharedPixels{},
                                  kW, kH, kFill, PicDrawMode::kTopLeft, true);
    background_pixels = background.to_raster();
    overlay = store.store(decode_object_picture(builtin::overlay_picture().to_buffer(),
                                                kNoColour, false));
    // objects holds a raw pointer from overlay.get(); it stays valid only because overlay keeps
    // the stored picture alive for as long as the Scene lives.
    objects = {{overlay.get(), 0, 0, 0, 0}};
    background_image = image_from_raster(background_pixels);
    // The conversion is done here, once, so the QPainter loop times blending and not a format
    // conversion.
    overlay_image = image_with_transparency(PixelRaster{overlay->picture.width,
                                                        overlay->picture.height,
                                                        overlay->picture.frames[0].pixels.to_vector()})
                        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
};

Scene& scene() {
  // A function-local static is built on the first call; each benchmark makes that call before its
  // loop, so the timer never counts it.
  static Scene s;
  return s;
}

void BM_ComposeDisplayArea(benchmark::State& state) {
  Scene& s = scene();
  std::vector<Pixel> out;
  for (auto _ : state) {
    // The rectangle 0, 0, kW, kH covers the whole area, the same region as the full-image draws in
    // the QPainter benchmark.
    compose_rect(s.background, s.objects, 0, 0, kW, kH, 0xFF000000u, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_ComposeDisplayArea);

void BM_QPainterSourceOver(benchmark::State& state) {
  Scene& s = scene();
  QImage out(kW, kH, QImage::Format_RGB32);
  for (auto _ : state) {
    // Each pass first overwrites out with the background in Source mode, so every pass starts from
    // the same pixels and not from the last pass's blend.
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, s.background_image);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawImage(0, 0, s.overlay_image);
    // Painting must end before out.bits() is handed to DoNotOptimize.
    p.end();
    benchmark::DoNotOptimize(out.bits());
  }
}
BENCHMARK(BM_QPainterSourceOver);

void BM_PlainCopyOfTheArea(benchmark::State& state) {
  Scene& s = scene();
  // 460 x 878 gives 403,880 pixels; the memcpy assumes that background_pixels holds at least this
  // many.
  std::vector<Pixel> out(static_cast<std::size_t>(kW) * kH);
  for (auto _ : state) {
    std::memcpy(out.data(), s.background_pixels.pixels.data(), out.size() * sizeof(Pixel));
    benchmark::DoNotOptimize(out.data());
    // ClobberMemory makes the copied memory count as observed, so the memcpy cannot be removed as
    // a dead store.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainCopyOfTheArea);

}  // namespace

BENCHMARK_MAIN();
