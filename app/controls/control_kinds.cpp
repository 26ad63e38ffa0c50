/*
 * Builds, for each control kind, the table of its numbered settings (8 onwards) and wires the
 * kind's component callbacks to named events. Each `properties()` builds its table once, in a
 * function-local static, and returns a reference to it. A setting's position in that table is its
 * offset from 8, so entry order fixes the setting numbers. Entries come from the typed property
 * makers, which refuse a value of another type. `stored_integer` and `stored_text` read and write
 * the control's StoredOnly record instead of the component.
 */
#include "app/controls/control_kinds.h"

#include <algorithm>

#include <QPushButton>

#include "app/controls/main_window.h"
#include "app/controls/push_button.h"
#include "display/cartoon_box.h"
#include "display/pic_box.h"
#include "services/common_dlg.h"

namespace sorvane {

namespace {

int to_int(std::int64_t v) {
  // Out-of-range values saturate rather than wrap: 5000000000 becomes 2147483647, and -5000000000
  // becomes INT32_MIN.
  return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}
// Unlike to_int, this does no clamping; the value is only cast.
ColourValue to_colour(std::int64_t v) { return static_cast<ColourValue>(v); }

// Settings 8-10 of both picture controls: frame style, fill colour and the
// picture's file bytes.
template <typename C>
std::vector<Property<C>> picture_control_settings() {
  using Ctl = ControlOf<C>;
  // These three take offsets 0-2, so both picture kinds start their own settings at offset 3,
  // which is setting 11.
  return {
      integer_property<C>("border", [](const Ctl& c) { return c.component().border(); },
                          [](Ctl& c, std::int64_t v) { c.component().set_border(to_int(v)); }),
      integer_property<C>(
          "BackColor", [](const Ctl& c) { return c.component().back_color(); },
          [](Ctl& c, std::int64_t v) { c.component().set_back_color(to_colour(v)); }),
      bytes_property<C>("pic", [](const Ctl& c) { return c.component().pic(); },
                        [](Ctl& c, ByteBuffer v) { c.component().set_pic(std::move(v)); }),
  };
}

// Used only while building a static table, so the copying cost is paid once.
template <typename C>
std::vector<Property<C>> joined(std::vector<Property<C>> first, std::vector<Property<C>> then) {
  // Entries of `then` shift by `first.size()`: with three shared settings, CartoonBox's
  // PicDrawMode lands at offset 3, setting 11.
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

// A stored-only integer or colour member of the kind's StoredOnly record.
template <typename C, typename Member>
Property<C> stored_integer(std::string_view name, Member member) {
  using Ctl = ControlOf<C>;
  // Reads widen the member to int64, so colour members and integer members report the same setting
  // type.
  return integer_property<C>(
      name, [member](const Ctl& c) { return static_cast<std::int64_t>(c.stored_only().*member); },
      [member](Ctl& c, std::int64_t v) {
        using Field = std::remove_reference_t<decltype(c.stored_only().*member)>;
        // Field takes the member's own type, so a colour member narrows to ColourValue while an
        // int64 member is stored unchanged.
        c.stored_only().*member = static_cast<Field>(v);
      });
}

template <typename C, typename Member>
Property<C> stored_text(std::string_view name, Member member) {
  using Ctl = ControlOf<C>;
  // The getter returns a copy of the stored string; the setter moves the incoming value in.
  return text_property<C>(name, [member](const Ctl& c) { return c.stored_only().*member; },
                          [member](Ctl& c, std::string v) { c.stored_only().*member = std::move(v); });
}

}  // namespace

const std::vector<Property<MainWindow>>& ControlKind<MainWindow>::properties() {
  using Ctl = ControlOf<MainWindow>;
  // The window has a single setting, caption at offset 0 (setting 8).
  static const std::vector<Property<MainWindow>> table = {
      text_property<MainWindow>(
          "caption", [](const Ctl& c) { return c.component().windowTitle().toStdString(); },
          [](Ctl& c, std::string v) { c.component().setWindowTitle(QString::fromStdString(v)); }),
  };
  return table;
}

const std::vector<Property<PushButton>>& ControlKind<PushButton>::properties() {
  using Ctl = ControlOf<PushButton>;
  static const std::vector<Property<PushButton>> table = {
      text_property<PushButton>(
          "caption", [](const Ctl& c) { return c.component().caption().toStdString(); },
          [](Ctl& c, std::string v) { c.component().set_caption(QString::fromStdString(v)); }),
  };
  return table;
}

void ControlKind<PushButton>::connect_events(ControlOf<PushButton>& control) {
  // The button is the connection's context, so the connection ends when the button is destroyed.
  // The lambda holds the control by reference.
  QObject::connect(&control.component(), &QPushButton::clicked, &control.component(),
                   [&control] { control.raise_event("clicked"); });
}

const std::vector<Property<CartoonBox>>& ControlKind<CartoonBox>::properties() {
  using C = CartoonBox;
  using Ctl = ControlOf<C>;
  using S = StoredOnly;
  // Three shared entries plus ten own entries give thirteen in all, settings 8 to 20.
  static const std::vector<Property<C>> table = joined(picture_control_settings<C>(), {
      integer_property<C>("PicDrawMode", [](const Ctl& c) { return c.component().pic_draw_mode(); },
                          [](Ctl& c, std::int64_t v) { c.component().set_pic_draw_mode(to_int(v)); }),
      stored_integer<C>("PenStyle", &S::pen_style),
      stored_integer<C>("DrawRop2", &S::draw_rop2),
      stored_integer<C>("PenWidth", &S::pen_width),
      stored_integer<C>("PenColor", &S::pen_color),
      stored_integer<C>("BrushStyle", &S::brush_style),
      stored_integer<C>("BrushColor", &S::brush_color),
      stored_integer<C>("TextColor", &S::text_color),
      stored_integer<C>("TextBackColor", &S::text_back_color),
      stored_text<C>("font", &S::font),
  });
  return table;
}

void ControlKind<CartoonBox>::connect_events(ControlOf<CartoonBox>& control) {
  // Each handler raises its event with the object id as the only argument.
  control.component().set_object_press_handler(
      [&control](int id) { control.raise_event("物体左键被按下", {id}); });
  control.component().set_object_right_press_handler(
      [&control](int id) { control.raise_event("物体右键被按下", {id}); });
}

const std::vector<Property<PicBox>>& ControlKind<PicBox>::properties() {
  using C = PicBox;
  using Ctl = ControlOf<C>;
  using S = StoredOnly;
  // The table is built in a lambda because draw_mode needs its `write_described` set before it is
  // joined into the table.
  static const std::vector<Property<C>> table = [] {
    Property<C> draw_mode = integer_property<C>(
        "DrawMode", [](const Ctl& c) { return c.component().draw_mode(); },
        [](Ctl& c, std::int64_t v) { c.component().set_draw_mode(to_int(v)); });
    // Only the description may ask for draw mode 3 (fit the window to the
    // picture); a later write is clamped to 0-2.
    draw_mode.write_described = [](Ctl& c, const SettingValue& v) {
      // A non-integer value from the description is refused, just as the ordinary typed write
      // would refuse it.
      if (!std::holds_alternative<std::int64_t>(v)) return false;
      // `apply_described` picks this writer over `write`, so the value goes through
      // `set_initial_draw_mode` rather than `set_draw_mode`.
      c.component().set_initial_draw_mode(to_int(std::get<std::int64_t>(v)));
      return true;
    };
    // PlayAnimation treats any non-zero value as on: 2 turns animation on, and 0 turns it off.
    return joined(picture_control_settings<C>(), {
        draw_mode,
        integer_property<C>(
            "PlayAnimation", [](const Ctl& c) { return c.component().play_animation(); },
            [](Ctl& c, std::int64_t v) { c.component().set_play_animation(v != 0); }),
        stored_text<C>("DataSource", &S::data_source),
        stored_text<C>("DataColumn", &S::data_column),
    });
  }();
  return table;
}

void ControlKind<PicBox>::connect_events(ControlOf<PicBox>& control) {
  // The event's arguments follow the handler's order: x, then y, then keys.
  control.component().set_left_press_handler([&control](int x, int y, int keys) {
    control.raise_event("left_button_pressed", {x, y, keys});
  });
}

const std::vector<Property<CommonDlg>>& ControlKind<CommonDlg>::properties() {
  using C = CommonDlg;
  using Ctl = ControlOf<C>;
  // A flag reads back as 0 or 1 from the getter's bool, and any non-zero value written sets it
  // true.
  auto flag = [](std::string_view name, bool (C::*get)() const, void (C::*set)(bool)) {
    return integer_property<C>(name, [get](const Ctl& c) { return (c.component().*get)(); },
                               [set](Ctl& c, std::int64_t v) { (c.component().*set)(v != 0); });
  };
  // The getter's string is copied into the setting value, and the written string is moved into the
  // setter.
  auto text = [](std::string_view name, const std::string& (C::*get)() const,
                 void (C::*set)(std::string)) {
    return text_property<C>(name, [get](const Ctl& c) { return (c.component().*get)(); },
                            [set](Ctl& c, std::string v) { (c.component().*set)(std::move(v)); });
  };
  // Written values are clamped to the int range by to_int before reaching the setter.
  auto number = [](std::string_view name, int (C::*get)() const, void (C::*set)(int)) {
    return integer_property<C>(name, [get](const Ctl& c) { return (c.component().*get)(); },
                               [set](Ctl& c, std::int64_t v) { (c.component().*set)(to_int(v)); });
  };
  // Twelve entries, settings 8 to 19; reordering them renumbers the settings.
  static const std::vector<Property<C>> table = {
      number("kind", &C::kind, &C::set_kind),
      text("title", &C::title, &C::set_title),
      text("file_name", &C::file_name, &C::set_file_name),
      text("filter", &C::filter, &C::set_filter),
      number("initial_filter", &C::initial_filter, &C::set_initial_filter),
      text("initial_directory", &C::initial_directory, &C::set_initial_directory),
      text("default_extension", &C::default_extension, &C::set_default_extension),
      flag("create_prompt", &C::create_prompt, &C::set_create_prompt),
      flag("file_must_exist", &C::file_must_exist, &C::set_file_must_exist),
      flag("overwrite_prompt", &C::overwrite_prompt, &C::set_overwrite_prompt),
      flag("path_must_exist", &C::path_must_exist, &C::set_path_must_exist),
      flag("keep_working_directory", &C::keep_working_directory, &C::set_keep_working_directory),
  };
  return table;
}

}  // namespace sorvane
