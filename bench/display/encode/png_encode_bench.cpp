// Writing a whole save as PNG: encode_png24 beside Qt's own PNG writer
// (QImage::save into a QBuffer, format "PNG", default quality, on the same
// pixels as a Format_RGB32 image) and beside libpng's decoding of the file
// the picture came as. The pictures are the card corpus's desktop
// screenshots:
//   desktop4k_s200      the first 3840 x 2160 one at 200 % (the main case)
//   desktop4k_s200_max  the 3840 x 2160 one at 200 % whose file is largest
//   desktop1440_s150    the first 2560 x 1440 one at 150 %
//   desktop1080_s100    the first 1920 x 1080 one at 100 %
// Each benchmark reports the file's size (bytes) and its ratio to the
// corpus file's (vs_original), which Qt wrote at a low compression level.
//
// The alternatives the encoder's settings were chosen from are kept:
//   <picture>/libdeflate/<filter>/<level>  encode_png24 with those settings
//                                          (level 0: the filtering alone)
//   <picture>/zlib/<filter>/<level>        libpng's writer (zlib) with that
//                                          level and filter (all: libpng's
//                                          adaptive choice, Qt's)
//
// The corpus is drawn by the picture-drawing tool, into the build tree's
// card_corpus (or the folder SORVANE_CARD_CORPUS names):
//   cmake --build build/normal -j2 --target card_corpus png_encode_bench
//   build/normal/bench/display/encode/png_encode_bench
//     --benchmark_filter='^desktop4k_s200/' --benchmark_repetitions=5
//     --benchmark_enable_random_interleaving=true
//     --benchmark_report_aggregates_only=true --benchmark_format=json >png.json
// (one command line)
//   python3 bench/display/encode/png_encode_table.py png.json
// (the script prints each candidate's median time, its ratio to Qt's and
// the size ratio).
#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <benchmark/benchmark.h>

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "common/raster.h"
#include "display/decode/picture_decoders.h"
#include "display/decode/png_encoder.h"
#include "display/decode/png_error.h"

