#include "display/cartoon_box.h"

#include <algorithm>

#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include "common/startup_trace.h"
#include "display/frame_style.h"
#include "display/qt_raster.h"

namespace sorvane {

namespace {

constexpr int kTickMs = 5;
constexpr qint64 kForcedUpdateMs = 100;

// One rhythm for all display areas of the process: a tick paints the
// pending regions at once when more than 100 ms have passed since the last
// forced update.
class ForcedUpdateStamp {
 public:
  static ForcedUpdateStamp& shared() {
    static ForcedUpdateStamp stamp;
    return stamp;
  }

  // True, and the stamp renewed, when a forced update is due.
  bool due() {
    const qint64 now = clock_.elapsed();
    if (now - last_ms_ <= kForcedUpdateMs) return false;
    last_ms_ = now;
    return true;
  }

  // Ticks that rest do not renew the stamp; when they start again, the
  // stamp is moved on as if they had run all along, so that the forced
  // updates keep their 100 ms rhythm.
  void catch_up() {
    const qint64 now = clock_.elapsed();
    if (now - last_ms_ > kForcedUpdateMs) last_ms_ = now - (now - last_ms_) % kForcedUpdateMs;
  }

 private:
  ForcedUpdateStamp() { clock_.start(); }
  QElapsedTimer clock_;
  qint64 last_ms_ = 0;
};

Pixel button_face(const QWidget& w) {
  const QColor face = w.palette().color(QPalette::Button);
  return make_pixel(static_cast<std::uint8_t>(face.red()), static_cast<std::uint8_t>(face.green()),
                    static_cast<std::uint8_t>(face.blue()));
}

AreaRect to_area_rect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

// The window's own colour, which shows where the area's rectangle reaches
// past its pixels on a scaled display.
QColor window_colour(const QWidget& w) {
  const QWidget* window = w.window();
  return window->palette().color(window->backgroundRole());
}

}  // namespace

CartoonBox::CartoonBox(QWidget* parent) : QFrame(parent) {
  // Every pixel comes from our own composition: nothing is erased first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setAutoFillBackground(false);
  setCursor(Qt::ArrowCursor);
  apply_frame_style(*this, border_);
  model_.set_damage_handler([this](const AreaRect& r) { invalidate(r); });
  // The tick runs only while it has work (see has_tick_work).
  tick_timer_.setInterval(kTickMs);
  connect(&tick_timer_, &QTimer::timeout, this, [this] { tick(); });
}

CartoonBox::~CartoonBox() = default;

PixelGrid CartoonBox::pixel_grid() const {
  return grid_ ? *grid_ : default_pixel_grid(*this, contentsRect());
}

void CartoonBox::set_pixel_grid(const std::optional<PixelGrid>& grid, bool) {
  if (grid == grid_) return;
  grid_ = grid;
  model();
  update();
}

DisplayModel& CartoonBox::model() {
  // Read each time rather than on events: a hidden widget's size changes
  // without a resize event, and a frame style changes the client area
  // without one. Telling the model what it already knows changes nothing.
  const PixelGrid grid = pixel_grid();
  model_.set_size(grid.width, grid.height);
  model_.set_default_fill(button_face(*this));
  const QScreen* s = screen();
  model_.set_smooth_stretch(!s || s->depth() > 16);
  return model_;
}

void CartoonBox::set_border(int style) {
  border_ = clamp_frame_style(style);
  apply_frame_style(*this, border_);
  // The frame takes its room from the client area: the model learns the new
  // size now, not first while painting.
  model();
  update();
}

Pixel CartoonBox::fill_pixel() const {
  return model_.back_color() == kNoColour ? button_face(*this) : model_.fill_pixel();
}

void CartoonBox::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  // A new client size makes the model rebuild its raster and report the
  // whole area stale.
  model();
}

void CartoonBox::invalidate(const AreaRect& client_rect) {
  const QRect r = widget_rect_of(*this, pixel_grid(), client_rect) & rect();
  if (r.isEmpty()) return;
  pending_ += r;
  update(r);
  wake_tick();
}

PixelRaster CartoonBox::compose(const QRect& client_rect) {
  return model().compose(to_area_rect(client_rect));
}

void CartoonBox::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (border_ != 0) drawFrame(&painter);
  pending_ -= event->region();
  // What a sibling above covers is never painted here; it is not pending.
  pending_ &= visibleRegion();
  // The paint did what the tick was waiting for: it rests now rather than
  // waking once more only to find nothing left.
  if (!has_tick_work()) tick_timer_.stop();

  DisplayModel& m = model();
  const PixelGrid grid = pixel_grid();
  grid_painter_.paint(
      painter, *this, event->region(), grid,
      [&m](const AreaRect& rect, Pixel* out, std::ptrdiff_t stride) {
        // Qt marks opaque pixels with 0xFF in the top byte of an RGB32 image.
        return m.compose_into(rect, 0xFF000000u, out, stride);
      },
      window_colour(*this));
  startup_trace::step("display area painted");
}

