// The whole save of a 3840 x 2160 desktop screenshot taken at 200 %, beside
// its floor, and the PNG writer beside Qt's own.
//
// The screenshot is the drawing tool's (tools/draw_pictures/whole_shots.h,
// row 3840x2160_200): a desktop holding a user's card drawn at 200 %, as
// the PNG the tool writes its desktop screenshots as (the card corpus's
// way: Qt's writer at quality 70, zlib level 2). The files' sizes are also
// given against the same picture written with libpng's defaults (zlib
// level 6, every filter), which screenshot tools mostly use. It is taken in
// and placed as a paste is (its card found and brought to 100 %), then:
//  - WholeSave: what Ctrl+Shift+S does after the dialog, up to the file's
//    bytes: the picture decoded again from its PNG, the overlay and the
//    panel at 200 % decoded from their files and laid over it, the PNG
//    written;
//  - Floor: what no whole save can avoid: one decode of the PNG and a bare
//    encode of the same pixels with the same encoder and settings;
//  - OurPngWriter and QtPngWriter: the whole picture's pixels written as
//    PNG by our encoder and by QImage::save (default quality), with the
//    files' sizes against the PNG the picture came as.
//
// Compare as medians of repetitions in a random order:
//   QT_QPA_PLATFORM=offscreen build/normal/bench/app/whole_save_bench \
//     --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "analysis/card_finder.h"
#include "app/pictures/builtin_pictures.h"
#include "app/whole_shot.h"
#include "display/decode/picture_decoders.h"
#include "display/decode/png_encoder.h"
#include "display/intake/card_placement.h"
#include "display/intake/picture_intake.h"
#include "text.h"
#include "whole_shots.h"
#include "writers.h"

namespace sorvane {
namespace {

struct Input {
  ByteBuffer png;         // the screenshot as it came
  std::size_t png_default_size = 0;  // the same written with libpng's defaults
  WholeShotSource source; // as the area shows it, placed
  PixelRaster whole;      // the whole picture's pixels
  QImage whole_image;     // the same for Qt
};

const Input& input() {
  static const Input in = [] {
    Input i;
    draw::load_interface_font();
    for (const draw::WholeShotRow& row : draw::whole_shot_rows()) {
      if (row.name != "3840x2160_200") continue;
      const draw::WholeShotPair pair = draw::draw_whole_shot_pair(row);
      QByteArray data;
      QBuffer buffer(&data);
      buffer.open(QIODevice::WriteOnly);
      QImageWriter writer(&buffer, "png");
      writer.setQuality(70);
      writer.write(pair.unlit.convertToFormat(QImage::Format_RGB888));
      i.png.assign(data.begin(), data.end());
      i.png_default_size = draw::encode_png_rgb(pair.unlit).size();
    }
    if (i.png.empty()) {
      std::fprintf(stderr, "whole_save_bench: the 3840x2160_200 screenshot was not drawn\n");
      std::exit(1);
    }
    const builtin::EmbeddedBytes card = builtin::background_picture();
    const std::optional<CardReference> reference =
        CardReference::from_card(*load_picture(card.data, card.size));
    IntakeResult taken = intake_picture(i.png);
    PlacedBackground placed = place_background(std::move(taken).take_picture(), *reference);
    if (!placed.picture.arrival->scaling) {
      std::fprintf(stderr, "whole_save_bench: no card found at 200 %%\n");
      std::exit(1);
    }
    i.source.arrival = placed.picture.arrival;
    i.source.shown = placed.picture.pixels;
    i.source.origin_x = placed.origin_x;
    i.source.origin_y = placed.origin_y;
    i.whole = make_whole_shot(i.source).picture.to_raster();
    i.whole_image = QImage(reinterpret_cast<const uchar*>(i.whole.pixels.data()), i.whole.width,
                           i.whole.height, i.whole.width * 4, QImage::Format_RGB32)
                        .copy();
    return i;
  }();
  return in;
}

void count_sizes(benchmark::State& state, double size, const Input& in) {
  state.counters["bytes"] = size;
  state.counters["vs_original"] = size / static_cast<double>(in.png.size());
  state.counters["vs_libpng_default"] = size / static_cast<double>(in.png_default_size);
}

void WholeSave(benchmark::State& state) {
  const Input& in = input();
  std::size_t size = 0;
  for (auto _ : state) {
    const WholeShot shot = make_whole_shot(in.source);
    const WholeShotFile file = encode_whole_shot(shot.picture, WholeShotFormat::kPng);
    size = file.bytes.size();
    benchmark::DoNotOptimize(file.bytes.data());
  }
  count_sizes(state, static_cast<double>(size), in);
}

void Floor(benchmark::State& state) {
  const Input& in = input();
  for (auto _ : state) {
    DecodeResult<Picture> decoded = decode_png(in.png.data(), in.png.size());
    Picture& p = *decoded;
    const Pixel* pixels = p.frames[0].pixels.data();
    const int width = p.width;
    const EncodedPng png = encode_png24(
        p.width, p.height,
        [pixels, width](int y, Pixel*) { return pixels + static_cast<std::size_t>(y) * width; });
    benchmark::DoNotOptimize(png.bytes.data());
  }
}

void OurPngWriter(benchmark::State& state) {
  const Input& in = input();
  std::size_t size = 0;
  for (auto _ : state) {
    const EncodedPng png = encode_png24(SharedPixels::borrowed(in.whole.pixels.data(),
                                                               in.whole.width, in.whole.height));
    size = png.bytes.size();
    benchmark::DoNotOptimize(png.bytes.data());
  }
  count_sizes(state, static_cast<double>(size), in);
}

void QtPngWriter(benchmark::State& state) {
  const Input& in = input();
  qint64 size = 0;
  for (auto _ : state) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    in.whole_image.save(&buffer, "PNG");
    size = data.size();
    benchmark::DoNotOptimize(data.data());
  }
  count_sizes(state, static_cast<double>(size), in);
}

BENCHMARK(WholeSave)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(Floor)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(OurPngWriter)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(QtPngWriter)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
}  // namespace sorvane

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  sorvane::input();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
