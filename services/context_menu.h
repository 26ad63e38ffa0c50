#pragma once

#include <string>
#include <vector>

class QPoint;
class QWidget;

namespace sorvane {

// One entry of a context menu: its text and the key that does the same
// (shown beside it, as "Ctrl+Shift+S"; empty for none). UTF-8.
struct MenuEntry {
  std::string text;
  std::string shortcut;
};

// A context menu as the commands use it; the program's is PopupMenu, tests
// may use a fake.
class ContextMenu {
 public:
  virtual ~ContextMenu() = default;
  // Shows `entries` as a menu at global screen point `at` over `parent`'s
  // window and waits until it closes. The index of the entry chosen, or
  // -1 when the menu was closed without a choice.
  virtual int choose(QWidget* parent, const QPoint& at, const std::vector<MenuEntry>& entries) = 0;
};

}  // namespace sorvane
