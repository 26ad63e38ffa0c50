/*
 * Draws made-up desktop screenshots and the other pictures of the corpus: a wallpaper, desktop
 * icons, application windows and a taskbar, plus photographs, text pages, and pictures in the
 * colours of the card's divider. Each picture comes from a seed through one Dice, and every
 * drawing step takes its random numbers from that Dice in turn. The order of the calls, and of the
 * draws inside them, therefore fixes the picture: adding or moving one draw changes everything
 * drawn after it. Sizes are given in logical pixels and are multiplied by the scale, either
 * through scaled() or by scaling the painter. A keep_clear rectangle reserves the card's place so
 * that no icon, window or window shadow lands on it.
 */
#include "desktop.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "canvas.h"
#include "card.h"
#include "header_photo.h"
#include "icons.h"
#include "pictures.h"
#include "text.h"

namespace sorvane::draw {

namespace {

// A logical height. Windows are placed above it, and the taskbar is drawn over whatever reaches
// below.
constexpr int kTaskbarHeight = 40;  // logical pixels

// Rounds to the nearest device pixel: 12 at 1.25 gives 15, and 90 at 1.75 gives 158 (157.5 rounds
// away from zero).
int scaled(int v, double scale) { return static_cast<int>(std::lround(v * scale)); }

QFont font_of(int pixel_size, bool bold = false) {
  TextStyle s;
  s.pixel_size = pixel_size;
  s.bold = bold;
  return interface_font(s);
}

// Made-up words for file names, menus and pages of text.
const char* const kWords[] = {
    "report", "notes", "budget", "holiday", "photos", "draft", "summary", "music",
    "project", "letter", "invoice", "plan", "garden", "recipe", "archive", "travel",
    "meeting", "ideas", "backup", "design", "river", "lantern", "orchard", "paper"};
// word() and the CJK picks use below(24) and below(6), which match these two arrays' lengths, so
// the counts must change together.
const char16_t* const kCjkLines[] = {
    u"会议纪要：下周一上午十点在三楼讨论新版界面。", u"请把报表在周五之前发给我，谢谢。",
    u"今天天气不错，适合出去走走。", u"第二章　山路与河流", u"记得买牛奶、面包和两个苹果。",
    u"备份已完成，共 1024 个文件。"};

QString word(Dice& dice) { return QString::fromLatin1(kWords[dice.below(24)]); }

// Capitalises the first word and adds a full stop. Every caller here asks for at least two words,
// so s[0] exists.
QString sentence(Dice& dice, int words) {
  QString s;
  for (int i = 0; i < words; ++i) {
    if (i > 0) s += QLatin1Char(' ');
    s += word(dice);
  }
  s[0] = s[0].toUpper();
  return s + QLatin1Char('.');
}

// Thirty white radial gradients, with radii from 2 to 12 % of the width, each fading from alpha 50
// to nothing, soften the gradient under them.
void light_circles(QPainter& p, QSize size, Dice& dice) {
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 30; ++i) {
    const double r = dice.range(0.02, 0.12) * size.width();
    QRadialGradient g(QPointF(dice.range(0, size.width()), dice.range(0, size.height())), r);
    g.setColorAt(0, QColor(255, 255, 255, 50));
    g.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(g);
    p.drawEllipse(g.center(), r, r);
  }
}

// Four bands, each drawn over the last and lower down. The base line moves from 45 % to 84 % of
// the height and the wave swings 5 % either way. The hue turns 20 degrees per band and the value
// drops from 150 to 75, so nearer hills are darker.
void rolling_hills(QPainter& p, QSize size, int hue, Dice& dice) {
  p.setPen(Qt::NoPen);
  for (int layer = 0; layer < 4; ++layer) {
    QPainterPath hill;
    const double base = size.height() * (0.45 + 0.13 * layer);
    hill.moveTo(0, size.height());
    for (int x = 0; x <= 16; ++x) {
      const double wave = std::sin(x * 0.7 + layer * 1.3 + dice.range(0, 0.4));
      hill.lineTo(size.width() * x / 16.0, base + wave * size.height() * 0.05);
    }
    hill.lineTo(size.width(), size.height());
    p.setBrush(QColor::fromHsv((hue + 20 * layer) % 360, 120, 150 - 25 * layer));
    p.drawPath(hill);
  }
}

// A gradient, with circles of light or hills over it, or a photograph.
QImage draw_wallpaper(QSize size, Dice& dice) {
  // Style 3 (one in four) is a photo. Styles 0 to 2 share the gradient, and 1 and 2 add circles or
  // hills over it.
  const int style = dice.below(4);
  if (style == 3) return draw_photo(size, static_cast<std::uint32_t>(dice.below(1000)));
  QImage img(size, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QColor a = QColor::fromHsv(dice.below(360), 60 + dice.below(120), 90 + dice.below(120));
  const QColor b = QColor::fromHsv(dice.below(360), 60 + dice.below(120), 40 + dice.below(160));
  // The gradient ends at a random x along the bottom, so its direction varies from vertical to
  // diagonal.
  QLinearGradient g(0, 0, size.width() * dice.range(0, 1), size.height());
  g.setColorAt(0, a);
  g.setColorAt(1, b);
  p.fillRect(img.rect(), g);
  if (style == 1) light_circles(p, size, dice);
  if (style == 2) rolling_hills(p, size, b.hsvHue(), dice);
  return img;
}

// Draws in logical pixels on a painter that is already scaled; the bar is 30 high, and the body
// below starts at 30. The title stops 120 short of the right edge to leave room for the three
// buttons.
void draw_title_bar(QPainter& p, const QRectF& r, const QString& title, bool dark, Dice& dice) {
  const QColor bar = dark ? QColor(45, 47, 52) : QColor::fromHsv(dice.below(360), dice.below(40), 235);
  p.fillRect(QRectF(r.left(), r.top(), r.width(), 30), bar);
  p.setPen(dark ? QColor(230, 230, 230) : QColor(30, 30, 30));
  p.setFont(font_of(12));
  p.drawText(QRectF(r.left() + 12, r.top(), r.width() - 120, 30), Qt::AlignVCenter | Qt::AlignLeft, title);
  // Minimise, maximise and close.
  const double right = r.right();
  p.setPen(QPen(dark ? QColor(220, 220, 220) : QColor(60, 60, 60), 1));
  // The .5 offsets put one-pixel lines on pixel centres at 100 %.
  p.drawLine(QPointF(right - 100, r.top() + 15.5), QPointF(right - 90, r.top() + 15.5));
  p.drawRect(QRectF(right - 65.5, r.top() + 10.5, 10, 10));
  p.drawLine(QPointF(right - 30, r.top() + 10), QPointF(right - 20, r.top() + 20));
  p.drawLine(QPointF(right - 20, r.top() + 10), QPointF(right - 30, r.top() + 20));
}

void draw_file_manager(QPainter& p, const QRectF& body, Dice& dice) {
  p.fillRect(body, QColor(250, 250, 250));
  const QRectF side(body.left(), body.top(), 150, body.height());
  p.fillRect(side, QColor(238, 240, 243));
  p.setFont(font_of(12));
  const char* const places[] = {"Home", "Desktop", "Documents", "Downloads", "Music", "Pictures", "Trash"};
  for (int i = 0; i < 7; ++i) {
    p.setPen(QColor(50, 50, 60));
    p.drawText(QPointF(side.left() + 30, side.top() + 28 + 26 * i), QString::fromLatin1(places[i]));
    p.fillRect(QRectF(side.left() + 10, side.top() + 18 + 26 * i, 12, 10), QColor(110, 150, 210));
  }
  // A grid of folders and files.
  const int columns = std::max(1, static_cast<int>((body.width() - 170) / 90));
  // Cells are 90 wide and 86 high, starting at x 170, past the 150-wide sidebar; a 600-wide body
  // gives (600 - 170) / 90 = 4 columns. The loop stops at the first cell that does not fit, so
  // short windows show fewer of the 24 items.
  for (int i = 0; i < 24; ++i) {
    const double x = body.left() + 170 + 90 * (i % columns);
    const double y = body.top() + 16 + 86 * (i / columns);
    if (y + 80 > body.bottom()) break;
    // Two items in three are folders.
    const bool folder = dice.below(3) != 0;
    p.setPen(Qt::NoPen);
    if (folder) {
      p.setBrush(QColor(240, 190, 70));
      p.drawRoundedRect(QRectF(x + 18, y + 8, 20, 8), 2, 2);
      p.setBrush(QColor(250, 205, 90));
      p.drawRoundedRect(QRectF(x + 18, y + 12, 48, 36), 3, 3);
    } else {
      p.setBrush(QColor(255, 255, 255));
      p.setPen(QColor(170, 170, 180));
      p.drawRect(QRectF(x + 28.5, y + 4.5, 30, 40));
      p.setPen(QColor(150, 160, 200));
      for (int l = 0; l < 5; ++l) p.drawLine(QPointF(x + 33, y + 12 + 6 * l), QPointF(x + 54, y + 12 + 6 * l));
    }
    p.setPen(QColor(40, 40, 40));
    p.drawText(QRectF(x, y + 52, 86, 20), Qt::AlignHCenter | Qt::AlignTop, word(dice));
  }
}

void draw_text_editor(QPainter& p, const QRectF& body, Dice& dice) {
  p.fillRect(body, QColor(255, 255, 255));
  p.fillRect(QRectF(body.left(), body.top(), body.width(), 26), QColor(244, 244, 244));
  p.setFont(font_of(12));
  p.setPen(QColor(40, 40, 40));
  const char* const menu[] = {"File", "Edit", "View", "Search", "Tools", "Help"};
  for (int i = 0; i < 6; ++i) p.drawText(QPointF(body.left() + 10 + 56 * i, body.top() + 18), QString::fromLatin1(menu[i]));
  p.fillRect(QRectF(body.left(), body.top() + 26, 40, body.height() - 26), QColor(240, 240, 240));
  for (int line = 0; body.top() + 48 + 18 * line < body.bottom(); ++line) {
    p.setPen(QColor(150, 150, 150));
    p.drawText(QPointF(body.left() + 8, body.top() + 46 + 18 * line), QString::number(line + 1));
    p.setPen(QColor(30, 30, 30));
    const QString text = dice.below(4) == 0 ? QString::fromUtf16(kCjkLines[dice.below(6)])
                                             : sentence(dice, 3 + dice.below(8));
    p.drawText(QPointF(body.left() + 50, body.top() + 46 + 18 * line), text);
  }
}

// A toolbar with a rounded address field and a 60-high coloured banner, then paragraphs 22 apart;
// at one step in five a 110-high picture block takes a paragraph's place.
void draw_browser(QPainter& p, const QRectF& body, Dice& dice) {
  p.fillRect(body, QColor(255, 255, 255));
  p.fillRect(QRectF(body.left(), body.top(), body.width(), 40), QColor(222, 225, 230));
  p.setBrush(QColor(255, 255, 255));
  p.setPen(QColor(200, 200, 205));
  p.drawRoundedRect(QRectF(body.left() + 90, body.top() + 7, body.width() - 180, 26), 13, 13);
  p.setFont(font_of(12));
  p.setPen(QColor(60, 60, 60));
  p.drawText(QPointF(body.left() + 106, body.top() + 25), QStringLiteral("https://example.org/") + word(dice));
  const QColor accent = QColor::fromHsv(dice.below(360), 150, 200);
  p.fillRect(QRectF(body.left(), body.top() + 40, body.width(), 60), accent);
  p.setPen(QColor(255, 255, 255));
  p.setFont(font_of(22, true));
  p.drawText(QPointF(body.left() + 30, body.top() + 80), sentence(dice, 3));
  p.setFont(font_of(13));
  double y = body.top() + 130;
  while (y < body.bottom() - 10) {
    if (dice.below(5) == 0) {
      p.fillRect(QRectF(body.left() + 30, y - 12, 160, 100), QColor::fromHsv(dice.below(360), 80, 210));
      y += 110;
      continue;
    }
    p.setPen(QColor(40, 40, 40));
    p.drawText(QPointF(body.left() + 30, y), sentence(dice, 5 + dice.below(7)));
    y += 22;
  }
}

// Lines are 18 pixels apart down to the bottom; one in three is a green prompt and the rest are
// grey text.
void draw_terminal(QPainter& p, const QRectF& body, Dice& dice) {
  p.fillRect(body, QColor(30, 32, 36));
  p.setFont(font_of(13));
  for (double y = body.top() + 20; y < body.bottom() - 4; y += 18) {
    const bool prompt = dice.below(3) == 0;
    p.setPen(prompt ? QColor(120, 220, 120) : QColor(210, 210, 210));
    p.drawText(QPointF(body.left() + 8, y),
               prompt ? QStringLiteral("user@host:~$ ls ") + word(dice) : sentence(dice, 2 + dice.below(6)));
  }
}

// An info icon, a wrapped message, and Cancel and OK buttons in the bottom-right corner, with OK
// filled blue.
void draw_dialog(QPainter& p, const QRectF& body, Dice& dice) {
  p.fillRect(body, QColor(240, 240, 240));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(60, 120, 220));
  p.drawEllipse(QRectF(body.left() + 20, body.top() + 20, 32, 32));
  p.setPen(QColor(255, 255, 255));
  p.setFont(font_of(20, true));
  p.drawText(QRectF(body.left() + 20, body.top() + 20, 32, 32), Qt::AlignCenter, QStringLiteral("i"));
  p.setPen(QColor(20, 20, 20));
  p.setFont(font_of(12));
  p.drawText(QRectF(body.left() + 66, body.top() + 20, body.width() - 80, 60),
             Qt::TextWordWrap, sentence(dice, 8 + dice.below(6)));
  for (int i = 0; i < 2; ++i) {
    const QRectF button(body.right() - 180 + 88 * i, body.bottom() - 38, 80, 26);
    p.setBrush(i == 1 ? QColor(60, 120, 220) : QColor(253, 253, 253));
    p.setPen(QColor(160, 160, 170));
    p.drawRoundedRect(button, 3, 3);
    p.setPen(i == 1 ? QColor(255, 255, 255) : QColor(20, 20, 20));
    p.drawText(button, Qt::AlignCenter, i == 1 ? QStringLiteral("OK") : QStringLiteral("Cancel"));
  }
}

enum class WindowKind { kFileManager, kTextEditor, kBrowser, kTerminal, kDialog };

// Logical sizes: dialogs are smallest, terminals medium, and every other kind 520 to 980 by 380 to
// 700.
QSizeF logical_size_of(WindowKind kind, Dice& dice) {
  switch (kind) {
    case WindowKind::kDialog: return QSizeF(dice.range(320, 440), dice.range(150, 200));
    case WindowKind::kTerminal: return QSizeF(dice.range(500, 760), dice.range(300, 460));
    default: return QSizeF(dice.range(520, 980), dice.range(380, 700));
  }
}

// Draws a window of the given kind whose frame covers device rectangle r.
void draw_window(QImage& img, const QRect& r, WindowKind kind, double scale, Dice& dice) {
  // Drawn first because it opens its own painter on img. Qt allows one active painter per image,
  // so that painter must finish before p starts.
  draw_window_shadow(img, r, scale);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  // The clip, translation and scaling come before any drawing, so the contents are drawn in
  // logical pixels and nothing spills outside r.
  p.setClipRect(r);
  p.translate(r.topLeft());
  p.scale(scale, scale);
  const QRectF frame(0, 0, r.width() / scale, r.height() / scale);
  // Terminals are always dark and other windows one in four times; for terminals the short-circuit
  // skips the draw, so one fewer value is taken.
  const bool dark = kind == WindowKind::kTerminal || dice.below(4) == 0;
  // All five titles are built on each call, so three words are drawn whatever the kind. The
  // array's order must follow WindowKind because the kind indexes it.
  const QString titles[] = {QStringLiteral("Files - ") + word(dice), word(dice) + QStringLiteral(".txt - Editor"),
                            word(dice) + QStringLiteral(" - Browser"), QStringLiteral("Terminal"),
                            QStringLiteral("Message")};
  draw_title_bar(p, frame, titles[static_cast<int>(kind)], dark, dice);
  const QRectF body(0, 30, frame.width(), frame.height() - 30);
  switch (kind) {
    case WindowKind::kFileManager: draw_file_manager(p, body, dice); break;
    case WindowKind::kTextEditor: draw_text_editor(p, body, dice); break;
    case WindowKind::kBrowser: draw_browser(p, body, dice); break;
    case WindowKind::kTerminal: draw_terminal(p, body, dice); break;
    case WindowKind::kDialog: draw_dialog(p, body, dice); break;
  }
  p.setBrush(Qt::NoBrush);
  // A pen 1 / scale wide is one device pixel, and the half-pixel inset puts the border on the
  // frame's outermost pixels.
  p.setPen(QPen(QColor(0, 0, 0, 90), 1 / scale));
  p.drawRect(frame.adjusted(0.5 / scale, 0.5 / scale, -0.5 / scale, -0.5 / scale));
}

// draw_desktop draws this last, so it covers the parts of windows that hang below the usable
// height.
void draw_taskbar(QImage& img, double scale, Dice& dice) {
  const int h = scaled(kTaskbarHeight, scale);
  const QRect bar(0, img.height() - h, img.width(), h);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  // Two taskbars in three are dark.
  const bool dark = dice.below(3) != 0;
  p.fillRect(bar, dark ? QColor(32, 34, 40) : QColor(235, 238, 242));
  p.translate(bar.topLeft());
  p.scale(scale, scale);
  // Start button, a few program buttons with icons, the clock.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 130, 230));
  p.drawRoundedRect(QRectF(8, 8, 24, 24), 4, 4);
  for (int i = 0; i < 6; ++i) {
    const QImage icon = icon_lit(dice.below(kIconCount), kIconSize);
    p.drawImage(QRectF(52 + 44 * i, 8, 24, 24), icon);
    // The first three program buttons get a 3-high underline near the bar's bottom.
    if (i < 3) p.fillRect(QRectF(50 + 44 * i, 36, 28, 3), QColor(90, 160, 240));
  }
  p.setPen(dark ? QColor(230, 230, 230) : QColor(20, 20, 20));
  p.setFont(font_of(12));
  // The clock is centred in a 100-wide slot that ends 10 logical pixels short of the right edge.
  // The time is random: hours 8 to 19 and minutes 10 to 59.
  p.drawText(QRectF(img.width() / scale - 110, 0, 100, kTaskbarHeight), Qt::AlignCenter,
             QStringLiteral("%1:%2").arg(8 + dice.below(12)).arg(10 + dice.below(50)));
}

// Desktop icons down the left edge.
void draw_desktop_icons(QImage& img, double scale, Dice& dice, const QRect& keep_clear) {
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  // This painter is not scaled, so the font and every size are scaled by hand.
  p.setFont(font_of(scaled(12, scale)));
  const int count = 3 + dice.below(6);
  for (int i = 0; i < count; ++i) {
    // Cells run down the left edge every 90 logical pixels. A cell that crosses keep_clear is
    // skipped without its icon or label, so no draws are taken for it. An empty keep_clear
    // intersects nothing.
    const QRect cell(scaled(12, scale), scaled(12 + 90 * i, scale), scaled(76, scale), scaled(80, scale));
    if (cell.intersects(keep_clear)) continue;
    const QImage icon = icon_lit(dice.below(kIconCount), scaled(40, scale));
    p.drawImage(cell.left() + (cell.width() - icon.width()) / 2, cell.top() + scaled(4, scale), icon);
    p.setPen(QColor(0, 0, 0, 120));
    const QString label = word(dice);
    // The label is drawn first one pixel down and right in translucent black as a shadow, then in
    // white on top.
    p.drawText(cell.adjusted(1, scaled(48, scale) + 1, 1, 1), Qt::AlignHCenter | Qt::AlignTop, label);
    p.setPen(QColor(255, 255, 255));
    p.drawText(cell.adjusted(0, scaled(48, scale), 0, 0), Qt::AlignHCenter | Qt::AlignTop, label);
  }
}

// Places up to `count` windows anywhere off keep_clear; some lie right
// beside it.
void draw_windows(QImage& img, double scale, Dice& dice, const QRect& keep_clear, int count) {
  const int usable_height = img.height() - scaled(kTaskbarHeight, scale);
  // i counts the windows drawn and tries counts every attempt; after 200 attempts, fewer than
  // count windows may have been drawn.
  for (int i = 0, tries = 0; i < count && tries < 200; ++tries) {
    const auto kind = static_cast<WindowKind>(dice.below(5));
    const QSizeF logical = logical_size_of(kind, dice);
    const QSize size(scaled(static_cast<int>(logical.width()), scale),
                     scaled(static_cast<int>(logical.height()), scale));
    // x runs from -w/4 to W - 3w/4 - 1, so a window may hang a quarter of its width off either
    // side. y keeps at least the window's upper half above the taskbar.
    QPoint at(dice.below(std::max(1, img.width() - size.width() / 2)) - size.width() / 4,
              dice.below(std::max(1, usable_height - size.height() / 2)));
    // Every third try (0, 3, 6 ...) replaces x so the window sits just left or right of the card,
    // with a gap under 12 logical pixels; y stays random.
    if (!keep_clear.isNull() && tries % 3 == 0) {
      // Flush against the card's left or right side.
      const int gap = dice.below(scaled(12, scale));
      at.setX(dice.below(2) == 0 ? keep_clear.left() - size.width() - gap : keep_clear.right() + 1 + gap);
    }
    const QRect frame(at, size);
    // The shadow reaches a few pixels past the frame; keep that off the card too.
    const int shadow = scaled(8, scale);
    if (!keep_clear.isNull() && frame.adjusted(-shadow, -shadow, shadow, shadow).intersects(keep_clear)) continue;
    draw_window(img, frame, kind, scale, dice);
    ++i;
  }
}

}  // namespace

