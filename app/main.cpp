// Sorvane: entry and exit. No command line, environment or settings are
// read; the window comes from the description built into the program.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>

#include "app/background_history.h"
#include "app/builtin_window_description.h"
#include "app/commands.h"
#include "app/platform.h"
#include "app/pictures/builtin_pictures.h"
#include "app/program.h"
#include "common/startup_trace.h"
#include "services/modal_message_box.h"
#include "services/popup_menu.h"
#include "services/system_clipboard.h"

namespace startup_trace = sorvane::startup_trace;

int main(int argc, char** argv) {
  startup_trace::begin();
  sorvane::return_large_blocks_when_freed();
  // Only the program's name goes to Qt, which would otherwise take options
  // such as -style from the command line.
  int qt_argc = argc > 0 ? 1 : 0;
  QApplication app(qt_argc, argv);
  startup_trace::step("toolkit started");

  // The program's own folder is the working directory: the F1 help file is
  // looked up there.
  QDir::setCurrent(QCoreApplication::applicationDirPath());
  startup_trace::step("working directory set");
  sorvane::use_chinese_interface_font();
  startup_trace::step("interface font chosen");
  // The built-in pictures' pixels come ready-made: nothing is decoded.
  sorvane::builtin::use_prepared_pixels();

  sorvane::SystemClipboard clipboard;
  sorvane::ModalMessageBox messages;
  sorvane::PopupMenu menu;
  sorvane::BackgroundHistory history;
  const sorvane::WindowDescription description = sorvane::builtin_window_description();
  startup_trace::step("window description read");
  return sorvane::run_program(description, sorvane::builtin_control_factory(),
                              sorvane::command_handler_binder({clipboard, messages, menu, history}));
}
