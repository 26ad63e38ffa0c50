#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>

#include "common/byte_buffer.h"
#include "display/model/display_model.h"

namespace sorvane {

// What the display area shows as its background, as one step of the undo
// history restores it: the picture's bytes (shared with the display area,
// never copied), where the picture lies in the area, and where the card
// search put it when it came in (where Home puts it back).
struct BackgroundState {
  std::shared_ptr<const ByteBuffer> bytes;
  AreaPoint origin;
  AreaPoint home;
};

// The display area's earlier backgrounds and placements, for undo and
// redo: each step is the state as it was before a change. Plain C++, no Qt.
//
// Memory: the bytes kept, undo and redo steps together (a picture shared by
// several steps, as when it was only moved, counts once), stay within
// `byte_bound` and `step_bound` steps; when a new change goes beyond either,
// the oldest undo steps are forgotten first. With the defaults (512 MiB,
// 100 steps) at least 20 different 3840 x 2160 screenshots (24.9 MB as the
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
  void record_change(BackgroundState before);

  // The state to go back to, given the one shown now (which becomes the
  // newest redo step); nothing when there is no step back.
  std::optional<BackgroundState> undo(BackgroundState now);
  // The state to go forward to again, given the one shown now (which
  // becomes the newest undo step); nothing when nothing was undone.
  std::optional<BackgroundState> redo(BackgroundState now);

  std::size_t undo_steps() const { return undo_.size(); }
  std::size_t redo_steps() const { return redo_.size(); }
  std::size_t bytes_kept() const;

 private:
  void keep_within_bounds();

  std::size_t byte_bound_;
  std::size_t step_bound_;
  std::deque<BackgroundState> undo_;  // oldest first
  std::deque<BackgroundState> redo_;  // oldest first
};

}  // namespace sorvane
