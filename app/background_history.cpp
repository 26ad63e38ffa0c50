/*
 * Keeps undo and redo as two stacks of earlier background states. A change pushes onto undo and
 * clears redo, and undo or redo moves the shown state onto the other stack. After each recorded
 * change, the oldest undo steps are dropped until both bounds hold.
 */
#include "app/background_history.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace sorvane {

void BackgroundHistory::record_change(BackgroundState before) {
  redo_.clear();
  undo_.push_back(std::move(before));
  keep_within_bounds();
}

std::optional<BackgroundState> BackgroundHistory::undo(BackgroundState now) {
  if (undo_.empty()) return std::nullopt;
  BackgroundState back = std::move(undo_.back());
  undo_.pop_back();
  redo_.push_back(std::move(now));
  return back;
}

std::optional<BackgroundState> BackgroundHistory::redo(BackgroundState now) {
  if (redo_.empty()) return std::nullopt;
  BackgroundState forward = std::move(redo_.back());
  redo_.pop_back();
  undo_.push_back(std::move(now));
  return forward;
}

std::size_t BackgroundHistory::bytes_kept() const {
  std::vector<const ArrivedPicture*> pictures;
  for (const auto* steps : {&undo_, &redo_})
    for (const BackgroundState& s : *steps)
      if (s.picture) pictures.push_back(s.picture.get());
  // Sorting and then removing adjacent duplicates counts a picture shared by several steps once.
  std::sort(pictures.begin(), pictures.end());
  pictures.erase(std::unique(pictures.begin(), pictures.end()), pictures.end());
  std::size_t total = 0;
  for (const ArrivedPicture* p : pictures) total += p->bytes.size();
  return total;
}

// Called only right after redo is cleared, so only undo steps count here. A single step over the
// byte bound is dropped too.
void BackgroundHistory::keep_within_bounds() {
  while (!undo_.empty() &&
         (undo_.size() + redo_.size() > step_bound_ || bytes_kept() > byte_bound_))
    undo_.pop_front();
}

}  // namespace sorvane
