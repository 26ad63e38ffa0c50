// The panel: the client's service-icon management dialog, 372 x 435 logical
// pixels, listing the same 144 icons the overlay shows lit, none of them
// hidden. At a display scale it is laid out in logical pixels as the card
// is (scaled_canvas.h).

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "icons.h"
#include "pictures.h"
#include "scaled_canvas.h"
#include "text.h"

namespace sorvane::draw {

namespace {

// The outline colour, laid down last by draw_panel over everything at the dialog's edge.
constexpr Rgb kBorder{114, 116, 115};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kListFrame{160, 196, 228};
constexpr Rgb kText{34, 34, 34};

// The sides stop two pixels short of each corner so the corner loop can shape them; at w = 372 the
// top rule covers x 2-369 and the left rule y 2-432. This must run after draw_title_band, whose
// fill starts at (1, 1) and would otherwise cover the diagonal border pixel.
void draw_outline(ScaledCanvas& c) {
  const int w = kPanelWidth;
  const int h = kPanelHeight;
  c.hline(2, w - 3, 0, kBorder);
  c.hline(2, w - 3, h - 1, kBorder);
  c.vline(0, 2, h - 3, kBorder);
  c.vline(w - 1, 2, h - 3, kBorder);
  // Slightly rounded corners: one diagonal pixel, the outermost one left to
  // the light desktop grey behind the dialog.
  const Rgb outside{236, 236, 236};
  const QPoint corners[4] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}};
  // For corner (371, 0), dx = -1 and dy = 1: (371, 0) takes the desktop grey, (370, 0) and (371,
  // 1) the 0.45 mix, and (370, 1) the border colour, stepping the line inward.
  for (const QPoint& at : corners) {
    const int dx = at.x() == 0 ? 1 : -1;
    const int dy = at.y() == 0 ? 1 : -1;
    c.put(at.x(), at.y(), outside);
    c.put(at.x() + dx, at.y(), mix(kBorder, outside, 0.45));
    c.put(at.x(), at.y() + dy, mix(kBorder, outside, 0.45));
    c.put(at.x() + dx, at.y() + dy, kBorder);
  }
}

// Paints through a QPainter scaled to logical units, so the antialiased shape is rasterised at
// device resolution rather than enlarged from scale 1.
void draw_logo(ScaledCanvas& c, int x, int y) {
  // Our client's small mark: a round blue speech bubble with a white spark.
  QPainter p(&c.image());
  c.to_logical(p);
  p.setRenderHint(QPainter::Antialiasing, true);
  QLinearGradient g(0, y, 0, y + 15);
  g.setColorAt(0, QColor(96, 176, 246));
  g.setColorAt(1, QColor(28, 110, 210));
  QPainterPath bubble;
  bubble.addEllipse(QRectF(x + 0.5, y + 0.5, 14, 12));
  QPolygonF tail;
  tail << QPointF(x + 3, y + 10) << QPointF(x + 2, y + 14.5) << QPointF(x + 7, y + 11.5);
  bubble.addPolygon(tail);
  p.setPen(QPen(QColor(20, 86, 170), 0.9));
  p.setBrush(g);
  // simplified() merges the ellipse and the tail into one outline, so the pen strokes their union
  // and no seam crosses the bubble.
  p.drawPath(bubble.simplified());
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255));
  QPainterPath spark;
  const double cx = x + 7.5;
  const double cy = y + 6.5;
  // Four quadratic curves join points 4 units from the centre, with control points only 0.6 off
  // it, pinching the shape into a four-pointed star.
  spark.moveTo(cx, cy - 4);
  spark.quadTo(cx + 0.6, cy - 0.6, cx + 4, cy);
  spark.quadTo(cx + 0.6, cy + 0.6, cx, cy + 4);
  spark.quadTo(cx - 0.6, cy + 0.6, cx - 4, cy);
  spark.quadTo(cx - 0.6, cy - 0.6, cx, cy - 4);
  p.drawPath(spark);
}

