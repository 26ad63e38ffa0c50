/*
 * Builds controls from window descriptions, using one maker per kind from a static table keyed by
 * kind name. A widget kind is created as a child of the parent and placed from the description. A
 * windowless kind gets its place through the common settings instead. The kind's events are then
 * connected, and the described settings are applied in order.
 */
#include "app/controls/control_factory.h"

#include "app/controls/control_kinds.h"
#include "app/controls/push_button.h"
#include "display/cartoon_box.h"
#include "display/pic_box.h"
#include "services/common_dlg.h"

namespace sorvane {

namespace {

template <typename Component>
std::unique_ptr<Control> make_control(const ControlDescription& d, QWidget* parent) {
  std::unique_ptr<ControlOf<Component>> control;
  if constexpr (ControlOf<Component>::kHasWidget) {
    // The parent owns the widget from here on.
    auto* widget = new Component(parent);
    widget->setGeometry(d.left, d.top, d.width, d.height);
    control = std::make_unique<ControlOf<Component>>(d.name, *widget);
  } else {
    control = std::make_unique<ControlOf<Component>>(d.name, std::make_unique<Component>());
    // The array follows kLeft..kHeight order, so the loop index also selects the value.
    const int place[] = {d.left, d.top, d.width, d.height};
    for (int i = Control::kLeft; i <= Control::kHeight; ++i)
      control->set_setting(i, std::int64_t{place[i]});
  }
  ControlKind<Component>::connect_events(*control);
  for (const auto& [name, value] : d.settings) {
    // The first refused setting ends the build, and the settings applied before it are simply
    // discarded with the control.
    if (control->apply_described(name, value)) continue;
    // The parent owns the widget, so without this delete it would stay in the window after the
    // control is dropped.
    if constexpr (ControlOf<Component>::kHasWidget) delete control->widget();
    return nullptr;
  }
  return control;
}

}  // namespace

const ControlFactory& builtin_control_factory() {
  // The static local is built once, on the first call. The std::less<> comparator lets callers
  // look up kinds without building a std::string.
  static const ControlFactory factory = {
      {ControlKind<PushButton>::kName, make_control<PushButton>},
      {ControlKind<CartoonBox>::kName, make_control<CartoonBox>},
      {ControlKind<PicBox>::kName, make_control<PicBox>},
      {ControlKind<CommonDlg>::kName, make_control<CommonDlg>},
  };
  return factory;
}

}  // namespace sorvane
