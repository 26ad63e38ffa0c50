#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include <QFrame>
#include <QImage>
#include <QTimer>

#include "common/byte_buffer.h"
#include "common/colour.h"
#include "common/pixel_grid.h"
#include "common/raster.h"
#include "display/grid_painter.h"
#include "display/decode/picture.h"
#include "display/decode/picture_format.h"

namespace sorvane {

// A picture as the panel picture control keeps it, in the form its kind
// is drawn from.
struct PicBoxPicture {
  PictureFormat kind = PictureFormat::None;
  int width = 0;
  int height = 0;
  // JPEG and BMP: 3 bytes a pixel (blue, green, red), rows bottom-up and
  // unpadded.
  ByteBuffer bgr_bottom_up;
  // A JPEG with prepared pixels (the built-in panel): its pixel words where
  // they lie, rows from the top, kept instead of the rows above.
  const Pixel* prepared_pixels = nullptr;
  // Icons and cursors (with their own transparency), PCX and a still GIF.
  PixelRaster raster;
  // A GIF that plays: every frame with its delay.
  Picture animation;
};

// Kind `PicBox`: a child window that shows one picture placed by its draw
// mode over its fill colour. It never takes the keyboard focus and paints
// without erasing. Its client area is a picture of its own, drawn through
// the same pixel grid as the display area's: on a scaled display each of
// its pixels is a square of k x k device pixels, and presses arrive in
// those pixels.
class PicBox : public QFrame, public PixelGridOwner {
 public:
  enum DrawMode : int { kTopLeft = 0, kStretched = 1, kCentred = 2, kFitWindow = 3 };

  explicit PicBox(QWidget* parent = nullptr);

  int border() const { return border_; }
  void set_border(int style);
  ColourValue back_color() const { return back_color_; }
  void set_back_color(ColourValue colour);
  const ByteBuffer& pic() const { return pic_; }
  // Runs set_picture; its result says whether the bytes were empty or decoded.
  bool set_pic(ByteBuffer bytes);
  int draw_mode() const { return draw_mode_; }
  // At run time the mode is clamped to 0-2; only the window's description
  // can ask for 3, which first fits the window to the picture.
  void set_draw_mode(int mode);
  void set_initial_draw_mode(int mode);
  bool play_animation() const { return play_animation_; }
  void set_play_animation(bool play);

  // Decodes the bytes into the kept picture. True when they were empty or
  // decoded; the previous picture is gone either way.
  bool set_picture(const ByteBuffer& bytes);
  const PicBoxPicture& picture() const { return picture_; }

  // Where the picture goes in a client area of the given size.
  static QRect placement(int mode, QSize client, QSize picture);

  PixelGrid pixel_grid() const override;
  // Where its rectangle reaches past its pixels, the control leaves those
  // device pixels to what lies beneath it.
  void set_pixel_grid(const std::optional<PixelGrid>& grid, bool exact) override;

  // Left press with x and y in client coordinates (each as an unsigned
  // 16-bit number) and the keys held: 1 Ctrl, 2 Shift, 4 Alt, added.
  void set_left_press_handler(std::function<void(int, int, int)> handler) {
    on_left_press_ = std::move(handler);
  }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QImage frame_image() const;
  // The client area's pixels in `rect` (picture pixels), as the grid
  // painter asks for them.
  AreaRect compose_face(const AreaRect& rect, Pixel* out, std::ptrdiff_t stride);
  // The client area drawn whole into an image of its size, for the draw
  // modes and kinds that are not read straight from their rows.
  QImage draw_face(QSize size) const;
  // Whether the picture is a JPEG or BMP at its own size, read straight
  // from its rows; its place in the client area then.
  bool reads_rows(QSize client, QRect* target) const;
  QColor fill_colour() const;
  // Something the face shows has changed.
  void face_changed();
  void fit_window_to_picture();
  void restart_animation();
  void next_frame();

  int border_ = 0;
  ColourValue back_color_ = kNoColour;
  ByteBuffer pic_;
  int draw_mode_ = 0;
  bool play_animation_ = true;

  PicBoxPicture picture_;
  std::size_t frame_ = 0;
  std::optional<PixelGrid> grid_;
  GridPainter grid_painter_;
  QImage face_;  // see draw_face; null until needed or after a change
  QTimer animation_timer_;
  std::function<void(int, int, int)> on_left_press_;
};

}  // namespace sorvane
