#pragma once

#include "app/controls/window_description.h"

namespace sorvane {

// The program's own window, as built into it: the controls, their places
// and settings, and which handler (commands.h) each event runs.
WindowDescription builtin_window_description();

}  // namespace sorvane
