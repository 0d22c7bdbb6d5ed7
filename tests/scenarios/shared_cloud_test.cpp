// Machines that run at the same time on one cloud folder, each a real game of its own with its own data folder and
// clock, as a folder that a sync tool shares links them: what each one saves is on every machine once each has
// started again, listed once, and a work's row and file in the cloud always describe the same save.
#include <gmock/gmock.h>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "base/files.h"
#include "game/core/storage/serializer.h"
#include "game/saves/cloud_info.h"
#include "scenarios/game_process.h"
#include "scenarios/player_scripts.h"
#include "scenarios/scenario_fixture.h"
#include "support/temp_folder.h"

namespace dotloom {
namespace {

using Json = nlohmann::json;
using std::chrono::milliseconds;

constexpr milliseconds kLongestRun{60000};
constexpr int kRounds = 10;
constexpr float kSlack = 0.5f;  // Percent: a share painted is reached to within a cell or two.
const char* const kPool[] = {
    "20261220_fox",     "20261220_strawberry", "20261220_sunflower",      "20261220_tropical_fish", "20261220_rocket",
    "20261220_unicorn", "20261220_frog",       "20261220_panda",          "20261220_rainbow",       "20261220_cherries",
    "20261220_turtle",  "20261206_lobster",    "20261206_evergreen_tree", "20261122_cow_face",      "20261108_crown",
    "20261108_peach",   "20261122_tiger_face", "20261206_rabbit_face",    "20261122_raccoon",       "20261122_hut",
};
constexpr char kFox[] = "20261220_fox";

// A start that lets the sync run and the uploads it starts end.
const std::string kStart = std::string(PlayerScripts::kLaunch) + "wait 5\n";
const std::string kFirstStart = std::string(PlayerScripts::kLaunch) + PlayerScripts::kTurnBackupOn;
constexpr char kSettle[] = "wait 5\n";

std::string Colour(const std::string& picture, int percent) {
  return fmt::format("open {}\ndismiss\npaint {}\n{}", picture, percent, PlayerScripts::kLeavePicture);
}

// Picture to its works' ids.
using WorksByPicture = std::map<std::string, std::vector<std::string>>;

class SharedCloudTest : public testing::Test {
 protected:
  // A machine's run, started now; `Finish` waits for it.
  std::unique_ptr<GameProcess> Start(const std::string& machine, const std::string& script, const std::string& now) {
    return std::make_unique<GameProcess>(
        std::vector<std::string>{"--data-dir", Data(machine).string(), "--cloud-dir", Cloud().string(), "--now", now,
                                 "--seed", std::to_string(++m_runs)},
        script, m_folder.Path() / (machine + "-errors.txt"));
  }
  // The lines it printed, as JSON.
  std::vector<Json> Finish(std::unique_ptr<GameProcess> game, const std::string& machine) {
    const std::optional<int> status = game->RunFor(kLongestRun);
    EXPECT_EQ(status, 0) << machine << " failed:\n" << ReadTextFile(m_folder.Path() / (machine + "-errors.txt"));
    std::vector<Json> lines;
    for (const std::string& line : game->Lines()) lines.push_back(Json::parse(line));
    return lines;
  }
  std::vector<Json> Run(const std::string& machine, const std::string& script, const std::string& now) {
    return Finish(Start(machine, script, now), machine);
  }

  std::filesystem::path Data(const std::string& machine) { return m_folder.Path() / machine; }
  std::filesystem::path Cloud() { return m_folder.Path() / "cloud"; }
  Bytes WorkFile(const std::string& machine, const std::string& id) {
    return ReadFile(Data(machine) / "Saves" / (id + ".dat"));
  }

  // What the `works` command printed.
  static WorksByPicture Listed(const Json& works) {
    WorksByPicture listed;
    for (const auto& [id, work] : works.items()) listed[work["picture"]].push_back(id);
    return listed;
  }
  static float PercentOf(const Json& works, const std::string& id) { return works.at(id).at("percent"); }
  // The rows of the cloud's index.
  WorksByPicture CloudIndex() {
    const auto index = Serializer::LoadFromFile<CloudInfo>((Cloud() / "cloudInfo.swl").string(), true);
    EXPECT_TRUE(index) << "the cloud's index does not load";
    WorksByPicture listed;
    if (!index) return listed;
    for (const auto& [picture, rows] : *index->m_dict) {
      for (const auto& row : rows) listed[picture].push_back(row->Id);
    }
    return listed;
  }

