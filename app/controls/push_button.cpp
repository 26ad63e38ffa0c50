#include "app/controls/push_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include "common/startup_trace.h"

namespace sorvane {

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
  // Word wrap follows the Unicode line-breaking rules, which allow a break
  // between any two Chinese characters.
  style()->drawItemText(&painter, area, Qt::AlignCenter | Qt::TextWordWrap, palette(),
                        isEnabled(), caption_, QPalette::ButtonText);
  startup_trace::step("button painted");
}

}  // namespace sorvane