void draw_title_band(ScaledCanvas& c) {
  // QRect(1, 1, 370, 23) spans x 1-370 and y 1-23, leaving column 0, column 371 and row 0 to the
  // outline; row 24 then closes the band.
  c.fill_vgradient(QRect(1, 1, 370, 23), Rgb{250, 252, 255}, Rgb{232, 241, 250}, 1, 0x9A1u);
  c.hline(1, 370, 24, Rgb{214, 226, 238});
  draw_logo(c, 8, 4);
  TextStyle title;
  title.colour = Rgb{20, 20, 20};
  c.text_fitted(QRect(QPoint(31, 6), QPoint(113, 18)), QStringLiteral("服务图标管理"), title);
  // The close cross in its button cell x 336-359, y 2-15.
  const Rgb cross{110, 112, 114};
  QPainter p(&c.image());
  c.to_logical(p);
  p.setRenderHint(QPainter::Antialiasing, true);
  // The pen width is in logical units, so the scaled painter widens it with everything else; the
  // two diagonals cross at (348, 9), near the middle of the button cell.
  p.setPen(QPen(QColor(cross.r, cross.g, cross.b), 1.6, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(QPointF(344, 5), QPointF(352, 13));
  p.drawLine(QPointF(352, 5), QPointF(344, 13));
}

// In the bullet loop, column 18 + i runs from row 63 + i to 69 - i, which is 7, 5, 3 and then 1
// pixel tall: a right-pointing triangle centred on row 66.
void draw_texts(ScaledCanvas& c) {
  TextStyle s;
  s.colour = kText;
  c.text_at_ink(15, 43, QStringLiteral("点击图标即可隐藏该服务，隐藏后好友将看不到它。"), s);
  // Caption with a small bullet before it.
  for (int i = 0; i < 4; ++i) c.vline(18 + i, 63 + i, 69 - i, Rgb{90, 140, 200});
  TextStyle cap;
  cap.colour = Rgb{40, 40, 40};
  cap.bold = true;
  c.text_fitted(QRect(QPoint(27, 61), QPoint(100, 71)), QStringLiteral("可隐藏的图标"), cap);
}

void draw_list(ScaledCanvas& c) {
  // The corners are inclusive, so the white list spans x 13-362 and y 80-367, with its one-pixel
  // frame on those outermost rows and columns.
  const QRect frame(QPoint(13, 80), QPoint(362, 367));
  c.fill(frame, kWhite);
  c.hline(frame.left(), frame.right(), frame.top(), kListFrame);
  c.hline(frame.left(), frame.right(), frame.bottom(), kListFrame);
  c.vline(frame.left(), frame.top(), frame.bottom(), kListFrame);
  c.vline(frame.right(), frame.top(), frame.bottom(), kListFrame);

  auto column_x = [](int column) { return 18 + 23 * column; };
  // Icons are requested at the device size and placed at the device point of their logical corner,
  // so at any scale they are redrawn rather than enlarged.
  const int icon_size = c.device_length(kIconSize);
  // index runs unbroken through both groups: 14 + 8 icons above the rule and 8 × 14 + 10 below,
  // 144 in all, the same count and order as the overlay's rows (16 + 6 + 7 × 16 + 10).
  int index = 0;
  for (int k = 0; k < 14; ++k) c.draw_image(column_x(k), 83, icon_lit(index++, icon_size));
  for (int k = 0; k < 8; ++k) c.draw_image(column_x(k), 107, icon_lit(index++, icon_size));
  c.hline(18, 345, 135, Rgb{222, 222, 222});
  for (int r = 0; r < 9; ++r) {
    // Row r's top is 147 + 24r, so the short last row, r = 8, starts at y 339.
    const int count = r == 8 ? 10 : 14;
    for (int k = 0; k < count; ++k) c.draw_image(column_x(k), 147 + 24 * r, icon_lit(index++, icon_size));
  }

  // The thin scroll indicator along the right edge.
  c.fill(QRect(QPoint(354, 82), QPoint(360, 365)), Rgb{244, 246, 248});
  // The track fill comes after the icons, so it covers any of them reaching x 354-360; a 2.5
  // radius on a 5-wide thumb rounds its ends fully.
  QPainter p(&c.image());
  c.to_logical(p);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(196, 204, 214));
  p.drawRoundedRect(QRectF(355, 84, 5, 210), 2.5, 2.5);
}

void draw_link(ScaledCanvas& c) {
  TextStyle s;
  s.colour = Rgb{40, 130, 220};
  c.text_fitted(QRect(QPoint(284, 374), QPoint(356, 384)), QStringLiteral("取消全部隐藏"), s);
  // The underline sits on the row just below the text box and spans the same x 284-356.
  c.hline(284, 356, 385, Rgb{110, 170, 232});
}

// disabled wins over is_default for the border and text colours, but is_default still adds the
// blue inner ring.
void draw_button(ScaledCanvas& c, const QRect& r, const QString& text, bool is_default, bool disabled) {
  const Rgb border = disabled ? Rgb{190, 192, 194} : (is_default ? Rgb{60, 126, 204} : Rgb{140, 144, 148});
  const Rgb top = disabled ? Rgb{246, 246, 246} : Rgb{255, 255, 255};
  const Rgb bottom = disabled ? Rgb{238, 238, 238} : Rgb{228, 232, 236};
  // The face fills only inside the border ring, and each rule stops one pixel short of its ends,
  // so the four corner pixels keep what lies beneath, here the panel's white fill.
  c.fill_vgradient(r.adjusted(1, 1, -1, -1), top, bottom, 0, 0);
  c.hline(r.left() + 1, r.right() - 1, r.top(), border);
  c.hline(r.left() + 1, r.right() - 1, r.bottom(), border);
  c.vline(r.left(), r.top() + 1, r.bottom() - 1, border);
  c.vline(r.right(), r.top() + 1, r.bottom() - 1, border);
  if (is_default) {
    // The default button's blue inner highlight.
    const Rgb glow{164, 206, 246};
    // This ring overwrites the face's outermost ring, just inside the border.
    c.hline(r.left() + 1, r.right() - 1, r.top() + 1, glow);
    c.hline(r.left() + 1, r.right() - 1, r.bottom() - 1, glow);
    c.vline(r.left() + 1, r.top() + 1, r.bottom() - 1, glow);
    c.vline(r.right() - 1, r.top() + 1, r.bottom() - 1, glow);
  }
  TextStyle s;
  s.colour = disabled ? Rgb{160, 160, 160} : kText;
  c.text_centred(r, text, s);
}

}  // namespace

// The buttons are 69 logical pixels wide (133-201) with 10-pixel gaps; the outline comes last so
// its corner pixels override the title band's fill.
QImage draw_panel(double scale) {
  QImage img = new_canvas(device_edge(kPanelWidth, scale), device_edge(kPanelHeight, scale), kWhite);
  ScaledCanvas c(img, scale);
  draw_title_band(c);
  draw_texts(c);
  draw_list(c);
  draw_link(c);
  draw_button(c, QRect(QPoint(133, 405), QPoint(201, 426)), QStringLiteral("确定"), true, false);
  draw_button(c, QRect(QPoint(212, 405), QPoint(280, 426)), QStringLiteral("取消"), false, false);
  draw_button(c, QRect(QPoint(291, 405), QPoint(359, 426)), QStringLiteral("应用"), false, true);
  draw_outline(c);
  return img;
}

}  // namespace sorvane::draw
