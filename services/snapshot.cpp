#include "services/snapshot.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QWidget>

#include <climits>
#include <cstdint>
#include <limits>
#include <new>
#include <unordered_map>

#include "common/byte_buffer.h"
#include "common/pixel_grid.h"
#include "common/raster.h"
#include "display/decode/bmp_encoder.h"
#include "display/qt_raster.h"

namespace sorvane {

namespace {

// Handles given out by window_handle. Lives on the user-interface thread,
// like every widget.
class HandleRegistry {
 public:
  std::uintptr_t handle_for(QWidget* w) {
    // One pass forgets destroyed widgets (so the map stays as small as the
    // set of live controls that were asked for) and finds w's handle. A new
    // widget at a destroyed one's address gets a handle of its own, since
    // the old entry's pointer is null by then.
    std::uintptr_t found = 0;
    for (auto it = by_handle_.begin(); it != by_handle_.end();) {
      if (it->second.isNull()) {
        it = by_handle_.erase(it);
        continue;
      }
      if (it->second.data() == w) found = it->first;
      ++it;
    }
    if (found != 0) return found;
    const std::uintptr_t handle = next_++;
    by_handle_.emplace(handle, QPointer<QWidget>(w));
    return handle;
  }

  QWidget* widget_for(std::uintptr_t handle) const {
    const auto entry = by_handle_.find(handle);
    return entry == by_handle_.end() ? nullptr : entry->second.data();
  }

 private:
  std::unordered_map<std::uintptr_t, QPointer<QWidget>> by_handle_;
  std::uintptr_t next_ = 1;
};

HandleRegistry& registry() {
  static HandleRegistry r;
  return r;
}

// Would a BMP of w x h pixels, and the 32-bit image it is made from, fit a
// byte buffer?
bool fits(int w, int h) {
  return bmp24_fits(w, h) &&
         static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) <=
             kMaxBufferBytes / sizeof(Pixel);
}

// The control's rectangle as its top-level window composes it: the window is
// rendered (its background, then every child in stacking order, each through
// its own paint event) into a raster of the control's size, so siblings above
// the control are in it and nothing outside the window can show through. The
// rendering goes straight into the raster's pixels, which have the layout of
// Qt's 32-bit RGB format.
bool capture_widget(QWidget* control, PixelRaster& raster) {
  QWidget* top = control->window();
  const QRect rect = control->isWindow()
                         ? control->rect()
                         : QRect(control->mapTo(top, QPoint(0, 0)), control->size());
  if (rect.isEmpty() || !fits(rect.width(), rect.height())) return false;
  try {
    // Parts of the control that lie outside its window stay black.
    raster.pixels.assign(static_cast<std::size_t>(rect.width()) * static_cast<std::size_t>(rect.height()),
                         0xFF000000u);
  } catch (const std::bad_alloc&) {
    return false;
  }
  raster.width = rect.width();
  raster.height = rect.height();
  {
    QImage image = rgb32_view(raster.pixels.data(), raster.width, raster.height);
    if (image.isNull()) return false;
    // Logical pixels: the capture has the control's size whatever the
    // screen's scale.
    image.setDevicePixelRatio(1.0);
    top->render(&image, QPoint(), QRegion(rect),
                QWidget::DrawWindowBackground | QWidget::DrawChildren);
  }
  // Qt keeps 0xff in the top byte of RGB32 pixels; the raster's pixels are
  // opaque (transparency 0).
  for (Pixel& p : raster.pixels) p &= 0x00FFFFFFu;
  return true;
}

// A control that draws on a pixel grid, captured on a scaled display: its
// window is rendered at the screen's scale, device pixel for device pixel as
// the screen shows it, and one device pixel of each k x k square of the grid
// is the picture's pixel. What a sibling above draws over the control is in
// it, as it is on the screen.
bool capture_grid(QWidget* control, const PixelGrid& grid, PixelRaster& raster) {
  QWidget* top = control->window();
  const qreal dpr = top->devicePixelRatioF();
  if (grid.width <= 0 || grid.height <= 0 || grid.x < 0 || grid.y < 0 || grid.scale < 1 ||
      !fits(grid.width, grid.height))
    return false;
  const std::int64_t device_width = std::int64_t{grid.x} + std::int64_t{grid.width} * grid.scale;
  const std::int64_t device_height = std::int64_t{grid.y} + std::int64_t{grid.height} * grid.scale;
  if (device_width > INT_MAX || device_height > INT_MAX ||
      !fits(static_cast<int>(device_width), static_cast<int>(device_height)))
    return false;
  QImage device(static_cast<int>(device_width), static_cast<int>(device_height),
                QImage::Format_RGB32);
  if (device.isNull()) return false;
  // Parts of the control that lie outside its window stay black.
  device.fill(Qt::black);
  device.setDevicePixelRatio(dpr);
  // The window's client area starts at the image's top-left corner, as it
  // does on the screen.
  const QRect source = QRectF(grid.x / dpr, grid.y / dpr, grid.device_width() / dpr,
                              grid.device_height() / dpr)
                           .toAlignedRect();
  top->render(&device, source.topLeft(), QRegion(source),
              QWidget::DrawWindowBackground | QWidget::DrawChildren);
  try {
    raster.pixels.resize(static_cast<std::size_t>(grid.width) * static_cast<std::size_t>(grid.height));
  } catch (const std::bad_alloc&) {
    return false;
  }
  raster.width = grid.width;
  raster.height = grid.height;
  for (int y = 0; y < grid.height; ++y) {
    const auto* line = reinterpret_cast<const Pixel*>(device.constScanLine(grid.y + y * grid.scale));
    Pixel* out = raster.row(y);
    for (int x = 0; x < grid.width; ++x) out[x] = line[grid.x + x * grid.scale] & 0x00FFFFFFu;
  }
  return true;
}

// The whole primary screen, opaque; empty without a screen.
PixelRaster capture_screen() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return {};
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return {};
  return opaque_raster_from_image(screen->grabWindow(0).toImage());
}

}  // namespace

