// The card finder beside the decoding it follows: a 3840 x 2160 desktop
// screenshot holding a card drawn at 200 %, as PNG. Finding the card must
// cost less than decoding the PNG; both are measured here side by side,
// with the rest of the placement (bringing the picture to 100 % and
// writing its BMP) and a search in a screenshot without a card.
//
// The screenshot is the card corpus's first 4K one when the corpus has
// been made (build target card_corpus, or SORVANE_CARD_CORPUS naming its
// folder); otherwise one drawn here: flat windows with lines of text-like
// strokes around the built-in card scaled to 200 %.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "analysis/card_finder.h"
#include "analysis/card_placement.h"
#include "analysis/card_scaling.h"
#include "display/decode/picture_decoders.h"
#include "display/picture.h"
#include "tests/analysis/card_test_support.h"
#include "tests/display/decode/png_webp_test_support.h"

namespace sorvane {
namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;

// Flat windows, a task bar and text-like strokes: what a desktop
// screenshot mostly is, and what PNG compresses well.
PixelRaster drawn_desktop(bool with_card) {
  PixelRaster r{kWidth, kHeight, std::vector<Pixel>(static_cast<std::size_t>(kWidth) * kHeight)};
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      Pixel p = make_pixel(static_cast<std::uint8_t>(40 + y / 30), 90, static_cast<std::uint8_t>(140 + x / 60));
      if (y > kHeight - 96) p = make_pixel(32, 36, 44);  // task bar
      const bool in_window = x > 200 && x < 2300 && y > 150 && y < 1900;
      if (in_window) {
        p = y < 230 ? make_pixel(52, 56, 64) : make_pixel(248, 248, 250);
        const int line = (y - 260) % 48;
        if (y > 260 && line >= 12 && line < 36 && x % 17 < 9 && ((x / 17) * 31 + y / 48) % 11 > 2 &&
            x > 300 && x < 2200)
          p = make_pixel(40, 40, 40);
      }
      r.row(y)[x] = p;
    }
  if (with_card)
    card_test::paste(card_test::card_at_scale(card_test::builtin_card(), {2, 1}), r, 2600, 500);
  return r;
}

ByteBuffer png_of(const PixelRaster& r) {
  test::RgbaPicture p;
  p.width = r.width;
  p.height = r.height;
  p.rgba.resize(r.pixels.size() * 4);
  for (std::size_t i = 0; i < r.pixels.size(); ++i) {
    p.rgba[4 * i] = pixel_red(r.pixels[i]);
    p.rgba[4 * i + 1] = pixel_green(r.pixels[i]);
    p.rgba[4 * i + 2] = pixel_blue(r.pixels[i]);
    p.rgba[4 * i + 3] = 255;
  }
  return test::encode_png_rgba(p);
}

ByteBuffer read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return ByteBuffer(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The corpus's first screenshot at 200 %, or nothing.
ByteBuffer corpus_screenshot() {
  const char* dir = std::getenv("SORVANE_CARD_CORPUS");
  const std::string folder = dir && *dir ? dir : SORVANE_CARD_CORPUS_DIR;
  std::ifstream manifest(folder + "/manifest.tsv");
  std::string line;
  while (std::getline(manifest, line)) {
    std::istringstream fields(line);
    std::string file, kind, scale;
    fields >> file >> kind >> scale;
    if (kind == "screenshot" && !scale.empty() && std::stod(scale) == 2.0) {
      ByteBuffer b = read_file(folder + "/" + file);
      if (!b.empty()) return b;
    }
  }
  return {};
}

struct Screenshot {
  ByteBuffer png;
  PixelRaster pixels;
  const char* source;
};

const Screenshot& with_card() {
  static const Screenshot s = [] {
    Screenshot out;
    out.png = corpus_screenshot();
    out.source = "corpus";
    if (out.png.empty()) {
      out.png = png_of(drawn_desktop(true));
      out.source = "drawn";
    }
    DecodeResult<Picture> p = decode_png(out.png.data(), out.png.size());
    if (p) out.pixels = PixelRaster{p->width, p->height, std::move(p->frames[0].pixels).to_vector()};
    return out;
  }();
  return s;
}

void BM_Screenshot3840x2160_DecodePng(benchmark::State& state) {
  const ByteBuffer& png = with_card().png;
  for (auto _ : state) {
    DecodeResult<Picture> p = decode_png(png.data(), png.size());
    if (!p) {
      state.SkipWithError("the screenshot does not decode");
      break;
    }
    benchmark::DoNotOptimize(p->frames[0].pixels.data());
  }
  state.SetLabel(with_card().source);
  state.counters["file_KiB"] = static_cast<double>(png.size()) / 1024.0;
}

void BM_Screenshot3840x2160_FindCard(benchmark::State& state) {
  const PixelRaster& pixels = with_card().pixels;
  for (auto _ : state) {
    std::optional<CardMatch> m = find_card(pixels, card_test::reference());
    if (!m) {
      state.SkipWithError("no card found");
      break;
    }
    benchmark::DoNotOptimize(m->x);
  }
  state.SetLabel(with_card().source);
}

void BM_Screenshot3840x2160_FindCard_NoCard(benchmark::State& state) {
  static const PixelRaster pixels = drawn_desktop(false);
  for (auto _ : state) benchmark::DoNotOptimize(find_card(pixels, card_test::reference()));
}

void BM_Screenshot3840x2160_ScaleTo100(benchmark::State& state) {
  const PixelRaster& pixels = with_card().pixels;
  const std::optional<CardMatch> m = find_card(pixels, card_test::reference());
  if (!m) {
    state.SkipWithError("no card found");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(scale_to_100(pixels, m->x, m->y, m->scale));
}

BENCHMARK(BM_Screenshot3840x2160_DecodePng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Screenshot3840x2160_FindCard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Screenshot3840x2160_FindCard_NoCard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Screenshot3840x2160_ScaleTo100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sorvane

BENCHMARK_MAIN();
