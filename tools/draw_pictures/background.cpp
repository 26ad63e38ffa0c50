// The profile card: a screenshot of the chat client's profile card in its
// green skin, 460 x 679 logical pixels, for any owner at any display scale.
// The header is a soft-focus photograph drawn procedurally; everything below
// it is the client's own interface. The built-in background is the default
// owner's card at scale 1.

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

#include "card.h"
#include "header_photo.h"
#include "icons.h"
#include "pictures.h"
#include "scaled_canvas.h"
#include "text.h"

namespace sorvane::draw {

namespace {

// Paints the profile card into a new QImage at any display scale. Every step works in the card's
// logical coordinates through one ScaledCanvas, which turns them into device pixels. draw_card
// fills the canvas with the page colour and lays the header photograph over it. It then paints the
// window buttons, avatar, name, status row, signature, divider, tab bar, page content and icon
// bar, each over what came before. The outline and bottom edge go last, so their desktop-coloured
// corner pixels cover anything painted there. card_corners gives those same corner pixels as a
// device-pixel region, and default_profile supplies the owner that draw_background paints at scale
// 1.
constexpr Rgb kOutline{83, 95, 79};
constexpr Rgb kDesktop{250, 251, 250};
constexpr Rgb kPage{235, 243, 230};
constexpr Rgb kGreen{84, 184, 0};
constexpr Rgb kOrange{248, 81, 10};
constexpr Rgb kTabBlue{132, 181, 220};
constexpr Rgb kBand{143, 187, 124};
constexpr Rgb kInner{107, 140, 93};

void draw_outline(ScaledCanvas& c) {
  const int h = kBackgroundHeight;
  c.vline(0, 0, h - 1, kOutline);
  c.vline(kCardWidth - 1, 0, h - 1, kOutline);
  // Top corners: the desktop shows through the three outermost pixels, and
  // the outline bends round them, half-blended.
  const int* corner = kTopCornerCut;
  // For each of the three top rows, corner[y] pixels at each side become desktop, and the next
  // pixel inward is moved three quarters of the way to the outline colour. With corner[y] = 2, x 0
  // and 1 and their mirrors at kCardWidth - 1 and - 2 turn desktop, and x 2 is blended.
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < corner[y]; ++x) {
      c.put(x, y, kDesktop);
      c.put(kCardWidth - 1 - x, y, kDesktop);
    }
    c.blend(corner[y], y, kOutline, 0.75);
    c.blend(kCardWidth - 1 - corner[y], y, kOutline, 0.75);
  }
}

// Paints through a QPainter set to logical coordinates, so the strip, rules and glyphs scale with
// the card while their positions stay in card units.
void draw_window_buttons(ScaledCanvas& c) {
  QPainter p(&c.image());
  c.to_logical(p);
  p.setRenderHint(QPainter::Antialiasing, true);
  // Three glyph buttons on a faint dark strip, as the skin draws them
  // over the photograph.
  const QRect strip(370, 0, 87, 20);
  QLinearGradient g(0, 0, 0, 20);
  g.setColorAt(0, QColor(0, 0, 0, 40));
  g.setColorAt(1, QColor(0, 0, 0, 12));
  QPainterPath path;
  // The rectangle starts four pixels above the image, so its upper rounded corners are cut off and
  // only the lower ones show.
  path.addRoundedRect(QRectF(strip.left() + 0.5, -4, strip.width() - 1, 23.5), 3, 3);
  p.fillPath(path, g);
  p.setPen(QPen(QColor(255, 255, 255, 70), 1));
  // The half-pixel x puts a one-pixel pen on a column's centre, so each separator stays one column
  // wide at scale 1.
  p.drawLine(QPointF(398.5, 3), QPointF(398.5, 16));
  p.drawLine(QPointF(426.5, 3), QPointF(426.5, 16));
  // The glyphs are drawn aliased, so their edges stay hard.
  p.setRenderHint(QPainter::Antialiasing, false);
  const QColor glyph(255, 255, 255);
  const QColor shadow(40, 50, 40, 150);
  // Appearance: a small shirt.
  auto shirt = [&](int dx, int dy, const QColor& c) {
    QPolygon s;
    s << QPoint(379 + dx, 6 + dy) << QPoint(382 + dx, 5 + dy) << QPoint(384 + dx, 7 + dy)
      << QPoint(386 + dx, 5 + dy) << QPoint(389 + dx, 6 + dy) << QPoint(391 + dx, 9 + dy)
      << QPoint(389 + dx, 10 + dy) << QPoint(388 + dx, 9 + dy) << QPoint(388 + dx, 14 + dy)
      << QPoint(380 + dx, 14 + dy) << QPoint(380 + dx, 9 + dy) << QPoint(379 + dx, 10 + dy)
      << QPoint(377 + dx, 9 + dy);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(s);
  };
  // Shadow first, one pixel down and right, then the white glyph over it; swapping the calls would
  // put the shadow over the glyph.
  shirt(1, 1, shadow);
  shirt(0, 0, glyph);
  // Minimise: a short bar.
  p.fillRect(QRect(408, 12, 9, 2), shadow);
  p.fillRect(QRect(407, 11, 9, 2), glyph);
  // Close: a cross two pixels thick.
  for (int i = 0; i < 8; ++i) {
    for (int pass = 0; pass < 2; ++pass) {
      const QColor& c = pass == 0 ? shadow : glyph;
      const int o = pass == 0 ? 1 : 0;
      p.fillRect(QRect(437 + i + o, 6 + i + o, 2, 1), c);
      p.fillRect(QRect(444 - i + o, 6 + i + o, 2, 1), c);
    }
  }
}

