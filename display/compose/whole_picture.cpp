/*
 * Composes a background with its layers one row at a time. row copies the background row into
 * scratch only when some layer reaches it, then lays each layer's clipped span on it in order,
 * lowest first. to_raster calls row for every raster row and passes that row as the scratch.
 */
#include "display/compose/whole_picture.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "display/compose/composition.h"

namespace sorvane {

namespace {

// The columns [x0, x1) of the background that layer `l` covers on
// background row y, and the layer's row there; false when it covers none.
bool layer_span(const WholeLayer& l, int y, int width, int& x0, int& x1, const Pixel*& source) {
  // For example, a layer at x = -3 that is 10 wide, on a background 5 wide, gives x0 = 0, x1 =
  // min(7, 5) = 5, with the source starting at layer column 3. The long long sum keeps x + width
  // from overflowing.
  const int ly = y - l.y;
  if (ly < 0 || ly >= l.pixels.height()) return false;
  x0 = std::max(l.x, 0);
  x1 = static_cast<int>(
      std::min<long long>(static_cast<long long>(l.x) + l.pixels.width(), width));
  if (x0 >= x1) return false;
  source = l.pixels.row(ly) + (x0 - static_cast<long long>(l.x));
  return true;
}

// Transparency 0 copies, 255 leaves dest, and anything between blends with no key and no extra
// alpha.
void lay(const Pixel* source, Pixel* dest, int n) {
  for (int i = 0; i < n; ++i) {
    const Pixel s = source[i];
    const Pixel t = pixel_transparency(s);
    if (t == 0)
      dest[i] = s;
    else if (t != 255)
      dest[i] = blend_pixel(s, dest[i], false, 0, 0);
  }
}

}  // namespace

WholePicture::WholePicture(SharedPixels background, std::vector<WholeLayer> layers)
    : background_(std::move(background)) {
  layers.erase(std::remove_if(layers.begin(), layers.end(),
                              [](const WholeLayer& l) { return l.pixels.empty(); }),
               layers.end());
  layers_ = std::move(layers);
}

const Pixel* WholePicture::row(int y, Pixel* scratch) const noexcept {
  const int w = width();
  const Pixel* own = background_.row(y);
  bool copied = false;
  for (const WholeLayer& l : layers_) {
    int x0 = 0;
    int x1 = 0;
    const Pixel* source = nullptr;
    if (!layer_span(l, y, w, x0, x1, source)) continue;
    if (!copied) {
      // The copy is made once, lazily, so a row that no layer reaches is returned as the
      // background's own row, with no copying.
      std::memcpy(scratch, own, static_cast<std::size_t>(w) * sizeof(Pixel));
      copied = true;
    }
    lay(source, scratch + x0, x1 - x0);
  }
  return copied ? scratch : own;
}

PixelRaster WholePicture::to_raster() const noexcept {
  PixelRaster out;
  if (empty()) return out;
  try {
    out.pixels.resize(background_.pixel_count());
  } catch (const std::bad_alloc&) {
    // Failed allocation returns before width and height are set, so the raster stays empty.
    return out;
  }
  out.width = width();
  out.height = height();
  for (int y = 0; y < out.height; ++y) {
    Pixel* dest = out.row(y);
    const Pixel* composed = row(y, dest);
    // row may hand back the background's own row instead of dest, and then it has to be copied in.
    if (composed != dest)
      std::memcpy(dest, composed, static_cast<std::size_t>(out.width) * sizeof(Pixel));
  }
  return out;
}

}  // namespace sorvane
