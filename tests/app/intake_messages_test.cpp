// The texts of a picture that cannot become the background, one row per
// reason: for a file (with its name), for clipboard data and for dropped
// data; the title, and the text of a paste with nothing to paste.
#include <gtest/gtest.h>

#include <string>

#include "app/intake_messages.h"

namespace sorvane {
namespace {

struct MessageRow {
  const char* name;
  IntakeFailure failure;
  const char* file;
  const char* pasted;
  const char* dropped;
};

void PrintTo(const MessageRow& r, std::ostream* os) { *os << r.name; }

const std::vector<MessageRow>& rows() {
  static const std::vector<MessageRow> kRows = {
      {"no_data", IntakeFailure::NoData,
       "无法打开图片 “C:\\图片\\a.png”：文件是空的。",
       "无法使用剪贴板中的图片：图片数据是空的。",
       "无法使用拖放的图片：图片数据是空的。"},
      {"unreadable", IntakeFailure::Unreadable,
       "无法打开图片 “C:\\图片\\a.png”：无法读取文件，它可能不存在、正被其他程序占用或没有读取权限。",
       "无法使用剪贴板中的图片：无法读取图片数据。",
       "无法使用拖放的图片：无法读取图片数据。"},
      {"not_a_picture", IntakeFailure::NotAPicture,
       "无法打开图片 “C:\\图片\\a.png”：文件不是支持的图片格式。",
       "无法使用剪贴板中的图片：数据不是支持的图片格式。",
       "无法使用拖放的图片：数据不是支持的图片格式。"},
      {"damaged", IntakeFailure::Damaged,
       "无法打开图片 “C:\\图片\\a.png”：文件已损坏或不完整。",
       "无法使用剪贴板中的图片：图片数据已损坏或不完整。",
       "无法使用拖放的图片：图片数据已损坏或不完整。"},
      {"too_large", IntakeFailure::TooLarge,
       "无法打开图片 “C:\\图片\\a.png”：图片太大（最大 16384 × 16384 像素）。",
       "无法使用剪贴板中的图片：图片太大（最大 16384 × 16384 像素）。",
       "无法使用拖放的图片：图片太大（最大 16384 × 16384 像素）。"},
      {"out_of_memory", IntakeFailure::OutOfMemory,
       "无法打开图片 “C:\\图片\\a.png”：内存不足。",
       "无法使用剪贴板中的图片：内存不足。",
       "无法使用拖放的图片：内存不足。"},
      {"none", IntakeFailure::None, "", "", ""},
  };
  return kRows;
}

class IntakeMessageTest : public ::testing::TestWithParam<MessageRow> {};

TEST_P(IntakeMessageTest, SaysWhy) {
  const MessageRow& row = GetParam();
  EXPECT_EQ(file_intake_failure_text("C:\\图片\\a.png", row.failure), row.file);
  EXPECT_EQ(pasted_picture_failure_text(row.failure), row.pasted);
  EXPECT_EQ(dropped_picture_failure_text(row.failure), row.dropped);
}

INSTANTIATE_TEST_SUITE_P(Rows, IntakeMessageTest, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<MessageRow>& info) {
                           return std::string(info.param.name);
                         });

TEST(IntakeMessages, TitleAndNothingToPaste) {
  EXPECT_EQ(intake_message_title(), "上传图片");
  EXPECT_EQ(nothing_to_paste_text(), "剪贴板中没有图片或图片文件。");
}

}  // namespace
}  // namespace sorvane
