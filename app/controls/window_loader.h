#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <QPoint>
#include <QSize>

#include "app/controls/control.h"
#include "app/controls/control_factory.h"
#include "app/controls/window_description.h"

namespace sorvane {

class MainWindow;

// An event handler, already bound to the controls it works on.
using EventHandler = std::function<void(const EventArgs& args)>;
// Handlers by the names the description binds them with.
using HandlerTable = std::map<std::string, EventHandler, std::less<>>;
// Gives a program's handlers for a freshly loaded window, each bound to
// the controls it uses (found by name and kind once, here); nothing when
// one of those controls is missing or of another kind.
using HandlerBinder = std::function<std::optional<HandlerTable>(MainWindow& window)>;

// Where a window of `outer` size goes to be centred on a screen of `screen`
// size: each division truncates toward zero, so a screen lower than the
// window gives a negative top.
QPoint centred_window_position(QSize screen, QSize outer);

// Builds the main window from its description: the window hidden and
// centred on the primary screen, the controls created hidden in order and
// stacked with the last on top, the handlers bound, the visible controls
// shown, the created event raised while the window is still hidden, then
// the window shown and activated with the focus on the first control of
// the tab cycle. Gives nullptr, with everything made so far destroyed, when
// a control cannot be made, a setting is refused, the handlers cannot be
// bound, or a binding names an unknown handler or control.
std::unique_ptr<MainWindow> load_main_window(const WindowDescription& description,
                                             const ControlFactory& factory,
                                             const HandlerBinder& bind_handlers);

}  // namespace sorvane
