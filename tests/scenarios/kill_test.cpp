// The real game killed at random moments of playing, saving and syncing with a cloud folder, and started again each
// time: it always starts, and every work is at least where its last completed save left it. A work is saved when it is
// left and every half minute, so what was coloured since may go with a kill; what a list of the saved works showed,
// which comes after a save, may not. DOTLOOM_KILLS lengthens the run.
#include <gmock/gmock.h>

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <random>

#include "base/date_time.h"
#include "base/files.h"
#include "scenarios/game_process.h"
#include "scenarios/player_scripts.h"
#include "scenarios/scenario_fixture.h"
#include "support/temp_folder.h"

namespace dotloom {
namespace {

using Json = nlohmann::json;
using std::chrono::milliseconds;

constexpr int kKills = 10;
constexpr int kPicksPerRun = 2;
constexpr float kLeastStroke = 3, kMostStroke = 15;  // Percent painted at one sitting.
constexpr float kFinishFrom = 85;                    // Percent past which a sitting finishes the picture.
constexpr float kFull = 100;
constexpr float kSlack = 0.001f;
constexpr double kKillWindowFactor = 1.3;  // Of an uninterrupted run's length.
constexpr int kMostRunsPerKill = 3;
constexpr milliseconds kLongestRun{180000};
constexpr int kMinutesBetweenRuns = 10;
const char* const kPool[] = {
    "20261220_fox",     "20261220_strawberry", "20261220_sunflower",      "20261220_doughnut", "20261220_rocket",
    "20261220_unicorn", "20261220_frog",       "20261220_panda",          "20261220_rainbow",  "20261220_cherries",
    "20261220_turtle",  "20261206_snowflake",  "20261206_evergreen_tree", "20261122_cow_face", "20261108_crown",
    "20261108_peach",   "20261122_tiger_face", "20261206_rabbit_face",    "20261122_raccoon",  "20261122_hut",
};

const std::string kStart = std::string(PlayerScripts::kLaunch) + "works\n";
const std::string kLeave = std::string(PlayerScripts::kLeavePicture) + "works\n";
const std::string kClaimAndLeave = std::string(PlayerScripts::kClaimAndLeave) + "works\n";

// What the game said it had saved of a picture, which a later start must give back.
struct Saved {
  float listed = 0;   // In the list of saved works.
  float painted = 0;  // On the board when last seen, saved or not.
  bool completed = false;
  bool listedOnce = false;
};

// The lines a run prints, in order; a kill cuts the list short.
enum class Said { Works, Reopened, Painted };

class KillTest : public testing::Test {
 protected:
  // One start of the game, killed after `limit` unless it ends first. Checks what it prints against what earlier
  // runs saved, and learns what it saves.
  std::optional<int> Run(const std::string& script, const std::vector<std::pair<Said, std::string>>& expected,
                         milliseconds limit) {
    const DateTime now = DateTime(2030, 3, 5, 12).AddMinutes(kMinutesBetweenRuns * m_runs);
    GameProcess game(
        {"--data-dir", (m_folder.Path() / "data").string(), "--cloud-dir", (m_folder.Path() / "cloud").string(),
         "--now", now.ToString("yyyy-MM-dd") + "T" + now.ToString("HH:mm:ss") + "Z", "--seed",
         std::to_string(++m_runs)},
        script, m_folder.Path() / "errors.txt");
    const std::optional<int> status = game.RunFor(limit);
    const std::vector<std::string> lines = game.Lines();
    EXPECT_TRUE(!status || *status == 0) << "run " << m_runs << " failed:\n" << Errors();
    EXPECT_LE(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size() && i < expected.size(); ++i) Check(expected[i], Json::parse(lines[i]), i == 0);
    return status;
  }

  void Check(const std::pair<Said, std::string>& said, const Json& line, bool firstOfRun) {
    const auto& [kind, picture] = said;
    if (kind == Said::Works) {
      std::map<std::string, Saved> listed;
      for (const auto& [id, work] : line.items()) {
        Saved& row = listed[work["picture"]];
        row.listed = std::max(row.listed, work["percent"].get<float>());
        row.completed |= work["completed"].get<bool>();
      }
      // What a start finds must be all that was listed; later lists only move on.
      if (firstOfRun) ExpectAtLeast(listed);
      for (const auto& [id, row] : listed) {
        Saved& known = m_saved[id];
        known.listed = std::max(known.listed, row.listed);
        known.completed |= row.completed;
        known.listedOnce = true;
      }
    } else {
      const float percent = line["percent"];
      EXPECT_EQ(line["picture"], picture);
      if (kind == Said::Reopened) {
        EXPECT_GE(percent, m_saved[picture].listed - kSlack) << picture << " lost what was saved, in run " << m_runs;
      }
      m_saved[picture].painted = percent;
    }
  }

