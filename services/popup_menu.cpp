#include "services/popup_menu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>

namespace sorvane {

int PopupMenu::choose(QWidget* parent, const QPoint& at, const std::vector<MenuEntry>& entries) {
  if (entries.empty()) return -1;
  // Guarded: the parent may go while the menu's own event loop runs.
  QPointer<QMenu> menu = new QMenu(parent);
  menu->setObjectName(QString::fromLatin1(kObjectName));
  menu->setWindowTitle(QString::fromUtf8(kTitle));
  std::vector<QAction*> actions;
  actions.reserve(entries.size());
  for (const MenuEntry& e : entries) {
    QAction* action = menu->addAction(QString::fromStdString(e.text));
    // Shown beside the entry only: the window's own key handling does
    // what the key does.
    if (!e.shortcut.empty())
      action->setShortcut(QKeySequence(QString::fromStdString(e.shortcut), QKeySequence::PortableText));
    action->setShortcutContext(Qt::WidgetShortcut);
    actions.push_back(action);
  }
  const QAction* chosen = menu->exec(at);
  int index = -1;
  for (std::size_t i = 0; i < actions.size(); ++i)
    if (actions[i] == chosen) index = static_cast<int>(i);
  delete menu.data();
  return index;
}

}  // namespace sorvane
