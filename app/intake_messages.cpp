#include "app/intake_messages.h"

namespace sorvane {
namespace {

// The largest picture, as the user is told it. Its pixel bound is exactly
// the square of its side bound, so one size says both.
static_assert(kDefaultDecodeLimits.max_pixels ==
                  static_cast<std::uint64_t>(kDefaultDecodeLimits.max_side) *
                      static_cast<std::uint64_t>(kDefaultDecodeLimits.max_side),
              "the too-large text names only the side bound");

std::string too_large_reason() {
  const std::string side = std::to_string(kDefaultDecodeLimits.max_side);
  return "图片太大（最大 " + side + " × " + side + " 像素）";
}

// Why a file could not be taken in; empty for None.
std::string file_reason(IntakeFailure failure) {
  switch (failure) {
    case IntakeFailure::None: return {};
    case IntakeFailure::NoData: return "文件是空的";
    case IntakeFailure::Unreadable:
      return "无法读取文件，它可能不存在、正被其他程序占用或没有读取权限";
    case IntakeFailure::NotAPicture: return "文件不是支持的图片格式";
    case IntakeFailure::Damaged: return "文件已损坏或不完整";
    case IntakeFailure::TooLarge: return too_large_reason();
    case IntakeFailure::OutOfMemory: return "内存不足";
  }
  return "文件已损坏或不完整";
}

// Why picture data (pasted or dropped) could not be taken in; empty for None.
std::string data_reason(IntakeFailure failure) {
  switch (failure) {
    case IntakeFailure::None: return {};
    case IntakeFailure::NoData: return "图片数据是空的";
    case IntakeFailure::Unreadable: return "无法读取图片数据";
    case IntakeFailure::NotAPicture: return "数据不是支持的图片格式";
    case IntakeFailure::Damaged: return "图片数据已损坏或不完整";
    case IntakeFailure::TooLarge: return too_large_reason();
    case IntakeFailure::OutOfMemory: return "内存不足";
  }
  return "图片数据已损坏或不完整";
}

std::string sentence(const std::string& lead, const std::string& reason) {
  return reason.empty() ? std::string() : lead + "：" + reason + "。";
}

}  // namespace

std::string intake_message_title() { return "上传图片"; }

std::string file_intake_failure_text(const std::string& file_name, IntakeFailure failure) {
  return sentence("无法打开图片 “" + file_name + "”", file_reason(failure));
}

std::string pasted_picture_failure_text(IntakeFailure failure) {
  return sentence("无法使用剪贴板中的图片", data_reason(failure));
}

std::string dropped_picture_failure_text(IntakeFailure failure) {
  return sentence("无法使用拖放的图片", data_reason(failure));
}

std::string nothing_to_paste_text() { return "剪贴板中没有图片或图片文件。"; }

}  // namespace sorvane
