#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>

#include "common/arrived_picture.h"
#include "display/model/display_model.h"

namespace sorvane {

// What the display area shows as its background, as one step of the undo
// history restores it: the picture as it came in (its bytes as they
// arrived, shared with the display area and with the steps around it,
// never copied; decoded again only when undo or redo reaches the step),
// where the picture lies in the area, and where the card search put it
// when it came in (where Home puts it back).
struct BackgroundState {
  std::shared_ptr<const ArrivedPicture> picture;
  AreaPoint origin;
  AreaPoint home;
};

// The display area's earlier backgrounds and placements, for undo and
// redo: each step is the state as it was before a change. Plain C++, no Qt.
//
// Memory: the pictures' bytes kept, undo and redo steps together (a
// picture shared by several steps, as when it was only moved, counts once),
// stay within `byte_bound` and `step_bound` steps; when a new change goes
// beyond either, the oldest undo steps are forgotten first, and a single
// step larger than the bound is not kept at all. With the defaults (64 MiB,
// 100 steps) a screenshot is kept as the file it came as: a 3840 x 2160
// desktop screenshot as PNG takes 0.3 to 3 MB, so 20 of them fit many
// times over (only pixels pasted without a file, kept as a 24.9 MB BMP,
// fit two at a time).
class BackgroundHistory {
 public:
  static constexpr std::size_t kDefaultByteBound = std::size_t{64} << 20;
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