  TempFolder m_folder;
  int m_runs = 0;
};

// Ten times, two machines start at the same moment and each colours a picture of its own. After each round the
// cloud's index lists every work made so far, once; once each machine has started again alone, every work is on both.
TEST_F(SharedCloudTest, TwoMachinesStartingTogetherTenTimesEndWithEveryWorkOnBothAndListedOnce) {
  WorksByPicture made;
  for (int round = 0; round < kRounds; ++round) {
    const std::string now = fmt::format("2030-03-05T{:02}:00:00Z", 8 + round);
    const std::string start = round == 0 ? kFirstStart : kStart;
    std::map<std::string, std::unique_ptr<GameProcess>> games;
    std::map<std::string, std::string> pictures{{"a", kPool[2 * round]}, {"b", kPool[2 * round + 1]}};
    for (const auto& [machine, picture] : pictures) {
      games[machine] = Start(machine, start + Colour(picture, 20) + "works\n" + kSettle, now);
    }
    for (auto& [machine, game] : games) {
      const std::vector<Json> lines = Finish(std::move(game), machine);
      ASSERT_EQ(lines.size(), 1u) << machine;
      const WorksByPicture works = Listed(lines[0]);
      ASSERT_EQ(works.count(pictures[machine]), 1u) << machine << " in round " << round;
      made[pictures[machine]] = works.at(pictures[machine]);
    }
    ASSERT_EQ(CloudIndex(), made) << "the cloud's index after round " << round;
  }

  for (const char* machine : {"a", "b"}) {
    const std::vector<Json> lines = Run(machine, kStart + "works\n", "2030-03-05T20:00:00Z");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Listed(lines[0]), made) << machine;
    for (const auto& [picture, ids] : made) {
      EXPECT_TRUE(std::filesystem::exists(Data(machine) / "Saves" / (ids.at(0) + ".dat")))
          << picture << " on " << machine;
    }
  }
  EXPECT_EQ(CloudIndex(), made);
}

// The machine that holds a good copy of a save puts it back over a copy in the cloud that was cut short, though both
// rows date it alike; a new machine then gets the work whole.
TEST_F(SharedCloudTest, ATruncatedWorkInTheCloudIsPutBackByTheMachineThatHoldsIt) {
  const Json made = Run("a", kFirstStart + Colour(kFox, 30) + "works\n", "2030-03-05T11:00:00Z").at(0);
  const std::string id = Listed(made).at(kFox).at(0);
  Run("b", kFirstStart + "works\n", "2030-03-05T11:30:00Z");
  ASSERT_TRUE(WorkFile("b", id) == WorkFile("a", id));

  const Bytes good = WorkFile("a", id);
  WriteFileAtomically(Cloud() / (id + ".dat"), ByteView(good).first(good.size() / 2));
  Run("a", kStart, "2030-03-05T12:00:00Z");
  EXPECT_TRUE(ReadFile(Cloud() / (id + ".dat")) == good) << "the cloud's copy is still cut short";

  const std::vector<Json> fresh =
      Run("c", kFirstStart + "works\n" + "open 20261220_fox\ndismiss\nstate\n", "2030-03-05T12:30:00Z");
  ASSERT_EQ(fresh.size(), 2u);
  EXPECT_TRUE(fresh[0].contains(id));
  EXPECT_NEAR(fresh[1]["percent"].get<float>(), PercentOf(made, id), kSlack);
}

// With one clock at 11:00 and the other at 10:10, a work coloured on the first and coloured further on the second:
// both machines end with the further save, and a new machine opens it as its row in the cloud says.
TEST_F(SharedCloudTest, MachinesWithClocksApartAgreeOnTheLatestSaveOfAWork) {
  const Json first = Run("a", kFirstStart + Colour(kFox, 30) + "works\n", "2030-03-05T11:00:00Z").at(0);
  const std::string id = Listed(first).at(kFox).at(0);
  const Json further = Run("b", kFirstStart + Colour(kFox, 60) + "works\n", "2030-03-05T10:10:00Z").at(0);
  ASSERT_NEAR(PercentOf(further, id), 60, kSlack) << "b went on from a's save";

  const Json onA = Run("a", kStart + "works\n", "2030-03-05T11:20:00Z").at(0);
  const Json onB = Run("b", kStart + "works\n", "2030-03-05T10:30:00Z").at(0);
  EXPECT_EQ(onA, onB);
  EXPECT_NEAR(PercentOf(onA, id), 60, kSlack);
  EXPECT_TRUE(WorkFile("a", id) == WorkFile("b", id)) << "the machines hold different saves";
  EXPECT_TRUE(ReadFile(Cloud() / (id + ".dat")) == WorkFile("b", id)) << "the cloud holds another save";

  const std::vector<Json> fresh =
      Run("c", kFirstStart + "works\n" + "open 20261220_fox\ndismiss\nstate\n", "2030-03-05T12:00:00Z");
  ASSERT_EQ(fresh.size(), 2u);
  EXPECT_NEAR(PercentOf(fresh[0], id), 60, kSlack) << "the row";
  EXPECT_NEAR(fresh[1]["percent"].get<float>(), 60, kSlack) << "the file";
}

}  // namespace
}  // namespace dotloom
