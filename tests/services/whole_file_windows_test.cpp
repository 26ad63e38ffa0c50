// Whole-file reading and writing: what only Windows has — share modes held by
// other programs, the read-only attribute, names past 259 characters and the
// characters a name may not hold.
#include "services/whole_file.h"

#include <windows.h>
#include <winioctl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/services/whole_file_folder.h"

namespace sorvane {
namespace {

using Names = std::vector<std::string>;

// The \\?\ form of a UTF-8 name, for setting up what the helpers of the
// standard library cannot reach.
std::wstring long_name(const std::string& utf8) {
  std::wstring wide = std::filesystem::u8path(utf8).wstring();
  for (wchar_t& c : wide) {
    if (c == L'/') c = L'\\';
  }
  return L"\\\\?\\" + wide;
}

// A handle the test opens, standing for another program.
class OtherProgram {
 public:
  // OPEN_EXISTING means the holder never creates the file. If the open fails, h_ is
  // INVALID_HANDLE_VALUE, which opened() reports and the tests assert against.
  OtherProgram(const std::string& path, DWORD access, DWORD share)
      : h_(::CreateFileW(long_name(path).c_str(), access, share, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~OtherProgram() { release(); }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;
  bool opened() const { return h_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return h_; }
  // Resetting h_ after closing makes a second call a no-op. A test can release early to check the
  // file, and the destructor then closes nothing twice.
  void release() {
    if (opened()) ::CloseHandle(h_);
    h_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE h_;
};

class WholeFileWindows : public WholeFileFolder {
 protected:
  DWORD attributes(const std::string& name) const {
    return ::GetFileAttributesW(long_name(path(name)).c_str());
  }
};

// How another program can hold a file open.
struct Holder {
  const char* what;
  DWORD access;
  DWORD share;
};

// Each holder either may write or shares no reading, and each one makes the read come back empty.
// The writer sharing everything shows that generous share bits do not help once another handle can
// write.
TEST_F(WholeFileWindows, FileOpenForWritingElsewhereReadsAsEmpty) {
  put(path("busy.bin"), "abc");
  const Holder holders[] = {
      {"writer sharing reading and writing", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE},
      {"writer sharing everything", GENERIC_WRITE,
       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE},
      {"writer sharing nothing", GENERIC_WRITE, 0},
      {"reader sharing nothing", GENERIC_READ, 0},
  };
  for (const Holder& h : holders) {
    SCOPED_TRACE(h.what);
    OtherProgram other(path("busy.bin"), h.access, h.share);
    ASSERT_TRUE(other.opened());
    EXPECT_EQ(read_whole_file(path("busy.bin")), ByteBuffer{});
    other.release();
    // After the holder closes, the same name reads in full. The empty result came from the holder,
    // not from the file.
    EXPECT_EQ(read_whole_file(path("busy.bin")), bytes("abc"));
  }
}

// Both holders have read access only and share reading, so the read must go through and return
// every byte.
TEST_F(WholeFileWindows, ReadersShareTheFile) {
  put(path("shared.bin"), "abc");
  const Holder holders[] = {
      {"reader sharing reading", GENERIC_READ, FILE_SHARE_READ},
      {"reader sharing everything", GENERIC_READ,
       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE},
  };
  for (const Holder& h : holders) {
    SCOPED_TRACE(h.what);
    OtherProgram other(path("shared.bin"), h.access, h.share);
    ASSERT_TRUE(other.opened());
    EXPECT_EQ(read_whole_file(path("shared.bin")), bytes("abc"));
  }
}

// None of these holders shares deletion. The write must report kLocked, leave only busy.bmp and,
// once the holder closes, the old bytes.
TEST_F(WholeFileWindows, TargetHeldWithoutShareDeleteIsLockedAndUnchanged) {
  put(path("busy.bmp"), "in use");
  const Holder holders[] = {
      {"reader sharing reading and writing", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE},
      {"reader sharing reading", GENERIC_READ, FILE_SHARE_READ},
      {"writer sharing reading", GENERIC_WRITE, FILE_SHARE_READ},
      {"reader sharing nothing", GENERIC_READ, 0},
  };
  for (const Holder& h : holders) {
    SCOPED_TRACE(h.what);
    OtherProgram other(path("busy.bmp"), h.access, h.share);
    ASSERT_TRUE(other.opened());
    EXPECT_EQ(write_whole_file(path("busy.bmp"), bytes("new")).failure, WriteFailure::kLocked);
    EXPECT_EQ(entries(), Names{"busy.bmp"}) << "a temporary file was left behind";
    other.release();
    EXPECT_EQ(contents(path("busy.bmp")), "in use");
  }
  // Nothing holds the file after the loop, so the same write now succeeds. The refusals came from
  // the holders, not the file.
  EXPECT_TRUE(write_whole_file(path("busy.bmp"), bytes("new")));
  EXPECT_EQ(contents(path("busy.bmp")), "new");
}

// The reader shares deletion, so the write goes through while its handle is still open, and a
// fresh read already sees the new bytes.
TEST_F(WholeFileWindows, ReaderSharingEverythingDoesNotStopReplacement) {
  put(path("open.bmp"), "old");
  OtherProgram reader(path("open.bmp"), GENERIC_READ,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
  ASSERT_TRUE(reader.opened());
  EXPECT_TRUE(write_whole_file(path("open.bmp"), bytes("new")));
  EXPECT_EQ(read_whole_file(path("open.bmp")), bytes("new"));
  reader.release();
  // The listing comes after release, once the reader's handle no longer keeps anything open.
  EXPECT_EQ(entries(), Names{"open.bmp"}) << "the old file or a temporary file was left behind";
}

TEST_F(WholeFileWindows, ReadOnlyAttributeMeansNoPermission) {
  struct Row {
    const char* what;
    DWORD attributes;
  };
  // The hidden bit alongside read-only must not change the reason.
  const Row rows[] = {
      {"read-only", FILE_ATTRIBUTE_READONLY},
      {"read-only and hidden", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN},
  };
  // The system may add the archive bit of its own accord.
  const DWORD kSetByTest = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    put(path("ro.bmp"), "keep me");
    ASSERT_TRUE(::SetFileAttributesW(long_name(path("ro.bmp")).c_str(), row.attributes));
    EXPECT_EQ(write_whole_file(path("ro.bmp"), bytes("new")).failure, WriteFailure::kNoPermission);
    EXPECT_EQ(contents(path("ro.bmp")), "keep me");
    // The bits the test set must survive the refused write.
    EXPECT_EQ(attributes("ro.bmp") & kSetByTest, row.attributes);
    EXPECT_EQ(entries(), Names{"ro.bmp"}) << "a temporary file was left behind";
    // The attribute is cleared each round so that the next round's put can truncate ro.bmp and
    // TearDown can remove it.
    ASSERT_TRUE(::SetFileAttributesW(long_name(path("ro.bmp")).c_str(), FILE_ATTRIBUTE_NORMAL));
  }
}

// Each name holds a character Windows does not allow in a file name; the tab is a control
// character. Writes must fail as kBadName and reads must give nothing. The empty listing shows
// that no entry of any kind was made.
TEST_F(WholeFileWindows, NamesWithForbiddenCharactersAreBadNames) {
  // A ':' would otherwise name a stream of the file "x".
  for (const char* name : {"x<y.bmp", "x>y.bmp", "x?y.bmp", "x*y.bmp", "x|y.bmp", "x\"y.bmp",
                           "x:y.bmp", "x\ty.bmp"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(write_whole_file(path(name), bytes("new")).failure, WriteFailure::kBadName);
    EXPECT_EQ(read_whole_file(path(name)), ByteBuffer{});
  }
  EXPECT_EQ(entries(), Names{});
}

// A trailing backslash is kBadName, like the trailing slash in the shared tests, while "\."
// resolves to the folder itself and is kNotAFile. NUL is a reserved device name even inside the
// scratch folder, so it is not a file either.
TEST_F(WholeFileWindows, FoldersAndDevicesAreNotFiles) {
  ASSERT_TRUE(std::filesystem::create_directory(native(path("album.bmp"))));
  struct Row {
    const char* what;
    std::string name;
    WriteFailure failure;
  };
  const Row rows[] = {
      {"folder", path("album.bmp"), WriteFailure::kNotAFile},
      {"folder spelt with a backslash after it", path("album.bmp") + "\\", WriteFailure::kBadName},
      {"folder spelt with a dot after it", path("album.bmp") + "\\.", WriteFailure::kNotAFile},
      {"reserved device name", path("NUL"), WriteFailure::kNotAFile},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(write_whole_file(row.name, bytes("new")).failure, row.failure);
    EXPECT_EQ(read_whole_file(row.name), ByteBuffer{});
  }
  // Nothing was created beside the folder or inside it.
  EXPECT_EQ(entries(), Names{"album.bmp"});
  EXPECT_EQ(entries("album.bmp"), Names{});
}

TEST_F(WholeFileWindows, FileOfTwoGiBOrMoreIsEmptyNotWrapped) {
  // Sparse, so it takes no disk space; its length does not fit a signed
  // 32-bit count.
  const HANDLE h = ::CreateFileW(long_name(path("huge.bin")).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                 nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  // CREATE_NEW with sharing 0 makes a fresh file that only this handle can touch until it closes.
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD unused = 0;
  ::DeviceIoControl(h, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &unused, nullptr);
  LARGE_INTEGER end{};
  // 1 << 31 is 2147483648, one past the largest signed 32-bit value, 2147483647. Held in such a
  // count it would wrap to -2147483648.
  end.QuadPart = LONGLONG{1} << 31;
  // The file pointer is moved to the end, and SetEndOfFile makes that the length. The handle is
  // closed before the assert, so a failed sizing does not leave it open during TearDown.
  const bool sized = ::SetFilePointerEx(h, end, nullptr, FILE_BEGIN) && ::SetEndOfFile(h);
  ::CloseHandle(h);
  ASSERT_TRUE(sized);
  const ReadResult read = read_whole_file_with_reason(path("huge.bin"));
  EXPECT_EQ(read.failure, ReadFailure::kTooLarge);
  EXPECT_EQ(read.bytes, ByteBuffer{});
}

// Folders nested deep enough that a file in them has a name far past 259
// characters, removed again with \\?\ names (the standard library's helpers
// stop at the old limit here).
class WholeFileLongNames : public WholeFileWindows {
 protected:
  // Each level is 45 copies of one letter, 'a' to 'f', plus 层: 46 UTF-16 units and one separator.
  // Six levels add 282 units, and "/图片.bmp" adds 7 more, on top of the scratch folder's own name.
  void SetUp() override {
    WholeFileWindows::SetUp();
    std::string folder = dir_.u8string();
    for (int depth = 0; depth < 6; ++depth) {
      folder += "/" + std::string(45, static_cast<char>('a' + depth)) + "层";
      ASSERT_TRUE(::CreateDirectoryW(long_name(folder).c_str(), nullptr));
      folders_.push_back(folder);
    }
    // relative_ drops the scratch folder and its separator, giving the file's name as seen from
    // dir_.
    relative_ = folder.substr(dir_.u8string().size() + 1) + "/图片.bmp";
    name_ = folder + "/图片.bmp";
    ASSERT_GT(std::filesystem::u8path(name_).wstring().size(), 300u);
  }
  // RemoveDirectoryW removes only empty folders, so removal goes innermost first: the file, then
  // the folders in reverse creation order. The base TearDown then removes the scratch folder.
  void TearDown() override {
    ::DeleteFileW(long_name(name_).c_str());
    for (auto it = folders_.rbegin(); it != folders_.rend(); ++it)
      EXPECT_TRUE(::RemoveDirectoryW(long_name(*it).c_str())) << "not empty: " << *it;
    WholeFileWindows::TearDown();
  }

  // The file as the system sees it, read without the code under test.
  std::string on_disk() const {
    const HANDLE h = ::CreateFileW(long_name(name_).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // The "<missing>" and "<unreadable>" markers keep a failed open or read distinct from any data
    // the tests write.
    if (h == INVALID_HANDLE_VALUE) return "<missing>";
    char buf[64];
    DWORD n = 0;
    // A single read of at most 64 bytes is enough for the short strings this fixture writes.
    const bool ok = ::ReadFile(h, buf, sizeof buf, &n, nullptr);
    ::CloseHandle(h);
    return ok ? std::string(buf, n) : "<unreadable>";
  }

  std::vector<std::string> folders_;
  std::string name_;      // absolute, with forward slashes
  std::string relative_;  // the same file from the scratch folder
};

TEST_F(WholeFileLongNames, EverySpellingReachesTheSameFile) {
  std::string backslashed = name_;
  for (char& c : backslashed) {
    if (c == '/') c = '\\';
  }
  // The earlier current folder is saved here and restored after the loop, so later tests are not
  // run from the scratch folder.
  wchar_t previous[MAX_PATH];
  ASSERT_GT(::GetCurrentDirectoryW(MAX_PATH, previous), 0u);
  // The current folder is moved so that relative_ resolves to the same file as name_.
  ASSERT_TRUE(::SetCurrentDirectoryW(dir_.wstring().c_str()));
  struct Row {
    const char* what;
    std::string name;
    std::string data;
  };
  const Row rows[] = {
      {"absolute, forward slashes", name_, "one"},
      {"absolute, backslashes", backslashed, "two"},
      {"relative to the current folder", relative_, "three"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_TRUE(write_whole_file(row.name, bytes(row.data)));
    EXPECT_EQ(on_disk(), row.data);
    EXPECT_EQ(read_whole_file(row.name), bytes(row.data));
  }
  ::SetCurrentDirectoryW(previous);
  // The scratch folder still holds only the outermost folder, 45 'a's and 层, so no spelling made a
  // second file under a shorter or differently parsed name.
  EXPECT_EQ(entries(), Names{std::string(45, 'a') + "层"});
}

}  // namespace
}  // namespace sorvane
