#include "display/grid_painter.h"

#include <algorithm>
#include <cmath>
#include <new>

#include <QImage>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QTransform>
#include <QWidget>

#include "display/qt_raster.h"

namespace sorvane {

namespace {

constexpr int kBandRows = 32;

// The widget's top-left corner in its window's client area, logical pixels.
QPointF position_in_window(const QWidget& widget) {
  return widget.mapTo(widget.window(), QPointF(0, 0));
}

int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The image the painter draws into, when composed pixels may be written to
// it straight away instead of through a band and a copy: the raster
// engine's own 32-bit image (a window's backing store), painted plainly
// (full opacity, no clip of our own, source over: an opaque pixel replaces
// what was there), in device pixels (the transform the grid painter sets).
QImage* writable_target(QPainter& painter) {
  QPaintEngine* engine = painter.paintEngine();
  if (engine == nullptr || engine->type() != QPaintEngine::Raster) return nullptr;
  QPaintDevice* device = engine->paintDevice();
  if (device == nullptr || device->devType() != QInternal::Image) return nullptr;
  auto* image = static_cast<QImage*>(device);
  const QImage::Format f = image->format();
  if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 &&
      f != QImage::Format_ARGB32_Premultiplied)
    return nullptr;
  if (painter.opacity() != 1.0 || painter.hasClipping() ||
      painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
      !painter.deviceTransform().isIdentity())
    return nullptr;
  return image;
}

}  // namespace

PixelGrid default_pixel_grid(const QWidget& widget, const QRect& contents) {
  const qreal dpr = widget.devicePixelRatioF();
  const QPointF at = (position_in_window(widget) + QPointF(contents.topLeft())) * dpr;
  return {static_cast<int>(std::ceil(at.x() - 1e-6)), static_cast<int>(std::ceil(at.y() - 1e-6)), 1,
          contents.width(), contents.height()};
}

QRect widget_rect_of(const QWidget& widget, const PixelGrid& grid, const AreaRect& rect) {
  const qreal dpr = widget.devicePixelRatioF();
  const QRectF device(grid.x + rect.x * grid.scale, grid.y + rect.y * grid.scale,
                      rect.width * grid.scale, rect.height * grid.scale);
  const QRectF logical(device.topLeft() / dpr, device.size() / dpr);
  return logical.translated(-position_in_window(widget)).toAlignedRect();
}

QPoint device_point_at(const QWidget& widget, const QPointF& point) {
  const QPointF device = point * widget.devicePixelRatioF();
  // A pointer on the window system's device pixels arrives as a fraction of
  // them in logical pixels; the small allowance takes it back to its pixel.
  return {static_cast<int>(std::floor(device.x() + 1e-3)),
          static_cast<int>(std::floor(device.y() + 1e-3))};
}

QPoint device_point_of(const QWidget& widget, const QMouseEvent& event) {
  const QPointF in_window = position_in_window(widget) + event.position();
  QPointF point = event.scenePosition();
  // An event made by hand may carry the widget's coordinates as the
  // window's; the widget's own are then the ones to go by.
  if (std::fabs(point.x() - in_window.x()) >= 1 || std::fabs(point.y() - in_window.y()) >= 1)
    point = in_window;
  return device_point_at(widget, point);
}

QPoint picture_point_at(const PixelGrid& grid, const QPoint& device) {
  return {floor_div(device.x() - grid.x, grid.scale), floor_div(device.y() - grid.y, grid.scale)};
}