void draw_avatar(ScaledCanvas& c, const AvatarLook& look) {
  // Shadow: a thin dark line below and to the right of the frame.
  for (int y = 95; y <= 174; ++y) c.blend(91, y, Rgb{20, 28, 18}, y == 174 ? 0.25 : 0.45);
  for (int x = 12; x <= 90; ++x) c.blend(x, 174, Rgb{20, 28, 18}, 0.45);
  // The outer line at x 92 and row 175 is fainter. Pixel (92, 96) is blended twice, at 0.12 here
  // and 0.15 below.
  c.blend(92, 96, Rgb{20, 28, 18}, 0.12);
  for (int y = 96; y <= 175; ++y) c.blend(92, y, Rgb{20, 28, 18}, 0.15);
  for (int x = 13; x <= 92; ++x) c.blend(x, 175, Rgb{20, 28, 18}, 0.15);
  // The white frame and the drawn picture inside it.
  c.fill(QRect(11, 94, 80, 80), Rgb{252, 253, 251});
  c.draw_image(12, 95, draw_avatar_picture(c.d(90) - c.d(12), look));
}

void draw_identity(ScaledCanvas& c, const CardProfile& profile) {
  TextStyle name;
  name.pixel_size = 13;
  name.bold = true;
  name.colour = Rgb{255, 255, 255};
  TextStyle shadow = name;
  shadow.colour = Rgb{30, 40, 30};
  shadow.opacity = 0.55;
  const QString& nick = profile.name;
  // Each text is drawn twice: a faint dark copy one pixel right and down, then the real colour
  // over it.
  c.text_at_ink(101, 97, nick, shadow);
  c.text_at_ink(100, 96, nick, name);
  // The account starts 4 pixels past the name's ink, so it follows a name of any length; a name 52
  // pixels wide puts it at x 156.
  const int after = 100 + ink_box(nick, name).width() + 4;
  TextStyle number;
  number.pixel_size = 12;
  number.colour = Rgb{232, 240, 228};
  TextStyle number_shadow = number;
  number_shadow.colour = Rgb{30, 40, 30};
  number_shadow.opacity = 0.5;
  const QString account = QStringLiteral("(%1)").arg(profile.account);
  const QRect ink = ink_box(account, number);
  c.text_at_ink(after + 1, 98, account, number_shadow);
  c.text_at_ink(after, 97, account, number);
  // The small edit symbol: a pencil over a short line.
  const int ex = after + ink.width() + 5;
  QPainter p(&c.image());
  c.to_logical(p);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(QColor(240, 246, 236), 1.3));
  p.drawLine(QPointF(ex + 1.5, 107.5), QPointF(ex + 8.5, 100.5));
  p.setPen(QPen(QColor(240, 246, 236), 1.0));
  p.drawLine(QPointF(ex, 109.5), QPointF(ex + 10, 109.5));
}

Rgb emblem_colour(int glyph) {
  // Sun gets orange, moon and crown share a gold, and every other glyph gets pale blue.
  switch (glyph) {
    case kGlyphSun: return Rgb{250, 150, 30};
    case kGlyphMoon:
    case kGlyphCrown: return Rgb{246, 190, 30};
    default: return Rgb{170, 200, 235};
  }
}

