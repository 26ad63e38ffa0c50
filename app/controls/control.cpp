/*
 * Implements the numbered settings that every control shares. Indices 0-7 are the common settings
 * named in kCommonNames; any higher index is handed to the kind's own settings after subtracting
 * kCommonSettingCount. The by-name overloads go through setting_index, so an unknown name becomes
 * -1 and then fails the range check of the index overloads. A control with a widget reads and
 * writes its place, visibility and enabled state on that widget. A windowless control keeps its
 * place and disabled flag in stored_, and tag and mouse pointer are always kept there.
 */
#include "app/controls/control.h"

#include <QWidget>

namespace sorvane {

namespace {
// The order must match the CommonSetting enum, because a common setting's number is its index in
// this array.
constexpr std::string_view kCommonNames[Control::kCommonSettingCount] = {
    "left", "top", "width", "height", "tag", "visible", "disabled", "mouse_pointer"};
}

Control::Control(std::string kind, std::string name)
    : kind_(std::move(kind)), name_(std::move(name)) {}

Control::~Control() = default;

int Control::setting_count() const {
  // For example, a kind with three own settings has eleven settings, numbered 0 to 10.
  return kCommonSettingCount + static_cast<int>(own_setting_names().size());
}

std::string Control::setting_name(int index) const {
  if (index < 0 || index >= setting_count()) return {};
  if (index < kCommonSettingCount) return std::string(kCommonNames[index]);
  // Own names start at index 8, so index 9 reads own_setting_names()[1].
  return std::string(own_setting_names()[index - kCommonSettingCount]);
}

int Control::setting_index(std::string_view setting_name) const {
  // Common names are searched first, so an own setting that reuses a common name cannot be reached
  // by name.
  for (int i = 0; i < kCommonSettingCount; ++i)
    if (kCommonNames[i] == setting_name) return i;
  const auto own = own_setting_names();
  for (std::size_t i = 0; i < own.size(); ++i)
    if (own[i] == setting_name) return kCommonSettingCount + static_cast<int>(i);
  // The -1 makes the by-name overloads give nothing or false through their range check.
  return -1;
}

std::optional<SettingValue> Control::setting(int index) const {
  if (index < 0 || index >= setting_count()) return std::nullopt;
  if (index >= kCommonSettingCount) return own_setting(index - kCommonSettingCount);
  const QWidget* w = widget();
  switch (index) {
    // windowless_place keeps left, top, width and height in kLeft..kHeight order, so the enum
    // value indexes it directly.
    case kLeft: return std::int64_t{w ? w->x() : stored_.windowless_place[0]};
    case kTop: return std::int64_t{w ? w->y() : stored_.windowless_place[1]};
    case kWidth: return std::int64_t{w ? w->width() : stored_.windowless_place[2]};
    case kHeight: return std::int64_t{w ? w->height() : stored_.windowless_place[3]};
    case kTag: return stored_.tag;
    // A control reads as visible only while it and its window are shown.
    case kVisible: return std::int64_t{w ? w->isVisible() : false};
    case kDisabled: return std::int64_t{w ? !w->isEnabled() : stored_.windowless_disabled};
    case kMousePointer: return stored_.mouse_pointer;
    default: return std::nullopt;
  }
}

std::optional<SettingValue> Control::setting(std::string_view setting_name) const {
  return setting(setting_index(setting_name));
}

bool Control::set_setting(int index, const SettingValue& value) {
  if (index < 0 || index >= setting_count()) return false;
  if (index >= kCommonSettingCount) return set_own_setting(index - kCommonSettingCount, value);
  // The tag is the only common setting that takes a string. Every other one needs an int64, and
  // any other alternative is refused.
  if (index == kTag) {
    if (!std::holds_alternative<std::string>(value)) return false;
    stored_.tag = std::get<std::string>(value);
    return true;
  }
  if (!std::holds_alternative<std::int64_t>(value)) return false;
  const std::int64_t v = std::get<std::int64_t>(value);
  QWidget* w = widget();
  switch (index) {
    case kLeft:
    case kTop:
    case kWidth:
    case kHeight: {
      // Values outside the int range are refused here, before the narrowing cast below. This also
      // holds for windowless controls.
      if (v < INT32_MIN || v > INT32_MAX) return false;
      if (!w) {
        stored_.windowless_place[index] = v;
        return true;
      }
      // Each setting changes one part of the current geometry. moveLeft and moveTop keep the size,
      // and a negative width or height becomes 0 (for example, -5 gives 0).
      QRect r = w->geometry();
      const int i = static_cast<int>(v);
      if (index == kLeft) r.moveLeft(i);
      if (index == kTop) r.moveTop(i);
      if (index == kWidth) r.setWidth(i < 0 ? 0 : i);
      if (index == kHeight) r.setHeight(i < 0 ? 0 : i);
      w->setGeometry(r);
      return true;
    }
    case kVisible:
      // A windowless control is never shown, whatever it is told.
      if (w) w->setVisible(v != 0);
      return true;
    case kDisabled:
      if (w) w->setEnabled(v == 0);
      // The flag is kept even for a control with a widget, but reads of such a control ask the
      // widget instead.
      stored_.windowless_disabled = v != 0;
      return true;
    case kMousePointer:
      stored_.mouse_pointer = v;
      return true;
    default:
      return false;
  }
}

bool Control::set_setting(std::string_view setting_name, const SettingValue& value) {
  return set_setting(setting_index(setting_name), value);
}

bool Control::raise_event(const std::string& event, const EventArgs& args) const {
  // False when no sink is installed or when the sink reports that no handler ran.
  return sink_ && sink_(event, args);
}

}  // namespace sorvane
