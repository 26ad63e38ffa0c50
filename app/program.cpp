#include "app/program.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/controls/main_window.h"
#include "common/startup_trace.h"

namespace sorvane {

int run_program(const WindowDescription& description, const ControlFactory& factory,
                const HandlerBinder& bind_handlers) {
  std::unique_ptr<MainWindow> window = load_main_window(description, factory, bind_handlers);
  if (!window) return -1;
  // A window that closed while it was being created leaves nothing to run.
  if (!window->isVisible()) return 0;
  // Only the dialogs speak the toolkit's language, and none can open
  // before the event loop runs.
  window->after_first_frame([] {
    install_toolkit_translation();
    startup_trace::step("toolkit translation installed");
  });
  return QApplication::exec();
}

void install_toolkit_translation() {
  static QTranslator translation;
  // Beside the program first (where the Windows build ships it), then
  // where Qt keeps its translations.
  const QLocale chinese(QLocale::Chinese, QLocale::China);
  for (const QString& folder :
       {QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
        QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
    if (translation.load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
      QCoreApplication::installTranslator(&translation);
      return;
    }
  }
}

}  // namespace sorvane