void draw_status_row(ScaledCanvas& c, const StatusRow& status) {
  // Level emblems (suns, moons, stars), then a membership badge, a medal
  // and a count of days; an owner may lack any of them.
  int x = 100;
  const int top = 134;
  const int icon_size = c.device_length(kIconSize);
  for (const int glyph : status.emblems) {
    c.draw_image(x, top, motif_icon(glyph, 0, emblem_colour(glyph), Rgb{250, 230, 120}, icon_size));
    x += 17;
  }
  x += 5;
  if (!status.member_badge.isEmpty()) {
    {
      QPainter p(&c.image());
      c.to_logical(p);
      p.setRenderHint(QPainter::Antialiasing, true);
      QLinearGradient g(0, top + 1, 0, top + 15);
      g.setColorAt(0, QColor(255, 120, 80));
      g.setColorAt(1, QColor(214, 40, 26));
      p.setBrush(g);
      p.setPen(QPen(QColor(160, 26, 16), 1));
      p.drawRoundedRect(QRectF(x + 0.5, top + 1.5, 43, 14), 3, 3);
    }
    TextStyle badge;
    badge.pixel_size = 11;
    badge.bold = true;
    badge.colour = Rgb{255, 255, 255};
    c.text_centred(QRect(x + 1, top + 2, 43, 13), status.member_badge, badge);
    x += 50;
  }
  if (status.medal_glyph >= 0) {
    c.draw_image(x, top,
                 motif_icon(status.medal_glyph, 2, Rgb{60, 140, 220}, Rgb{255, 255, 255}, icon_size));
    x += 21;
  }
  // A count of zero or less draws no day text.
  if (status.days <= 0) return;
  TextStyle days;
  days.pixel_size = 12;
  days.colour = Rgb{245, 248, 242};
  TextStyle days_shadow = days;
  days_shadow.colour = Rgb{30, 40, 30};
  days_shadow.opacity = 0.5;
  const QString text = QStringLiteral("已连续登录 %1 天").arg(status.days);
  c.text_at_ink(x + 1, top + 4, text, days_shadow);
  c.text_at_ink(x, top + 3, text, days);
}

void draw_signature(ScaledCanvas& c, const QString& full) {
  TextStyle s;
  s.pixel_size = 12;
  s.colour = Rgb{250, 252, 248};
  TextStyle sh = s;
  sh.colour = Rgb{25, 35, 25};
  sh.opacity = 0.55;
  // Cut at the last character that fits in x 100-445 with the ellipsis
  // (measured in logical pixels, so the cut is the same at every scale).
  QString cut = full;
  const QString ellipsis = QStringLiteral("...");
  // Each test measures the cut left by the round before. So the first round appends the ellipsis
  // to the whole text, and later rounds drop one character at a time. A signature that already
  // fits is drawn without an ellipsis, and the loop also stops when n reaches 0.
  for (int n = static_cast<int>(full.size()); n > 0 && 100 + text_width(cut, s) > 446; --n) {
    cut = full.left(n) + ellipsis;
  }
  c.text_baseline(101, 169, cut, sh);
  c.text_baseline(100, 168, cut, s);
}

void draw_divider(ScaledCanvas& c) {
  // Two rows of green that switch to orange at kDividerOrangeLeft. Each pixel gets one grain value
  // added to all three channels, so only its brightness shifts.
  for (int y = kDividerTop; y <= kDividerTop + 1; ++y) {
    for (int x = kDividerGreenLeft; x <= kDividerRight; ++x) {
      const Rgb base = x < kDividerOrangeLeft ? kGreen : kOrange;
      const int n = grain(x, y, 0xD1u, 2);
      c.put(x, y, Rgb{base.r + n, base.g + n, base.b + n});
    }
    // Columns 1 and 458 are repainted after the loop, with the end colours moved 40% of the way
    // toward the outline.
    c.put(1, y, mix(kGreen, kOutline, 0.4));
    c.put(458, y, mix(kOrange, kOutline, 0.4));
  }
}

