#pragma once

// Desktop screenshots for the card corpus: wallpapers, the windows of other
// programs (file manager, text editor, browser, terminal, dialogs) and a
// taskbar, drawn at a display scale the way the desktop draws them.

#include <QImage>
#include <QRect>
#include <QSize>

#include <cstdint>

namespace sorvane::draw {

// Screen size in device pixels for a display scale.
QSize screen_size(double scale);

// Where a card of card_size may go on a screen: fully on the screen and
// clear of the taskbar, chosen from seed.
QPoint place_card(QSize screen, QSize card_size, double scale, std::uint32_t seed);

// The soft shadow the desktop draws round a window's frame (outside it).
void draw_window_shadow(QImage& img, const QRect& frame, double scale);

// A whole desktop: wallpaper, several windows and the taskbar. No window
// lies over keep_clear (an empty rectangle keeps nothing clear).
QImage draw_desktop(QSize screen, double scale, std::uint32_t seed, const QRect& keep_clear);

// A desktop holding a card window drawn at `scale` with its top-left corner
// at `at` (it may reach past the screen's edges), no window over it and the
// desktop's shadow round it; the desktop shows through its rounded corners.
QImage draw_desktop_with_card(QSize screen, double scale, std::uint32_t seed, const QImage& card,
                              QPoint at);

// Pictures that hold no card.
QImage draw_photo(QSize size, std::uint32_t seed);            // a soft-focus photograph
QImage draw_text_page(QSize size, double scale, std::uint32_t seed);  // a page of text
QImage draw_green_window_desktop(QSize screen, double scale, std::uint32_t seed);
QImage draw_stripe_picture(QSize size, std::uint32_t seed);   // green and orange stripe
QImage draw_panel_on_desktop(QSize screen, double scale, std::uint32_t seed);
QImage draw_overlay_on_face();  // the icon bar overlay alone

}  // namespace sorvane::draw
