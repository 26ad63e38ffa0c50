#pragma once

#include "services/context_menu.h"

namespace sorvane {

// The toolkit's own popup menu, shown modally at the pointer.
class PopupMenu final : public ContextMenu {
 public:
  int choose(QWidget* parent, const QPoint& at, const std::vector<MenuEntry>& entries) override;

  // The object name and the window title that the menu carries while it
  // is shown, by which other programs (and the end-to-end tests) know it.
  static constexpr const char* kObjectName = "sorvane_context_menu";
  static constexpr const char* kTitle = "显示区菜单";
};

}  // namespace sorvane
