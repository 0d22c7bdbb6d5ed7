// A story of a player (launch, backup, colour, win, leave, launch again, colour, leave) told once per write it
// makes, with that write failing as a full disk fails it: half written. Afterwards the game always starts, and every
// work is at its last completed save or later. DOTLOOM_FAILING_WRITES=all fails every write in turn, and =N only the
// Nth; otherwise a spread of those that keep the works is tried.
#include <gmock/gmock.h>

#include <atomic>
#include <mutex>
#include <nlohmann/json.hpp>
#include <regex>

#include "base/files.h"
#include "game/catalogue/data_manager.h"
#include "game/core/app_data/app_data.h"
#include "game/core/main_manager.h"
#include "game/saves/saved_works_list.h"
#include "scenarios/player_scripts.h"
#include "scenarios/scenario_fixture.h"

namespace dotloom {
namespace {

constexpr int kTriedWrites = 8;
constexpr float kSlack = 0.001f;
constexpr float kFull = 100;
constexpr char kFrog[] = "20261220_frog";
constexpr char kStrawberry[] = "20261220_strawberry";

// A write, known by its file (a work's id masked, since a new run gives new ids) and its count among that file's.
struct Write {
  std::string file;
  int occurrence = 0;
  size_t step = 0;
  auto operator<=>(const Write&) const = default;
};

struct Progress {
  float percent = 0;
  bool completed = false;
};

// What each step of the story saved of the pictures it coloured.
using Saved = std::map<std::string, Progress>;

// The works' own files and the index come in the same order each time the story is told. Other files, such as the
// settings, the catalogue's cache and the reminders, are written as downloads and timers fall, so that a write of
// theirs may not come again.
bool KeepsWorks(const std::string& file) {
  return file.find("WORK") != std::string::npos || file.find(SavedWorksList::kIndexFile) != std::string::npos;
}

class FailingWritesTest : public ScenarioTest {
 protected:
  ~FailingWritesTest() override { Reset(); }

  // The story, with a hook that counts the writes and fails the one asked for.
  void Tell(const std::optional<Write>& failing) {
    // A folder of its own each time: the game makes its subfolders once a process.
    Reset();
    const std::filesystem::path run = m_folder.Path() / fmt::format("run{}", ++m_runs);
    m_options.game.application.dataFolder = run / "data";
    m_options.game.application.cloudFolder = run / "cloud";
    m_run = run;
    m_writes.clear();
    m_counts.clear();
    m_failing = failing;
    m_failed = false;
    m_saved.assign(kSteps.size(), {});
    const ScopedWriteFault hook(
        [this](const std::filesystem::path& target, WriteStep step) { return Hear(target, step); });
    for (m_step = 0; m_step < kSteps.size(); ++m_step) {
      try {
        (this->*kSteps[m_step])();
      } catch (const DriveError& error) {
        m_broke = error.what();
        break;
      }
    }
    Close();
  }

  int Hear(const std::filesystem::path& target, WriteStep step) {
    const std::scoped_lock lock(m_mutex);
    const std::string file = Masked(target);
    if (step == WriteStep::Open || step == WriteStep::Append) {
      const Write write{file, ++m_counts[file], m_step};
      m_writes.push_back(write);
      if (m_failing && m_failing->file == write.file && m_failing->occurrence == write.occurrence) {
        m_failingNow = file;
        m_failed = true;
      }
    }
    const bool fails = m_failingNow == file && (step == WriteStep::Write || step == WriteStep::Append);
    if (fails) m_failingNow.clear();
    return fails ? ENOSPC : 0;
  }

