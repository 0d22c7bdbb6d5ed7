// The meta game as a player meets it: no season before the sixth launch, the welcome then, and a garden zone whose
// last picture is placed with its congratulation and boosters, which a kill during the placement does not lose.
#include <gmock/gmock.h>

#include <fmt/format.h>

#include "base/files.h"
#include "engine/assets/embedded_files.h"
#include "game/catalogue/data_manager.h"
#include "game/coloring/boosters_data.h"
#include "game/core/app_data/app_data.h"
#include "game/core/main_manager.h"
#include "game/economy/meta_game_service.h"
#include "game/meta/meta_popups.h"
#include "game/saves/saved_work_info.h"
#include "game/saves/saved_works_list.h"
#include "scenarios/scenario_fixture.h"

namespace dotloom {
namespace {

constexpr char kWorld[] = "garden_2026";
constexpr char kWelcome[] = "metawelcomewindow";
constexpr int kZone = 6;      // The garden's first zone: its pictures and its boosters.
constexpr int kBoosters = 5;  // Of each kind, on a fresh install.
constexpr int kZoneBombs = 2;
constexpr int kZoneWands = 2;
constexpr char kLastPictureOfZone[] = "20261201_garden_mushroom";

// Into the garden from the welcome, past the first visit's tutorial.
constexpr char kIntoTheGarden[] = R"(until shown "Play"
tap "Play"
until scene MetaGame
until shown "Next"
tap "Next"
wait 1
tap "Next"
wait 1
tap "Let's go"
wait 3
)";
// One picture: from the bubble to the board, coloured, and back once its coins have flown.
constexpr char kOnePicture[] = R"(tap bubble
until scene WorkbookScene
wait 2
dismiss
paint 100
wait 14
dismiss
until scene MetaGame
)";
constexpr char kPlaced[] = "wait 6\n";

std::string Pictures(int count) {
  std::string script;
  for (int picture = 0; picture < count; ++picture) script += std::string(kOnePicture) + kPlaced;
  return script;
}

class MetaTest : public ScenarioTest {
 protected:
  // A season may start from the first session, so that a test need not launch six times to see one.
  void EarlySeason() {
    WriteFileAtomically(m_folder.Path() / "facts.json", R"({"remote": {"meta_session_start": 1}})");
    m_options.game.application.deviceFile = m_folder.Path() / "facts.json";
  }
  // As the next process would.
  Driver& Relaunch() {
    Close();
    AppData::Reset();
    DataManager::Reset();
    return Start();
  }
  static bool WelcomeOpen(Driver& game) {
    const auto popups = game.State()["popups"];
    return std::ranges::find(popups, kWelcome) != popups.end();
  }
  static int Placed() { return DataManager::Instance().GetGameProgress().MetaProgress.at(kWorld); }
  static std::pair<int, int> BombsAndWands() {
    const auto boosters = DataManager::Instance().BoostersData();
    return {boosters->Bombs, boosters->Wands};
  }
  // Runs the driver program on the test's data with `input`, and kills it with SIGKILL once it printed `ready`.
  std::string KillWhen(std::string_view input, std::string_view ready) {
    WriteFileAtomically(m_folder.Path() / "input.txt", std::string(input));
    const std::string script = fmt::format(
        "cd '{}' || exit; mkfifo input; SDL_VIDEODRIVER=offscreen '{}' --data-dir data --cloud-dir cloud "
        "--device facts.json --now 2030-03-05T12:00:00Z <input >output 2>&1 & "
        "exec 3>input; cat input.txt >&3; "
        "while ! grep -q '{}' output && kill -0 $!; do sleep 0.01; done; kill -KILL $!; wait $!",
        m_folder.Path().string(), (EmbeddedFiles::Root().parent_path() / "dotloom-drive").string(), ready);
    std::system(script.c_str());
    return ReadTextFile(m_folder.Path() / "output");
  }
};

