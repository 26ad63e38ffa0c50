#pragma once

#include <optional>

#include "app/controls/window_loader.h"

namespace sorvane {

class CartoonBox;
class CommonDlg;
class MainWindow;
class PicBox;
class PushButton;

// The controls the commands work on, found by name and kind once, when the
// window is loaded.
struct CommandTargets {
  MainWindow& window;
  CartoonBox& display_area;  // 动画框1
  PicBox& panel;             // 图片框1
  PushButton& panel_button;  // 按钮2
  CommonDlg& open_dialog;    // 通用对话框1
  CommonDlg& save_dialog;    // 通用对话框2
};

// Nothing when one of the controls is missing or of another kind.
std::optional<CommandTargets> find_command_targets(MainWindow& window);

// The program's event handlers. They keep no state between calls and
// report nothing.

// The window's created event: puts the overlay object on the display area.
void handle_window_created(const CommandTargets& targets);
// 按钮1: a picture file of the user's choice becomes the background.
void handle_upload_click(const CommandTargets& targets);
// 按钮2: hides or shows the panel picture and re-captions the button.
void handle_panel_toggle_click(const CommandTargets& targets);
// 按钮3: saves what the display area shows as a BMP file.
void handle_save_click(const CommandTargets& targets);
// 图片框1 left press (x, y, keys) and 动画框1 object press (id): nothing.
void handle_panel_left_press(const CommandTargets& targets, int x, int y, int keys);
void handle_object_left_press(const CommandTargets& targets, int object_id);

// The handlers above by the names the description binds them with, bound
// to the window's controls; nothing when a control they need is missing or
// of another kind, which fails the load.
std::optional<HandlerTable> bind_command_handlers(MainWindow& window);

}  // namespace sorvane
