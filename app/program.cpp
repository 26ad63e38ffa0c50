#include "app/program.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/controls/main_window.h"

namespace sorvane {

int run_program(const WindowDescription& description, const ControlFactory& factory,
                const HandlerBinder& bind_handlers) {
  std::unique_ptr<MainWindow> window = load_main_window(description, factory, bind_handlers);
  if (!window) return -1;
  // A window that closed while it was being created leaves nothing to run.
  if (!window->isVisible()) return 0;
  return QApplication::exec();
}

void install_toolkit_translation() {
  static QTranslator translation;
  if (translation.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                       QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(&translation);
}

}  // namespace sorvane
