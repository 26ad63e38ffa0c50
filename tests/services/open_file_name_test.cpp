// How the program's two dialogs read to the Windows common dialog: the
// option bits and the filter list it is given.
#include "services/open_file_name.h"

#include <windows.h>
#include <commdlg.h>

#include <gtest/gtest.h>

#include "services/common_dlg.h"

namespace sorvane {
namespace {

FileDialogRequest request_of(bool save, bool create_prompt) {
  FileDialogRequest r;
  r.save = save;
  r.filters = parse_dialog_filter("图片文件(*.jpg)|*.jpg");
  r.create_prompt = create_prompt;
  r.file_must_exist = true;
  r.overwrite_prompt = true;
  r.path_must_exist = true;
  return r;
}

constexpr std::uint32_t kResizableExplorer = OFN_EXPLORER | OFN_ENABLESIZING | OFN_LONGNAMES;

struct FlagsRow {
  const char* name;
  FileDialogRequest request;
  std::uint32_t flags;
};

TEST(OpenFileName, FlagsOfTheUploadAndSaveDialogs) {
  FileDialogRequest keep = request_of(false, false);
  keep.keep_working_directory = true;
  FileDialogRequest bare;
  const FlagsRow rows[] = {
      // The upload dialog: hide read-only, create prompt, file and path must
      // exist, overwrite prompt (0x3806).
      {"upload", request_of(false, true), 0x3806u | kResizableExplorer},
      // The save dialog: a missing file is what it makes, so file-must-exist
      // is not passed (0x1806 less 0x1000).
      {"save", request_of(true, false), 0x0806u | kResizableExplorer},
      {"keep_working_directory", keep, 0x1806u | OFN_NOCHANGEDIR | kResizableExplorer},
      {"nothing_asked", bare, OFN_HIDEREADONLY | kResizableExplorer},
  };
  for (const FlagsRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(open_file_name_flags(row.request), row.flags);
  }
}

TEST(OpenFileName, FilterPairsEndInNulsAndTheListInTwo) {
  const std::wstring expected = std::wstring(L"图片文件(*.jpg)") + L'\0' + L"*.jpg" + L'\0' + L'\0';
  EXPECT_EQ(open_file_name_filter(request_of(false, true)), expected);

  FileDialogRequest two = request_of(false, true);
  two.filters = parse_dialog_filter("A|*.a|B|*.b;*.c||");
  EXPECT_EQ(open_file_name_filter(two),
            std::wstring(L"A\0*.a\0B\0*.b;*.c\0\0", 17));

  EXPECT_TRUE(open_file_name_filter(FileDialogRequest{}).empty());
}

}  // namespace
}  // namespace sorvane
