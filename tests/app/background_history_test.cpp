#include "app/background_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sorvane {
namespace {

ByteBuffer bytes(const std::string& text) { return ByteBuffer(text.begin(), text.end()); }

// Shows `next` the way the commands do: the shown background is recorded,
// then replaced.
void change(BackgroundHistory& h, ByteBuffer& shown, const std::string& next) {
  h.record_change(shown);
  shown = bytes(next);
}

TEST(BackgroundHistory, UndoAndRedoWalkTheChangesBothWays) {
  BackgroundHistory h;
  ByteBuffer shown = bytes("builtin");
  change(h, shown, "a");
  change(h, shown, "bb");
  change(h, shown, "ccc");

  for (const char* expected : {"bb", "a", "builtin"}) {
    std::optional<ByteBuffer> back = h.undo(shown);
    ASSERT_TRUE(back) << expected;
    shown = *back;
    EXPECT_EQ(shown, bytes(expected));
  }
  EXPECT_FALSE(h.undo(shown));  // nothing further back

  for (const char* expected : {"a", "bb", "ccc"}) {
    std::optional<ByteBuffer> forward = h.redo(shown);
    ASSERT_TRUE(forward) << expected;
    shown = *forward;
    EXPECT_EQ(shown, bytes(expected));
  }
  EXPECT_FALSE(h.redo(shown));
  EXPECT_EQ(h.bytes_kept(), std::string("builtin" "a" "bb").size());
}

TEST(BackgroundHistory, ANewChangeAfterUndoForgetsTheRedoSteps) {
  BackgroundHistory h;
  ByteBuffer shown = bytes("builtin");
  change(h, shown, "a");
  change(h, shown, "b");
  shown = *h.undo(shown);  // back to "a"
  change(h, shown, "c");
  EXPECT_FALSE(h.redo(shown));
  EXPECT_EQ(h.redo_steps(), 0u);
  EXPECT_EQ(*h.undo(shown), bytes("a"));
}

struct BoundRow {
  const char* name;
  std::size_t byte_bound;
  std::size_t step_bound;
  std::size_t changes;       // each of 10 bytes
  std::size_t undo_steps;    // kept afterwards
};

TEST(BackgroundHistory, TheOldestStepsGoFirstBeyondEitherBound) {
  const BoundRow rows[] = {
      {"within_both", 1000, 100, 30, 30},
      {"steps_bound", 1000, 20, 30, 20},
      {"bytes_bound", 95, 100, 30, 9},
      {"one_step_larger_than_the_bound", 5, 100, 3, 0},
  };
  for (const BoundRow& row : rows) {
    SCOPED_TRACE(row.name);
    BackgroundHistory h(row.byte_bound, row.step_bound);
    ByteBuffer shown(10, 0);
    for (std::size_t i = 0; i < row.changes; ++i) {
      h.record_change(shown);
      shown.assign(10, static_cast<std::uint8_t>(i + 1));
    }
    EXPECT_EQ(h.undo_steps(), row.undo_steps);
    EXPECT_LE(h.bytes_kept(), row.byte_bound);
    // The steps kept are the newest: the first undo gives the last but one.
    if (row.undo_steps > 0) {
      EXPECT_EQ(*h.undo(shown), ByteBuffer(10, static_cast<std::uint8_t>(row.changes - 1)));
    }
  }
}

TEST(BackgroundHistory, TheDefaultsKeepTwentyStepsOfA4kScreenshot) {
  BackgroundHistory h;
  const std::size_t bmp_4k = 54 + 3840 * 3 * 2160;
  ByteBuffer shown(bmp_4k, 1);
  for (int i = 0; i < 25; ++i) h.record_change(shown);
  EXPECT_GE(h.undo_steps(), 20u);
  EXPECT_LE(h.bytes_kept(), BackgroundHistory::kDefaultByteBound);
}

}  // namespace
}  // namespace sorvane