// 1.0 and 1.25 give 1920 x 1080, 1.5 and 1.75 give 2560 x 1440, and 2 gives 3840 x 2160.
QSize screen_size(double scale) {
  if (scale >= 2) return QSize(3840, 2160);
  if (scale >= 1.5) return QSize(2560, 1440);
  return QSize(1920, 1080);
}

QPoint place_card(QSize screen, QSize card_size, double scale, std::uint32_t seed) {
  Dice dice(seed);
  const int free_x = screen.width() - card_size.width();
  const int free_y = screen.height() - scaled(kTaskbarHeight, scale) - card_size.height();
  // below(free + 1) gives 0 to free inclusive, so the whole card stays on screen and above the
  // taskbar.
  QPoint at(dice.below(std::max(1, free_x + 1)), dice.below(std::max(1, free_y + 1)));
  // Now and then the card touches an edge of the screen.
  switch (seed % 9) {
    // The snap uses the seed, not the dice. Seed 1000 (owner 0 at 100 %) has remainder 1 and sits
    // against the right edge; seed 1032 has remainder 6 and stays where it was drawn.
    case 0: at.setX(0); break;
    case 1: at.setX(free_x); break;
    case 2: at.setY(0); break;
    default: break;
  }
  return at;
}

void draw_window_shadow(QImage& img, const QRect& frame, double scale) {
  QPainter p(&img);
  for (int i = 1; i <= scaled(6, scale); ++i) {
    // Ring i grows the frame by i on every side and moves it down by 2 scaled pixels. Pixels
    // nearer the frame lie in more rings, so they take more coats of alpha 10. At 100 %, a pixel 1
    // off the side gets 6 coats and one 6 off gets 1, and above the frame the shadow only starts
    // with ring 3.
    const QRect ring = frame.adjusted(-i, -i + scaled(2, scale), i, i + scaled(2, scale));
    // Only round the frame, never over it.
    p.setClipRegion(QRegion(ring).subtracted(QRegion(frame)));
    p.fillRect(ring, QColor(0, 0, 0, 10));
  }
}

