#include "app/commands.h"

#include "app/controls/main_window.h"
#include "app/controls/push_button.h"
#include "app/pictures/builtin_pictures.h"
#include "display/cartoon_box.h"
#include "display/pic_box.h"
#include "services/common_dlg.h"
#include "services/snapshot.h"
#include "services/whole_file.h"

namespace sorvane {

std::optional<CommandTargets> find_command_targets(MainWindow& window) {
  auto* area = window.component<CartoonBox>("动画框1");
  auto* panel = window.component<PicBox>("图片框1");
  auto* panel_button = window.component<PushButton>("按钮2");
  auto* open_dialog = window.component<CommonDlg>("通用对话框1");
  auto* save_dialog = window.component<CommonDlg>("通用对话框2");
  if (!area || !panel || !panel_button || !open_dialog || !save_dialog) return std::nullopt;
  return CommandTargets{window, *area, *panel, *panel_button, *open_dialog, *save_dialog};
}

void handle_window_created(const CommandTargets& t) {
  const int id = t.display_area.create_object(0, 0);
  // No transparent colour: the overlay's alpha channel alone decides, so its
  // opaque white pixels stay opaque.
  t.display_area.set_object_picture(id, builtin::overlay_picture().to_buffer(), -1);
}

void handle_upload_click(const CommandTargets& t) {
  if (!t.open_dialog.open(&t.window)) return;
  // A file that cannot be read gives an empty buffer, which leaves the
  // area with its fill colour under the overlay; so does one that does not
  // decode.
  t.display_area.set_pic(read_whole_file(t.open_dialog.file_name()));
}

void handle_panel_toggle_click(const CommandTargets& t) {
  // The visibility changes first, then the caption names the next press.
  // (A control reads as visible only while it and its window are shown.)
  if (t.panel.isVisible()) {
    t.panel.setVisible(false);
    t.panel_button.set_caption(QStringLiteral("显示服务图标管理"));
  } else {
    t.panel.setVisible(true);
    t.panel_button.set_caption(QStringLiteral("隐藏服务图标管理"));
  }
}

void handle_save_click(const CommandTargets& t) {
  if (!t.save_dialog.open(&t.window)) return;
  // Captured at once, before anything else is handled. A failed capture is
  // an empty buffer, and the file is then written empty.
  const ByteBuffer picture = snapshot_window(window_handle(&t.display_area));
  write_whole_file(t.save_dialog.file_name(), picture);
}

void handle_panel_left_press(const CommandTargets&, int, int, int) {}

void handle_object_left_press(const CommandTargets&, int) {}

std::optional<HandlerTable> bind_command_handlers(MainWindow& window) {
  const std::optional<CommandTargets> found = find_command_targets(window);
  if (!found) return std::nullopt;
  const CommandTargets t = *found;
  auto to_int = [](std::int64_t v) { return static_cast<int>(v); };
  return HandlerTable{
      {"handle_window_created", [t](const EventArgs&) { handle_window_created(t); }},
      {"handle_upload_click", [t](const EventArgs&) { handle_upload_click(t); }},
      {"handle_panel_toggle_click", [t](const EventArgs&) { handle_panel_toggle_click(t); }},
      {"handle_save_click", [t](const EventArgs&) { handle_save_click(t); }},
      {"handle_panel_left_press",
       [t, to_int](const EventArgs& a) {
         if (a.size() == 3) handle_panel_left_press(t, to_int(a[0]), to_int(a[1]), to_int(a[2]));
       }},
      {"handle_object_left_press",
       [t, to_int](const EventArgs& a) {
         if (a.size() == 1) handle_object_left_press(t, to_int(a[0]));
       }},
  };
}

}  // namespace sorvane
