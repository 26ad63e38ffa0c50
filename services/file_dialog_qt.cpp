// Qt's own file dialog, the same on every desktop that is not Windows.
#include "services/file_dialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

namespace sorvane {

namespace {

// Qt's dialog takes one text per entry, "description (patterns)", with the
// patterns separated by blanks; with HideNameFilterDetails it shows only the
// part before the last parentheses, i.e. the description as given.
QString qt_name_filter(const FilterPair& pair) {
  QString patterns = QString::fromStdString(pair.pattern);
  patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
  return QString::fromStdString(pair.description) + QStringLiteral(" (") + patterns.simplified() +
         QLatin1Char(')');
}

// Qt's own file dialog with the checks that it does not make by itself: a
// missing folder when the path must exist, and the create prompt. Qt makes
// the overwrite prompt and the file-must-exist check itself.
class FileDialog : public QFileDialog {
 public:
  FileDialog(QWidget* parent, bool path_must_exist, bool create_prompt)
      : QFileDialog(parent), path_must_exist_(path_must_exist), create_prompt_(create_prompt) {}

  void accept() override {
    const QStringList files = selectedFiles();
    if (files.size() == 1 && !files.front().isEmpty()) {
      const QFileInfo info(files.front());
      if (!info.isDir()) {
        if (path_must_exist_ && !info.absoluteDir().exists()) {
          // Qt's own wording, so its translation applies.
          const QString message = QCoreApplication::translate(
              "QFileDialog",
              "%1\nDirectory not found.\nPlease verify the correct directory name was given.");
          QMessageBox::warning(this, windowTitle(), message.arg(info.absolutePath()));
          return;
        }
        const bool missing_refused = fileMode() == QFileDialog::ExistingFile;
        if (create_prompt_ && !info.exists() && !missing_refused) {
          const QString message =
              QStringLiteral("%1\n该文件不存在。\n要创建该文件吗？").arg(info.fileName());
          if (QMessageBox::question(this, windowTitle(), message,
                                    QMessageBox::Yes | QMessageBox::No,
                                    QMessageBox::No) != QMessageBox::Yes) {
            return;
          }
        }
      }
    }
    QFileDialog::accept();
  }

 private:
  bool path_must_exist_;
  bool create_prompt_;
};

// The extension of the filter shown as `shown` when its first pattern is
// one plain "*.ext"; empty otherwise.
QString filter_extension(const std::vector<FilterPair>& filters, const QString& shown) {
  for (const FilterPair& p : filters) {
    if (qt_name_filter(p) != shown) continue;
    const QString first = QString::fromStdString(p.pattern).section(QLatin1Char(';'), 0, 0).trimmed();
    if (!first.startsWith(QLatin1String("*.")) || first.size() < 3) return {};
    const QString ext = first.mid(2);
    const bool plain = !ext.contains(QLatin1Char('*')) && !ext.contains(QLatin1Char('?')) &&
                       !ext.contains(QLatin1Char('.'));
    return plain ? ext : QString();
  }
  return {};
}

}  // namespace

QString run_file_dialog(QWidget* parent, const FileDialogRequest& request) {
  FileDialog dialog(parent, request.path_must_exist, request.create_prompt);
  dialog.setObjectName(QString::fromLatin1(CommonDlg::kDialogObjectName));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setOption(QFileDialog::HideNameFilterDetails, true);
  dialog.setWindowModality(parent != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
  if (!request.save) {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.file_must_exist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  } else {
    // A save dialog accepts names of files that do not exist yet.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwrite_prompt);
  }
  if (!request.title.isEmpty()) dialog.setWindowTitle(request.title);

  if (!request.filters.empty()) {
    QStringList filters;
    for (const FilterPair& p : request.filters) filters << qt_name_filter(p);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.at(request.selected_filter));
  }
  if (!request.default_extension.isEmpty()) {
    dialog.setDefaultSuffix(request.default_extension);
    // Another file type chosen gives a name typed without an extension its
    // own (BMP's ".bmp"), as the system's dialog does on Windows.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, &request](const QString& chosen) {
                       const QString suffix = filter_extension(request.filters, chosen);
                       if (!suffix.isEmpty()) dialog.setDefaultSuffix(suffix);
                     });
  }
  dialog.setDirectory(request.folder);
  if (!request.file_name.isEmpty()) {
    // A name with a folder opens that folder, with the bare name in the box.
    dialog.selectFile(request.file_name);
  }

  QString chosen;
  QObject::connect(&dialog, &QFileDialog::fileSelected,
                   [&chosen](const QString& file) { chosen = file; });

  // Once shown, the dialog takes the keyboard with the name box focused, so
  // a name typed at once (by a person, or by a tool driving the program)
  // lands there, and the file list follows the typed path as Qt intends.
  QTimer::singleShot(0, &dialog, [&dialog]() {
    dialog.activateWindow();
    if (QLineEdit* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
      box->setFocus(Qt::ActiveWindowFocusReason);
    }
  });

  if (dialog.exec() != QDialog::Accepted) return QString();
  return chosen;
}

}  // namespace sorvane