// Order matters twice here: each step takes draws from the one Dice in turn, and the taskbar goes
// last so that it lies over the windows. A null keep_clear leaves the whole screen free.
QImage draw_desktop(QSize screen, double scale, std::uint32_t seed, const QRect& keep_clear) {
  Dice dice(seed);
  QImage img = draw_wallpaper(screen, dice);
  draw_desktop_icons(img, scale, dice, keep_clear);
  draw_windows(img, scale, dice, keep_clear, 2 + dice.below(4));
  draw_taskbar(img, scale, dice);
  return img;
}

QImage draw_desktop_with_card(QSize screen, double scale, std::uint32_t seed, const QImage& card,
                              QPoint at) {
  const QRect frame(at, card.size());
  // The desktop is drawn with the card's frame kept clear and then given the window shadow. The
  // card is drawn last, clipped to exclude card_corners, so those corner pixels keep the desktop
  // behind them.
  QImage shot = draw_desktop(screen, scale, seed, frame);
  draw_window_shadow(shot, frame, scale);
  QPainter p(&shot);
  p.setClipRegion(QRegion(frame).subtracted(card_corners(scale).translated(at)));
  p.drawImage(at, card);
  return shot;
}

QImage draw_photo(QSize size, std::uint32_t seed) {
  // The header's kind of photograph drawn at a third of the size and
  // zoomed: soft focus hides the zoom.
  PhotoLook look;
  look.seed = seed;
  // Seed 500 gives a hue turn of 23500 % 360 = 100; one seed in three carries the slogan.
  look.hue_turn = static_cast<int>(seed * 47 % 360);
  look.slogan = seed % 3 == 0;
  look.owner_shade = false;
  // The thirds use integer division: 1920 x 1080 is drawn at 640 x 360 and enlarged three times.
  const QImage small = draw_header_photo(size.width() / 3, size.height() / 3, look);
  return small.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
      .convertToFormat(QImage::Format_RGB32);
}

