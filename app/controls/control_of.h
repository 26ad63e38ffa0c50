#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include <QWidget>

#include "app/controls/control.h"

namespace sorvane {

template <typename Component>
class ControlOf;

// What the framework knows of one kind, specialised for each kind in
// control_kinds.h:
//   static constexpr const char* kName;        the kind's name ("CartoonBox")
//   struct StoredOnly;                         its settings that are kept and
//                                              reported but never acted on
//   static const std::vector<Property<Component>>& properties();
//                                              its own settings, numbered from 8
//   static void connect_events(ControlOf<Component>& control);
//                                              raises the kind's events
template <typename Component>
struct ControlKind;

// One numbered setting of a kind. `write_described`, when set, is used
// instead of `write` for the value in the window's description (a value
// that only the description may give, such as PicBox's draw mode 3).
template <typename Component>
struct Property {
  using Read = std::function<SettingValue(const ControlOf<Component>&)>;
  using Write = std::function<bool(ControlOf<Component>&, const SettingValue&)>;
  std::string_view name;
  Read read;
  Write write;
  Write write_described = nullptr;
};

// A control of one kind. A widget component belongs to its Qt parent, the
// main window: the control only refers to it. The main window keeps its
// controls as members, and C++ destroys members before the QWidget base
// deletes the children, so a control never outlives its widget. A
// windowless component (a file dialog) belongs to its control.
template <typename Component>
class ControlOf final : public Control {
 public:
  using Kind = ControlKind<Component>;
  using StoredOnly = typename Kind::StoredOnly;
  static constexpr bool kHasWidget = std::is_base_of_v<QWidget, Component>;

  // A widget component, owned by its Qt parent (the main window itself by
  // whoever loaded it).
  ControlOf(std::string name, Component& widget)
      : Control(Kind::kName, std::move(name)), component_(&widget) {
    static_assert(kHasWidget, "a windowless component belongs to its control");
  }
  // A windowless component, owned by the control.
  ControlOf(std::string name, std::unique_ptr<Component> component)
      : Control(Kind::kName, std::move(name)),
        component_(component.get()),
        owned_(std::move(component)) {
    static_assert(!kHasWidget, "a widget belongs to its Qt parent");
  }

  Component& component() { return *component_; }
  const Component& component() const { return *component_; }
  StoredOnly& stored_only() { return stored_only_; }
  const StoredOnly& stored_only() const { return stored_only_; }

  QWidget* widget() const override {
    if constexpr (kHasWidget)
      return component_;
    else
      return nullptr;
  }

  // Applies one of the kind's own settings as the description gives it.
  bool apply_described(std::string_view setting_name, const SettingValue& value) {
    for (const Property<Component>& p : Kind::properties())
      if (p.name == setting_name) return (p.write_described ? p.write_described : p.write)(*this, value);
    return false;
  }

 protected:
  std::vector<std::string_view> own_setting_names() const override {
    std::vector<std::string_view> names;
    for (const Property<Component>& p : Kind::properties()) names.push_back(p.name);
    return names;
  }
  std::optional<SettingValue> own_setting(int offset) const override {
    const auto& table = Kind::properties();
    if (offset < 0 || offset >= static_cast<int>(table.size())) return std::nullopt;
    return table[static_cast<std::size_t>(offset)].read(*this);
  }
  bool set_own_setting(int offset, const SettingValue& value) override {
    const auto& table = Kind::properties();
    if (offset < 0 || offset >= static_cast<int>(table.size())) return false;
    return table[static_cast<std::size_t>(offset)].write(*this, value);
  }

 private:
  Component* component_ = nullptr;
  std::unique_ptr<Component> owned_;  // windowless components only
  StoredOnly stored_only_;
};

// Property makers: `get` reads a value from the control, `set` writes one
// of the setting's type; a value of another type is refused.
template <typename Value, typename C, typename Get, typename Set>
Property<C> typed_property(std::string_view name, Get get, Set set) {
  return {name,
          [get](const ControlOf<C>& c) -> SettingValue { return Value(get(c)); },
          [set](ControlOf<C>& c, const SettingValue& v) {
            if (!std::holds_alternative<Value>(v)) return false;
            set(c, std::get<Value>(v));
            return true;
          }};
}

template <typename C, typename Get, typename Set>
Property<C> integer_property(std::string_view name, Get get, Set set) {
  return typed_property<std::int64_t, C>(name, get, set);
}
template <typename C, typename Get, typename Set>
Property<C> text_property(std::string_view name, Get get, Set set) {
  return typed_property<std::string, C>(name, get, set);
}
template <typename C, typename Get, typename Set>
Property<C> bytes_property(std::string_view name, Get get, Set set) {
  return typed_property<ByteBuffer, C>(name, get, set);
}

}  // namespace sorvane
