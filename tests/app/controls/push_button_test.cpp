// A button's caption at 100 % is drawn exactly as the toolkit's own word
// wrap draws it in the button's width.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

#include "app/controls/push_button.h"

namespace sorvane {
namespace {

// The button as the toolkit draws a word-wrapped caption itself.
QImage drawn_with_word_wrap(PushButton& button) {
  QImage image(button.size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  QStyleOptionButton option;
  option.initFrom(&button);
  option.features = QStyleOptionButton::None;
  button.style()->drawControl(QStyle::CE_PushButton, &option, &painter, &button);
  const QRect area = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
  button.style()->drawItemText(&painter, area, Qt::AlignCenter | Qt::TextWordWrap, button.palette(),
                               true, button.caption(), QPalette::ButtonText);
  return image;
}

QImage drawn_by_the_button(PushButton& button) {
  QImage image(button.size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  button.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

TEST(PushButtonCaption, At100WrapsAsTheToolkitDoes) {
  const struct {
    const char* caption;
    int height;
  } rows[] = {{"上传图片", 64}, {"保存图片", 56}, {"不要服务图标管理", 88}, {"显示服务图标管理", 88},
              {"Save the picture", 64}};
  for (const auto& row : rows) {
    PushButton button(nullptr);
    button.resize(40, row.height);
    button.set_caption(QString::fromUtf8(row.caption));
    EXPECT_EQ(drawn_by_the_button(button), drawn_with_word_wrap(button)) << row.caption;
  }
}

}  // namespace
}  // namespace sorvane