TEST_F(MetaTest, NothingOfTheSeasonShowsAtTheFifthLaunchAndTheSixthWelcomesOneOf28Days) {
  for (int launch = 1; launch <= 5; ++launch) {
    Driver& game = launch == 1 ? Start() : Relaunch();
    game.UntilScene(MainManager::kMenuScene);
    game.Wait(5);  // Past the menu's own delay before it tries a season.
    EXPECT_FALSE(WelcomeOpen(game)) << launch;
    EXPECT_FALSE(MetaGameService::IsMetaGameActive()) << launch;
    EXPECT_FALSE(game.IsShown("meta_game_banner")) << launch;
  }
  Driver& game = Relaunch();
  game.UntilScene(MainManager::kMenuScene);
  game.UntilShown("\"28 days to finish it\"");
  EXPECT_TRUE(WelcomeOpen(game));
  EXPECT_TRUE(MetaGameService::IsMetaGameActive());
  EXPECT_EQ(DataManager::Instance().GetGameProgress().MetaFinishDate,
            MetaGameService::LocalNowSeconds() + 28 * 24 * 3600);
}

// The garden reports its own screen as it starts, so that its first tutorial is seen as opened over it.
TEST_F(MetaTest, TheGardenReportsItsScreenBeforeItsTutorial) {
  EarlySeason();
  Start().Run("until shown \"Play\"\ntap \"Play\"\nuntil scene MetaGame\nuntil shown \"Next\"\n");
  const std::string analytics = ReadTextFile(m_options.game.application.dataFolder / "device" / "analytics.jsonl");
  const size_t garden = analytics.find(R"("screen":"MetaDefault","placement":"mainMenu_libraryTab")");
  ASSERT_NE(garden, std::string::npos) << analytics;
  EXPECT_NE(analytics.find(R"("screen":"MetaTutorial","placement":"MetaDefault")", garden), std::string::npos);
}

// The colour tutorial's pages lie in a strip that the player swipes either way, as its buttons turn it on.
TEST_F(MetaTest, TheColourTutorialTurnsBySwipeAndButtonAndReportsEachMove) {
  EarlySeason();
  Driver& game = Start();
  game.Run("until shown \"Play\"\ntap \"Play\"\nuntil scene MetaGame\nuntil shown \"Next\"\nwait 1\n");
  const Handle<UIPopupMetaTutorial> tutorial = World::FindComponent<UIPopupMetaTutorial>();
  ASSERT_TRUE(tutorial);
  const Vec2 strip = game.Locate("meta_tutorial_window_color/box/strip");
  const auto swipe = [&](float from, float to) {
    game.Run(fmt::format("drag {} {} {} {} 0.3\nwait 1\n", strip.x + from, strip.y, strip.x + to, strip.y));
  };
  swipe(150, -150);
  EXPECT_EQ(tutorial->PageIndex(), 1);
  swipe(-150, 150);
  EXPECT_EQ(tutorial->PageIndex(), 0);
  game.Run("tap \"Next\"\nwait 1\n");
  EXPECT_EQ(tutorial->PageIndex(), 1);
  const std::string analytics = ReadTextFile(m_options.game.application.dataFolder / "device" / "analytics.jsonl");
  EXPECT_NE(analytics.find(R"("action":"back","type":"meta","screen":"1")"), std::string::npos) << analytics;
  EXPECT_NE(analytics.find(R"("action":"continue","type":"meta","screen":"0")"), std::string::npos);
}

TEST_F(MetaTest, AZonesLastPicturePlaysThePlacementThenTheCongratulationAndTheBoosterPages) {
  EarlySeason();
  Driver& game = Start();
  game.Run(std::string(kIntoTheGarden) + Pictures(kZone - 1) + kOnePicture);
  // The placement plays once the garden has come, as the player sees; its count and the zone's boosters are stored
  // before any popup.
  game.Until([&] { return Placed() == kZone || !game.State()["popups"].empty(); }, "the placement or a popup");
  EXPECT_EQ(Placed(), kZone);
  EXPECT_EQ(BombsAndWands(), std::make_pair(kBoosters + kZoneBombs, kBoosters + kZoneWands));
  EXPECT_TRUE(game.State()["popups"].empty());
  game.Run("until shown \"Zone 1 of 3 is in bloom.\"\ntap \"OK\"\nuntil shown \"x2\"\n");
  EXPECT_TRUE(game.IsShown("\"Bombs clear a whole area at once.\""));
  game.Run(
      "tap \"Next\"\nuntil shown \"Lassos color a whole patch of one number at once.\"\nwait 0.5\ntap \"Claim\"\nwait "
      "4\n");
  EXPECT_TRUE(game.State()["popups"].empty());
  EXPECT_EQ(BombsAndWands(), std::make_pair(kBoosters + kZoneBombs, kBoosters + kZoneWands)) << "granted once";
  EXPECT_TRUE(game.IsShown("\"0/6\"")) << "the next zone is offered";
}