void draw_tab_bar(ScaledCanvas& c) {
  const QRect bar(1, 186, 458, 31);
  c.fill_vgradient(bar, Rgb{247, 250, 245}, Rgb{223, 234, 217}, 2, 0x7Au);
  c.hline(1, 458, 216, Rgb{178, 198, 168});
  // The selected tab.
  c.fill_vgradient(QRect(2, 186, 68, 30), Rgb{150, 195, 230}, Rgb{120, 170, 212}, 2, 0x7Bu);
  c.fill_grain(QRect(33, 216, 6, 1), kTabBlue, 1, 0x7Cu);
  const int pointer_left[3] = {33, 34, 35};
  const int pointer_right[3] = {38, 37, 36};
  for (int i = 0; i < 3; ++i) {
    c.hline(pointer_left[i], pointer_right[i], 217 + i, kTabBlue);
  }
  const char16_t* labels[6] = {u"资料", u"相册", u"动态", u"标签", u"账户", u"手机"};
  const int glyphs[6] = {kGlyphBook, kGlyphCamera, kGlyphChat, kGlyphFlag, kGlyphKey, kGlyphPhone};
  const Rgb colours[6] = {{70, 140, 210}, {240, 140, 40}, {90, 170, 60}, {220, 80, 80}, {200, 160, 40}, {90, 110, 200}};
  for (int t = 0; t < 6; ++t) {
    // Tabs are 68 pixels wide from x 2. Every tab after the first gets a dark and a light column
    // at its left edge as a separator.
    const int left = 2 + 68 * t;
    if (t > 0) {
      c.vline(left - 1, 189, 213, Rgb{200, 214, 192});
      c.vline(left, 189, 213, Rgb{252, 253, 251});
    }
    const QString label = QString::fromUtf16(labels[t]);
    TextStyle s;
    s.pixel_size = 12;
    s.colour = t == 0 ? Rgb{255, 255, 255} : Rgb{52, 70, 46};
    const int label_width = ink_box(label, s).width();
    // Icon (16), gap (3) and label are centred as one group. A label 24 pixels wide gives total
    // 43, so x0 = left + 12 and the label starts at x0 + 19.
    const int total = 16 + 3 + label_width;
    const int x0 = left + (68 - total) / 2;
    c.draw_image(x0, 193, motif_icon(glyphs[t], 0, colours[t], Rgb{255, 220, 120},
                                     c.device_length(kIconSize)));
    c.text_at_ink(x0 + 19, 196, label, s);
  }
  // Scroll arrows at the right end of the bar.
  draw_arrow(c, 439, 201, true, Rgb{120, 140, 112}, Rgb{200, 214, 192});
  draw_arrow(c, 449, 201, false, Rgb{120, 140, 112}, Rgb{200, 214, 192});
}

void draw_push_button(ScaledCanvas& c, const QRect& r, const QString& text) {
  // The gradient fills only the inside, and the border skips the four corner pixels of r. The
  // pixels diagonally inside those corners get a 35% blend, which reads as a rounded corner.
  c.fill_vgradient(r.adjusted(1, 1, -1, -1), Rgb{253, 254, 252}, Rgb{226, 234, 221}, 1, 0x51u);
  const Rgb border{142, 160, 132};
  c.hline(r.left() + 1, r.right() - 1, r.top(), border);
  c.hline(r.left() + 1, r.right() - 1, r.bottom(), border);
  c.vline(r.left(), r.top() + 1, r.bottom() - 1, border);
  c.vline(r.right(), r.top() + 1, r.bottom() - 1, border);
  c.blend(r.left() + 1, r.top() + 1, border, 0.35);
  c.blend(r.right() - 1, r.top() + 1, border, 0.35);
  c.blend(r.left() + 1, r.bottom() - 1, border, 0.35);
  c.blend(r.right() - 1, r.bottom() - 1, border, 0.35);
  TextStyle s;
  s.colour = Rgb{30, 40, 28};
  c.text_centred(r, text, s);
}

