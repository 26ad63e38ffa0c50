#include "display/pic_box.h"

#include <algorithm>
#include <cstring>
#include <new>

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include "common/startup_trace.h"
#include "display/frame_style.h"
#include "display/decode/picture_decoders.h"
#include "display/decode/prepared_pictures.h"
#include "display/qt_raster.h"

namespace sorvane {

namespace {

// A decoded picture in the form the control keeps a JPEG or BMP in: 3-byte
// blue, green, red pixels, rows bottom-up and unpadded (width * height * 3
// bytes); empty when the memory cannot be had.
ByteBuffer bgr_rows_bottom_up(const PixelRaster& raster) {
  if (raster.empty()) return {};
  ByteBuffer out;
  try {
    out.resize(static_cast<std::size_t>(raster.width) * raster.height * 3);
  } catch (const std::bad_alloc&) {
    return {};
  }
  std::uint8_t* d = out.data();
  for (int y = raster.height - 1; y >= 0; --y) {
    const Pixel* row = raster.row(y);
    for (int x = 0; x < raster.width; ++x) {
      *d++ = pixel_blue(row[x]);
      *d++ = pixel_green(row[x]);
      *d++ = pixel_red(row[x]);
    }
  }
  return out;
}

// Pixels x0 .. x0 + count - 1 of row y (counted from the top) of a JPEG or
// BMP as the control keeps it, as opaque 32-bit words.
void kept_row_into(const PicBoxPicture& picture, int y, int x0, int count, Pixel* out) {
  if (picture.prepared_pixels != nullptr) {
    const Pixel* s = picture.prepared_pixels + static_cast<std::size_t>(y) * picture.width + x0;
    for (int x = 0; x < count; ++x) out[x] = s[x] | 0xFF000000u;
    return;
  }
  const std::size_t row_bytes = static_cast<std::size_t>(picture.width) * 3;
  const std::uint8_t* s = picture.bgr_bottom_up.data() +
                          static_cast<std::size_t>(picture.height - 1 - y) * row_bytes +
                          static_cast<std::size_t>(x0) * 3;
  for (int x = 0; x < count; ++x, s += 3) out[x] = qRgb(s[2], s[1], s[0]);
}

// The whole picture as an opaque 32-bit image.
QImage image_of_kept_rows(const PicBoxPicture& picture) {
  QImage image(picture.width, picture.height, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    kept_row_into(picture, y, 0, picture.width, reinterpret_cast<Pixel*>(image.scanLine(y)));
  return image;
}

}  // namespace

PicBox::PicBox(QWidget* parent) : QFrame(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setAutoFillBackground(false);
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::ArrowCursor);
  apply_frame_style(*this, border_);
  connect(&animation_timer_, &QTimer::timeout, this, [this] { next_frame(); });
  animation_timer_.setSingleShot(true);
}

void PicBox::set_border(int style) {
  border_ = clamp_frame_style(style);
  apply_frame_style(*this, border_);
  update();
}

void PicBox::set_back_color(ColourValue colour) {
  back_color_ = colour;
  face_changed();
}

bool PicBox::set_pic(ByteBuffer bytes) {
  pic_ = std::move(bytes);
  return set_picture(pic_);
}

void PicBox::set_draw_mode(int mode) {
  draw_mode_ = std::clamp(mode, 0, 2);
  face_changed();
}

void PicBox::set_initial_draw_mode(int mode) {
  draw_mode_ = std::clamp(mode, 0, 3);
  if (draw_mode_ == kFitWindow) fit_window_to_picture();
  face_changed();
}

void PicBox::set_play_animation(bool play) {
  play_animation_ = play;
  restart_animation();
  face_changed();
}

bool PicBox::set_picture(const ByteBuffer& bytes) {
  picture_ = PicBoxPicture{};
  frame_ = 0;
  animation_timer_.stop();
  if (bytes.empty()) {
    face_changed();
    return true;
  }
  const PictureFormat kind = recognise_picture_format(bytes.data(), bytes.size());
  bool decoded = false;
  if (kind == PictureFormat::Gif) {
    // A GIF keeps every frame; whether it plays is decided when drawn.
    DecodeResult<Picture> frames = decode_gif_frames(bytes.data(), bytes.size(), kNoColour, false);
    if (frames && !frames->empty()) {
      picture_.width = frames->width;
      picture_.height = frames->height;
      picture_.animation = std::move(*frames);
      decoded = true;
    }
  } else if (const PreparedPicture* prepared =
                 kind == PictureFormat::Jpeg ? find_prepared_picture(bytes.data(), bytes.size())
                                             : nullptr) {
    // A JPEG with prepared pixels (the built-in panel) is drawn from them
    // where they lie: nothing is decoded or copied.
    picture_.prepared_pixels = prepared_pixel_words(*prepared);
    picture_.width = prepared->width;
    picture_.height = prepared->height;
    decoded = true;
  } else if (kind != PictureFormat::None) {
    DecodeResult<PixelRaster> raster = decode_picture_as(kind, bytes.data(), bytes.size());
    if (raster && !raster->empty()) {
      picture_.width = raster->width;
      picture_.height = raster->height;
      if (kind == PictureFormat::Jpeg || kind == PictureFormat::Bmp)
        picture_.bgr_bottom_up = bgr_rows_bottom_up(*raster);
      else
        picture_.raster = std::move(*raster);
      decoded = true;
    }
  }
  startup_trace::step("picture control: picture decoded");
  if (decoded) {
    picture_.kind = kind;
    if (draw_mode_ == kFitWindow) fit_window_to_picture();
    restart_animation();
  }
  face_changed();
  return decoded;
}

void PicBox::fit_window_to_picture() {
  if (picture_.kind == PictureFormat::None) return;
  // The frame keeps its room: the client area becomes the picture's size.
  const QRect client = contentsRect();
  resize(picture_.width + width() - client.width(), picture_.height + height() - client.height());
}

void PicBox::restart_animation() {
  animation_timer_.stop();
  const auto& frames = picture_.animation.frames;
  if (play_animation_ && frames.size() > 1)
    animation_timer_.start(std::max(frames[frame_].delay_ms, 10));
}

void PicBox::next_frame() {
  const auto& frames = picture_.animation.frames;
  if (frames.size() < 2) return;
  frame_ = (frame_ + 1) % frames.size();
  restart_animation();
  face_changed();
}

QRect PicBox::placement(int mode, QSize client, QSize picture) {
  const int cw = client.width(), ch = client.height();
  const int pw = picture.width(), ph = picture.height();
  switch (mode) {
    case kStretched:
    case kFitWindow:
      return QRect(0, 0, cw, ch);
    case kCentred: {
      int w = pw, h = ph;
      if (pw > cw || ph > ch) {
        // Scaled down by the smaller of cw / pw and ch / ph, keeping the
        // proportions, the new sides truncated to whole pixels. Integer
        // arithmetic keeps the limiting side exact (100 / 300 * 300 would
        // come out as 99 in floating point).
        if (static_cast<std::int64_t>(cw) * ph <= static_cast<std::int64_t>(ch) * pw) {
          w = cw;
          h = static_cast<int>(static_cast<std::int64_t>(ph) * cw / pw);
        } else {
          h = ch;
          w = static_cast<int>(static_cast<std::int64_t>(pw) * ch / ph);
        }
      }
      return QRect((cw - w) / 2, (ch - h) / 2, w, h);
    }
    default:
      return QRect(0, 0, pw, ph);
  }
}

QImage PicBox::frame_image() const {
  switch (picture_.kind) {
    case PictureFormat::Jpeg:
    case PictureFormat::Bmp:
      return image_of_kept_rows(picture_);
    case PictureFormat::Icon:
    case PictureFormat::Cursor:
      return image_with_transparency(picture_.raster);
    case PictureFormat::Gif: {
      // Playing shows the current frame; a still GIF its first image.
      const auto& frames = picture_.animation.frames;
      const std::size_t f = play_animation_ ? frame_ : 0;
      PixelRaster r{picture_.width, picture_.height, frames[f].pixels.to_vector()};
      return image_with_transparency(r);
    }
    case PictureFormat::Pcx8:
    case PictureFormat::Pcx1:
      return image_from_raster(picture_.raster);
    case PictureFormat::None:
      break;
  }
  return {};
}

void PicBox::face_changed() {
  face_ = QImage();
  update();
}

PixelGrid PicBox::pixel_grid() const {
  return grid_ ? *grid_ : default_pixel_grid(*this, contentsRect());
}

void PicBox::set_pixel_grid(const std::optional<PixelGrid>& grid, bool exact) {
  // Where the rectangle reaches past the pixels, what lies beneath shows
  // there: the control is then not opaque, and the toolkit paints the
  // controls below it first.
  setAttribute(Qt::WA_OpaquePaintEvent, exact);
  setAttribute(Qt::WA_NoSystemBackground, exact);
  if (grid == grid_) return;
  grid_ = grid;
  face_changed();
}

QColor PicBox::fill_colour() const {
  if (back_color_ == kNoColour) return palette().color(QPalette::Button);
  return QColor(back_color_ & 0xFF, (back_color_ >> 8) & 0xFF, (back_color_ >> 16) & 0xFF);
}

bool PicBox::reads_rows(QSize client, QRect* target) const {
  if (picture_.kind != PictureFormat::Jpeg && picture_.kind != PictureFormat::Bmp) return false;
  const QSize size(picture_.width, picture_.height);
  *target = placement(draw_mode_, client, size);
  return target->size() == size;
}

QImage PicBox::draw_face(QSize size) const {
  QImage face(size, QImage::Format_RGB32);
  if (face.isNull()) return face;
  face.fill(fill_colour());
  if (picture_.kind == PictureFormat::None) return face;
  QPainter painter(&face);
  const QRect target = placement(draw_mode_, size, QSize(picture_.width, picture_.height));
  const QImage image = frame_image();
  const QScreen* s = screen();
  if (target.size() != image.size() && (!s || s->depth() > 16))
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, image);
  return face;
}

