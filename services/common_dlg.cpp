#include "services/common_dlg.h"

#include "services/file_dialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QString>
#include <QStandardPaths>
#include <QWidget>

namespace sorvane {

std::vector<FilterPair> parse_dialog_filter(const std::string& filter) {
  std::string text = filter;
  while (!text.empty()) {
    const char c = text.back();
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
      text.pop_back();
    } else {
      break;
    }
  }
  std::vector<FilterPair> pairs;
  if (text.empty()) return pairs;
  if (text.size() < 2 || text.compare(text.size() - 2, 2, "||") != 0) text += "||";

  // Every '|' ends an item; the list ends at the first empty item.
  std::vector<std::string> items;
  std::size_t start = 0;
  for (std::size_t bar = text.find('|'); bar != std::string::npos;
       start = bar + 1, bar = text.find('|', start)) {
    std::string item = text.substr(start, bar - start);
    if (item.empty()) break;
    items.push_back(std::move(item));
  }
  for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
    pairs.push_back(FilterPair{items[i], items[i + 1]});
  }
  return pairs;
}

namespace {

// The folder of the last file confirmed in any dialog of the program;
// empty before the first.
QString& last_chosen_folder() {
  static QString folder;
  return folder;
}

}  // namespace

QString CommonDlg::start_folder() {
  if (!last_chosen_folder().isEmpty()) return last_chosen_folder();
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (!pictures.isEmpty() && QFileInfo(pictures).isDir()) return pictures;
  return QDir::homePath();
}

void CommonDlg::forget_chosen_folder() { last_chosen_folder().clear(); }

bool CommonDlg::open(QWidget* parent) {
  if (kind_ != kOpen && kind_ != kSave) return false;
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return false;

  const QPointer<QWidget> had_focus = QApplication::focusWidget();
  const QString cwd_before = QDir::currentPath();

  FileDialogRequest request;
  request.save = kind_ == kSave;
  request.title = QString::fromStdString(title_);
  // Without an initial directory the dialog does not open in the working
  // directory, which is the program's own folder until a first choice.
  request.folder = initial_directory_.empty() ? start_folder()
                                              : QString::fromStdString(initial_directory_);
  request.file_name = QString::fromStdString(file_name_);
  request.filters = parse_dialog_filter(filter_);
  const auto index = static_cast<std::size_t>(initial_filter_);
  request.selected_filter = index < request.filters.size() ? static_cast<int>(index) : 0;
  request.default_extension = QString::fromStdString(default_extension_);
  if (request.default_extension.startsWith(QLatin1Char('.'))) request.default_extension.remove(0, 1);
  request.create_prompt = create_prompt_;
  request.file_must_exist = file_must_exist_;
  request.overwrite_prompt = overwrite_prompt_;
  request.path_must_exist = path_must_exist_;
  request.keep_working_directory = keep_working_directory_;

  const QString chosen = run_file_dialog(parent, request);
  const bool confirmed = !chosen.isEmpty();

  if (keep_working_directory_) {
    QDir::setCurrent(cwd_before);
  }
  if (had_focus) {
    // The window under the dialog takes the keyboard back, with the focus
    // where it was.
    had_focus->window()->activateWindow();
    had_focus->setFocus(Qt::OtherFocusReason);
  }
  if (!confirmed) return false;

  const QFileInfo info(chosen);
  const QString full = QDir::cleanPath(info.absoluteFilePath());
  file_name_ = QDir::toNativeSeparators(full).toStdString();
  last_chosen_folder() = QFileInfo(full).absolutePath();
  if (!keep_working_directory_) QDir::setCurrent(last_chosen_folder());
  return true;
}

}  // namespace sorvane
