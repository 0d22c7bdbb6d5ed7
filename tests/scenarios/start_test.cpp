// The game's start: the logo and how long it holds, the folders of a fresh install, the first screen, and what a
// pause or a close during the start leaves behind.
#include <gmock/gmock.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "base/clock.h"
#include "base/files.h"
#include "base/json.h"
#include "drive/drive_error.h"
#include "engine/assets/embedded_files.h"
#include "engine/platform/application.h"
#include "engine/scene/time.h"
#include "game/catalogue/records/image_info.h"
#include "game/core/app_data/app_data.h"
#include "game/core/main_manager.h"
#include "game/core/transition/scene_transition.h"
#include "game/menu/main_menu.h"
#include "game/ui/window_manager.h"
#include "scenarios/scenario_fixture.h"

namespace dotloom {
namespace {

// The first screen: the menu.
const std::string kFirstScreen = MainManager::kMenuScene;

class StartTest : public ScenarioTest {
 protected:
  // Seconds from the first frame until the logo has gone, and the game is on its first screen.
  double SecondsOfLogo() {
    Driver& game = Start();
    const double start = Time::Now();
    game.Until([] { return !World::Find("start_screen"); }, "the logo is gone");
    const double shown = Time::Now() - start;
    game.UntilScene(kFirstScreen);
    game.Wait(0.5f);  // The menu's own settling and fade.
    return shown;
  }
};

// From the logo to the menu the screen only closes and then opens: once the logo has gone, the cover stays shut until
// the menu's own fade, so the bare start scene, or a menu that shows and is then covered again, never comes on screen.
TEST_F(StartTest, TheLogoGivesWayToTheMenuThroughAClosedCover) {
  Driver& game = Start();
  game.Until([] { return !World::Find("start_screen"); }, "the logo is gone");
  std::vector<float> alphas;
  for (int frame = 0; frame < 120 && !MainManager::Instance()->MenuFullLoaded; ++frame) {
    alphas.push_back(SceneTransition::Instance()->Alpha());
    game.Step();
  }
  ASSERT_TRUE(MainManager::Instance()->MenuFullLoaded);
  EXPECT_EQ(alphas.front(), 1);
  EXPECT_TRUE(std::ranges::is_sorted(alphas, std::greater<>())) << testing::PrintToString(alphas);
}

// The first menu is built while the closed cover holds, and takes no tap until the cover opens: a tap under it would
// reach a screen the player cannot see.
TEST_F(StartTest, TheMenuBuiltUnderTheClosedCoverTakesNoTapUntilItOpens) {
  Driver& game = Start();
  game.UntilScene(kFirstScreen);
  int shownUnderCover = 0;
  for (int frame = 0; frame < 60 && SceneTransition::Instance()->Alpha() >= 1; ++frame) {
    if (game.IsShown("tab_library")) {
      ++shownUnderCover;
      EXPECT_THAT([&] { game.Locate("tab_library"); },
                  testing::ThrowsMessage<DriveError>(testing::HasSubstr("covered")))
          << "frame " << frame;
    }
    game.Step();
  }
  EXPECT_LT(SceneTransition::Instance()->Alpha(), 1) << "the cover opens";
  EXPECT_GT(shownUnderCover, 0) << "the menu is built before the cover opens";
  game.Until([] { return MainManager::Instance()->MenuFullLoaded; }, "the menu has come");
  EXPECT_NO_THROW(game.Tap("tab_library"));
}

TEST_F(StartTest, AFreshInstallHoldsTheLogoHalfASecondAndLaterStartsAWholeOne) {
  // Uncovering and covering the logo take a fifth of a second each; the clock starts a frame late.
  constexpr double kFades = 2 * SceneTransition::kFadeSeconds - 1.0 / Time::kFramesPerSecond;
  const double first = SecondsOfLogo();
  EXPECT_GE(first, 0.5 + kFades);
  EXPECT_LT(first, 0.8 + kFades);
  const std::filesystem::path& data = Application::DataFolder();
  for (const char* folder : {"Saves", "Photos", "SavedImages", "StreamingAssets"}) {
    EXPECT_TRUE(std::filesystem::is_directory(data / folder)) << folder;
  }
  EXPECT_TRUE(std::filesystem::exists(data / "Saves" / "settings.sav"));
  // The persistent cover outlives the start scene.
  EXPECT_TRUE(SceneTransition::Instance());
  EXPECT_EQ(SceneTransition::Instance()->Alpha(), 0);
  EXPECT_TRUE(MainManager::Instance()->MenuFullLoaded);
  EXPECT_TRUE(MainManager::Instance()->GetSavedWorksList());
  Close();
  AppData::Reset();  // As a new process would.

  const double later = SecondsOfLogo();
  EXPECT_GE(later, 1.0 + kFades);
  EXPECT_LT(later, 1.3 + kFades);
}

TEST_F(StartTest, APauseBeforeTheStoresExistSavesWhatThereIsAndTheStartGoesOn) {
  Driver& game = Start();
  game.Step(3);
  EXPECT_FALSE(MainManager::Instance()->GetSavedWorksList());
  game.Pause(2);
  game.UntilScene(kFirstScreen);

  // What the player changes then survives a close straight away.
  const bool sounds = !AppData::SoundsEnabled.Get();
  AppData::SoundsEnabled.Set(sounds);
  Close();
  AppData::Reset();
  Start();
  EXPECT_EQ(AppData::SoundsEnabled.Get(), sounds);
}

TEST_F(StartTest, AFolderWhereThePreferencesBelongIsSetAsideAndTheGameStarts) {
  const std::filesystem::path preferences = m_folder.Path() / "data" / "preferences.json";
  std::filesystem::create_directories(preferences / "left");
  Start().UntilScene(kFirstScreen);
  const bool sounds = !AppData::SoundsEnabled.Get();
  AppData::SoundsEnabled.Set(sounds);
  Close();
  EXPECT_TRUE(std::filesystem::is_directory(preferences.string() + ".damaged"));
  EXPECT_TRUE(std::filesystem::is_regular_file(preferences));
  AppData::Reset();
  Start();
  EXPECT_EQ(AppData::SoundsEnabled.Get(), sounds);
}

TEST_F(StartTest, AModelThatCannotBeFetchedLeavesTheMenuAsItWas) {
  Driver& game = Start();
  game.UntilScene(kFirstScreen);
  game.Wait(0.5f);
  const Handle<MainManager> manager = MainManager::Instance();
  ASSERT_TRUE(manager->MenuFullLoaded);
  auto model = std::make_shared<ImageInfo>();
  model->Id = "20240101-model";
  model->Is3D = true;
  int refused = 0;
  manager->StartWorkbook(model, ImageOpenType::New, MainMenuPage::Library, [&refused] { ++refused; }, true);
  game.Wait(0.5f);
  EXPECT_EQ(refused, 1);
  EXPECT_TRUE(manager->MenuFullLoaded);
  EXPECT_EQ(game.State()["scene"], kFirstScreen);
}

TEST_F(StartTest, AnAbsenceOnTheMenuCoversNothingAndKeepsThePlayTime) {
  Driver& game = Start();
  game.UntilScene(kFirstScreen);
  game.Wait(1);
  game.Pause(60 * 60);  // Far longer than the time after which a picture is left.
  EXPECT_EQ(SceneTransition::Instance()->Alpha(), 0);
  EXPECT_FALSE(MainManager::Instance()->IsNeedRestartApplication);
  EXPECT_EQ(game.State()["scene"], kFirstScreen);
  EXPECT_GE(AppData::SecondsInGame.Get(), 2);
  EXPECT_NEAR((Clock::Now() - AppData::EndSessionTime.Get()).TotalSeconds(), 60 * 60, 1);
}

// On a picture the cover hides the board while the game is away. After a short absence it lifts and the picture stays;
// after one longer than the return time the start screen shows, and the work is saved and left for the menu.
TEST_F(StartTest, ALongAbsenceOnAPictureLeavesItThroughTheStartScreen) {
  Driver& game = Start();
  game.UntilScene(kFirstScreen);
  game.Run("open 20261220_fox\ndismiss\npaint 10\n");
  const Handle<MainManager> manager = MainManager::Instance();
  const Handle<SceneTransition> cover = SceneTransition::Instance();
  game.Pause(60);
  EXPECT_EQ(cover->Alpha(), 0);
  EXPECT_FALSE(manager->IsNeedRestartApplication);
  EXPECT_EQ(game.State()["scene"], MainManager::kWorkbookScene);

  game.Pause(60 * 60);
  EXPECT_TRUE(manager->IsNeedRestartApplication);
  EXPECT_EQ(cover->Alpha(), 1);
  const double back = Time::Now();
  game.Wait(4);  // The start screen's two waits and the fade between them.
  EXPECT_EQ(game.State()["scene"], MainManager::kWorkbookScene);
  EXPECT_THAT(game.State()["popups"], testing::Contains("SpalshWindow"));
  EXPECT_EQ(cover->Alpha(), 0);
  game.UntilScene(kFirstScreen);
  EXPECT_LT(Time::Now() - back, 6);
  game.Wait(1);  // The menu opens once its scene has settled.
  EXPECT_FALSE(manager->IsNeedRestartApplication);
  EXPECT_EQ(WindowManager::Instance()->GetMainMenu()->MenuPage(), MainMenuPage::InProgress);
  EXPECT_EQ(game.State()["works_in_progress"], 1);
}

TEST_F(StartTest, TheFirstWeeksPlayTimeMarkIsSetOnlyWithinTheFirstWeek) {
  Driver& game = Start();
  game.UntilScene(kFirstScreen);
  // A resume reloads the counter from the stored play time, a second short of the mark.
  AppData::SecondsInGame.Set(9767);
  AppData::FirstLaunch.Set(Clock::UtcNow() - TimeSpan::FromDays(8));
  game.Pause(0.1f);
  game.Wait(1.5f);
  EXPECT_GE(MainManager::Instance()->SecondsInGame(), 9768);
  EXPECT_FALSE(AppData::WeekSecondsTracked.Get());

  AppData::FirstLaunch.Set(Clock::UtcNow() - TimeSpan::FromDays(6.9));
  game.Step();
  EXPECT_TRUE(AppData::WeekSecondsTracked.Get());
}

TEST_F(StartTest, ATerminatedGamePausesAndKeepsItsPlayTimeBeforeItEnds) {
  // The real program, in real time, on the stand-in menu when the signal comes.
  const std::string script = fmt::format(
      "cd '{}' && PATH='{}':$PATH && (SDL_VIDEODRIVER=offscreen dotloom --data-dir term & sleep 4; kill -TERM $!; "
      "wait $!) >output 2>&1",
      m_folder.Path().string(), EmbeddedFiles::Root().parent_path().string());
  const int status = std::system(script.c_str());
  ASSERT_EQ(WEXITSTATUS(status), 0) << ReadTextFile(m_folder.Path() / "output");
  const Json preferences = ParseJson(ReadTextFile(m_folder.Path() / "term" / "preferences.json"));
  EXPECT_GE(preferences.at("seconds_count").get<int>(), 1);
  EXPECT_TRUE(preferences.contains("end_session_time"));
}

}  // namespace
}  // namespace dotloom
