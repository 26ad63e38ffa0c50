#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/controls/setting_value.h"

class QWidget;

namespace sorvane {

using EventArgs = std::vector<std::int64_t>;
// Runs the handler bound to the event, if any; true when one ran.
using EventSink = std::function<bool(const std::string& event, const EventArgs& args)>;

// Stored only: settings that every control keeps and reports but that
// nothing in the program acts on.
struct StoredOnlyCommonSettings {
  std::string tag;
  std::int64_t mouse_pointer = 0;  // 0: the default arrow
  // A windowless control (a file dialog) has nothing to place or disable,
  // so it only keeps its place and its disabled flag.
  std::int64_t windowless_place[4] = {0, 0, 0, 0};
  bool windowless_disabled = false;
};

// One control of the main window: a component (a widget, or a windowless
// file dialog) under a name, with numbered settings. Every kind has the
// same eight common settings (0-7) followed by its own, numbered from 8.
// The common settings of a control with a widget read and write that
// widget. Every control is a ControlOf<Component> (control_of.h).
class Control {
 public:
  enum CommonSetting : int {
    kLeft = 0,
    kTop,
    kWidth,
    kHeight,
    kTag,
    kVisible,
    kDisabled,
    kMousePointer,
    kCommonSettingCount
  };

  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& kind() const { return kind_; }
  const std::string& name() const { return name_; }

  // The control's widget, or nullptr for a windowless control.
  virtual QWidget* widget() const = 0;

  int setting_count() const;
  std::string setting_name(int index) const;
  // The index of the setting with this name, or -1.
  int setting_index(std::string_view setting_name) const;

  // Nothing for an index the kind does not have.
  std::optional<SettingValue> setting(int index) const;
  std::optional<SettingValue> setting(std::string_view setting_name) const;
  // False for an index the kind does not have or a value it cannot take.
  bool set_setting(int index, const SettingValue& value);
  bool set_setting(std::string_view setting_name, const SettingValue& value);

  // Events go to the sink that the window loader installs.
  void set_event_sink(EventSink sink) { sink_ = std::move(sink); }
  // Hands an event of the control to its sink: true when a bound handler
  // ran.
  bool raise_event(const std::string& event, const EventArgs& args = {}) const;

 protected:
  Control(std::string kind, std::string name);

  // The kind's own settings; `offset` 0 is setting number 8.
  virtual std::vector<std::string_view> own_setting_names() const = 0;
  virtual std::optional<SettingValue> own_setting(int offset) const = 0;
  virtual bool set_own_setting(int offset, const SettingValue& value) = 0;

 private:
  std::string kind_;
  std::string name_;
  StoredOnlyCommonSettings stored_;
  EventSink sink_;
};

}  // namespace sorvane
