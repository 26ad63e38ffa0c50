#pragma once

#include "services/user_messages.h"

namespace sorvane {

// A modal warning box over the parent's window, with the toolkit's own
// (translated) OK button.
class ModalMessageBox final : public UserMessages {
 public:
  void warn(QWidget* parent, const std::string& title, const std::string& text) override;

  // The object name that the box carries while it is shown.
  static constexpr const char* kObjectName = "sorvane_message_box";
};

}  // namespace sorvane