  void ExpectAtLeast(const std::map<std::string, Saved>& listed) {
    for (const auto& [picture, saved] : m_saved) {
      if (!saved.listedOnce) continue;
      const auto found = listed.find(picture);
      ASSERT_NE(found, listed.end()) << picture << " is no longer saved, in run " << m_runs;
      EXPECT_GE(found->second.listed, saved.listed - kSlack) << picture << " went back, in run " << m_runs;
      EXPECT_TRUE(found->second.completed || !saved.completed) << picture << " is unfinished again, in run " << m_runs;
    }
  }

  // A start, then a few pictures coloured a little further, one of them perhaps to its end.
  std::string Sitting(std::vector<std::pair<Said, std::string>>& expected) {
    std::string script = kStart;
    expected = {{Said::Works, ""}};
    std::vector<std::string> open;
    for (const char* picture : kPool) {
      if (!m_saved.contains(picture) || !m_saved[picture].completed) open.emplace_back(picture);
    }
    std::ranges::shuffle(open, m_random);
    for (size_t pick = 0; pick < open.size() && pick < kPicksPerRun; ++pick) {
      const std::string& picture = open[pick];
      const float now = m_saved[picture].painted;
      const float goal =
          now >= kFinishFrom
              ? kFull
              : std::min(kFull, now + std::uniform_real_distribution(kLeastStroke, kMostStroke)(m_random));
      script += fmt::format("open {0}\ndismiss\nstate\npaint {1:.2f}\nstate\n{2}", picture, goal,
                            goal >= kFull ? kClaimAndLeave : kLeave);
      expected.insert(expected.end(), {{Said::Reopened, picture}, {Said::Painted, picture}, {Said::Works, ""}});
    }
    return script;
  }

  static milliseconds Timed(const std::function<void()>& run) {
    const auto started = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - started);
  }

  std::string Errors() const {
    const std::filesystem::path file = m_folder.Path() / "errors.txt";
    return std::filesystem::exists(file) ? ReadTextFile(file) : "";
  }

  TempFolder m_folder;
  std::mt19937_64 m_random{1};
  std::map<std::string, Saved> m_saved;
  int m_runs = 0;
};

TEST_F(KillTest, AKilledGameAlwaysStartsAgainWithEveryWorkAtItsLastSaveOrLater) {
  std::vector<std::pair<Said, std::string>> expected;
  // An uninterrupted first run turns the backup on.
  std::string first = Sitting(expected);
  first.insert(kStart.size(), PlayerScripts::kTurnBackupOn);
  milliseconds sitting = Timed([&] { ASSERT_EQ(Run(first, expected, kLongestRun), 0); });
  if (HasFatalFailure()) return;
  ASSERT_FALSE(std::filesystem::is_empty(m_folder.Path() / "cloud")) << "the backup is off";

  // The moments are spread over the last sitting that ran to its end, since a first one fills caches and takes
  // longer. Runs that end before their moment count as starts, not as kills.
  const int kills = CountFromEnvironment("DOTLOOM_KILLS", kKills);
  int killed = 0;
  int runs = 0;
  for (; killed < kills && runs < kMostRunsPerKill * kills && !HasFailure(); ++runs) {
    const std::string script = Sitting(expected);
    const milliseconds when(std::uniform_int_distribution<int64_t>(0, sitting.count() * kKillWindowFactor)(m_random));
    std::optional<int> status;
    const milliseconds took = Timed([&] { status = Run(script, expected, when); });
    if (status) sitting = took;
    killed += !status.has_value();
  }
  RecordProperty("killed", killed);
  RecordProperty("runs", runs);
  EXPECT_EQ(killed, kills) << "too few runs were killed before they ended";

  // A last start that nothing interrupts finds every work.
  const std::string script = Sitting(expected);
  EXPECT_EQ(Run(script, expected, kLongestRun), 0);
}

}  // namespace
}  // namespace dotloom
