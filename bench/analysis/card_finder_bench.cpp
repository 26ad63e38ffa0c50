// The card finder beside the decoding it follows: a 3840 x 2160 desktop
// screenshot holding a card drawn at 200 %, as PNG. Finding the card must
// cost less than decoding the PNG; both are measured here side by side,
// with the rest of the placement (bringing the picture to 100 %) and a
// search in a screenshot without a card.
//
// Then the whole way of such a paste, from the PNG's bytes to the
// display area's first frame (intake, placement, the model, composition),
// beside the sum of the work it cannot avoid (decode + search + scaling,
// run here one after the other), with a card and without; and a move of
// the 4K background by one pixel with the frame composed again.
//
// The paste and its floor are compared as medians of repetitions run in a
// random order, so that a change in the machine's load falls on both:
//   card_finder_bench --benchmark_filter=Paste --benchmark_repetitions=9 \
//     --benchmark_enable_random_interleaving=true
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
#include "display/intake/card_placement.h"
#include "display/intake/card_scaling.h"
#include "display/decode/picture_decoders.h"
#include "display/intake/picture_intake.h"
#include "display/model/display_model.h"
#include "display/decode/picture.h"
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

const ByteBuffer& without_card_png() {
  static const ByteBuffer png = png_of(drawn_desktop(false));
  return png;
}

// What the program does with a pasted screenshot's bytes up to the first
// frame of the area: take it in (one decode), place it (search, scaling),
// hand the pixels to the model and compose the area.
void paste_to_frame(benchmark::State& state, const ByteBuffer& png) {
  DisplayModel area;
  area.set_size(460, 878);
  for (auto _ : state) {
    IntakeResult in = intake_picture(png);
    if (!in) {
      state.SkipWithError("the screenshot does not decode");
      break;
    }
    PlacedBackground placed = place_background(std::move(in).take_picture(), card_test::reference());
    area.set_background(std::move(placed.picture.arrival), std::move(placed.picture.pixels));
    area.set_pic_origin({placed.origin_x, placed.origin_y});
    benchmark::DoNotOptimize(area.compose_area().pixels.data());
  }
}

// The work such a paste cannot avoid, and nothing else: decode, search,
// and scaling when a card at another scale was found.
void decode_search_scale(benchmark::State& state, const ByteBuffer& png) {
  for (auto _ : state) {
    DecodeResult<Picture> p = decode_png(png.data(), png.size());
    if (!p) {
      state.SkipWithError("the screenshot does not decode");
      break;
    }
    const PixelRaster pixels{p->width, p->height, std::move(p->frames[0].pixels).to_vector()};
    const std::optional<CardMatch> m = find_card(pixels, card_test::reference());
    if (m && m->scale != CardScale{1, 1})
      benchmark::DoNotOptimize(scale_to_100(pixels, m->x, m->y, m->scale));
    benchmark::DoNotOptimize(m);
  }
}

void BM_Paste3840x2160_Card200_ToFirstFrame(benchmark::State& state) {
  paste_to_frame(state, with_card().png);
  state.SetLabel(with_card().source);
}
void BM_Paste3840x2160_Card200_DecodeSearchScale(benchmark::State& state) {
  decode_search_scale(state, with_card().png);
  state.SetLabel(with_card().source);
}
void BM_Paste3840x2160_NoCard_ToFirstFrame(benchmark::State& state) {
  paste_to_frame(state, without_card_png());
}
void BM_Paste3840x2160_NoCard_DecodeSearch(benchmark::State& state) {
  decode_search_scale(state, without_card_png());
}

// One move of a 3840 x 2160 background by a pixel, as an arrow key does
// it, with the area's frame composed again: what a move costs.
void BM_Move3840x2160_OnePixelAndFrame(benchmark::State& state) {
  DisplayModel area;
  area.set_size(460, 878);
  IntakeResult in = intake_picture(without_card_png());
  if (!in) {
    state.SkipWithError("the screenshot does not decode");
    return;
  }
  const IntakePicture picture = std::move(in).take_picture();
  area.set_background(picture.arrival, picture.pixels);
  std::vector<Pixel> frame;
  int x = -1000;
  for (auto _ : state) {
    x = x == -1000 ? -1001 : -1000;
    area.set_pic_origin({x, -600});
    benchmark::DoNotOptimize(area.compose_into({0, 0, 460, 878}, 0xFF000000u, frame));
  }
}

BENCHMARK(BM_Screenshot3840x2160_DecodePng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Screenshot3840x2160_FindCard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Screenshot3840x2160_FindCard_NoCard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Screenshot3840x2160_ScaleTo100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paste3840x2160_Card200_ToFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paste3840x2160_Card200_DecodeSearchScale)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paste3840x2160_NoCard_ToFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paste3840x2160_NoCard_DecodeSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Move3840x2160_OnePixelAndFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sorvane

BENCHMARK_MAIN();