AreaRect PicBox::compose_face(const AreaRect& rect, Pixel* out, std::ptrdiff_t stride) {
  const PixelGrid grid = pixel_grid();
  const AreaRect r = intersect(rect, {0, 0, grid.width, grid.height});
  if (r.empty()) return {};
  // Row y of r.
  const auto row_at = [&](int y) { return out + (r.y - rect.y + y) * stride + (r.x - rect.x); };
  const QSize client(grid.width, grid.height);
  QRect target;
  if (reads_rows(client, &target)) {
    // A JPEG or BMP at its own size is read straight from its rows, over
    // the fill only where it leaves the client area uncovered.
    const Pixel fill = fill_colour().rgb();
    for (int y = 0; y < r.height; ++y) {
      Pixel* row = row_at(y);
      const int cy = r.y + y;
      const int x0 = std::max(r.x, target.left()), x1 = std::min(r.x + r.width, target.right() + 1);
      if (cy < target.top() || cy > target.bottom() || x0 >= x1) {
        std::fill(row, row + r.width, fill);
        continue;
      }
      std::fill(row, row + (x0 - r.x), fill);
      kept_row_into(picture_, cy - target.top(), x0 - target.left(), x1 - x0, row + (x0 - r.x));
      std::fill(row + (x1 - r.x), row + r.width, fill);
    }
    return r;
  }
  if (face_.size() != client) face_ = draw_face(client);
  if (face_.isNull()) return {};
  for (int y = 0; y < r.height; ++y) {
    const auto* s = reinterpret_cast<const Pixel*>(face_.constScanLine(r.y + y)) + r.x;
    std::copy(s, s + r.width, row_at(y));
  }
  return r;
}

void PicBox::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (border_ != 0) drawFrame(&painter);
  grid_painter_.paint(
      painter, *this, event->region(), pixel_grid(),
      [this](const AreaRect& rect, Pixel* out, std::ptrdiff_t stride) {
        return compose_face(rect, out, stride);
      },
      std::nullopt);
  startup_trace::step("picture control painted");
}

void PicBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && on_left_press_) {
    const QPoint p = picture_point_at(pixel_grid(), device_point_of(*this, *event));
    const Qt::KeyboardModifiers m = event->modifiers();
    const int keys = (m & Qt::ControlModifier ? 1 : 0) + (m & Qt::ShiftModifier ? 2 : 0) +
                     (m & Qt::AltModifier ? 4 : 0);
    on_left_press_(p.x() & 0xFFFF, p.y() & 0xFFFF, keys);
  }
  // The press stays with the panel: nothing beneath it sees it.
  event->accept();
}

}  // namespace sorvane
