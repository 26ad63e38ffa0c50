#pragma once

#include <cstdint>
#include <string>

#include "services/file_dialog.h"

namespace sorvane {

// How a file dialog request reads to the Windows common dialog
// (GetOpenFileNameW / GetSaveFileNameW): kept apart from the call so that
// it can be checked without showing anything.

// The OFN_* option bits: the read-only box hidden, the request's prompts and
// checks, the working directory kept when asked, and the resizable
// Explorer-style dialog with long names.
std::uint32_t open_file_name_flags(const FileDialogRequest& request);

// The filter list as the dialog takes it: description and pattern texts,
// each ending in a NUL, the whole ending in a second NUL; empty without
// filters.
std::wstring open_file_name_filter(const FileDialogRequest& request);

}  // namespace sorvane