void GridPainter::paint(QPainter& painter, const QWidget& widget, const QRegion& region,
                        const PixelGrid& grid, const ComposeRect& compose,
                        std::optional<QColor> fringe) {
  // From the widget's logical pixels to the device pixels painted on (the
  // window's backing store, or an image a capture renders into).
  const QTransform to_device = painter.deviceTransform();
  const QPointF window_origin = to_device.map(-position_in_window(widget));
  const QPoint origin(qRound(window_origin.x()), qRound(window_origin.y()));
  const QRect pixels(origin.x() + grid.x, origin.y() + grid.y, grid.device_width(),
                     grid.device_height());
  const QRect widget_pixels = to_device.mapRect(QRectF(widget.rect())).toAlignedRect();

  painter.save();
  // Draw in device pixels: nothing the toolkit scales or smooths.
  painter.setWorldTransform(to_device.inverted(), false);
  // Rectangle by rectangle, not the region's bounding one: on screen, what
  // an opaque sibling covers (the panel over the display area) is left out
  // of the region, and composing it would only be thrown away.
  for (const QRect& logical : region) {
    const QRect dirty = to_device.mapRect(QRectF(logical)).toAlignedRect();
    if (fringe)
      for (const QRect& r : QRegion(widget_pixels & dirty) - QRegion(pixels))
        painter.fillRect(r, *fringe);
    paint_pixels(painter, dirty & pixels, pixels.topLeft(), grid.scale, compose);
  }
  painter.restore();
}

void GridPainter::paint_pixels(QPainter& painter, const QRect& needed, const QPoint& grid_origin,
                               int k, const ComposeRect& compose) {
  if (needed.isEmpty()) return;
  if (k == 1) {
    if (QImage* target = writable_target(painter)) {
      compose_into_target(*target, painter, needed, grid_origin, compose);
      return;
    }
  }
  const int left = (needed.left() - grid_origin.x()) / k;
  const int right = (needed.right() + 1 - grid_origin.x() + k - 1) / k;
  const int top = (needed.top() - grid_origin.y()) / k;
  const int bottom = (needed.bottom() + 1 - grid_origin.y() + k - 1) / k;
  for (int y = top; y < bottom; y += kBandRows) {
    const AreaRect band{left, y, right - left, std::min(kBandRows, bottom - y)};
    try {
      band_.resize(static_cast<std::size_t>(band.width) * static_cast<std::size_t>(band.height));
    } catch (const std::bad_alloc&) {
      return;
    }
    const AreaRect composed = compose(band, band_.data(), band.width);
    if (composed.empty()) continue;
    const Pixel* first = band_.data() + (composed.y - band.y) * band.width + (composed.x - band.x);
    const QPoint at(grid_origin.x() + composed.x * k, grid_origin.y() + composed.y * k);
    if (k == 1) {
      painter.drawImage(at, rgb32_view(first, composed.width, composed.height, band.width));
      continue;
    }
    const int w = composed.width * k, h = composed.height * k;
    try {
      enlarged_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    } catch (const std::bad_alloc&) {
      continue;
    }
    enlarge_pixels(first, static_cast<std::size_t>(band.width), composed.width, composed.height, k,
                   enlarged_.data(), static_cast<std::size_t>(w));
    painter.drawImage(at, rgb32_view(static_cast<const Pixel*>(enlarged_.data()), w, h));
  }
}

void GridPainter::compose_into_target(QImage& target, QPainter& painter, const QRect& needed,
                                      const QPoint& grid_origin, const ComposeRect& compose) {
  // Only what the painter may paint: its clip, in the target's pixels, is
  // the part of the window this paint renews.
  const QRegion clip = painter.paintEngine()->systemClip();
  const QRect inside = needed & target.rect();
  const QRegion allowed = clip.isEmpty() ? QRegion(inside) : clip & inside;
  // Writing through the constant bits reaches the memory the painter draws
  // into; the non-constant ones could hand out a copy.
  auto* const bits = reinterpret_cast<Pixel*>(const_cast<uchar*>(target.constBits()));
  const std::ptrdiff_t stride = target.bytesPerLine() / static_cast<int>(sizeof(Pixel));
  for (const QRect& r : allowed)
    compose({r.x() - grid_origin.x(), r.y() - grid_origin.y(), r.width(), r.height()},
            bits + r.y() * stride + r.x(), stride);
}

}  // namespace sorvane
