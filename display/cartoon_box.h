#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QFrame>
#include <QRegion>
#include <QTimer>

#include "common/byte_buffer.h"
#include "common/colour.h"
#include "common/pixel_grid.h"
#include "common/raster.h"
#include "display/grid_painter.h"
#include "display/model/display_model.h"

namespace sorvane {

// Kind `CartoonBox`, the layered display area on the screen. Its state and
// logic are a DisplayModel (display/model/display_model.h); the widget
// paints what the model composes, blitted as it is (it never erases first),
// and passes left presses on to the model's hit test. The settings and
// operations below forward to the model, after telling it the client
// size, the button-face colour and the screen's depth.
//
// The model's coordinates are picture pixels. On a scaled display the
// window gives the area a pixel grid: each picture pixel is drawn as a
// square of k x k device pixels, and the pointer's place is read back in
// picture pixels, so presses, drags and keys move the picture by its own
// pixels at every scale.
class CartoonBox : public QFrame, public PixelGridOwner {
 public:
  explicit CartoonBox(QWidget* parent = nullptr);
  ~CartoonBox() override;

  int border() const { return border_; }
  void set_border(int style);
  ColourValue back_color() const { return model_.back_color(); }
  void set_back_color(ColourValue colour) { model().set_back_color(colour); }
  // The background picture's file bytes, kept unchanged.
  const ByteBuffer& pic() const { return model_.pic(); }
  void set_pic(ByteBuffer bytes) { model().set_pic(std::move(bytes)); }
  // The picture already decoded (see DisplayModel::set_background).
  void set_background(std::shared_ptr<const ArrivedPicture> arrival, SharedPixels pixels) {
    model().set_background(std::move(arrival), std::move(pixels));
  }
  const std::shared_ptr<const ArrivedPicture>& arrival() const { return model_.arrival(); }
  // Where the picture lies (see DisplayModel::pic_origin) and where Home
  // puts it back.
  AreaPoint pic_origin() const { return model_.pic_origin(); }
  void set_pic_origin(AreaPoint origin) { model().set_pic_origin(origin); }
  AreaPoint pic_home() const { return model_.pic_home(); }
  void set_pic_home(AreaPoint home) { model().set_pic_home(home); }
  // Called after the user moved the picture by hand, with where it lay
  // before: once per arrow key press (its auto-repeats move on within that
  // press), once per drag when the button is released, once per Home that
  // moved it.
  void set_picture_moved_handler(std::function<void(AreaPoint before)> handler) {
    on_picture_moved_ = std::move(handler);
  }
  int pic_draw_mode() const { return model_.pic_draw_mode(); }
  void set_pic_draw_mode(int mode) { model().set_pic_draw_mode(mode); }

  // See DisplayModel::create_object and set_object_picture.
  int create_object(int x, int y, bool visible = true, std::string name = {}) {
    return model().create_object(x, y, visible, std::move(name));
  }
  ObjectPictureResult set_object_picture(int id, const ByteBuffer& bytes,
                                         std::int64_t transparent = -1) {
    return model().set_object_picture(id, bytes, transparent);
  }
  const CartoonObject* object(int id) const { return model_.object(id); }
  const std::vector<CartoonObject>& objects() const { return model_.objects(); }

  // The topmost object whose picture is not transparent at client point p,
  // or -1.
  int hit_test(int x, int y) const { return model_.hit_test(x, y); }
  // Called with the hit object's id, or 0, on every left-button press.
  void set_object_press_handler(std::function<void(int)> handler) {
    on_object_press_ = std::move(handler);
  }

  // Called with the hit object's id, or 0, on every right-button press.
  void set_object_right_press_handler(std::function<void(int)> handler) {
    on_object_right_press_ = std::move(handler);
  }
  // Called with the global screen point where the area's context menu
  // belongs: after a right press (on its release where the platform asks
  // so), or from the keyboard's menu key.
  void set_context_menu_handler(std::function<void(int x, int y)> handler) {
    on_context_menu_ = std::move(handler);
  }

  // The fill colour as a pixel: BackColor, or the button-face colour.
  Pixel fill_pixel() const;
  // The background for the current client size (rebuilt if stale).
  const Background& background() { return model().background(); }
  // The client rectangle composed exactly as it is painted (T = 0).
  PixelRaster compose(const QRect& client_rect);
  const PictureStore& picture_store() const { return model_.picture_store(); }
  // The model, first told the client size, the button-face colour and the
  // screen's depth as they are now.
  DisplayModel& model();
  // Whether the tick runs now; it rests while there is nothing to do.
  bool ticking() const { return tick_timer_.isActive(); }

  PixelGrid pixel_grid() const override;
  void set_pixel_grid(const std::optional<PixelGrid>& grid, bool exact) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // The area draws no focus indication, so the focus coming or going (as
  // when the window is first activated) repaints nothing.
  void focusInEvent(QFocusEvent*) override {}
  void focusOutEvent(QFocusEvent*) override {}

 private:
  // A part of the client area the model reports stale: repainted soon.
  void invalidate(const AreaRect& client_rect);
  // The 5 ms tick runs only while it has work: a pending invalid region
  // of a shown area, or an object that plays its frames. It stops when the
  // work is done and starts again when new work appears.
  bool has_tick_work() const;
  void wake_tick();
  void tick();

  int border_ = 0;
  DisplayModel model_;
  int pressed_object_ = 0;

  std::optional<PixelGrid> grid_;
  GridPainter grid_painter_;
  QRegion pending_;
  QTimer tick_timer_;
  std::function<void(int)> on_object_press_;
  std::function<void(int)> on_object_right_press_;
  std::function<void(int, int)> on_context_menu_;

  // Moving the picture by hand.
  void move_picture_to(AreaPoint origin);
  struct Drag {
    QPoint press;        // where the left button went down, in device pixels
    QPoint press_logical;  // the same, in the widget's logical pixels
    AreaPoint origin;    // where the picture lay then
    bool moving = false; // the pointer went far enough to move it
  };
  std::optional<Drag> drag_;
  std::function<void(AreaPoint)> on_picture_moved_;
};

}  // namespace sorvane
