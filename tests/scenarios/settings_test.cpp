// The player's settings as they come through a restart of the game.
#include <gmock/gmock.h>

#include <sys/wait.h>

#include "base/files.h"
#include "base/nrbf/nrbf.h"
#include "engine/assets/embedded_files.h"
#include "game/core/app_data/app_data.h"
#include "game/core/app_data/settings_file.h"
#include "scenarios/scenario_fixture.h"

namespace dotloom::AppData {
namespace {

const StoredBool kSettings[] = {
    HideCompleted,        Hide3D,   HideSparkles, SoundsEnabled,      VibroRightEnabled,  VibroWrongEnabled,
    VibroCompleteEnabled, BulbMode, LoupeEnabled, SimpleSwipeEnabled, PremPaletteEnabled, GPServiceEnable};

class SettingsTest : public ScenarioTest {
 protected:
  // As a new process would: nothing of the last run is left in memory.
  void Restart() {
    Close();
    Reset();
    Start("");
    Init();
  }
};

TEST_F(SettingsTest, EverySettingSurvivesAWindowClosedRightAfterTheChange) {
  Start("");
  Init();
  std::map<std::string, bool> chosen;
  for (const StoredBool& setting : kSettings) chosen[setting.key] = !setting.Get();
  for (const StoredBool& setting : kSettings) setting.Set(chosen[setting.key]);
  Restart();
  Restart();  // The first start after a change must not undo it either.
  const auto file = Nrbf::Read<SettingsTable>(ReadFile(SettingsPath()));
  for (const StoredBool& setting : kSettings) {
    EXPECT_EQ(setting.Get(), chosen[setting.key]) << setting.key;
    if (setting.afterWrite) EXPECT_EQ(file.at(setting.key), chosen[setting.key] ? "1" : "0") << setting.key;
  }
}

TEST_F(SettingsTest, AFreshStartKeepsItsFoldersAndSettingsThroughSIGTERM) {
  if (!std::filesystem::exists(EmbeddedFiles::Root() / "scenes/StartScene.xml"))
    GTEST_SKIP() << "the game has no start-up";
  // The game is stopped as soon as its settings file appears, in the middle of its first start.
  const std::string script = fmt::format(
      "cd '{}' || exit; SDL_VIDEODRIVER=offscreen '{}' --data-dir data >output 2>&1 & "
      "while [ ! -f data/Saves/settings.sav ] && kill -0 $!; do sleep 0.01; done; kill -TERM $!; wait $!",
      m_folder.Path().string(), (EmbeddedFiles::Root().parent_path() / "dotloom").string());
  const int status = std::system(script.c_str());
  ASSERT_EQ(WEXITSTATUS(status), 0) << ReadTextFile(m_folder.Path() / "output");
  for (const char* folder : {"Saves", "Photos", "SavedImages", "StreamingAssets"}) {
    EXPECT_TRUE(std::filesystem::is_directory(m_folder.Path() / "data" / folder)) << folder;
  }

  Start("");
  Init();
  EXPECT_FALSE(IsFirstLaunchInNewVersion());
  EXPECT_TRUE(HideCompleted.Get() && BulbMode.Get() && VibroWrongEnabled.Get());
  const auto file = Nrbf::Read<SettingsTable>(ReadFile(SettingsPath()));
  EXPECT_NE(DateOnFirstLauch.Get(), 0);
  EXPECT_EQ(file.at(DateOnFirstLauch.key), std::to_string(DateOnFirstLauch.Get()));
  EXPECT_EQ(file.at(HideCompleted.key), "1");
}

}  // namespace
}  // namespace dotloom::AppData