void CartoonBox::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  if (event->button() == Qt::LeftButton) {
    const PixelGrid grid = pixel_grid();
    const QPoint device = device_point_of(*this, *event);
    const QPoint p = picture_point_at(grid, device);
    pressed_object_ = model_.hit_test(p.x(), p.y());
    if (on_object_press_) on_object_press_(pressed_object_ < 0 ? 0 : pressed_object_);
    drag_ = Drag{device, event->position().toPoint(),
                 model_.pic_origin()};
  } else if (event->button() == Qt::RightButton) {
    const QPoint p = picture_point_at(pixel_grid(), device_point_of(*this, *event));
    const int hit = model_.hit_test(p.x(), p.y());
    if (on_object_right_press_) on_object_right_press_(hit < 0 ? 0 : hit);
  }
  QFrame::mousePressEvent(event);
}

void CartoonBox::contextMenuEvent(QContextMenuEvent* event) {
  if (!on_context_menu_) {
    QFrame::contextMenuEvent(event);
    return;
  }
  event->accept();
  const QPoint at = event->globalPos();
  on_context_menu_(at.x(), at.y());
}

void CartoonBox::mouseMoveEvent(QMouseEvent* event) {
  if (drag_ && (event->buttons() & Qt::LeftButton)) {
    // A click that trembles a pixel is not a drag; once it is one, the
    // picture follows the pointer from where the button went down, by
    // whole picture pixels.
    const QPoint trembled = event->position().toPoint() - drag_->press_logical;
    if (!drag_->moving && trembled.manhattanLength() >= QApplication::startDragDistance())
      drag_->moving = true;
    if (drag_->moving) {
      const int k = pixel_grid().scale;
      const QPoint moved = device_point_of(*this, *event) - drag_->press;
      // Integer division truncates toward zero: a part of a pixel moves
      // nothing, either way.
      move_picture_to({drag_->origin.x + moved.x() / k, drag_->origin.y + moved.y() / k});
    }
  }
  QFrame::mouseMoveEvent(event);
}

void CartoonBox::mouseReleaseEvent(QMouseEvent* event) {
  if (drag_ && event->button() == Qt::LeftButton) {
    const AreaPoint before = drag_->origin;
    drag_.reset();
    if (model_.pic_origin() != before && on_picture_moved_) on_picture_moved_(before);
  }
  QFrame::mouseReleaseEvent(event);
}

void CartoonBox::keyPressEvent(QKeyEvent* event) {
  const bool shift = event->modifiers() == Qt::ShiftModifier;
  if (event->modifiers() != Qt::NoModifier && !shift) {
    QFrame::keyPressEvent(event);
    return;
  }
  const int step = shift ? 10 : 1;
  AreaPoint to = model_.pic_origin();
  switch (event->key()) {
    case Qt::Key_Left: to.x -= step; break;
    case Qt::Key_Right: to.x += step; break;
    case Qt::Key_Up: to.y -= step; break;
    case Qt::Key_Down: to.y += step; break;
    case Qt::Key_Home:
      if (shift) {
        QFrame::keyPressEvent(event);
        return;
      }
      to = model_.pic_home();
      break;
    default:
      QFrame::keyPressEvent(event);
      return;
  }
  event->accept();
  if (drag_) return;  // the drag places it
  const AreaPoint before = model_.pic_origin();
  move_picture_to(to);
  // Held down, a key repeats: the repeats move on within its one step.
  if (to != before && !event->isAutoRepeat() && on_picture_moved_) on_picture_moved_(before);
}

void CartoonBox::move_picture_to(AreaPoint origin) {
  // Far enough to leave the area empty, never so far that sums overflow.
  constexpr int kFar = 1 << 24;
  origin.x = std::clamp(origin.x, -kFar, kFar);
  origin.y = std::clamp(origin.y, -kFar, kFar);
  model().set_pic_origin(origin);
}

bool CartoonBox::has_tick_work() const {
  // A hidden area paints nothing; showing it wakes the tick again.
  if (!isVisible()) return false;
  if (!pending_.isEmpty()) return true;
  return model_.has_playing_objects();
}

void CartoonBox::wake_tick() {
  if (tick_timer_.isActive() || !has_tick_work()) return;
  ForcedUpdateStamp::shared().catch_up();
  tick_timer_.start();
}

void CartoonBox::tick() {
  // None of this program's objects moves, turns, plays or expires, so a
  // tick only hastens the painting of regions already invalidated.
  if (ForcedUpdateStamp::shared().due() && !pending_.isEmpty() && isVisible()) repaint(pending_);
  if (!has_tick_work()) tick_timer_.stop();
}

void CartoonBox::showEvent(QShowEvent* event) {
  QFrame::showEvent(event);
  wake_tick();
}

}  // namespace sorvane