namespace sorvane {
namespace {

struct CorpusPicture {
  std::string name;
  ByteBuffer file;     // as the corpus has it
  PixelRaster pixels;  // decoded
  QImage image;        // the same pixels for Qt's writer
};

ByteBuffer read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return ByteBuffer(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string corpus_folder() {
  const char* dir = std::getenv("SORVANE_CARD_CORPUS");
  return dir != nullptr && *dir != '\0' ? dir : SORVANE_CARD_CORPUS_DIR;
}

struct ManifestEntry {
  std::string file;
  double scale = 0;
  std::uintmax_t bytes = 0;
};

// The corpus's screenshots (kind "screenshot") in the manifest's order.
std::vector<ManifestEntry> screenshots(const std::string& folder) {
  std::vector<ManifestEntry> out;
  std::ifstream manifest(folder + "/manifest.tsv");
  std::string line;
  while (std::getline(manifest, line)) {
    std::istringstream fields(line);
    std::string file, kind, scale;
    fields >> file >> kind >> scale;
    if (kind != "screenshot") continue;
    std::ifstream f(folder + "/" + file, std::ios::binary | std::ios::ate);
    out.push_back({file, std::stod(scale), static_cast<std::uintmax_t>(f.tellg())});
  }
  return out;
}

bool load(const std::string& folder, const std::string& file, const std::string& name,
          std::vector<CorpusPicture>& out) {
  CorpusPicture p;
  p.name = name;
  p.file = read_file(folder + "/" + file);
  DecodeResult<Picture> decoded = decode_png(p.file.data(), p.file.size());
  if (!decoded) return false;
  p.pixels = PixelRaster{decoded->width, decoded->height,
                         std::move(decoded->frames[0].pixels).to_vector()};
  p.image = QImage(p.pixels.width, p.pixels.height, QImage::Format_RGB32);
  for (int y = 0; y < p.pixels.height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(p.image.scanLine(y));
    for (int x = 0; x < p.pixels.width; ++x) row[x] = 0xFF000000u | p.pixels.at(x, y);
  }
  std::fprintf(stderr, "%s: %s, %d x %d, %zu bytes\n", name.c_str(), file.c_str(), p.pixels.width,
               p.pixels.height, p.file.size());
  out.push_back(std::move(p));
  return true;
}

std::vector<CorpusPicture> load_pictures() {
  const std::string folder = corpus_folder();
  const std::vector<ManifestEntry> shots = screenshots(folder);
  std::vector<CorpusPicture> out;
  auto first_at = [&](double scale) -> const ManifestEntry* {
    for (const ManifestEntry& e : shots)
      if (e.scale == scale) return &e;
    return nullptr;
  };
  const ManifestEntry* largest = nullptr;
  for (const ManifestEntry& e : shots)
    if (e.scale == 2.0 && (largest == nullptr || e.bytes > largest->bytes)) largest = &e;
  const struct {
    const ManifestEntry* entry;
    const char* name;
  } wanted[] = {{first_at(2.0), "desktop4k_s200"},
                {largest, "desktop4k_s200_max"},
                {first_at(1.5), "desktop1440_s150"},
                {first_at(1.0), "desktop1080_s100"}};
  for (const auto& w : wanted)
    if (w.entry == nullptr || !load(folder, w.entry->file, w.name, out)) {
      std::fprintf(stderr, "no corpus screenshot for %s in %s (build the target card_corpus)\n",
                   w.name, folder.c_str());
      return {};
    }
  return out;
}

void report_size(benchmark::State& state, const CorpusPicture& p, std::size_t bytes) {
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["vs_original"] = static_cast<double>(bytes) / static_cast<double>(p.file.size());
}

void encode_ours(benchmark::State& state, const CorpusPicture* p, PngEncodeSettings settings) {
  const SharedPixels pixels = SharedPixels::borrowed(p->pixels.pixels.data(), p->pixels.width,
                                                     p->pixels.height);
  std::size_t bytes = 0;
  for (auto _ : state) {
    EncodedPng png = encode_png24(pixels, settings);
    if (png.failure != PngEncodeFailure::kNone) {
      state.SkipWithError("encoding failed");
      return;
    }
    bytes = png.bytes.size();
    benchmark::DoNotOptimize(png.bytes.data());
  }
  report_size(state, *p, bytes);
}

void qt_save(benchmark::State& state, const CorpusPicture* p) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    if (!p->image.save(&buffer, "PNG")) {
      state.SkipWithError("QImage::save failed");
      return;
    }
    bytes = static_cast<std::size_t>(out.size());
    benchmark::DoNotOptimize(out.data());
  }
  report_size(state, *p, bytes);
}

void decode_original(benchmark::State& state, const CorpusPicture* p) {
  for (auto _ : state) {
    DecodeResult<Picture> decoded = decode_png(p->file.data(), p->file.size());
    if (!decoded) {
      state.SkipWithError("the corpus file does not decode");
      return;
    }
    benchmark::DoNotOptimize(decoded->frames[0].pixels.data());
  }
  report_size(state, *p, p->file.size());
}

// libpng's writer (zlib) over the same pixels: their bytes B G R T read as
// R G B with the fourth dropped, as Qt's writer feeds them.
void append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<ByteBuffer*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
void flush(png_structp) {}

ByteBuffer libpng_png24(const PixelRaster& r, int level, int filters) {
  ByteBuffer out;
  PngWriteStructs w;
  if (!w.made()) return {};
  const bool written = run_png_guarded(w.png, [&] {
    png_set_write_fn(w.png, &out, append, flush);
    png_set_compression_level(w.png, level);
    png_set_filter(w.png, PNG_FILTER_TYPE_BASE, filters);
    png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(r.width),
                 static_cast<png_uint_32>(r.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(w.png, w.info);
    png_set_bgr(w.png);
    png_set_filler(w.png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < r.height; ++y)
      png_write_row(w.png, reinterpret_cast<png_const_bytep>(r.row(y)));
    png_write_end(w.png, w.info);
  });
  return written ? out : ByteBuffer{};
}

void encode_zlib(benchmark::State& state, const CorpusPicture* p, int level, int filters) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    const ByteBuffer png = libpng_png24(p->pixels, level, filters);
    if (png.empty()) {
      state.SkipWithError("libpng failed");
      return;
    }
    bytes = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  report_size(state, *p, bytes);
}

struct NamedFilter {
  const char* name;
  PngRowFilter filter;
};
constexpr NamedFilter kFilters[] = {{"up", PngRowFilter::kUp},
                                    {"paeth", PngRowFilter::kPaeth},
                                    {"adaptive", PngRowFilter::kAdaptive}};
constexpr int kLevels[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

struct NamedLibpngFilter {
  const char* name;
  int filters;
};
constexpr NamedLibpngFilter kLibpngFilters[] = {{"up", PNG_FILTER_UP}, {"all", PNG_ALL_FILTERS}};
constexpr int kZlibLevels[] = {2, 3, 4, 6};

template <typename... Args>
void add(const std::string& name, Args&&... args) {
  benchmark::RegisterBenchmark(name.c_str(), std::forward<Args>(args)...)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
}

void register_all(const std::vector<CorpusPicture>& pictures) {
  for (const CorpusPicture& p : pictures) {
    add(p.name + "/sorvane", encode_ours, &p, kDefaultPngSettings);
    add(p.name + "/qt_save", qt_save, &p);
    add(p.name + "/libpng_decode_original", decode_original, &p);
    for (const NamedFilter& f : kFilters)
      for (int level : kLevels)
        add(p.name + "/libdeflate/" + f.name + "/" + std::to_string(level), encode_ours, &p,
            PngEncodeSettings{f.filter, level});
    for (const NamedLibpngFilter& f : kLibpngFilters)
      for (int level : kZlibLevels)
        add(p.name + "/zlib/" + f.name + "/" + std::to_string(level), encode_zlib, &p, level,
            f.filters);
  }
}

}  // namespace
}  // namespace sorvane

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const std::vector<sorvane::CorpusPicture> pictures = sorvane::load_pictures();
  if (pictures.empty()) return 1;
  sorvane::register_all(pictures);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
