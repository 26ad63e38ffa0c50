#include "app/controls/push_button.h"

#include <QImage>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextLayout>

#include "common/startup_trace.h"

namespace sorvane {

namespace {

// The caption broken into lines as it wraps at 100 %, one line per "\n".
// On a scaled display the font's glyphs are measured in device pixels and
// rounded there, so the same caption in the same button could wrap
// otherwise (a line of two characters a fraction of a pixel too wide for
// its button); measured as on an unscaled screen, it keeps its 100 % lines.
QString lines_as_at_100(const QString& caption, const QFont& font, int width) {
  static const QImage unscaled(1, 1, QImage::Format_RGB32);
  QTextLayout layout(caption, font, const_cast<QImage*>(&unscaled));
  QTextOption option(Qt::AlignCenter);
  // Breaks where the Unicode rules allow one, as word wrap does: between
  // any two Chinese characters.
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  QStringList lines;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    lines << caption.mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

PushButton::PushButton(QWidget* parent) : QPushButton(parent) {
  setAutoDefault(false);
  setDefault(false);
}

void PushButton::set_caption(const QString& caption) {
  caption_ = caption;
  // The accessible text; painting lays the caption out itself.
  setAccessibleName(caption);
  update();
}

void PushButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text.clear();
  painter.drawControl(QStyle::CE_PushButton, option);

  const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
  style()->drawItemText(&painter, area, Qt::AlignCenter, palette(), isEnabled(),
                        lines_as_at_100(caption_, font(), area.width()), QPalette::ButtonText);
  startup_trace::step("button painted");
}

}  // namespace sorvane
