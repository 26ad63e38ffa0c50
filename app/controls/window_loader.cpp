/*
 * Builds the main window from its description. A factory maps each control kind to a maker, and a
 * binder supplies the event handlers. load_main_window creates the controls hidden and applies
 * their shared settings, then binds the handlers and wires the description's event bindings to
 * them. Only after that does it show the visible controls, place the window, raise its created
 * event, and show and focus it. Any failure returns nullptr, and the returned window's destruction
 * takes every control already added with it.
 */
#include "app/controls/window_loader.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include "app/controls/main_window.h"
#include "common/startup_trace.h"
#include "display/decode/picture_decoders.h"
#include "display/qt_raster.h"

namespace sorvane {

// Centres on a screen whose origin is 0,0. For example, a 1024 x 768 screen and a 905 x 905 window
// give (59, -68).
QPoint centred_window_position(QSize screen, QSize outer) {
  const PlanRect place =
      centred_on_screen({0, 0, screen.width(), screen.height()}, outer.width(), outer.height());
  return {place.x, place.y};
}

namespace {

// The icon decoded by the program's own icon decoder, with its alpha
// channel: asking Qt to read an ICO would first look through all of its
// picture format plugins.
QIcon icon_from_ico(const ByteBuffer& bytes) {
  // An empty or undecodable icon gives a null QIcon, so the loader skips setWindowIcon and the
  // window keeps its default icon.
  if (bytes.empty()) return {};
  DecodeResult<PixelRaster> raster = decode_icon(bytes.data(), bytes.size());
  if (!raster || raster->empty()) return {};
  const QImage image = image_with_transparency(*raster);
  if (image.isNull()) return {};
  return QIcon(QPixmap::fromImage(image));
}

// The settings apply in this order, and && stops at the first refused one. A false makes the
// loader give nullptr.
bool apply_common_settings(Control& control, const ControlDescription& d) {
  return control.set_setting(Control::kTag, d.tag) &&
         control.set_setting(Control::kDisabled, std::int64_t{d.disabled}) &&
         control.set_setting(Control::kMousePointer, std::int64_t{d.mouse_pointer});
}

// Routes each control's events to the handlers the description binds them
// to. False when a binding names a handler or a control that is not there.
bool connect_bindings(MainWindow& window, const std::vector<EventBinding>& bindings,
                      const HandlerTable& handlers) {
  // Bindings are grouped by source so that each control gets one sink. A later binding of the same
  // source and event overwrites the earlier one in the map.
  std::map<Control*, std::map<std::string, EventHandler>> routes;
  for (const EventBinding& b : bindings) {
    const auto handler = handlers.find(b.handler);
    Control* source = b.source.empty() ? &window.own_control() : window.control(b.source);
    if (handler == handlers.end() || !source) return false;
    routes[source][b.event] = handler->second;
  }
  for (auto& [source, by_event] : routes) {
    // The sink returns false for an event the description does not bind, and true after running
    // the bound handler.
    source->set_event_sink([by_event = std::move(by_event)](const std::string& event,
                                                            const EventArgs& args) {
      const auto it = by_event.find(event);
      if (it == by_event.end()) return false;
      it->second(args);
      return true;
    });
  }
  return true;
}

}  // namespace

std::unique_ptr<MainWindow> load_main_window(const WindowDescription& description,
                                             const ControlFactory& factory,
                                             const HandlerBinder& bind_handlers) {
  const QSize outer(description.outer_width, description.outer_height);
  auto window = std::make_unique<MainWindow>(outer);
  startup_trace::step("main window made");
  window->setWindowTitle(QString::fromStdString(description.title));
  const QIcon icon = icon_from_ico(description.icon);
  if (!icon.isNull()) window->setWindowIcon(icon);
  startup_trace::step("window icon set");
  window->setFont(QApplication::font());
  window->setAutoFillBackground(true);  // the button-face colour of the palette

  std::vector<QWidget*> shown_at_start;
  for (const ControlDescription& d : description.controls) {
    const auto maker = factory.find(d.kind);
    // An unknown kind ends the load at once. The window, with the controls already added, is
    // destroyed as `window` goes out of scope.
    if (maker == factory.end()) return nullptr;
    std::unique_ptr<Control> control = maker->second(d, window.get());
    if (!control || !apply_common_settings(*control, d)) return nullptr;
    if (QWidget* w = control->widget()) {
      if (!d.accessible_name.empty()) w->setAccessibleName(QString::fromStdString(d.accessible_name));
      if (!d.accessible_description.empty())
        w->setAccessibleDescription(QString::fromStdString(d.accessible_description));
      // Controls stay hidden until the handlers are bound, so a load that fails later has shown
      // nothing.
      w->hide();
      // Each control goes on top of those created before it.
      w->raise();
      if (d.visible) shown_at_start.push_back(w);
    }
    window->add_control(std::move(control), d.tab_stop, d.tab_index);
    if (startup_trace::enabled()) startup_trace::step(("control " + d.name + " made").c_str());
  }

  // This runs only after every control is added, because handlers find their controls by name and
  // kind.
  const std::optional<HandlerTable> handlers = bind_handlers(*window);
  if (!handlers || !connect_bindings(*window, description.events, *handlers)) return nullptr;

  startup_trace::step("handlers bound");
  for (QWidget* w : shown_at_start) w->show();
  startup_trace::step("controls shown");

  // Placed for the screen's scale once every control is there.
  window->place_on_screen();
  // The created handler sees the final layout, yet it runs before the window is shown.
  window->raise_created();
  startup_trace::step("created event handled");

  window->show();
  startup_trace::step("window shown");
  window->activateWindow();
  // Only controls of the tab cycle that can take the focus now are listed. With an empty cycle, no
  // control is focused here.
  const std::vector<QWidget*> cycle = window->tab_cycle();
  if (!cycle.empty()) cycle.front()->setFocus(Qt::ActiveWindowFocusReason);
  startup_trace::step("window activated");
  return window;
}

}  // namespace sorvane
