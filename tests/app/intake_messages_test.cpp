// What the user is told when a picture cannot become the background: for a
// file the message names it; for pasted and dropped data it says where the
// data came from; every reason reads differently, and the same reason
// reads the same for pasted and for dropped data; the size a picture may
// not exceed is the decoders' own bound.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/intake_messages.h"

namespace sorvane {
namespace {

constexpr IntakeFailure kReasons[] = {IntakeFailure::NoData,      IntakeFailure::Unreadable,
                                      IntakeFailure::NotAPicture, IntakeFailure::Damaged,
                                      IntakeFailure::TooLarge,    IntakeFailure::OutOfMemory};

// The reason, when `text` is "<lead>：<reason>。"; empty otherwise.
std::string reason_after(const std::string& lead, const std::string& text) {
  const std::string head = lead + "：";
  const std::string stop = "。";
  if (text.size() <= head.size() + stop.size() || text.compare(0, head.size(), head) != 0 ||
      text.compare(text.size() - stop.size(), stop.size(), stop) != 0)
    return {};
  return text.substr(head.size(), text.size() - head.size() - stop.size());
}

TEST(IntakeMessages, EachWayInSaysWhereFromAndEachReasonReadsDifferently) {
  const std::string file = "C:\\图片\\a b.png";
  std::set<std::string> file_reasons;
  std::set<std::string> data_reasons;
  for (const IntakeFailure failure : kReasons) {
    SCOPED_TRACE(intake_failure_name(failure));
    const std::string for_file =
        reason_after("无法打开图片 “" + file + "”", file_intake_failure_text(file, failure));
    const std::string pasted =
        reason_after("无法使用剪贴板中的图片", pasted_picture_failure_text(failure));
    const std::string dropped =
        reason_after("无法使用拖放的图片", dropped_picture_failure_text(failure));
    EXPECT_FALSE(for_file.empty()) << file_intake_failure_text(file, failure);
    EXPECT_FALSE(pasted.empty()) << pasted_picture_failure_text(failure);
    EXPECT_EQ(dropped, pasted);
    file_reasons.insert(for_file);
    data_reasons.insert(pasted);
  }
  EXPECT_EQ(file_reasons.size(), std::size(kReasons));
  EXPECT_EQ(data_reasons.size(), std::size(kReasons));
}

TEST(IntakeMessages, NothingToTellWhenTheIntakeDidNotFail) {
  EXPECT_EQ(file_intake_failure_text("a.png", IntakeFailure::None), "");
  EXPECT_EQ(pasted_picture_failure_text(IntakeFailure::None), "");
  EXPECT_EQ(dropped_picture_failure_text(IntakeFailure::None), "");
}

TEST(IntakeMessages, TooLargeNamesTheDecodersBound) {
  const std::string side = std::to_string(kDefaultDecodeLimits.max_side);
  const std::string bound = side + " × " + side;
  EXPECT_NE(file_intake_failure_text("a.png", IntakeFailure::TooLarge).find(bound),
            std::string::npos);
  EXPECT_NE(dropped_picture_failure_text(IntakeFailure::TooLarge).find(bound), std::string::npos);
}

// The title is the upload button's caption, which a paste and a drop
// stand in for.
TEST(IntakeMessages, TitleAndNothingToPaste) {
  EXPECT_EQ(intake_message_title(), "上传图片");
  EXPECT_EQ(nothing_to_paste_text(), "剪贴板中没有图片或图片文件。");
}

}  // namespace
}  // namespace sorvane