std::uintptr_t window_handle(QWidget* control) {
  if (control == nullptr) return 0;
  return registry().handle_for(control);
}

int snapshot_dimension(int captured, int requested) {
  if (requested > 0) return requested;
  if (requested == 0) return captured;
  std::int64_t percent = -static_cast<std::int64_t>(requested);
  if (percent < 10) percent = 10;
  const std::int64_t size = (static_cast<std::int64_t>(captured) * percent + 50) / 100;
  if (size > std::numeric_limits<int>::max()) return 0;
  return static_cast<int>(size);
}

PixelRaster capture_control(std::uintptr_t source_window) {
  PixelRaster raster;
  QWidget* control = source_window == 0 ? nullptr : registry().widget_for(source_window);
  if (control == nullptr) return {};
  // A picture control on a scaled display is captured in its own pixels.
  const auto* owner = dynamic_cast<const PixelGridOwner*>(control);
  if (owner != nullptr && (owner->pixel_grid().scale != 1 || control->devicePixelRatioF() != 1.0)) {
    if (!capture_grid(control, owner->pixel_grid(), raster)) return {};
    return raster;
  }
  if (!capture_widget(control, raster)) return {};
  return raster;
}

ByteBuffer snapshot_window(std::uintptr_t source_window, int width, int height) {
  try {
    // A control's picture comes from capture_control, as the clipboard's
    // does, so that a save and a copy cannot differ.
    const PixelRaster captured =
        source_window == 0 ? capture_screen() : capture_control(source_window);
    if (captured.empty()) return {};
    const int out_w = snapshot_dimension(captured.width, width);
    const int out_h = snapshot_dimension(captured.height, height);
    if (out_w <= 0 || out_h <= 0 || !fits(out_w, out_h)) return {};
    if (out_w == captured.width && out_h == captured.height) return encode_bmp24(captured);

    const QImage scaled = rgb32_view(captured.pixels.data(), captured.width, captured.height)
                              .scaled(out_w, out_h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (scaled.width() != out_w || scaled.height() != out_h) return {};
    const PixelRaster out = opaque_raster_from_image(scaled);
    return out.empty() ? ByteBuffer{} : encode_bmp24(out);
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace sorvane
