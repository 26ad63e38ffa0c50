// Whole-file reading and writing: the rules every system keeps. What only
// one system has lives in whole_file_posix_test.cpp and
// whole_file_windows_test.cpp.
#include "services/whole_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/services/whole_file_folder.h"

namespace sorvane {
namespace {

using WholeFile = WholeFileFolder;
using Names = std::vector<std::string>;

// Each row is a name that must yield no bytes. read_whole_file and read_whole_file_with_reason
// must agree on it. Only the zero-byte file reports kEmpty; every other row, the folder among
// them, reports kUnreadable.
TEST_F(WholeFile, ReadGivesEmptyBufferWhenThereIsNoData) {
  put(path("data.bin"), "abc");
  put(path("empty.bin"), "");
  // The folder carries a data file's extension, so the row shows that reading goes by what the
  // entry is, not by its name.
  std::filesystem::create_directory(native(path("folder.bin")));
  struct Row {
    const char* what;
    std::string name;
    ReadFailure reason;
  };
  const Row rows[] = {
      {"empty name", "", ReadFailure::kUnreadable},
      {"missing file", path("missing.bin"), ReadFailure::kUnreadable},
      {"zero-byte file", path("empty.bin"), ReadFailure::kEmpty},
      {"folder", path("folder.bin"), ReadFailure::kUnreadable},
      {"file named with a slash after it", path("data.bin") + "/", ReadFailure::kUnreadable},
      {"NUL inside the name", path("data.bin") + std::string(1, '\0') + "x",
       ReadFailure::kUnreadable},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(read_whole_file(row.name), ByteBuffer{});
    const ReadResult read = read_whole_file_with_reason(row.name);
    EXPECT_EQ(read.failure, row.reason);
    EXPECT_TRUE(read.bytes.empty());
  }
  EXPECT_EQ(read_whole_file(path("data.bin")), bytes("abc"));
  const ReadResult read = read_whole_file_with_reason(path("data.bin"));
  EXPECT_TRUE(read.ok());
  EXPECT_EQ(read.bytes, bytes("abc"));
  // Nothing in the folder may be new after the failed reads, the missing name above all.
  EXPECT_EQ(entries(), (Names{"data.bin", "empty.bin", "folder.bin"})) << "reading created a file";
}

TEST_F(WholeFile, WriteThenReadGivesTheSameBytes) {
  // Every byte value, carriage returns and line feeds among them, so a text
  // mode translation anywhere would show.
  ByteBuffer data(100000);
  // The value is i * 7 + i / 256, cut to 8 bits: i = 0 gives 0, i = 1 gives 7, i = 256 gives 1793
  // mod 256 = 1. Because 7 is odd, each run of 256 bytes holds every value. The i / 256 term
  // shifts each run by one.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
  EXPECT_TRUE(write_whole_file(path("data.bin"), data));
  EXPECT_EQ(read_whole_file(path("data.bin")), data);
  // The bytes are also read through the helper's own binary stream. A translation applied both on
  // writing and on reading would pass the round trip above, but not this check.
  EXPECT_EQ(bytes(contents(path("data.bin"))), data);
}

TEST_F(WholeFile, BuffersAreWrittenInOrder) {
  // none is an empty buffer in the middle of the list. It must add nothing, so the pieces join
  // with no gap.
  const ByteBuffer a = bytes("first,"), none, b = bytes("second,"), c = bytes("third");
  EXPECT_TRUE(write_whole_file(path("joined.bin"), {a, none, b, c}));
  EXPECT_EQ(contents(path("joined.bin")), "first,second,third");
  // The pointer-and-count form writes in list order, c before a. It replaces the 18-byte file
  // above with 11 bytes, so no tail of the old contents may remain.
  const ByteBuffer* list[] = {&c, &a};
  EXPECT_TRUE(write_whole_file(path("joined.bin"), list, 2));
  EXPECT_EQ(contents(path("joined.bin")), "thirdfirst,");
}

// An empty buffer is a real write: a new name must appear with zero bytes, and an existing file
// must shrink to zero bytes.
TEST_F(WholeFile, EmptyBufferWritesZeroByteFile) {
  EXPECT_TRUE(write_whole_file(path("new.bmp"), ByteBuffer{}));
  EXPECT_EQ(contents(path("new.bmp")), "");
  put(path("old.bmp"), "old contents");
  EXPECT_TRUE(write_whole_file(path("old.bmp"), ByteBuffer{}));
  EXPECT_EQ(contents(path("old.bmp")), "");
}

// One file is replaced and one is created. The final listing then holds exactly those two names,
// so nothing used along the way outlives a successful write.
TEST_F(WholeFile, ReplacingLeavesOnlyTheNewFile) {
  put(path("picture.bmp"), "the picture saved last time");
  EXPECT_TRUE(write_whole_file(path("picture.bmp"), bytes("BM new")));
  EXPECT_EQ(contents(path("picture.bmp")), "BM new");
  EXPECT_TRUE(write_whole_file(path("second.bmp"), bytes("BM two")));
  EXPECT_EQ(entries(), (Names{"picture.bmp", "second.bmp"})) << "a temporary file was left behind";
}

// Every refusal must give its own reason and leave the folder as set up: kept.bmp unchanged, no
// new entry, and album.bmp still empty.
TEST_F(WholeFile, RefusedWritesChangeNothing) {
  put(path("kept.bmp"), "kept");
  std::filesystem::create_directory(native(path("album.bmp")));
  struct Row {
    const char* what;
    std::string name;
    WriteFailure failure;
  };
  // A trailing slash is a bad name even when it names an existing folder. Without the slash, the
  // same folder is kNotAFile.
  const Row rows[] = {
      {"empty name", "", WriteFailure::kBadName},
      {"NUL inside the name", path("kept.bmp") + std::string(1, '\0') + "x", WriteFailure::kBadName},
      {"name ending in a slash", path("new.bmp/"), WriteFailure::kBadName},
      {"missing folder", path("no/such/folder.bmp"), WriteFailure::kFolderMissing},
      {"folder in the way", path("album.bmp"), WriteFailure::kNotAFile},
      {"existing folder named with a slash", path("album.bmp/"), WriteFailure::kBadName},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const WriteResult result = write_whole_file(row.name, bytes("new"));
    EXPECT_FALSE(result);
    EXPECT_EQ(result.failure, row.failure);
    EXPECT_EQ(contents(path("kept.bmp")), "kept");
    EXPECT_EQ(entries(), (Names{"album.bmp", "kept.bmp"}));
    EXPECT_EQ(entries("album.bmp"), Names{});
  }
}

// The names mix Chinese, spaces and a digit, all passed as UTF-8. The second write goes to the
// same name and must replace the file in place, leaving one entry.
TEST_F(WholeFile, ChineseFileAndFolderNamesWork) {
  const std::string folder = "相册 二〇二四";
  const std::string file = "保存的图片 第1张.jpg";
  ASSERT_TRUE(std::filesystem::create_directory(native(path(folder))));
  const std::string name = path(folder + "/" + file);
  EXPECT_TRUE(write_whole_file(name, bytes("BM\x01\x02")));
  // The name on disk is the one asked for, not a code-page rendering of it.
  EXPECT_EQ(entries(folder), Names{file});
  EXPECT_EQ(contents(name), "BM\x01\x02");
  EXPECT_EQ(read_whole_file(name), bytes("BM\x01\x02"));
  EXPECT_TRUE(write_whole_file(name, bytes("BM\x03")));
  EXPECT_EQ(read_whole_file(name), bytes("BM\x03"));
  EXPECT_EQ(entries(folder), Names{file});
}

// The write bits are removed for owner, group and others, so no class of user may write the file.
// TearDown adds owner rights back before removing it.
TEST_F(WholeFile, ReadOnlyTargetIsLeftUnchanged) {
  put(path("ro.bmp"), "keep me");
  std::filesystem::permissions(native(path("ro.bmp")),
                               std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                   std::filesystem::perms::others_write,
                               std::filesystem::perm_options::remove);
  EXPECT_EQ(write_whole_file(path("ro.bmp"), bytes("new")).failure, WriteFailure::kNoPermission);
  EXPECT_EQ(contents(path("ro.bmp")), "keep me");
  EXPECT_EQ(entries(), Names{"ro.bmp"}) << "a temporary file was left behind";
}

}  // namespace
}  // namespace sorvane
