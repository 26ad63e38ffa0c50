#include "app/background_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sorvane {
namespace {

// A picture that came as these bytes.
std::shared_ptr<const ArrivedPicture> arrived(ByteBuffer bytes) {
  auto picture = std::make_shared<ArrivedPicture>();
  picture->bytes = std::move(bytes);
  return picture;
}

std::shared_ptr<const ArrivedPicture> bytes(const std::string& text) {
  return arrived(ByteBuffer(text.begin(), text.end()));
}

std::string text_of(const BackgroundState& s) {
  return s.picture ? std::string(s.picture->bytes.begin(), s.picture->bytes.end()) : std::string();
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
  change(h, shown, {shown.picture, {-4, -7}, {-5, -7}});  // moved by one pixel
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
    BackgroundState shown{arrived(ByteBuffer(10, 0)), {}, {}};
    for (std::size_t i = 0; i < row.changes; ++i) {
      h.record_change(shown);
      shown.picture = arrived(ByteBuffer(10, static_cast<std::uint8_t>(i + 1)));
    }
    EXPECT_EQ(h.undo_steps(), row.undo_steps);
    EXPECT_LE(h.bytes_kept(), row.byte_bound);
    // The steps kept are the newest, so the oldest went first: undo walks
    // back through exactly them, newest first, and stops where the
    // dropped ones began; redo then walks forward to the picture shown.
    const std::uint8_t last = static_cast<std::uint8_t>(row.changes);
    for (std::size_t k = 1; k <= row.undo_steps; ++k) {
      std::optional<BackgroundState> back = h.undo(shown);
      ASSERT_TRUE(back) << k;
      shown = *back;
      EXPECT_EQ(shown.picture->bytes, ByteBuffer(10, static_cast<std::uint8_t>(last - k)));
    }
    EXPECT_FALSE(h.undo(shown));
    for (std::size_t k = row.undo_steps; k-- > 0;) {
      std::optional<BackgroundState> forward = h.redo(shown);
      ASSERT_TRUE(forward) << k;
      shown = *forward;
      EXPECT_EQ(shown.picture->bytes, ByteBuffer(10, static_cast<std::uint8_t>(last - k)));
    }
    EXPECT_FALSE(h.redo(shown));
  }
}

TEST(BackgroundHistory, TheDefaultsKeepTwentyStepsOfA4kScreenshot) {
  // A 3840 x 2160 desktop screenshot as PNG: 0.3 MB is the usual, 3 MB a
  // busy one (photographs on the screen).
  for (const std::size_t png_4k : {std::size_t{300'000}, std::size_t{3'000'000}}) {
    BackgroundHistory h;
    for (int i = 0; i < 25; ++i) h.record_change({arrived(ByteBuffer(png_4k, 1)), {}, {}});
    EXPECT_GE(h.undo_steps(), 20u) << png_4k;
    EXPECT_LE(h.bytes_kept(), BackgroundHistory::kDefaultByteBound);
  }
  EXPECT_EQ(BackgroundHistory::kDefaultByteBound, std::size_t{64} << 20);
}

TEST(BackgroundHistory, MovesOfOnePictureFillOnlyTheStepBound) {
  BackgroundHistory h(100, 50);
  auto picture = arrived(ByteBuffer(60, 1));
  for (int i = 0; i < 80; ++i) h.record_change({picture, {i, 0}, {}});
  EXPECT_EQ(h.undo_steps(), 50u);
  EXPECT_EQ(h.bytes_kept(), 60u);
}

}  // namespace
}  // namespace sorvane
