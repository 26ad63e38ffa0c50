// sorvane_draw_pictures: draws the built-in pictures and writes them into a
// folder (by default the source tree's app/pictures/).
//
//   sorvane_draw_pictures [--out DIR] [--preview]
//   sorvane_draw_pictures --corpus DIR
//   sorvane_draw_pictures --whole-shots DIR [ROW ...]
//
// --preview also writes composite-preview.png, the composite as the display
// area shows it, decoded from the files just written. --corpus draws the
// card corpus into DIR instead (see corpus.h); --whole-shots the reference
// pairs for saving a whole screenshot, made from the pictures in
// app/pictures (see whole_shots.h).

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "corpus.h"
#include "pictures.h"
#include "text.h"
#include "whole_shots.h"
#include "writers.h"

using namespace sorvane::draw;

namespace {

constexpr int kProgramIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

bool save(const std::string& dir, const char* name, const Bytes& bytes) {
  const std::string path = dir + "/" + name;
  if (bytes.empty() || !write_file(path, bytes)) {
    std::fprintf(stderr, "sorvane_draw_pictures: cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("%-22s %7zu bytes\n", name, bytes.size());
  return true;
}

QImage decode(const Bytes& bytes) {
  return QImage::fromData(bytes.data(), static_cast<int>(bytes.size()));
}

Bytes png_bytes(const QImage& img) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  img.save(&buffer, "PNG");
  return Bytes(data.begin(), data.end());
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);

  std::string out_dir = SORVANE_PICTURES_DIR;
  bool preview = false;
  std::string corpus_dir;
  std::string whole_shots_dir;
  std::vector<std::string> whole_shot_names;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
      out_dir = argv[++i];
    } else if (std::strcmp(argv[i], "--preview") == 0) {
      preview = true;
    } else if (std::strcmp(argv[i], "--corpus") == 0 && i + 1 < argc) {
      corpus_dir = argv[++i];
    } else if (std::strcmp(argv[i], "--whole-shots") == 0 && i + 1 < argc) {
      whole_shots_dir = argv[++i];
      // The rows to draw, when named; every row otherwise.
      while (i + 1 < argc && argv[i + 1][0] != '-') whole_shot_names.push_back(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: %s [--out DIR] [--preview] | --corpus DIR | --whole-shots DIR [ROW ...]\n",
                   argv[0]);
      return 2;
    }
  }
  if (!load_interface_font()) {
    std::fprintf(stderr, "sorvane_draw_pictures: the font WenQuanYi Micro Hei is missing\n");
    return 1;
  }
  if (!corpus_dir.empty()) {
    const CorpusResult corpus = write_corpus(corpus_dir);
    if (!corpus.ok) {
      std::fprintf(stderr, "sorvane_draw_pictures: %s\n", corpus.error.c_str());
      return 1;
    }
    std::printf("card corpus: %d files and manifest.tsv in %s\n", corpus.files, corpus_dir.c_str());
    return 0;
  }
  if (!whole_shots_dir.empty()) {
    const WholeShotResult shots = write_whole_shots(whole_shots_dir, whole_shot_names);
    if (!shots.ok) {
      std::fprintf(stderr, "sorvane_draw_pictures: %s\n", shots.error.c_str());
      return 1;
    }
    std::printf("whole screenshots: %d pairs and manifest.tsv in %s\n", shots.rows,
                whole_shots_dir.c_str());
    return 0;
  }

  const Bytes background = encode_jpeg(draw_background(), background_jpeg_options());
  const Bytes overlay = encode_png_rgba(draw_overlay());
  const Bytes panel = encode_jpeg(draw_panel(), panel_jpeg_options());
  const Bytes window_icon = encode_ico(draw_window_icon());
  const QImage program = draw_program_icon();
  const Bytes program_ico = encode_ico(program);
  const Bytes program_png = encode_png_rgba(program);

  bool ok = save(out_dir, "background.jpg", background);
  ok = save(out_dir, "overlay.png", overlay) && ok;
  ok = save(out_dir, "panel.jpg", panel) && ok;
  ok = save(out_dir, "window_icon.ico", window_icon) && ok;
  ok = save(out_dir, "program_icon.ico", program_ico) && ok;
  ok = save(out_dir, "program_icon.png", program_png) && ok;
  // The overlay and the panel drawn at the other display scales.
  for (const sorvane::CardScale scale : sorvane::kCardScales) {
    const int percent = scale.percent();
    if (percent == 100) continue;
    const std::string overlay_name = picture_file_name("overlay", "png", percent);
    const std::string panel_name = picture_file_name("panel", "jpg", percent);
    ok = save(out_dir, overlay_name.c_str(), encode_png_rgba(draw_overlay(scale.value()))) && ok;
    ok = save(out_dir, panel_name.c_str(), encode_jpeg(draw_panel(scale.value()), panel_jpeg_options())) && ok;
  }
  // The program icon at every size the desktop's icon theme asks for.
  QDir().mkpath(QString::fromStdString(out_dir + "/icons"));
  for (const int size : kProgramIconSizes) {
    const std::string name = "icons/sorvane-" + std::to_string(size) + ".png";
    ok = save(out_dir, name.c_str(), encode_png_rgba(draw_program_icon(size))) && ok;
  }
  ok = save(out_dir, "icons/sorvane.svg", draw_program_icon_svg()) && ok;
  if (ok && preview) {
    const QImage composite = compose_preview(decode(background), decode(overlay), decode(panel));
    ok = save(out_dir, "composite-preview.png", png_bytes(composite));
  }
  return ok ? 0 : 1;
}