QImage draw_text_page(QSize size, double scale, std::uint32_t seed) {
  Dice dice(seed);
  QImage img(size, QImage::Format_RGB32);
  img.fill(QColor(255, 255, 255));
  QPainter p(&img);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  // The painter is scaled, so the 80-pixel margins, the font sizes and the 24-pixel line pitch are
  // all logical.
  p.scale(scale, scale);
  const double width = size.width() / scale;
  const double height = size.height() / scale;
  p.setPen(QColor(20, 20, 20));
  p.setFont(font_of(24, true));
  p.drawText(QPointF(80, 80), sentence(dice, 4));
  p.setFont(font_of(14));
  for (double y = 130; y < height - 40; y += 24) {
    // One line in nine is left blank: the 16 here plus the loop's 24 make a 40-pixel gap.
    if (dice.below(9) == 0) {
      y += 16;
      continue;
    }
    // One line in three is CJK.
    const QString line = dice.below(3) == 0 ? QString::fromUtf16(kCjkLines[dice.below(6)])
                                             : sentence(dice, 6 + dice.below(10));
    p.drawText(QRectF(80, y - 18, width - 160, 24), Qt::AlignLeft, line);
  }
  return img;
}

QImage draw_green_window_desktop(QSize screen, double scale, std::uint32_t seed) {
  // A window in a green close to the card's divider, with an orange button.
  QImage img = draw_desktop(screen, scale, seed, QRect());
  // A second Dice from seed + 1 places the window, so the desktop under it is the same picture as
  // draw_desktop gives for seed alone.
  Dice dice(seed + 1);
  QPainter p(&img);
  // The window is 460 x 520 logical pixels, at x 200 to 599 and y 100 to 299, all scaled; 460
  // matches the card's logical width.
  const QRect r(scaled(200 + dice.below(400), scale), scaled(100 + dice.below(200), scale),
                scaled(460, scale), scaled(520, scale));
  p.fillRect(r, QColor(84, 184, 0));
  p.fillRect(r.adjusted(0, scaled(180, scale), 0, 0), QColor(235, 243, 230));
  p.fillRect(QRect(r.left() + scaled(300, scale), r.top() + scaled(200, scale), scaled(90, scale),
                   scaled(26, scale)),
             QColor(248, 81, 10));
  p.fillRect(QRect(r.left(), r.bottom() - scaled(70, scale), r.width(), scaled(70, scale)),
             QColor(143, 187, 124));
  p.setPen(QColor(83, 95, 79));
  // adjusted(0, 0, -1, -1) keeps the one-pixel outline inside r.
  p.drawRect(r.adjusted(0, 0, -1, -1));
  return img;
}

