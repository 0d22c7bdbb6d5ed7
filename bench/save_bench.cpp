// One autosave of a picture being coloured, in the real game, with a long-time player's index of works: the work's
// file, its step log and the whole index are written each time. The main thread takes its copies and goes on; the
// encoding and the writes run on the thread of in-order writes. Two figures: the main thread's time with 20,000 works
// (budget 2 ms), and the time until every write has landed, fsync included, with 2,000 works (budget 30 ms).
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>

#include "game/coloring/new_workbook_manager.h"
#include "game/core/storage/saves_in_order.h"
#include "made_up_works.h"
#include "support/temp_folder.h"

namespace dotloom {
namespace {

constexpr char kPicture[] = "20261220_fox";

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The game in its menu with `works` made-up works, and the picture open and coloured a fifth of the way.
Handle<NewWorkbookManager> OpenOverIndex(Driver& game, int works) {
  game.Run("until scene MenuScene\nuntil shown tab_library\n");
  bench::AddMadeUpWorks(works);
  game.Run(fmt::format("open {}\ndismiss\npaint 20\n", kPicture));
  const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  return session && bench::WorksInIndex() >= works ? session : nullptr;
}

// range(0): the works in the index; range(1): 1 for the autosave, 0 for the same save made at once, as leaving the
// picture makes it. The iteration's time is the main thread's; `total_ms` runs until every write has landed.
void Autosave(benchmark::State& state) {
  const int works = static_cast<int>(state.range(0));
  const bool unwaited = state.range(1) != 0;
  const TempFolder folder;
  Driver game(bench::GameOn(folder.Path()));
  const Handle<NewWorkbookManager> session = OpenOverIndex(game, works);
  if (!session) return state.SkipWithError("the picture did not open over a full index");
  double total = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    {
      const SavesInOrder::Unwaited scope(unwaited);
      session->SaveWork(false, false, true);
    }
    state.SetIterationTime(SecondsSince(start));
    SavesInOrder::WaitForAll();
    total += SecondsSince(start);
  }
  state.counters["total_ms"] = benchmark::Counter(total * 1000 / static_cast<double>(state.iterations()));
  state.counters["works"] = bench::WorksInIndex();
}
BENCHMARK(Autosave)
    ->ArgsProduct({{10, 2000, 20000}, {1, 0}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace
}  // namespace dotloom