  std::string Masked(const std::filesystem::path& target) const {
    static const std::regex kWorkId("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    return std::regex_replace(target.lexically_relative(m_run).string(), kWorkId, "WORK");
  }

  void Reset() {
    Close();
    AppData::Reset();
    DataManager::Reset();
  }

  void Launch() {
    Reset();
    Start().Run(PlayerScripts::kLaunch);
  }
  void TurnBackupOn() { Game().Run(PlayerScripts::kTurnBackupOn); }
  void Colour(const std::string& picture, float percent) {
    Game().Run(fmt::format("open {}\ndismiss\npaint {}\n", picture, percent));
    m_saved[m_step][picture] = {Game().State()["percent"], percent >= kFull};
    Game().Run(percent >= kFull ? PlayerScripts::kClaimAndLeave : PlayerScripts::kLeavePicture);
  }
  void ColourFrog() { Colour(kFrog, 30); }
  void FinishStrawberry() { Colour(kStrawberry, kFull); }
  void ColourFrogMore() { Colour(kFrog, 50); }

  // Each work at the last save of it that completed: the last of its steps that ran, but the one whose write failed.
  Saved Floor(const std::vector<Saved>& reference, size_t failedStep, bool storyBroke) const {
    Saved floor;
    for (size_t step = 0; step < reference.size(); ++step) {
      if (step == failedStep || (storyBroke && step > failedStep)) continue;
      for (const auto& [picture, progress] : reference[step]) floor[picture] = progress;
    }
    return floor;
  }

  // A start after the story: it must reach the library, with every work as far as the floor.
  void ExpectAtLeast(const Saved& floor, const std::string& context) {
    Launch();
    const auto store = MainManager::Instance()->GetSavedWorksList();
    for (const auto& [picture, progress] : floor) {
      const std::optional<std::string> work = store->LastSaveOfImageId(picture);
      ASSERT_TRUE(work) << picture << " is lost; " << context;
      if (progress.completed) {
        EXPECT_TRUE(store->CheckAnySaveCompleted(picture)) << picture << " is unfinished again; " << context;
        continue;
      }
      Game().Run(fmt::format("open {}\ndismiss\n", picture));
      EXPECT_GE(Game().State()["percent"].get<float>(), progress.percent - kSlack)
          << picture << " went back; " << context;
      Game().Run(PlayerScripts::kLeavePicture);
    }
    Reset();
  }

  static inline const std::vector<void (FailingWritesTest::*)()> kSteps = {
      &FailingWritesTest::Launch,           &FailingWritesTest::TurnBackupOn, &FailingWritesTest::ColourFrog,
      &FailingWritesTest::FinishStrawberry, &FailingWritesTest::Launch,       &FailingWritesTest::ColourFrogMore,
  };

  std::mutex m_mutex;
  std::vector<Write> m_writes;
  std::map<std::string, int> m_counts;
  std::optional<Write> m_failing;
  std::string m_failingNow;
  bool m_failed = false;
  std::string m_broke;
  std::atomic<size_t> m_step = 0;
  int m_runs = 0;
  std::filesystem::path m_run;
  std::vector<Saved> m_saved;
};

TEST_F(FailingWritesTest, AfterAFailingWriteAnywhereInTheStoryTheGameStartsWithEveryWorkAtItsLastSave) {
  Tell(std::nullopt);
  ASSERT_TRUE(m_broke.empty()) << m_broke;
  const std::vector<Write> writes = m_writes;
  const std::vector<Saved> reference = m_saved;
  ASSERT_FALSE(writes.empty());
  ExpectAtLeast(Floor(reference, kSteps.size(), false), "with no failure");

  // The short form tries a spread of the writes that keep the works: their files, the index and the cloud's.
  const char* wanted = std::getenv("DOTLOOM_FAILING_WRITES");
  const bool all = wanted && std::string_view(wanted) == "all";
  const int only = wanted && !all ? std::atoi(wanted) : 0;  // A write by its number, to look at one again.
  std::vector<size_t> candidates;
  for (size_t index = 0; index < writes.size(); ++index) {
    if (only) {
      if (index + 1 == static_cast<size_t>(only)) candidates.push_back(index);
    } else if (all || KeepsWorks(writes[index].file)) {
      candidates.push_back(index);
    }
  }
  const size_t stride = all || only ? 1 : std::max<size_t>(1, candidates.size() / kTriedWrites);
  int broken = 0;
  int unreached = 0;
  for (size_t pick = stride / 2; pick < candidates.size() && !HasFatalFailure(); pick += stride) {
    const size_t index = candidates[pick];
    const Write& failing = writes[index];
    m_broke.clear();
    const int exceptions = Log::ExceptionCount();
    Tell(failing);
    ExpectExceptions(Log::ExceptionCount() - exceptions);
    const std::string context =
        fmt::format("write {} of {} ({} #{}, step {}){}", index + 1, writes.size(), failing.file, failing.occurrence,
                    failing.step, m_broke.empty() ? "" : ", which broke the story: " + m_broke);
    if (KeepsWorks(failing.file)) {
      EXPECT_TRUE(m_failed) << "the write did not come again; " << context;
    } else {
      unreached += !m_failed;
    }
    broken += !m_broke.empty();
    if (!m_broke.empty()) fmt::print("{}\n", context);
    ExpectAtLeast(Floor(reference, failing.step, !m_broke.empty()), context);
  }
  RecordProperty("writes", static_cast<int>(writes.size()));
  RecordProperty("broken_stories", broken);
  RecordProperty("unreached", unreached);
}

// A disk that fills while the player colours: they hear of it once, go on colouring, and once there is room again the
// next save keeps all that they coloured.
TEST_F(ScenarioTest, ThePlayerHearsOnceThatTheDiskIsFullAndKeepsTheirColouringOnceThereIsRoom) {
  constexpr char kNotice[] = "\"We can't save your progress right now. Free up some space and we'll keep trying.\"";
  constexpr int kAutosave = 31;  // Seconds: past the board's next periodic save.
  Driver& game = Start();
  game.Run(fmt::format("{}open {}\ndismiss\npaint 20\n", PlayerScripts::kLaunch, kFrog));
  int toasts = 0;
  {
    const ScopedWriteFault fullDisk((m_folder.Path() / "data" / "Saves").string());
    game.Run("paint 40\n");
    game.Until([&] { return game.IsShown(kNotice); }, "the notice");
    ++toasts;
    game.Run("wait 5\npaint 50\n");
    for (int second = 0; second < kAutosave; ++second) {
      game.Wait(1);
      toasts += game.IsShown(kNotice);
    }
  }
  EXPECT_EQ(toasts, 1) << "once for the whole run of failed saves";
  game.Wait(kAutosave);
  const float coloured = game.State()["percent"];
  Close();
  AppData::Reset();
  DataManager::Reset();
  Start().Run(fmt::format("{}open {}\ndismiss\n", PlayerScripts::kLaunch, kFrog));
  EXPECT_GE(Game().State()["percent"].get<float>(), coloured - kSlack);
}

}  // namespace
}  // namespace dotloom
