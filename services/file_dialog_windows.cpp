// The system's own open and save dialogs on Windows.
#include <windows.h>
#include <commdlg.h>

#include <QDir>
#include <QWidget>

#include <vector>

#include "services/file_dialog.h"
#include "services/open_file_name.h"

namespace sorvane {

namespace {

std::wstring wide(const QString& text) { return text.toStdWString(); }

// Long enough for any path the system allows, long paths included.
constexpr DWORD kNameCapacity = 32768;

}  // namespace

// Open and save dialogs both get the request's prompts and checks, except OFN_FILEMUSTEXIST, which
// only an open dialog gets.
std::uint32_t open_file_name_flags(const FileDialogRequest& request) {
  DWORD flags = OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLESIZING | OFN_LONGNAMES;
  if (request.create_prompt) flags |= OFN_CREATEPROMPT;
  if (request.file_must_exist && !request.save) flags |= OFN_FILEMUSTEXIST;
  if (request.overwrite_prompt) flags |= OFN_OVERWRITEPROMPT;
  if (request.path_must_exist) flags |= OFN_PATHMUSTEXIST;
  if (request.keep_working_directory) flags |= OFN_NOCHANGEDIR;
  return flags;
}

// Each pair adds its description, a NUL, its pattern and another NUL. For example, "BMP" and
// "*.bmp" give BMP\0*.bmp\0.
std::wstring open_file_name_filter(const FileDialogRequest& request) {
  std::wstring list;
  for (const FilterPair& pair : request.filters) {
    list += wide(QString::fromStdString(pair.description));
    list += L'\0';
    list += wide(QString::fromStdString(pair.pattern));
    list += L'\0';
  }
  // The extra NUL ends the list. An empty list stays empty, so the caller passes no filter at all.
  if (!list.empty()) list += L'\0';
  return list;
}

QString run_file_dialog(QWidget* parent, const FileDialogRequest& request) {
  // The buffer starts all NULs and the copy stops one short of its end, so the initial name stays
  // NUL-terminated; a longer name is cut.
  std::vector<wchar_t> name(kNameCapacity, L'\0');
  const std::wstring initial_name = wide(QDir::toNativeSeparators(request.file_name));
  initial_name.copy(name.data(), std::min<std::size_t>(initial_name.size(), kNameCapacity - 1));

  const std::wstring filter = open_file_name_filter(request);
  const std::wstring folder = wide(QDir::toNativeSeparators(request.folder));
  const std::wstring title = wide(request.title);
  const std::wstring extension = wide(request.default_extension);

  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  // The owner is the native handle of `parent`'s top-level window, which the dialog disables while
  // it is open.
  ofn.hwndOwner = parent != nullptr ? reinterpret_cast<HWND>(parent->window()->winId()) : nullptr;
  ofn.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
  // The dialog counts filters from 1, so request index 0 becomes 1; 0 when there is no filter
  // list.
  ofn.nFilterIndex = filter.empty() ? 0 : static_cast<DWORD>(request.selected_filter + 1);
  ofn.lpstrFile = name.data();
  ofn.nMaxFile = kNameCapacity;
  ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
  ofn.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  ofn.Flags = open_file_name_flags(request);

  // The dialog runs its own modal loop with the owner disabled; Qt's
  // windows keep painting through the messages it dispatches.
  const BOOL confirmed = request.save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
  // Cancelling and a failed dialog both give an empty path.
  if (!confirmed) return QString();
  // The dialog has written the chosen path, NUL-terminated, into `name`.
  return QString::fromWCharArray(name.data());
}

}  // namespace sorvane
