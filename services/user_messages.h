#pragma once

#include <string>

class QWidget;

namespace sorvane {

// Messages that the program shows the user; the program's are
// ModalMessageBox, tests may use a fake.
class UserMessages {
 public:
  virtual ~UserMessages() = default;
  // A warning (UTF-8 title and text) over `parent`'s window; returns when
  // the user has read it.
  virtual void warn(QWidget* parent, const std::string& title, const std::string& text) = 0;
};

}  // namespace sorvane
