#include "game/winscreen/rules/replay_painter.h"

#include <gmock/gmock.h>

#include "base/random.h"
#include "engine/render/texture.h"

namespace dotloom {
namespace {

constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kRed{200, 20, 20, 255};
constexpr Color32 kClear{255, 255, 255, 0};

// A picture of `width` x `height` cells, all coloured but the first, which is white.
std::vector<Color32> Picture(int width, int height) {
  std::vector<Color32> cells(static_cast<size_t>(width) * height, kRed);
  cells[0] = kWhite;
  return cells;
}

HistoryStep Step(std::initializer_list<std::pair<int, int>> cells) {
  HistoryStep step;
  for (const auto& [x, y] : cells) step.Vectors.emplace_back(static_cast<int16_t>(x), static_cast<int16_t>(y));
  return step;
}

std::shared_ptr<Texture> Target(int width, int height, Color32 fill) {
  auto target = Texture::Create(width, height);
  target->Fill(fill);
  return target;
}

int CountChunks(ReplayPainter& painter) {
  int chunks = 0;
  while (painter.NextChunk()) ++chunks;
  return chunks;
}

class ReplayPainterTest : public testing::Test {
 protected:
  ReplayPainterTest() { Random::Seed(3); }
};

TEST_F(ReplayPainterTest, TheBoardReplaysEachOfAFewStepsInAFrameThenFillsTheRest) {
  const std::vector<HistoryStep> steps = {Step({{1, 0}}), Step({}), Step({{2, 0}, {3, 0}})};
  auto target = Target(10, 10, kWhite);
  ReplayPainter painter(target, Picture(10, 10), 10, &steps, ReplayPainter::Fill::AllUnlogged, false);
  // Fewer than 25 steps: each, even the empty one, has its frame.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(painter.NextChunk());
  EXPECT_EQ(target->GetPixel(3, 0), kRed);
  EXPECT_EQ(target->GetPixel(5, 5), kWhite);
  const int rest = CountChunks(painter);
  // The closing frame of the steps, then the 96 unlogged cells at 96 / 100 = 0 a chunk: one a frame.
  EXPECT_EQ(rest, 1 + 96);
  EXPECT_EQ(target->GetPixels(), Picture(10, 10));
}

TEST_F(ReplayPainterTest, ItsLengthDoesNotGrowWithThePicture) {
  for (const int side : {60, 400}) {
    // Some cells logged one by one, the rest left for the fill.
    std::vector<HistoryStep> steps;
    for (int i = 0; i < side * 5; ++i) steps.push_back(Step({{i % side, 1 + i / side}}));
    ReplayPainter painter(Target(side, side, kWhite), Picture(side, side), side, &steps,
                          ReplayPainter::Fill::AllUnlogged, false);
    EXPECT_LE(CountChunks(painter), 25 + 1 + 101 + 1) << side;
  }
}

TEST_F(ReplayPainterTest, LastStepsThatFallShortOfAChunkShareTheClosingFrame) {
  // 27 steps: chunks of 27 / 25 = 1 cell, and the last step has none.
  std::vector<HistoryStep> steps;
  for (int i = 0; i < 26; ++i) steps.push_back(Step({{i % 10, i / 10}}));
  steps.push_back(Step({}));
  ReplayPainter painter(Target(10, 10, kWhite), Picture(10, 10), 10, &steps, ReplayPainter::Fill::None, false);
  EXPECT_EQ(CountChunks(painter), 26 + 1);
}

TEST_F(ReplayPainterTest, CellsOutsideThePictureArePassedOver) {
  const std::vector<HistoryStep> steps = {Step({{1, 0}, {50, 0}, {0, 9}}), Step({{2, 0}})};
  auto target = Target(4, 2, kWhite);
  ReplayPainter painter(target, Picture(4, 2), 4, &steps, ReplayPainter::Fill::None, false);
  painter.Finish();
  EXPECT_EQ(painter.SkippedCells(), 2);
  EXPECT_EQ(target->GetPixel(1, 0), kRed);
  EXPECT_EQ(target->GetPixel(2, 0), kRed);
}

TEST_F(ReplayPainterTest, TheWindowFillsOnlyWhatIsStillClearOfACompletedWork) {
  // A log that covers every coloured cell leaves nothing to fill.
  std::vector<HistoryStep> steps;
  for (int i = 1; i < 4; ++i) steps.push_back(Step({{i, 0}}));
  auto covered = Target(4, 1, kClear);
  ReplayPainter full(covered, Picture(4, 1), 4, &steps, ReplayPainter::Fill::StillClear, true);
  // The steps, their closing frame, and the frame it waits because the white cell is still clear.
  int pauses = 0, chunks = 0;
  for (; full.NextChunk(); ++chunks) pauses += full.LastChunkWasPause();
  EXPECT_EQ(chunks, 3 + 1 + 1);
  EXPECT_EQ(pauses, 1);

  // Without a log a completed work appears through the fill alone; an unfinished one stays clear.
  auto completed = Target(4, 1, kClear);
  ReplayPainter fill(completed, Picture(4, 1), 4, nullptr, ReplayPainter::Fill::StillClear, true);
  fill.Finish();
  EXPECT_EQ(completed->GetPixel(3, 0), kRed);
  EXPECT_EQ(completed->GetPixel(0, 0), kClear);  // White cells have nothing to show.

  auto unfinished = Target(4, 1, kClear);
  ReplayPainter none(unfinished, Picture(4, 1), 4, nullptr, ReplayPainter::Fill::None, true);
  EXPECT_FALSE(none.NextChunk());
  EXPECT_EQ(unfinished->GetPixel(3, 0), kClear);
}

}  // namespace
}  // namespace dotloom
