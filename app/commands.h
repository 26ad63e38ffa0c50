#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/controls/window_loader.h"
#include "app/whole_shot.h"
#include "display/model/display_model.h"
#include "services/clipboard.h"
#include "services/context_menu.h"
#include "services/user_messages.h"
#include "services/whole_file.h"

namespace sorvane {

class BackgroundHistory;
class CartoonBox;
class CommonDlg;
class MainWindow;
class PicBox;
class PushButton;

// The services the commands use besides the window's own controls, and
// the background's undo history.
struct CommandServices {
  Clipboard& clipboard;
  UserMessages& messages;
  ContextMenu& menu;
  BackgroundHistory& history;
};

// The controls the commands work on, found by name and kind once, when the
// window is loaded, and the services.
struct CommandTargets {
  MainWindow& window;
  CartoonBox& display_area;   // 动画框1
  PushButton& upload_button;  // 按钮1
  PicBox& panel;              // 图片框1
  PushButton& panel_button;   // 按钮2
  PushButton& save_button;    // 按钮3
  CommonDlg& open_dialog;     // 通用对话框1
  CommonDlg& save_dialog;     // 通用对话框2
  CommandServices services;
};

// Nothing when one of the controls is missing or of another kind.
std::optional<CommandTargets> find_command_targets(MainWindow& window,
                                                   const CommandServices& services);

// The program's event handlers. They keep no state between calls and
// report nothing.

// The window's created event: puts the overlay object on the display area.
void handle_window_created(const CommandTargets& targets);
// 按钮1: a picture file of the user's choice becomes the background (PNG
// and WebP laid over white as a 24-bit BMP); one that cannot says which
// file and why, and the background stays as it was.
void handle_upload_click(const CommandTargets& targets);
// 按钮2: hides or shows the panel picture and re-captions the button.
void handle_panel_toggle_click(const CommandTargets& targets);
// 按钮3: saves what the display area shows as a BMP file; a save that
// fails says so and why in a message box.
void handle_save_click(const CommandTargets& targets);
// Ctrl+O and Ctrl+S: press 按钮1 and 按钮3, exactly as a click does.
void handle_upload_key(const CommandTargets& targets);
void handle_save_key(const CommandTargets& targets);
// Ctrl+C: puts what a save would write now on the clipboard as an image;
// a clipboard that cannot be taken is told in a message box.
void handle_copy_key(const CommandTargets& targets);
// Ctrl+Shift+S: saves the whole screenshot (the background picture as it
// came, with the overlay and the panel where the area shows them, drawn at
// the scale of its card) as PNG, or as BMP for a name ending in ".bmp",
// through a save dialog of its own; a save that fails says so and why.
// With the built-in background the whole picture is what a save writes.
void handle_whole_save_key(const CommandTargets& targets);
// Ctrl+Shift+C: puts the whole screenshot on the clipboard, as PNG data
// and as the system's image.
void handle_whole_copy_key(const CommandTargets& targets);
// The display area's context menu (the right button, or the menu key) at
// global point (x, y): the area's save and copy and the whole screenshot's.
void handle_area_context_menu(const CommandTargets& targets, int x, int y);
// The entries of that menu, in order: save, copy, whole save, whole copy.
std::vector<MenuEntry> area_menu_entries();
// Ctrl+V: the clipboard's file or picture becomes the background, as an
// upload; a clipboard with neither says so and changes nothing.
void handle_paste_key(const CommandTargets& targets);
// Ctrl+Z: the background as it was before the last change; Ctrl+Y and
// Ctrl+Shift+Z: forward again.
void handle_undo_key(const CommandTargets& targets);
void handle_redo_key(const CommandTargets& targets);
// The user moved the background by hand (arrow keys, a drag, Home) from
// `before`: one step of the undo history.
void handle_picture_moved(const CommandTargets& targets, AreaPoint before);
// 图片框1 left press (x, y, keys) and 动画框1 object press (id): nothing.
void handle_panel_left_press(const CommandTargets& targets, int x, int y, int keys);
void handle_object_left_press(const CommandTargets& targets, int object_id);

// The message a failed save shows: the file's name and the reason in plain
// words ("无法保存图片到 “…”：磁盘空间不足。"). kNone stands for a capture
// that came back empty.
std::string save_failure_text(const std::string& file_name, WriteFailure failure);
// The same for the whole screenshot ("无法保存整张截图到 “…”：…。"): the
// write's failure, or when there is none, why no file was made.
std::string whole_save_failure_text(const std::string& file_name, WriteFailure write,
                                    WholeShotFailure making);
// What a failed copy of the whole screenshot says.
std::string whole_copy_failure_text(WholeShotFailure making);
// What a copy says when the clipboard could not be taken; `copy` names it
// as its menu entry does ("复制图片", "复制整张截图").
std::string clipboard_refused_text(const std::string& copy);

// A binder that gives the handlers above by the names the description binds
// them with, bound to the window's controls and to `services` (which must
// outlive the window), and takes the window's drops; the binder gives
// nothing when a control the handlers need is missing or of another kind,
// which fails the load.
HandlerBinder command_handler_binder(CommandServices services);

}  // namespace sorvane
