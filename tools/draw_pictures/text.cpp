/*
 * Measures and draws interface text in one shared font family. Every path builds its QFont through
 * make_font, so the family that load_interface_font sets holds for all later calls, and it should
 * run before any text is measured or drawn. Text is placed by its ink box, found by drawing it
 * into a scratch image and scanning for covered pixels. draw_text_at_ink moves the pen by that
 * box, draw_text_centred centres the box, and draw_text_fitted searches sizes and spacings for the
 * closest box before centring.
 */
#include "text.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace sorvane::draw {

namespace {

// A function-local static shared by make_font and load_interface_font; assigning through the
// returned reference changes the family for every later call.
QString& family() {
  static QString name = QStringLiteral("WenQuanYi Micro Hei");
  return name;
}

QFont make_font(const TextStyle& style) {
  QFont font(family());
  font.setPixelSize(style.pixel_size);
  font.setBold(style.bold);
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setStyleStrategy(QFont::PreferAntialias);
  font.setKerning(false);
  // Spacing is only set when nonzero, so a zero spacing keeps the font's default spacing.
  if (style.letter_spacing != 0) {
    font.setLetterSpacing(QFont::AbsoluteSpacing, style.letter_spacing);
  }
  return font;
}

}  // namespace

QFont interface_font(const TextStyle& style) { return make_font(style); }

bool load_interface_font() {
  const char* const candidates[] = {
      "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
      "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc",
  };
  // The first candidate file that registers and names at least one family wins; its first family
  // replaces the default name.
  for (const char* path : candidates) {
    const int id = QFontDatabase::addApplicationFont(QString::fromUtf8(path));
    if (id >= 0) {
      const QStringList families = QFontDatabase::applicationFontFamilies(id);
      if (!families.isEmpty()) {
        family() = families.front();
        return true;
      }
    }
  }
  // When no file loads, success depends only on whether the default family is already installed.
  return QFontDatabase::families().contains(family());
}

QRect ink_box(const QString& text, const TextStyle& style) {
  // Measured from the drawn glyphs rather than font metrics, so that the box
  // is exactly the pixels the text touches.
  QImage probe(text_width(text, style) + 2 * style.pixel_size, 3 * style.pixel_size,
               QImage::Format_ARGB32_Premultiplied);
  // With pixel_size 12 and an advance of 50 the probe is 74 x 36, and the pen starts 12 pixels in
  // on a baseline 24 down. That leaves a one-size margin on each side, two sizes above the
  // baseline and one below.
  probe.fill(Qt::transparent);
  const int pen_x = style.pixel_size;
  const int baseline = 2 * style.pixel_size;
  {
    QPainter p(&probe);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(make_font(style));
    p.setPen(Qt::black);
    p.drawText(pen_x, baseline, text);
  }
  // The box starts inverted, so the first covered pixel sets both of its ends.
  int x0 = probe.width();
  int y0 = probe.height();
  int x1 = -1;
  int y1 = -1;
  for (int y = 0; y < probe.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(probe.constScanLine(y));
    for (int x = 0; x < probe.width(); ++x) {
      // Pixels with alpha of 40 or less count as blank, so the faintest antialiased fringe stays
      // out of the box.
      if (qAlpha(line[x]) > 40) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
  }
  // Text that leaves no covered pixel, such as an empty or all-space string, gives a null
  // rectangle.
  if (x1 < 0) return QRect();
  // Corners are relative to the pen and baseline, so glyphs above the baseline give a negative
  // top.
  return QRect(QPoint(x0 - pen_x, y0 - baseline), QPoint(x1 - pen_x, y1 - baseline));
}

int text_width(const QString& text, const TextStyle& style) {
  return QFontMetrics(make_font(style)).horizontalAdvance(text);
}

void draw_text_baseline(QImage& img, int x, int baseline, const QString& text,
                        const TextStyle& style) {
  QPainter p(&img);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setFont(make_font(style));
  p.setOpacity(style.opacity);
  p.setPen(qcolour(style.colour));
  p.drawText(x, baseline, text);
}

void draw_text_at_ink(QImage& img, int left, int top, const QString& text, const TextStyle& style) {
  const QRect ink = ink_box(text, style);
  // The pen is set so the ink lands at (left, top): with ink left 1, ink top -9 and top 20, the
  // pen x is left - 1 and the baseline is 29.
  draw_text_baseline(img, left - ink.left(), top - ink.top(), text, style);
}

void draw_text_centred(QImage& img, const QRect& box, const QString& text, const TextStyle& style) {
  const QRect ink = ink_box(text, style);
  // Integer division drops an odd leftover pixel, which shifts the ink towards the top-left.
  const int left = box.left() + (box.width() - ink.width()) / 2;
  const int top = box.top() + (box.height() - ink.height()) / 2;
  draw_text_at_ink(img, left, top, text, style);
}

void draw_text_fitted(QImage& img, const QRect& box, const QString& text, const TextStyle& style,
                      const FitRange& range) {
  // Pick the pixel size and letter spacing whose ink box comes closest to
  // the box (height weighs more: a label's size is read from its height),
  // then centre the ink in it.
  TextStyle s = style;
  TextStyle best = style;
  // The starting cost is above any cost the loop can produce, so the first candidate always
  // replaces it.
  int best_cost = 1 << 20;
  for (int px = range.smallest; px <= range.largest; ++px) {
    for (int spacing = 0; spacing <= range.widest_spacing; ++spacing) {
      s.pixel_size = px;
      s.letter_spacing = spacing;
      const QRect ink = ink_box(text, s);
      // For a 40 x 10 box, ink of 38 x 10 costs 2 and ink of 41 x 10 costs 101. Any overflow adds
      // 100, so a fitting candidate wins unless its error is that large. The comparison is strict,
      // so ties keep the smallest size and spacing.
      const int cost = std::abs(ink.width() - box.width()) + 3 * std::abs(ink.height() - box.height()) +
                       (ink.width() > box.width() || ink.height() > box.height() ? 100 : 0);
      if (cost < best_cost) {
        best_cost = cost;
        best = s;
      }
    }
  }
  // The chosen style's ink box is measured again here during centring.
  draw_text_centred(img, box, text, best);
}

}  // namespace sorvane::draw
