#include "app/background_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sorvane {
namespace {

std::shared_ptr<const ByteBuffer> bytes(const std::string& text) {
  return std::make_shared<const ByteBuffer>(text.begin(), text.end());
}

std::string text_of(const BackgroundState& s) {
  return s.bytes ? std::string(s.bytes->begin(), s.bytes->end()) : std::string();
}

// Shows `next` the way the commands do: the shown state is recorded, then
// replaced.
void change(BackgroundHistory& h, BackgroundState& shown, BackgroundState next) {
  h.record_change(shown);
  shown = std::move(next);
}

TEST(BackgroundHistory, UndoAndRedoWalkTheChangesBothWays) {
  BackgroundHistory h;
  BackgroundState shown{bytes("builtin"), {}, {}};
  change(h, shown, {bytes("a"), {-5, -7}, {-5, -7}});
  change(h, shown, {shown.bytes, {-4, -7}, {-5, -7}});  // moved by one pixel
  change(h, shown, {bytes("ccc"), {}, {}});

  struct Step {
    const char* text;
    AreaPoint origin;
  };
  // Walks the steps with undo or redo, each giving the expected picture,
  // origin and home (the place the search chose for "a"), then finds no
  // step further.
  const auto walk = [&](const Step (&steps)[3], auto move) {
    for (const Step& expected : steps) {
      std::optional<BackgroundState> s = move(shown);
      ASSERT_TRUE(s) << expected.text;
      shown = *s;
      EXPECT_EQ(text_of(shown), expected.text);
      EXPECT_EQ(shown.origin, expected.origin);
      EXPECT_EQ(shown.home, (expected.text == std::string("a") ? AreaPoint{-5, -7} : AreaPoint{}));
    }
    EXPECT_FALSE(move(shown));
  };
  const Step back[] = {{"a", {-4, -7}}, {"a", {-5, -7}}, {"builtin", {0, 0}}};
  walk(back, [&](const BackgroundState& s) { return h.undo(s); });
  const Step forward[] = {{"a", {-5, -7}}, {"a", {-4, -7}}, {"ccc", {0, 0}}};
  walk(forward, [&](const BackgroundState& s) { return h.redo(s); });
  // The moved picture's bytes are kept once for its two steps.
  EXPECT_EQ(h.bytes_kept(), std::string("builtin" "a").size());
}

TEST(BackgroundHistory, ANewChangeAfterUndoForgetsTheRedoSteps) {
  BackgroundHistory h;
  BackgroundState shown{bytes("builtin"), {}, {}};
  change(h, shown, {bytes("a"), {}, {}});
  change(h, shown, {bytes("b"), {}, {}});
  shown = *h.undo(shown);  // back to "a"
  change(h, shown, {bytes("c"), {}, {}});
  EXPECT_FALSE(h.redo(shown));
  EXPECT_EQ(h.redo_steps(), 0u);
  EXPECT_EQ(text_of(*h.undo(shown)), "a");
}

struct BoundRow {
  const char* name;
  std::size_t byte_bound;
  std::size_t step_bound;
  std::size_t changes;     // each of 10 bytes
  std::size_t undo_steps;  // kept afterwards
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
    BackgroundState shown{std::make_shared<const ByteBuffer>(10, 0), {}, {}};
    for (std::size_t i = 0; i < row.changes; ++i) {
      h.record_change(shown);
      shown.bytes = std::make_shared<const ByteBuffer>(10, static_cast<std::uint8_t>(i + 1));
    }
    EXPECT_EQ(h.undo_steps(), row.undo_steps);
    EXPECT_LE(h.bytes_kept(), row.byte_bound);
    // The steps kept are the newest: the first undo gives the last but one.
    if (row.undo_steps > 0) {
      EXPECT_EQ(*h.undo(shown)->bytes, ByteBuffer(10, static_cast<std::uint8_t>(row.changes - 1)));
    }
  }
}

TEST(BackgroundHistory, TheDefaultsKeepTwentyStepsOfA4kScreenshot) {
  BackgroundHistory h;
  const std::size_t bmp_4k = 54 + 3840 * 3 * 2160;
  for (int i = 0; i < 25; ++i)
    h.record_change({std::make_shared<const ByteBuffer>(bmp_4k, 1), {}, {}});
  EXPECT_GE(h.undo_steps(), 20u);
  EXPECT_LE(h.bytes_kept(), BackgroundHistory::kDefaultByteBound);
}

TEST(BackgroundHistory, MovesOfOnePictureFillOnlyTheStepBound) {
  BackgroundHistory h(100, 50);
  auto picture = std::make_shared<const ByteBuffer>(60, 1);
  for (int i = 0; i < 80; ++i) h.record_change({picture, {i, 0}, {}});
  EXPECT_EQ(h.undo_steps(), 50u);
  EXPECT_EQ(h.bytes_kept(), 60u);
}

}  // namespace
}  // namespace sorvane