void draw_content(ScaledCanvas& c, const CardProfile& profile) {
  // The page covers rows 217-602, below the tab bar. This fill wipes the pointer rows the tab bar
  // drew, so they are painted again next.
  c.fill_grain(QRect(1, 217, 458, 386), kPage, 2, 0xC0u);
  // The selected tab's pointer reaches into the page.
  const int pointer_left[3] = {33, 34, 35};
  const int pointer_right[3] = {38, 37, 36};
  for (int i = 0; i < 3; ++i) c.hline(pointer_left[i], pointer_right[i], 217 + i, kTabBlue);

  draw_push_button(c, QRect(375, 225, 65, 22), QStringLiteral("编辑资料"));

  TextStyle label;
  label.colour = Rgb{96, 112, 90};
  TextStyle value;
  value.colour = Rgb{28, 36, 26};
  const int rows[3] = {262, 288, 314};
  const char16_t* names[3] = {u"昵　　称：", u"账　　号：", u"个人说明："};
  const QString values[3] = {profile.nickname, profile.account, profile.description};
  for (int i = 0; i < 3; ++i) {
    c.text_baseline(24, rows[i], QString::fromUtf16(names[i]), label);
    c.text_baseline(92, rows[i], values[i], value);
  }
  c.hline(20, 436, 328, Rgb{214, 226, 207});

  // The vertical scroll bar at the right edge.
  c.fill_grain(QRect(446, 217, 12, 386), Rgb{224, 234, 219}, 1, 0xC1u);
  c.vline(446, 217, 602, Rgb{206, 219, 199});
  const Rgb arrow{112, 130, 104};
  // Each arrow is four rows widening by one pixel per side. The top one grows from x 451-452 on
  // row 223 to 448-455 on row 226, pointing up; the bottom one mirrors it upward from row 597,
  // pointing down.
  for (int i = 0; i < 4; ++i) c.hline(451 - i, 452 + i, 223 + i, arrow);
  for (int i = 0; i < 4; ++i) c.hline(451 - i, 452 + i, 597 - i, arrow);
  const QRect thumb(447, 264, 11, 52);
  c.fill_vgradient(thumb.adjusted(1, 1, -1, -1), Rgb{214, 228, 206}, Rgb{190, 208, 180}, 1, 0xC2u);
  const Rgb edge{140, 160, 130};
  c.hline(thumb.left() + 1, thumb.right() - 1, thumb.top(), edge);
  c.hline(thumb.left() + 1, thumb.right() - 1, thumb.bottom(), edge);
  c.vline(thumb.left(), thumb.top() + 1, thumb.bottom() - 1, edge);
  c.vline(thumb.right(), thumb.top() + 1, thumb.bottom() - 1, edge);
  // Three grip ridges at rows 286, 289 and 292, each a dark line with a light line just below.
  for (int i = 0; i < 3; ++i) {
    c.hline(450, 454, 286 + 3 * i, Rgb{130, 150, 120});
    c.hline(450, 454, 287 + 3 * i, Rgb{240, 246, 236});
  }
}

bool is_lit(const CardProfile& profile, int index) {
  // A plain linear search; a duplicate entry changes nothing.
  for (const int lit : profile.lit_icons) {
    if (lit == index) return true;
  }
  return false;
}

bool is_hidden(const CardProfile& profile, int index) {
  // The roll is 0-9, fixed by the index and hidden_seed, and the icon hides when the roll is below
  // hidden_tenths. So 0 hides none, 10 or more hides all, and 3 hides those whose roll is 0, 1 or
  // 2.
  const std::uint32_t roll = hash3(static_cast<std::uint32_t>(index), 7, profile.hidden_seed) % 10;
  return static_cast<int>(roll) < profile.hidden_tenths;
}

void draw_icon_bar(ScaledCanvas& c, const CardProfile& profile) {
  const int icon_size = c.device_length(kIconSize);
  // The band and its side rules reach row 675, just above the bottom-edge rows. The darker inner
  // panel is cut with the insets from inner_panel_corners.
  c.fill_grain(QRect(1, kBarTop, 458, 73), kBand, 2, 0xB0u);
  c.vline(1, kBarTop, 675, Rgb{176, 208, 162});
  c.vline(458, kBarTop, 675, Rgb{176, 208, 162});
  c.hline(2, 457, kBarTop, Rgb{160, 200, 142});
  c.fill_rounded_grain(QRect(QPoint(kInnerLeft, kInnerTop), QPoint(kInnerRight, 670)),
                     inner_panel_corners(), kInner, 2, 0xB1u);
  const int tops[2] = {618, 647};
  for (int row = 0; row < 2; ++row) {
    for (int k = 0; k < kIconColumns; ++k) {
      // Icons are numbered row by row, so the second row starts at kIconColumns. Both lit_icons
      // and the hidden roll use this number.
      const int index = row * kIconColumns + k;
      // A few services are on; the rest are greyed, most of them hidden.
      const int x = icon_column_x(k);
      if (is_lit(profile, index)) {
        c.draw_image(x, tops[row], icon_lit(index, icon_size));
      } else {
        c.draw_image(x, tops[row], icon_unlit(index, icon_size));
        // Only greyed icons can carry the hidden badge, which is drawn with a logical-coordinate
        // painter.
        if (is_hidden(profile, index)) {
          QPainter p(&c.image());
          c.to_logical(p);
          draw_hidden_badge(p, x, tops[row]);
        }
      }
    }
    const int cy = row == 0 ? 626 : 654;
    draw_arrow(c, kArrowLeftX, cy, true, Rgb{226, 238, 218}, kInner);
    draw_arrow(c, kArrowRightX, cy, false, Rgb{226, 238, 218}, kInner);
  }
  TextStyle s;
  s.colour = Rgb{240, 247, 236};
  c.text_fitted(QRect(QPoint(399, 635), QPoint(444, 645)), QStringLiteral("图标管理"), s);
}

