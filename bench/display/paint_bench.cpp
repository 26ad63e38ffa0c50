// Painting the whole display area with its overlay, as a full repaint does,
// at 100 % and on scaled displays: the area and the panel rendered into an
// image of the screen's device pixels, each picture pixel a k x k square.
// Run with QT_QPA_PLATFORM=offscreen.
#include <memory>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "app/pictures/builtin_pictures.h"
#include "display/cartoon_box.h"

namespace {

using namespace sorvane;

// arguments: the display's scale in per cent, k
void BM_RepaintDisplayArea(benchmark::State& state) {
  const double scale = state.range(0) / 100.0;
  const int k = static_cast<int>(state.range(1));
  CartoonBox area;
  area.resize(460, 878);
  area.set_pic(builtin::background_picture().to_buffer());
  const int id = area.create_object(0, 0);
  area.set_object_picture(id, builtin::overlay_picture().to_buffer());
  area.set_pixel_grid(PixelGrid{0, 0, k, 460, 878}, false);
  QImage device(460 * k, 878 * k, QImage::Format_RGB32);
  device.setDevicePixelRatio(scale);
  const QRect logical = QRectF(0, 0, 460 * k / scale, 878 * k / scale).toAlignedRect();
  area.resize(logical.size());
  for (auto _ : state) {
    area.render(&device, QPoint(), QRegion(logical));
    benchmark::DoNotOptimize(device.constBits());
  }
  state.counters["device_pixels"] = 460.0 * k * 878.0 * k;
}
BENCHMARK(BM_RepaintDisplayArea)
    ->ArgNames({"percent", "k"})
    ->Args({100, 1})
    ->Args({150, 1})
    ->Args({200, 1})
    ->Args({200, 2})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
