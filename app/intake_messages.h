#pragma once

// What the user is told when a picture cannot become the background: an
// upload (a file), a paste or a drop (picture data, no file name), and a
// paste with nothing to paste. Every text is UTF-8 and ends with a full
// stop; all of them are in intake_messages.cpp. Plain C++, no Qt.

#include <string>

#include "display/intake/picture_intake.h"

namespace sorvane {

// The title of every message below: the caption of the upload button, which
// a paste and a drop stand in for.
std::string intake_message_title();

// An uploaded file: "无法打开图片 “<file_name>”：<reason>。". Empty for
// IntakeFailure::None (nothing to tell).
std::string file_intake_failure_text(const std::string& file_name, IntakeFailure failure);

// Picture data from the clipboard: "无法使用剪贴板中的图片：<reason>。".
// Empty for IntakeFailure::None.
std::string pasted_picture_failure_text(IntakeFailure failure);

// Picture data dropped from another program: "无法使用拖放的图片：<reason>。".
// Empty for IntakeFailure::None.
std::string dropped_picture_failure_text(IntakeFailure failure);

// A paste whose clipboard holds neither picture data nor a file.
std::string nothing_to_paste_text();

}  // namespace sorvane
