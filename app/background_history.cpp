#include "app/background_history.h"

#include <utility>

namespace sorvane {

void BackgroundHistory::record_change(ByteBuffer before) {
  for (const ByteBuffer& b : redo_) bytes_ -= b.size();
  redo_.clear();
  bytes_ += before.size();
  undo_.push_back(std::move(before));
  keep_within_bounds();
}

std::optional<ByteBuffer> BackgroundHistory::undo(ByteBuffer now) {
  if (undo_.empty()) return std::nullopt;
  ByteBuffer back = std::move(undo_.back());
  undo_.pop_back();
  bytes_ += now.size();
  bytes_ -= back.size();
  redo_.push_back(std::move(now));
  return back;
}

std::optional<ByteBuffer> BackgroundHistory::redo(ByteBuffer now) {
  if (redo_.empty()) return std::nullopt;
  ByteBuffer forward = std::move(redo_.back());
  redo_.pop_back();
  bytes_ += now.size();
  bytes_ -= forward.size();
  undo_.push_back(std::move(now));
  return forward;
}

void BackgroundHistory::keep_within_bounds() {
  while (!undo_.empty() &&
         (bytes_ > byte_bound_ || undo_.size() + redo_.size() > step_bound_)) {
    bytes_ -= undo_.front().size();
    undo_.pop_front();
  }
}

}  // namespace sorvane
