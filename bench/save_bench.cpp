// One autosave of a picture being coloured, in the real game, with 2,000 works in the index: the work's file, its step
// log and the whole index are written each time. The budget is 16 ms, a frame, with waiting for the disk excluded:
// the time each write spends in fsync is taken off.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>

#include "base/files.h"
#include "game/coloring/new_workbook_manager.h"
#include "made_up_works.h"
#include "support/temp_folder.h"

namespace dotloom {
namespace {

constexpr char kPicture[] = "20261220_fox";

using Clock = std::chrono::steady_clock;

// Adds up the seconds that the writes spend waiting for the disk to confirm them.
class SyncTimer {
 public:
  SyncTimer()
      : m_fault([this](const std::filesystem::path&, WriteStep step) {
          if (step == WriteStep::Sync) m_syncStart = Clock::now();
          if (step == WriteStep::Rename) m_synced += Clock::now() - m_syncStart;
          return 0;
        }) {}
  double TakeSeconds() { return std::chrono::duration<double>(std::exchange(m_synced, {})).count(); }

 private:
  Clock::time_point m_syncStart;
  Clock::duration m_synced{};
  ScopedWriteFault m_fault;
};

void Autosave(benchmark::State& state) {
  const TempFolder folder;
  Driver game(bench::GameOn(folder.Path()));
  game.Run("until scene MenuScene\nuntil shown tab_library\n");
  bench::AddMadeUpWorks(bench::kWorks);
  game.Run(fmt::format("open {}\ndismiss\npaint 20\n", kPicture));
  const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  if (!session || bench::WorksInIndex() < bench::kWorks) {
    return state.SkipWithError("the picture did not open over a full index");
  }
  SyncTimer syncs;
  for (auto _ : state) {
    const auto start = Clock::now();
    session->SaveWork(false, false, true);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds - syncs.TakeSeconds());
  }
  state.counters["works"] = bench::WorksInIndex();
}
BENCHMARK(Autosave)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
}  // namespace dotloom
