#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "common/byte_buffer.h"

namespace sorvane {

// The display area's earlier backgrounds, for undo and redo: each step is
// the background bytes as they were before a change. Plain C++, no Qt.
//
// Memory: the bytes kept, undo and redo steps together, stay within
// `byte_bound` and `step_bound` steps; when a new change goes beyond either,
// the oldest undo steps are forgotten first. With the defaults (512 MiB,
// 100 steps) at least 20 steps of a 3840 x 2160 screenshot (24.9 MB as the
// 24-bit BMP a PNG becomes) are kept.
class BackgroundHistory {
 public:
  static constexpr std::size_t kDefaultByteBound = std::size_t{512} << 20;
  static constexpr std::size_t kDefaultStepBound = 100;

  explicit BackgroundHistory(std::size_t byte_bound = kDefaultByteBound,
                             std::size_t step_bound = kDefaultStepBound)
      : byte_bound_(byte_bound), step_bound_(step_bound) {}

  // A change is about to replace `before`: it becomes the newest undo step,
  // and what could be redone is forgotten.
  void record_change(ByteBuffer before);

  // The background to go back to, given the one shown now (which becomes
  // the newest redo step); nothing when there is no step back.
  std::optional<ByteBuffer> undo(ByteBuffer now);
  // The background to go forward to again, given the one shown now (which
  // becomes the newest undo step); nothing when nothing was undone.
  std::optional<ByteBuffer> redo(ByteBuffer now);

  std::size_t undo_steps() const { return undo_.size(); }
  std::size_t redo_steps() const { return redo_.size(); }
  std::size_t bytes_kept() const { return bytes_; }

 private:
  void keep_within_bounds();

  std::size_t byte_bound_;
  std::size_t step_bound_;
  std::deque<ByteBuffer> undo_;  // oldest first
  std::deque<ByteBuffer> redo_;  // oldest first
  std::size_t bytes_ = 0;
};

}  // namespace sorvane
