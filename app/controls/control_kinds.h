#pragma once

// The kinds of control this program's windows are made of, each with its
// numbered settings (8 onwards, in order) and the settings it only stores.

#include <string>
#include <vector>

#include "app/controls/control_of.h"
#include "common/colour.h"

namespace sorvane {

class CartoonBox;
class CommonDlg;
class MainWindow;
class PicBox;
class PushButton;

struct NothingStoredOnly {};

// `window`: 8 caption.
template <>
struct ControlKind<MainWindow> {
  static constexpr const char* kName = "window";
  using StoredOnly = NothingStoredOnly;
  static const std::vector<Property<MainWindow>>& properties();
  static void connect_events(ControlOf<MainWindow>&) {}  // the loader raises "created"
};

// `Button`: 8 caption. Raises "clicked".
template <>
struct ControlKind<PushButton> {
  static constexpr const char* kName = "Button";
  using StoredOnly = NothingStoredOnly;
  static const std::vector<Property<PushButton>>& properties();
  static void connect_events(ControlOf<PushButton>& control);
};

// `CartoonBox`: 8 border, 9 BackColor, 10 pic, 11 PicDrawMode, 12-20 the
// stored-only drawing settings. Raises "物体左键被按下" (object id).
template <>
struct ControlKind<CartoonBox> {
  static constexpr const char* kName = "CartoonBox";
  // Stored only: the settings of drawing operations (pens, brushes, text)
  // that this program never calls.
  struct StoredOnly {
    std::int64_t pen_style = 1;
    std::int64_t draw_rop2 = 12;
    std::int64_t pen_width = 0;
    ColourValue pen_color = 0;
    std::int64_t brush_style = 1;
    ColourValue brush_color = 0xFFFFFF;
    ColourValue text_color = 0;
    ColourValue text_back_color = kNoColour;
    std::string font;  // empty: none
  };
  static const std::vector<Property<CartoonBox>>& properties();
  static void connect_events(ControlOf<CartoonBox>& control);
};

// `PicBox`: 8 border, 9 BackColor, 10 pic, 11 DrawMode, 12 PlayAnimation,
// 13 DataSource, 14 DataColumn. Raises "left_button_pressed" (x, y, keys).
template <>
struct ControlKind<PicBox> {
  static constexpr const char* kName = "PicBox";
  // Stored only: the data binding of the picture, which nothing here uses.
  struct StoredOnly {
    std::string data_source;
    std::string data_column;
  };
  static const std::vector<Property<PicBox>>& properties();
  static void connect_events(ControlOf<PicBox>& control);
};

// `CommonDlg` (windowless): 8 kind, 9 title, 10 file_name, 11 filter,
// 12 initial_filter, 13 initial_directory, 14 default_extension,
// 15 create_prompt, 16 file_must_exist, 17 overwrite_prompt,
// 18 path_must_exist, 19 keep_working_directory.
template <>
struct ControlKind<CommonDlg> {
  static constexpr const char* kName = "CommonDlg";
  using StoredOnly = NothingStoredOnly;
  static const std::vector<Property<CommonDlg>>& properties();
  static void connect_events(ControlOf<CommonDlg>&) {}
};

}  // namespace sorvane
