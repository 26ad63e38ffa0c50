#pragma once

#include <QString>
#include <vector>

#include "services/common_dlg.h"

class QWidget;

namespace sorvane {

// What CommonDlg asks of the dialog that the platform shows: the settings of
// one `open`, already checked and defaulted.
struct FileDialogRequest {
  bool save = false;                // a save dialog, else an open dialog
  QString title;                    // empty: the dialog's own caption
  QString folder;                   // the folder shown first
  QString file_name;                // put in the name box; may carry a folder
  std::vector<FilterPair> filters;  // empty: no filter list
  int selected_filter = 0;          // index into `filters`, within range
  QString default_extension;        // without its leading dot; empty: none
  bool create_prompt = false;
  bool file_must_exist = false;     // open dialogs only
  bool overwrite_prompt = false;    // save dialogs only
  bool path_must_exist = false;
  bool keep_working_directory = false;
};

// Shows the platform's modal file dialog over `parent`'s window (Qt's own
// dialog on Linux, the system's common dialog on Windows) and waits for it
// to close. Gives the chosen file's path, or an empty text when the user
// cancelled or the dialog could not be shown.
QString run_file_dialog(QWidget* parent, const FileDialogRequest& request);

}  // namespace sorvane
