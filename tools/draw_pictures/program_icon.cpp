// The program's own icon: a glossy green round badge bearing a window of
// four coloured panes, with graded alpha along its circular edge. It is
// drawn in a 32-unit design grid at whatever size is asked for, so that
// every size the desktop shows is drawn at that size rather than scaled
// from another.

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSvgGenerator>

#include <cmath>

#include "pictures.h"

namespace sorvane::draw {

namespace {

// Below 32 pixels the window emblem's edges are moved onto whole pixels of
// the target size, so that its frame and panes stay crisp instead of being
// smeared over two pixels. At 32 and above the design is drawn as it is.
class Grid {
 public:
  explicit Grid(int size) : unit_(size / 32.0), snap_(size < 32) {}

  QRectF rect(double x, double y, double w, double h) const {
    if (!snap_) return QRectF(x, y, w, h);
    const double left = on_pixel(x), top = on_pixel(y);
    return QRectF(left, top, std::max(on_pixel(x + w) - left, 1.0 / unit_),
                  std::max(on_pixel(y + h) - top, 1.0 / unit_));
  }

 private:
  // The design coordinate v moved to the nearest pixel edge.
  double on_pixel(double v) const { return std::round(v * unit_) / unit_; }

  double unit_;
  bool snap_;
};

// Paints the icon in design units (0-32 both ways); the painter's
// transformation maps them to the target.
void paint_program_icon(QPainter& p, const Grid& grid, bool small) {
  p.setRenderHint(QPainter::Antialiasing, true);
  // The badge with a darker rim.
  QRadialGradient g(QPointF(13, 10), 20);
  g.setColorAt(0, QColor(130, 222, 96));
  g.setColorAt(0.7, QColor(52, 160, 40));
  g.setColorAt(1, QColor(26, 110, 24));
  p.setPen(QPen(QColor(20, 92, 22), 1.0));
  p.setBrush(g);
  p.drawEllipse(QRectF(1, 1, 30, 30));
  // The emblem: a small application window, a white frame with a title
  // strip over a two-by-two grid of panes in four colours.
  const QRectF frame = grid.rect(7.5, 8, 17, 16);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(22, 96, 24, 110));
  p.drawRoundedRect(frame.translated(0.6, 0.8), 1.8, 1.8);
  p.setBrush(QColor(250, 252, 248));
  p.drawRoundedRect(frame, small ? 1.0 : 1.8, small ? 1.0 : 1.8);
  // The title strip's button: too small to read below 24 pixels.
  if (!small) {
    p.setBrush(QColor(60, 140, 52));
    p.drawEllipse(QRectF(20.3, 9.3, 2, 2));
  }
  const QColor panes[4] = {QColor(255, 146, 40), QColor(40, 190, 210), QColor(226, 70, 140),
                           QColor(138, 92, 226)};
  const QRectF cells[4] = {grid.rect(9, 12.5, 6.6, 4.9), grid.rect(16.4, 12.5, 6.6, 4.9),
                           grid.rect(9, 18.1, 6.6, 4.4), grid.rect(16.4, 18.1, 6.6, 4.4)};
  for (int i = 0; i < 4; ++i) {
    QLinearGradient pg(cells[i].topLeft(), cells[i].bottomRight());
    pg.setColorAt(0, panes[i].lighter(130));
    pg.setColorAt(1, panes[i]);
    p.setBrush(small ? QBrush(panes[i]) : QBrush(pg));
    p.drawRect(cells[i]);
  }
  // Gloss: a soft white ellipse over the upper half.
  QLinearGradient gloss(0, 2, 0, 16);
  gloss.setColorAt(0, QColor(255, 255, 255, small ? 110 : 150));
  gloss.setColorAt(1, QColor(255, 255, 255, 0));
  p.setBrush(gloss);
  p.drawEllipse(QRectF(4.5, 2, 23, 14));
}

}  // namespace

QImage draw_program_icon(int size) {
  // Drawn eight times larger and averaged down: a smooth, graded edge.
  constexpr int kScale = 8;
  const int big_side = size * kScale;
  QImage big(big_side, big_side, QImage::Format_ARGB32_Premultiplied);
  big.fill(Qt::transparent);
  {
    QPainter p(&big);
    p.scale(big_side / 32.0, big_side / 32.0);
    paint_program_icon(p, Grid(size), size < 24);
  }
  return big.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
      .convertToFormat(QImage::Format_ARGB32);
}

Bytes draw_program_icon_svg() {
  QByteArray svg;
  QBuffer buffer(&svg);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(QSize(256, 256));
  generator.setViewBox(QRectF(0, 0, 32, 32));
  generator.setTitle(QStringLiteral("Sorvane"));
  generator.setDescription(QStringLiteral("The Sorvane program icon"));
  {
    QPainter p(&generator);
    paint_program_icon(p, Grid(32), false);
  }
  return Bytes(svg.begin(), svg.end());
}

}  // namespace sorvane::draw
