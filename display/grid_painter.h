#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include <QColor>
#include <QPoint>
#include <QRect>

#include "common/pixel_grid.h"
#include "display/model/display_model.h"

class QImage;
class QMouseEvent;
class QPainter;
class QRegion;
class QWidget;

namespace sorvane {

// Composes the picture pixels of `rect` (picture pixels of the control's
// client area) as opaque 32-bit words (0xff in the top byte) into rows
// `stride` pixels apart, pixel (x, y) at out[(y - rect.y) * stride + x -
// rect.x]; gives the part it composed, empty when it composed nothing.
using ComposeRect =
    std::function<AreaRect(const AreaRect& rect, Pixel* out, std::ptrdiff_t stride)>;

// The one way the picture controls (the display area and the panel) put
// their pixels on the screen. Each picture pixel becomes a square of k x k
// device pixels at the place the control's pixel grid gives, so that the
// screen shows whole pixels at every display scale; only the part a paint
// event needs is composed: at one device pixel a picture pixel, straight
// into the window's backing store when the painter draws into a plain
// 32-bit image, and otherwise in bands of rows through a small buffer.
class GridPainter {
 public:
  // Paints `region` (the widget's logical coordinates) of `widget`.
  // `fringe`: the colour of the widget's device pixels outside its grid
  // (where its rectangle reaches past the grid on a scaled display), or
  // none to leave them to what lies beneath.
  void paint(QPainter& painter, const QWidget& widget, const QRegion& region, const PixelGrid& grid,
             const ComposeRect& compose, std::optional<QColor> fringe);

 private:
  // Composes and draws the grid's picture pixels that cover `needed`
  // (device pixels inside the grid, whose top-left corner is `grid_origin`
  // and whose picture pixels are k x k device pixels each).
  void paint_pixels(QPainter& painter, const QRect& needed, const QPoint& grid_origin, int k,
                    const ComposeRect& compose);

  // The same, composed straight into `target`, the image the painter draws
  // into, within what the painter may paint.
  static void compose_into_target(QImage& target, QPainter& painter, const QRect& needed,
                                  const QPoint& grid_origin, const ComposeRect& compose);

  std::vector<Pixel> band_;      // picture pixels
  std::vector<Pixel> enlarged_;  // the band k times larger
};

// The grid of a control whose window has laid out no grid for it: its client
// area (`contents`, the widget's logical coordinates) one picture pixel a
// device pixel, from the first whole device pixel inside it.
PixelGrid default_pixel_grid(const QWidget& widget, const QRect& contents);

// The widget rectangle (logical pixels) that covers the device pixels of
// `rect`, given in picture pixels of the grid.
QRect widget_rect_of(const QWidget& widget, const PixelGrid& grid, const AreaRect& rect);

// The device pixel under `point`, given in its window's logical
// coordinates (a mouse event's scenePosition(), which, unlike its
// position(), keeps the fraction of a logical pixel that a scaled display's
// device pixels fall on), counted from the window's client area.
QPoint device_point_at(const QWidget& widget, const QPointF& point);

// The device pixel under a mouse event that `widget` receives.
QPoint device_point_of(const QWidget& widget, const QMouseEvent& event);

// The picture pixel under `device` (a device pixel of the window's client
// area): the square of device pixels it falls in. May lie outside the grid.
QPoint picture_point_at(const PixelGrid& grid, const QPoint& device);

}  // namespace sorvane
