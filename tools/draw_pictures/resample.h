#pragma once

// Picture scaling as an image viewer does it when the user zooms a
// screenshot: bilinear and bicubic (Catmull-Rom) interpolation, sampling at
// pixel centres and clamping at the edges.

#include <QImage>

namespace sorvane::draw {

enum class Filter { kBilinear, kBicubic };

const char* filter_name(Filter f);

// src scaled to round(width * factor) x round(height * factor), opaque RGB32.
QImage resample(const QImage& src, double factor, Filter filter);

}  // namespace sorvane::draw
