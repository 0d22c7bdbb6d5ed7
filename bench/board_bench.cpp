// The colouring board's costs, drawing excluded. Budgets: a tap on a 200 x 200 picture at most 1.5 times one on
// 25 x 25; a frame of a fast stroke on 150 x 150 with 99 colours under 2 ms at the 99th percentile; building that
// board under 50 ms; a lasso over 40,000 cells under 10 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "engine/render/texture.h"
#include "engine/scene/world.h"
#include "game/analytics_stand_in.h"
#include "game/catalogue/records/image_info.h"
#include "game/coloring/board/coloring_board.h"
#include "game/coloring/number_coloring.h"
#include "game/coloring/session/new_workbook_manager.h"
#include "game/services/analytics_manager.h"

namespace dotloom {
namespace {

constexpr int kStrokeSide = 150;
constexpr int kStrokeColours = 99;
// A fast finger crosses this many cells in one frame.
constexpr int kStrokeCellsPerFrame = 40;
constexpr int kLassoSide = 200;

// A picture of square patches, one colour each, so that every colour has cells all over the board.
std::vector<Color32> Patches(int side, int colours) {
  std::vector<Color32> pixels(static_cast<size_t>(side) * side);
  constexpr int kPatch = 5;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      int k = ((x / kPatch) * 7 + (y / kPatch) * 13) % colours;
      pixels[static_cast<size_t>(y) * side + x] = {static_cast<uint8_t>(k * 2), static_cast<uint8_t>(255 - k),
                                                   static_cast<uint8_t>(k * 37 % 256), 255};
    }
  return pixels;
}

// What the board does for one cell of a stroke, and the upload of what changed, as the component does it.
void TapCell(ColoringBoard& board, Texture& result, Vec2 position, bool stroke) {
  if (std::optional<Vec2> cell = board.ResolveTap(position, stroke, false, 0.5f)) {
    board.SetPixelColorInternal(*cell, board.CurrentColor(), stroke, stroke, ColoringBoard::Booster::None, false);
    if (board.CheckColor(board.Colors()[board.CurrentColorIndex()], true, false)) board.IsAllColorsComplete();
  }
}

PixelRect Upload(ColoringBoard& board, Texture& result) {
  PixelRect area = board.TakeChangedArea();
  if (area.IsEmpty()) return area;
  std::vector<Color32> pixels;
  for (int y = area.y; y < area.y + area.height; ++y) {
    auto row = board.Result().begin() + (static_cast<size_t>(y) * board.Width() + area.x);
    pixels.insert(pixels.end(), row, row + area.width);
  }
  result.SetPixels(area, pixels);
  return area;
}

// Taps are timed in batches, so that the timer's own pause and resume, which cost several taps, count once a batch.
constexpr int kTapsPerBatch = 500;  // Fewer than the cells of 25 x 25: a batch taps each cell once.

void Tap(benchmark::State& state) {
  int side = static_cast<int>(state.range(0));
  ColoringBoard board;
  board.Init(side, side, Patches(side, 20), "20240101_bench");
  board.SetupCheckLists();
  Texture result(side, side);
  board.TakeChangedArea();
  std::vector<PixelRect> areas(kTapsPerBatch);
  int i = 0;
  for (auto _ : state) {
    // Each tap colours a cell right or wrong, which is then opened again, so that every batch does the same work.
    for (PixelRect& area : areas) {
      Vec2i cell(i % side, (i / side) % side);
      ++i;
      TapCell(board, result, Vec2(cell) + Vec2(0.5f), false);
      area = Upload(board, result);
    }
    state.PauseTiming();
    for (const PixelRect& area : areas)
      for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x) board.SetResult({x, y}, board::kOpenCell);
    board.TakeChangedArea();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kTapsPerBatch);
}
BENCHMARK(Tap)->Arg(25)->Arg(200)->Iterations(400);

void StrokeFrame(benchmark::State& state) {
  ColoringBoard board;
  board.Init(kStrokeSide, kStrokeSide, Patches(kStrokeSide, kStrokeColours), "20240101_stroke");
  board.SetupCheckLists();
  Texture result(kStrokeSide, kStrokeSide);
  std::vector<double> frames;
  int row = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    // Three samples a cell, along a row, as the component walks a fast stroke.
    for (int s = 0; s < kStrokeCellsPerFrame * 3; ++s)
      TapCell(board, result, {(s / 3.0f) + 0.1f, row % kStrokeSide + 0.5f}, true);
    Upload(board, result);
    frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    ++row;
  }
  std::sort(frames.begin(), frames.end());
  state.counters["p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
}
BENCHMARK(StrokeFrame);

void BuildBoard(benchmark::State& state) {
  auto picture = Texture::Create(kStrokeSide, kStrokeSide);
  picture->SetPixels(Patches(kStrokeSide, kStrokeColours));
  // The reports the board sends at start go to a stand-in, as the session's picture record.
  AnalyticsStandIn analytics;
  auto record = std::make_shared<ImageInfo>();
  record->Id = "20240101_build";
  AnalyticsManager::Instance().LastInfo.ImageInfo = record;
  for (auto _ : state) {
    World::CreateScene("Bench");
    // The board opens for play only beside the session that saves what is coloured, as in the game.
    Node::Create("session")->AddComponent<NewWorkbookManager>();
    Handle<Node> node = Node::Create("board");
    Handle<NumberColoring> board = node->AddComponent<NumberColoring>();
    World::Step();
    board->Init(record, ImageOpenType::New, picture, false);
    board->SetNoProgress();
    // The numbers are laid out on a worker; a board that never opens ends the run instead of holding it.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!board->Initialized() && std::chrono::steady_clock::now() < giveUp) World::Step();
    if (!board->Initialized()) {
      state.SkipWithError("the board did not open for play");
      break;
    }
    World::Step();  // The numbers' second frame.
    state.PauseTiming();
    World::Reset();
    analytics.events.clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BuildBoard)->Unit(benchmark::kMillisecond);

void Lasso(benchmark::State& state) {
  ColoringBoard board;
  board.Init(kLassoSide, kLassoSide, std::vector<Color32>(kLassoSide * kLassoSide, {200, 30, 30, 255}), "20240101_l");
  board.SetupCheckLists();
  for (auto _ : state) {
    HistoryStep step = board.CheckLassoNeighbours({kLassoSide / 2, kLassoSide / 2});
    board.ColorStep(step);
    benchmark::DoNotOptimize(step);
    state.PauseTiming();
    for (ShortVector2 cell : step.Vectors) board.SetResult({cell.X, cell.Y}, board::kOpenCell);
    board.SetupCheckLists();
    state.ResumeTiming();
  }
}
BENCHMARK(Lasso)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dotloom
