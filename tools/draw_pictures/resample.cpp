/*
 * Scales a picture by one factor in two separable passes: pass_rows resamples each row to the new
 * width, then the result is transposed, resampled the same way to the new height and transposed
 * back. taps_for works out each output position's first input index and weights once, and every
 * row of that pass reuses them; input indices outside the line are clamped to its edge pixels.
 * Conversion to RGB32 drops alpha, so the result is opaque.
 */
#include "resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sorvane::draw {

namespace {

// The taps one output position takes from a line of n input pixels.
struct Taps {
  // Index of the input pixel the first weight applies to; it may lie outside the line, and
  // pass_rows clamps it when reading.
  int first = 0;
  std::vector<double> weights;
};

double catmull_rom(double t) {
  t = std::abs(t);
  if (t < 1) return 1.5 * t * t * t - 2.5 * t * t + 1;
  if (t < 2) return -0.5 * t * t * t + 2.5 * t * t - 4 * t + 2;
  return 0;
}

double kernel(Filter f, double t) {
  if (f == Filter::kBicubic) return catmull_rom(t);
  return std::max(0.0, 1 - std::abs(t));
}

std::vector<Taps> taps_for(int out_size, double factor, Filter f) {
  const int reach = f == Filter::kBicubic ? 2 : 1;
  std::vector<Taps> all(static_cast<std::size_t>(out_size));
  for (int o = 0; o < out_size; ++o) {
    // The output pixel's centre mapped back into input coordinates. At factor 2, o = 0 gives
    // centre -0.25 and base -1, so bilinear takes pixels -1 and 0 with weights 0.25 and 0.75.
    const double centre = (o + 0.5) / factor - 0.5;
    const int base = static_cast<int>(std::floor(centre));
    Taps& t = all[static_cast<std::size_t>(o)];
    t.first = base - reach + 1;
    for (int i = t.first; i <= base + reach; ++i) t.weights.push_back(kernel(f, centre - i));
  }
  return all;
}

// Bicubic weights go negative, so a sum can overshoot 0-255; it is rounded and then clamped.
int clamp_byte(double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); }

// One pass along rows (horizontal) into a picture of the new width.
QImage pass_rows(const QImage& src, int out_width, double factor, Filter f) {
  const std::vector<Taps> taps = taps_for(out_width, factor, f);
  QImage out(out_width, src.height(), QImage::Format_RGB32);
  const int last = src.width() - 1;
  for (int y = 0; y < src.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out_width; ++x) {
      const Taps& t = taps[static_cast<std::size_t>(x)];
      double r = 0, g = 0, b = 0;
      for (std::size_t k = 0; k < t.weights.size(); ++k) {
        const QRgb p = in[std::clamp(t.first + static_cast<int>(k), 0, last)];
        r += t.weights[k] * qRed(p);
        g += t.weights[k] * qGreen(p);
        b += t.weights[k] * qBlue(p);
      }
      line[x] = qRgb(clamp_byte(r), clamp_byte(g), clamp_byte(b));
    }
  }
  return out;
}

QImage transposed(const QImage& img) {
  return img.transformed(QTransform(0, 1, 1, 0, 0, 0)).convertToFormat(QImage::Format_RGB32);
}

}  // namespace

const char* filter_name(Filter f) { return f == Filter::kBicubic ? "bicubic" : "bilinear"; }

QImage resample(const QImage& src, double factor, Filter filter) {
  const QImage rgb = src.convertToFormat(QImage::Format_RGB32);
  const int width = static_cast<int>(std::lround(src.width() * factor));
  const int height = static_cast<int>(std::lround(src.height() * factor));
  // Rows first, then columns (as rows of the transposed picture).
  const QImage wide = pass_rows(rgb, width, factor, filter);
  return transposed(pass_rows(transposed(wide), height, factor, filter));
}

}  // namespace sorvane::draw
