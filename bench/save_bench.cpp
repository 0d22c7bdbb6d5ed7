// One autosave of a picture being coloured, in the real game, with 2,000 works in the index: the work's file, its step
// log and the whole index are written each time. The budget is 16 ms, a frame, with waiting for the disk excluded:
// the time each write spends in fsync is taken off.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>

#include "base/files.h"
#include "drive/driver.h"
#include "engine/render/texture.h"
#include "game/catalogue/records/image_info.h"
#include "game/coloring/new_workbook_manager.h"
#include "game/core/main_manager.h"
#include "game/saves/saved_works_list.h"
#include "game/saves/saves_generator.h"
#include "support/temp_folder.h"

namespace dotloom {
namespace {

constexpr int kWorks = 2000;
constexpr int kWorkSide = 40;
constexpr float kHalfDone = 0.5f;
constexpr char kPicture[] = "20261220_fox";

using Clock = std::chrono::steady_clock;

std::shared_ptr<Texture> Picture() {
  auto texture = Texture::Create(kWorkSide, kWorkSide);
  std::vector<Color32> pixels(static_cast<size_t>(kWorkSide) * kWorkSide);
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = {static_cast<uint8_t>(i * 7), static_cast<uint8_t>(i), 90, 255};
  texture->SetPixels(pixels);
  return texture;
}

// Half of them finished, half under way, as a long-time player's are.
void FillIndex(SavedWorksList& works) {
  const std::shared_ptr<Texture> texture = Picture();
  for (int i = 0; i < kWorks; ++i) {
    auto picture = std::make_shared<ImageInfo>();
    picture->Id = fmt::format("20240101_made_up_{}", i);
    SavesGenerator::GenerateSave2D(picture, texture, i % 2 ? 1.0f : kHalfDone, std::nullopt, false);
  }
  works.Save(false);
}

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
  DriveOptions options;
  options.game.application.dataFolder = folder.Path() / "data";
  options.game.application.cloudFolder = folder.Path() / "cloud";
  options.seed = 1;
  Driver game(options);
  game.Run("until scene MenuScene\nuntil shown tab_library\n");
  FillIndex(*MainManager::Instance()->GetSavedWorksList());
  game.Run(fmt::format("open {}\ndismiss\npaint 20\n", kPicture));
  const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  if (!session || MainManager::Instance()->GetSavedWorksList()->GetSavedImagesCount({}) < kWorks) {
    return state.SkipWithError("the picture did not open over a full index");
  }
  SyncTimer syncs;
  for (auto _ : state) {
    const auto start = Clock::now();
    session->SaveWork(false, false, true);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds - syncs.TakeSeconds());
  }
  state.counters["works"] = MainManager::Instance()->GetSavedWorksList()->GetSavedImagesCount({});
}
BENCHMARK(Autosave)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
}  // namespace dotloom
