#pragma once

#include <QPushButton>

namespace sorvane {

// Kind `Button`: an ordinary push button (never a default button) whose
// caption is centred both ways and wrapped onto as many lines as its width
// needs; a caption of Chinese characters may break between any two of them.
class PushButton : public QPushButton {
 public:
  explicit PushButton(QWidget* parent);

  QString caption() const { return caption_; }
  void set_caption(const QString& caption);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString caption_;
};

}  // namespace sorvane