TEST_F(MetaTest, AKillDuringThePlacementLosesNeitherThePictureNorTheBoosters) {
  EarlySeason();
  const std::string output =
      // A second into the placement: its animation plays, and its popups are still to come.
      KillWhen(std::string("wait 6\n") + kIntoTheGarden + Pictures(kZone - 1) + kOnePicture + "wait 1\nstate\n",
               "\"scene\":\"MetaGame\",\"works_completed\":6");
  ASSERT_THAT(output, testing::HasSubstr("\"popups\":[],\"scene\":\"MetaGame\",\"works_completed\":6")) << output;
  Start().UntilScene(MainManager::kMenuScene);
  EXPECT_EQ(Placed(), kZone);
  EXPECT_EQ(BombsAndWands(), std::make_pair(kBoosters + kZoneBombs, kBoosters + kZoneWands));
  const auto works = MainManager::Instance()->GetSavedWorksList();
  const auto* rows = works->GetSavedWorkInfoById(kLastPictureOfZone);
  ASSERT_TRUE(rows && !rows->empty());
  EXPECT_TRUE(rows->back()->Completed);
}

TEST_F(MetaTest, APlantedPictureStaysOneWorkThroughFiveRestarts) {
  constexpr char kFirstPicture[] = "20261201_garden_tulip";
  EarlySeason();
  Start().Run(std::string(kIntoTheGarden) + kOnePicture + kPlaced);
  ASSERT_EQ(Placed(), 1);
  for (int restart = 1; restart <= 5; ++restart) {
    Driver& game = Relaunch();
    game.UntilScene(MainManager::kMenuScene);
    game.Wait(8);  // Past the garden's check of its count against the saves.
    ASSERT_TRUE(MetaGameService::Initialized()) << restart;
    const auto* rows = MainManager::Instance()->GetSavedWorksList()->GetSavedWorkInfoById(kFirstPicture);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->size(), 1u) << "after restart " << restart;
    EXPECT_EQ(Placed(), 1) << restart;
  }
}

// A season of 28 days started now, and a later launch on the day given: it ended on 2 April.
class MetaSeasonEndTest : public MetaTest {
 protected:
  Driver& LaterLaunch(const std::string& day) {
    EarlySeason();
    Start().Run("until shown \"Later\"\ntap \"Later\"\nwait 1\n");
    m_options.SetNow(day);
    return Relaunch();
  }
  static bool EndPopupOpen(Driver& game) {
    const auto popups = game.State()["popups"];
    return std::ranges::find(popups, "MetaEndTimePopup") != popups.end();
  }
};

TEST_F(MetaSeasonEndTest, ASeasonThatRanOutShowsItsEndOnce) {
  Driver& game = LaterLaunch("2030-04-03T12:00:00Z");
  game.UntilShown("\"The season is over\"");
  EXPECT_FALSE(MetaGameService::IsMetaGameActive());
  game.Run("tap \"OK\"\nwait 4\n");
  EXPECT_FALSE(EndPopupOpen(game)) << "once";
  EXPECT_TRUE(MetaDataSettings::IsEndMetaPopupShowed());
}

TEST_F(MetaSeasonEndTest, ASeasonOverForAMonthLoadsNothingAndShowsNothing) {
  Driver& game = LaterLaunch("2030-05-03T12:00:00Z");
  game.UntilScene(MainManager::kMenuScene);
  game.Wait(5);
  EXPECT_FALSE(EndPopupOpen(game));
  EXPECT_FALSE(MetaGameService::Initialized());
  EXPECT_EQ(AppData::MetaBundleVersion.Get(), 0);
}

}  // namespace
}  // namespace dotloom
