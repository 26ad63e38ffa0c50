// Whole-file reading and writing: what only POSIX systems have — advisory
// locks, permission bits, symbolic links, FIFOs and resource limits.
#include "services/whole_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "tests/services/whole_file_folder.h"

namespace sorvane {
namespace {

using WholeFile = WholeFileFolder;
using Names = std::vector<std::string>;

// Owns a descriptor opened by the test, standing for another program.
class OtherProgram {
 public:
  OtherProgram(const std::string& path, int flags) : fd_(::open(path.c_str(), flags)) {}
  ~OtherProgram() { release(); }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;
  bool opened() const { return fd_ >= 0; }
  // flock locks belong to open file descriptions, so a second open in this
  // process locks as another program would.
  bool lock(int how) { return ::flock(fd_, how) == 0; }
  void release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

TEST_F(WholeFile, FileOfTwoGiBOrMoreIsEmptyNotWrapped) {
  // Sparse, so it takes no disk space; its length does not fit a signed
  // 32-bit count.
  const int fd = ::open(path("huge.bin").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, off_t{1} << 31), 0);
  ::close(fd);
  const ReadResult read = read_whole_file_with_reason(path("huge.bin"));
  EXPECT_EQ(read.failure, ReadFailure::kTooLarge);
  EXPECT_TRUE(read.bytes.empty());
}

TEST_F(WholeFile, ReadOfFileLockedForWritingIsEmpty) {
  put(path("locked.bin"), "abc");
  OtherProgram writer(path("locked.bin"), O_RDWR);
  ASSERT_TRUE(writer.opened());
  ASSERT_TRUE(writer.lock(LOCK_EX));
  EXPECT_TRUE(read_whole_file(path("locked.bin")).empty());
  writer.release();
  EXPECT_EQ(read_whole_file(path("locked.bin")), bytes("abc"));
}

TEST_F(WholeFile, ReadersShareTheLock) {
  put(path("shared.bin"), "abc");
  OtherProgram reader(path("shared.bin"), O_RDONLY);
  ASSERT_TRUE(reader.opened());
  ASSERT_TRUE(reader.lock(LOCK_SH));
  EXPECT_EQ(read_whole_file(path("shared.bin")), bytes("abc"));
}

TEST_F(WholeFile, TargetLockedByAnotherProgramIsLeftUnchanged) {
  put(path("busy.bmp"), "in use");
  OtherProgram reader(path("busy.bmp"), O_RDONLY);
  ASSERT_TRUE(reader.opened());
  ASSERT_TRUE(reader.lock(LOCK_SH));
  EXPECT_EQ(write_whole_file(path("busy.bmp"), bytes("new")).failure, WriteFailure::kLocked);
  EXPECT_EQ(entries(), Names{"busy.bmp"});
  reader.release();
  EXPECT_EQ(contents(path("busy.bmp")), "in use");
  EXPECT_TRUE(write_whole_file(path("busy.bmp"), bytes("new")));
  EXPECT_EQ(contents(path("busy.bmp")), "new");
}

TEST_F(WholeFile, NamesLongerThanTheOldLimitWork) {
  // 300 bytes of path, past the 259 of a fixed-size name buffer.
  const std::string sub = path(std::string(200, 'd'));
  ASSERT_EQ(::mkdir(sub.c_str(), 0755), 0);
  const std::string name = sub + "/" + std::string(60, 'n') + "图片图片图片图片图片图片图片图片图片图片.bmp";
  ASSERT_GT(name.size(), 300u);
  EXPECT_TRUE(write_whole_file(name, bytes("xyz")));
  EXPECT_EQ(read_whole_file(name), bytes("xyz"));
}

TEST_F(WholeFile, ReplacementKeepsPermissions) {
  put(path("mode.bmp"), "old");
  ASSERT_EQ(::chmod(path("mode.bmp").c_str(), 0640), 0);
  EXPECT_TRUE(write_whole_file(path("mode.bmp"), bytes("new")));
  struct stat st;
  ASSERT_EQ(::stat(path("mode.bmp").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(contents(path("mode.bmp")), "new");
}

TEST_F(WholeFile, WriteThroughLinkReplacesLinkedFile) {
  put(path("real.bmp"), "old");
  ASSERT_EQ(::symlink("real.bmp", path("link.bmp").c_str()), 0);
  EXPECT_TRUE(write_whole_file(path("link.bmp"), bytes("new")));
  struct stat st;
  ASSERT_EQ(::lstat(path("link.bmp").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(contents(path("real.bmp")), "new");
}

TEST_F(WholeFile, FifoIsNotAFile) {
  // Neither call may wait for a writer or reader on the other end.
  ASSERT_EQ(::mkfifo(path("pipe.bmp").c_str(), 0644), 0);
  EXPECT_TRUE(read_whole_file(path("pipe.bmp")).empty());
  EXPECT_EQ(write_whole_file(path("pipe.bmp"), bytes("x")).failure, WriteFailure::kNotAFile);
  struct stat st;
  ASSERT_EQ(::lstat(path("pipe.bmp").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(entries(), Names{"pipe.bmp"});
}

// The disk refusing bytes part way through: a file-size limit makes the
// system take only the first 4096 bytes of the write.
class WriteFailingMidway : public WholeFileFolder {
 protected:
  void SetUp() override {
    WholeFileFolder::SetUp();
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit_), 0);
  }
  void TearDown() override {
    ::setrlimit(RLIMIT_FSIZE, &old_limit_);
    std::signal(SIGXFSZ, old_handler_);
    WholeFileFolder::TearDown();
  }
  void limit_file_size(rlim_t bytes) {
    rlimit l = old_limit_;
    l.rlim_cur = bytes;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &l), 0);
  }
  rlimit old_limit_{};
  void (*old_handler_)(int) = SIG_DFL;
};

TEST_F(WriteFailingMidway, OldFileStaysIntactAndNoTemporaryRemains) {
  put(path("picture.bmp"), "the picture saved last time");
  limit_file_size(4096);
  const ByteBuffer big(10000, 0x42);
  EXPECT_EQ(write_whole_file(path("picture.bmp"), big).failure, WriteFailure::kNoSpace);
  EXPECT_EQ(write_whole_file(path("fresh.bmp"), big).failure, WriteFailure::kNoSpace);
  ::setrlimit(RLIMIT_FSIZE, &old_limit_);
  EXPECT_EQ(contents(path("picture.bmp")), "the picture saved last time");
  EXPECT_EQ(entries(), Names{"picture.bmp"});
}

}  // namespace
}  // namespace sorvane
