/*
 * Builds the program's built-in window description: the display area with the built-in background,
 * the panel picture, three buttons and two hidden file dialogs, plus a table naming the handler
 * for each event. Helpers fill in the fields that buttons and file dialogs repeat. Settings
 * holding picture bytes are moved in one at a time rather than copied from braced lists.
 */
#include "app/pictures/builtin_pictures.h"
#include "app/builtin_window_description.h"
#include "common/area_layout.h"
#include "common/colour.h"

namespace sorvane {

namespace {

// Every button made here is a tab stop, and its caption is its only setting.
ControlDescription button(std::string name, int left, int top, int width, int height,
                          std::string caption) {
  ControlDescription c;
  c.kind = "Button";
  c.name = std::move(name);
  c.left = left;
  c.top = top;
  c.width = width;
  c.height = height;
  c.tab_stop = true;
  c.settings = {{"caption", std::move(caption)}};
  return c;
}

// The open dialog's filter: JPEG first and selected, then every format the
// display area shows (the general loader's, and PNG and WebP, which are
// taken in as BMP). The save dialog offers JPEG alone: whatever the name,
// a save writes BMP.
constexpr const char* kJpegFilter = "图片文件(*.jpg)|*.jpg";
// Shown text and patterns alternate, each part separated by '|'. The second entry lists every
// extension, so .jpeg, .jfif, .dib and the like match as well.
constexpr const char* kEveryPictureFilter =
    "图片文件(*.jpg)|*.jpg|"
    "所有支持的图片(*.jpg;*.png;*.webp;*.bmp;*.gif;*.ico;*.cur;*.pcx)|"
    "*.jpg;*.jpeg;*.jpe;*.jfif;*.png;*.webp;*.bmp;*.dib;*.gif;*.ico;*.cur;*.pcx";

// Kind 0 gets the full filter and any other kind the JPEG-only one. Both dialogs are hidden 26 x
// 26 controls at top 224, and each asks that the file and path exist and that an overwrite be
// confirmed; only create_prompt comes from the caller.
ControlDescription file_dialog(std::string name, int left, int kind, bool create_prompt) {
  ControlDescription c;
  c.kind = "CommonDlg";
  c.name = std::move(name);
  c.left = left;
  c.top = 224;
  c.width = 26;
  c.height = 26;
  c.visible = false;
  c.settings = {
      {"kind", std::int64_t{kind}},
      {"filter", std::string(kind == 0 ? kEveryPictureFilter : kJpegFilter)},
      {"default_extension", std::string(".jpg")},
      {"create_prompt", std::int64_t{create_prompt}},
      {"file_must_exist", std::int64_t{1}},
      {"overwrite_prompt", std::int64_t{1}},
      {"path_must_exist", std::int64_t{1}},
      {"keep_working_directory", std::int64_t{0}},
  };
  return c;
}

}  // namespace

WindowDescription builtin_window_description() {
  WindowDescription w;
  w.title = "Sorvane";
  w.left = 50;
  w.top = 50;
  w.outer_width = 523;
  w.outer_height = 905;
  w.icon = builtin::window_icon().to_buffer();

  ControlDescription display;
  display.kind = "CartoonBox";
  display.name = "动画框1";
  display.left = layout::kAreaLeft;
  display.top = layout::kAreaTop;
  display.width = layout::kAreaWidth;
  display.height = layout::kAreaHeight;
  display.tab_stop = true;
  display.accessible_name = "名片预览";
  display.accessible_description = "资料卡图片：背景图片上叠加点亮全部服务图标的图标栏，保存时写出的就是这里显示的内容";
  // Settings holding a picture's bytes are added one by one, so that the
  // bytes are moved rather than copied out of a braced list.
  display.settings.reserve(4);
  display.settings.emplace_back("border", std::int64_t{0});
  display.settings.emplace_back("BackColor", std::int64_t{kNoColour});
  display.settings.emplace_back("pic", builtin::background_picture().to_buffer());
  display.settings.emplace_back("PicDrawMode", std::int64_t{0});

  ControlDescription panel;
  panel.kind = "PicBox";
  panel.name = "图片框1";
  panel.left = layout::kPanelWindowLeft;
  panel.top = layout::kPanelWindowTop;
  panel.width = layout::kPanelWidth;
  panel.height = layout::kPanelHeight;
  panel.accessible_name = "服务图标管理面板";
  panel.accessible_description = "盖在名片中部的服务图标管理对话框图片，可用“不要服务图标管理”按钮隐藏或显示";
  panel.settings.reserve(5);
  panel.settings.emplace_back("border", std::int64_t{0});
  panel.settings.emplace_back("BackColor", std::int64_t{kNoColour});
  panel.settings.emplace_back("pic", builtin::panel_picture().to_buffer());
  panel.settings.emplace_back("DrawMode", std::int64_t{0});
  panel.settings.emplace_back("PlayAnimation", std::int64_t{1});

  // Moved in one by one, for the same reason.
  w.controls.reserve(7);
  w.controls.push_back(std::move(display));
  // The buttons stand in a column at x 467: upload at 13 (height 64), save at 77 (height 56) and
  // the panel toggle at 133 (height 88), so each begins where the one above ends.
  w.controls.push_back(button("按钮1", 467, 13, 40, 64, "上传图片"));
  w.controls.push_back(std::move(panel));
  w.controls.push_back(button("按钮2", 467, 133, 40, 88, "不要服务图标管理"));
  w.controls.push_back(button("按钮3", 467, 77, 40, 56, "保存图片"));
  // The open dialog is kind 0 and prompts to create; the save dialog is kind 1 and does not.
  w.controls.push_back(file_dialog("通用对话框1", 464, 0, true));
  w.controls.push_back(file_dialog("通用对话框2", 489, 1, false));

  // Each entry gives a control name (empty for the window itself), an event, and the name of the
  // handler to run. Ctrl+Y and Ctrl+Shift+Z both run redo.
  w.events = {
      {"", "created", "handle_window_created"},
      {"按钮1", "clicked", "handle_upload_click"},
      {"按钮2", "clicked", "handle_panel_toggle_click"},
      {"按钮3", "clicked", "handle_save_click"},
      {"图片框1", "left_button_pressed", "handle_panel_left_press"},
      {"动画框1", "物体左键被按下", "handle_object_left_press"},
      // Keys held with Ctrl, anywhere in the window.
      {"", "key Ctrl+O", "handle_upload_key"},
      {"", "key Ctrl+S", "handle_save_key"},
      {"", "key Ctrl+C", "handle_copy_key"},
      {"", "key Ctrl+Shift+S", "handle_whole_save_key"},
      {"", "key Ctrl+Shift+C", "handle_whole_copy_key"},
      {"", "key Ctrl+V", "handle_paste_key"},
      {"", "key Ctrl+Z", "handle_undo_key"},
      {"", "key Ctrl+Y", "handle_redo_key"},
      {"", "key Ctrl+Shift+Z", "handle_redo_key"},
  };
  return w;
}

}  // namespace sorvane