QImage draw_stripe_picture(QSize size, std::uint32_t seed) {
  // A photograph crossed by a two-pixel stripe, green on the left and orange
  // on the right, like the card's divider, with a pale page below it.
  QImage img = draw_photo(size, seed);
  Dice dice(seed);
  // The stripe starts in the middle half of the height and the left half of the width, and is a
  // quarter of the width long. At 1920 wide that is 480 pixels, split by the integer 52 % cut into
  // 249 green and 231 orange.
  const int y = size.height() / 4 + dice.below(size.height() / 2);
  const int x = dice.below(size.width() / 2);
  const int w = size.width() / 4;
  QPainter p(&img);
  p.fillRect(QRect(x, y, w * 52 / 100, 2), QColor(84, 184, 0));
  p.fillRect(QRect(x + w * 52 / 100, y, w - w * 52 / 100, 2), QColor(248, 81, 10));
  // The pale band under the stripe is a fifth of the picture high.
  p.fillRect(QRect(x, y + 2, w, size.height() / 5), QColor(235, 243, 230));
  return img;
}

QImage draw_overlay_on_face() {
  // The program's own icon bar overlay on its button-face fill, no card.
  QImage img(kCardWidth, kOverlayHeight, QImage::Format_RGB32);
  // Filled first, so the button face shows wherever the overlay leaves pixels unpainted.
  img.fill(qcolour(kButtonFace));
  QPainter p(&img);
  p.drawImage(0, 0, draw_overlay());
  return img;
}

QImage draw_panel_on_desktop(QSize screen, double scale, std::uint32_t seed) {
  // The program's own icon panel dialog, without the card.
  QImage img = draw_desktop(screen, scale, seed, QRect());
  const QImage panel = draw_panel();
  // The panel is drawn once at its 100 % size and smoothly enlarged for other scales rather than
  // redrawn.
  const QImage shown = scale == 1.0 ? panel
                                    : panel.scaled(scaled(panel.width(), scale), scaled(panel.height(), scale),
                                                   Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  Dice dice(seed + 2);
  QPainter p(&img);
  // x keeps the panel within the screen width, and y falls in the top half; seed + 2 leaves the
  // desktop's own draws untouched.
  p.drawImage(dice.below(screen.width() - shown.width()), dice.below(screen.height() / 2), shown);
  return img;
}

}  // namespace sorvane::draw