void draw_bottom_edge(ScaledCanvas& c) {
  c.hline(1, 458, 676, Rgb{128, 170, 110});
  c.hline(1, 458, 677, Rgb{166, 200, 150});
  c.hline(0, 459, 678, kOutline);
  // Rounded bottom corners.
  const int* corner = kBottomCornerCut;  // desktop pixels on rows 676, 677, 678
  for (int i = 0; i < 3; ++i) {
    const int y = 676 + i;
    for (int x = 0; x < corner[i]; ++x) {
      c.put(x, y, kDesktop);
      c.put(kCardWidth - 1 - x, y, kDesktop);
    }
    // A row with no cut keeps its rule untouched instead of blending its end pixel.
    if (corner[i] > 0) {
      c.blend(corner[i], y, kOutline, 0.7);
      c.blend(kCardWidth - 1 - corner[i], y, kOutline, 0.7);
    }
  }
}

QImage header_at_scale(const PhotoLook& look, const ScaledCanvas& c) {
  // The owner's photograph is a picture like any other: the client draws it
  // smoothly scaled to the device pixels the header covers.
  const QImage header = draw_header_photo(458, 184, look);
  const QSize device(c.d(459) - c.d(1), c.d(184));
  if (header.size() == device) return header;
  return header.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

CardProfile default_profile() {
  // Fields not set here keep CardProfile's own defaults, and the nickname copies the name.
  CardProfile p;
  p.id = 0;
  p.name = QStringLiteral("示例用户");
  p.account = QStringLiteral("10000");
  p.status.emblems = {kGlyphSun, kGlyphSun, kGlyphMoon, kGlyphStar, kGlyphStar};
  p.status.member_badge = QStringLiteral("会员6");
  p.status.medal_glyph = kGlyphShield;
  p.status.days = 365;
  p.signature = QStringLiteral(
      "周末和朋友去看了花展，满园春色关不住，拍了好多照片，回来慢慢整理，改天分享给大家看看");
  p.nickname = p.name;
  p.description = QStringLiteral("喜欢拍照、旅行和养花，欢迎常来看看。");
  p.lit_icons = {0, 4, 17};
  return p;
}

QImage draw_card(const CardProfile& profile, double scale) {
  // The canvas starts as flat page colour, so any area no step paints shows the page.
  QImage img = new_canvas(device_edge(kCardWidth, scale), device_edge(kBackgroundHeight, scale), kPage);
  ScaledCanvas c(img, scale);
  composite(img, header_at_scale(profile.header, c), c.d(1), 0);
  draw_window_buttons(c);
  draw_avatar(c, profile.avatar);
  draw_identity(c, profile);
  draw_status_row(c, profile.status);
  draw_signature(c, profile.signature);
  draw_divider(c);
  draw_tab_bar(c);
  draw_content(c, profile);
  draw_icon_bar(c, profile);
  // Outline and bottom edge come last, so their desktop corners overwrite the header, tab bar and
  // icon band beneath them.
  draw_outline(c);
  draw_bottom_edge(c);
  return img;
}

QRegion card_corners(double scale) {
  // Each cut turns a run of logical columns [x0, x1) on row y into the device pixels between its
  // two device edges. So neighbouring rows and the card's edges meet without gaps, and a run of
  // zero width adds nothing.
  QRegion corners;
  auto cut = [&](int x0, int x1, int y) {
    corners += QRect(QPoint(device_edge(x0, scale), device_edge(y, scale)),
                     QPoint(device_edge(x1, scale) - 1, device_edge(y + 1, scale) - 1));
  };
  // Rows 0-2 use the top cuts and the last three rows the bottom ones, on both sides.
  for (int i = 0; i < 3; ++i) {
    cut(0, kTopCornerCut[i], i);
    cut(kCardWidth - kTopCornerCut[i], kCardWidth, i);
    cut(0, kBottomCornerCut[i], kBackgroundHeight - 3 + i);
    cut(kCardWidth - kBottomCornerCut[i], kCardWidth, kBackgroundHeight - 3 + i);
  }
  return corners;
}

QImage draw_background() { return draw_card(default_profile(), 1.0); }

}  // namespace sorvane::draw
