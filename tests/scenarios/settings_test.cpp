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

  // Starts one of the programs in the test's folder with `input` and an open end, sends it SIGTERM once the shell
  // test `ready` holds, and answers its exit status.
  int StopWithSigterm(std::string_view program, std::string_view options, std::string_view input,
                      std::string_view ready) {
    const std::string script = fmt::format(
        "cd '{}' || exit; mkfifo input; SDL_VIDEODRIVER=offscreen '{}' --data-dir data {} <input >output 2>&1 & "
        "exec 3>input; printf '%s' '{}' >&3; "
        "while ! ({}) && kill -0 $!; do sleep 0.01; done; kill -TERM $!; wait $!",
        m_folder.Path().string(), (EmbeddedFiles::Root().parent_path() / program).string(), options, input, ready);
    const int status = std::system(script.c_str());
    m_output = ReadTextFile(m_folder.Path() / "output");
    return WEXITSTATUS(status);
  }

  std::string m_output;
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

TEST_F(SettingsTest, SwitchesTappedRightBeforeSIGTERMSurviveIt) {
  const std::pair<const char*, StoredBool> switches[] = {
      {"hide_completed", HideCompleted}, {"hide_3d", Hide3D}, {"highlight_cells", BulbMode}, {"loupe", LoupeEnabled}};
  std::string input = "until shown settings\ntap settings\nuntil shown settings_window\nwait 0.5\n";
  std::map<std::string, bool> chosen;
  for (const auto& [line, setting] : switches) {
    input += fmt::format("tap {}\n", line);
    chosen[setting.key] = !setting.Get();  // The showcase starts on a fresh store.
  }
  // The window stays open: the game is stopped while it waits for its next command.
  ASSERT_EQ(StopWithSigterm("dotloom-drive", "--scene Showcase", input + "state\n", "grep -q scene output"), 0)
      << m_output;

  Restart();
  const auto file = Nrbf::Read<SettingsTable>(ReadFile(SettingsPath()));
  for (const auto& [line, setting] : switches) {
    EXPECT_EQ(setting.Get(), chosen[setting.key]) << line;
    EXPECT_EQ(file.at(setting.key), chosen[setting.key] ? "1" : "0") << line;
  }
}

TEST_F(SettingsTest, AFreshStartKeepsItsFoldersAndSettingsThroughSIGTERM) {
  if (!std::filesystem::exists(EmbeddedFiles::Root() / "scenes/StartScene.xml"))
    GTEST_SKIP() << "the game has no start-up";
  // The game is stopped as soon as its settings file appears, in the middle of its first start.
  ASSERT_EQ(StopWithSigterm("dotloom", "", "", "[ -f data/Saves/settings.sav ]"), 0) << m_output;
  for (const char* folder : {"Saves", "Photos", "SavedImages", "StreamingAssets"}) {
    EXPECT_TRUE(std::filesystem::is_directory(m_folder.Path() / "data" / folder)) << folder;
  }

  Restart();
  EXPECT_FALSE(IsFirstLaunchInNewVersion());
  EXPECT_TRUE(HideCompleted.Get() && BulbMode.Get() && VibroWrongEnabled.Get());
  const auto file = Nrbf::Read<SettingsTable>(ReadFile(SettingsPath()));
  EXPECT_NE(DateOnFirstLauch.Get(), 0);
  EXPECT_EQ(file.at(DateOnFirstLauch.key), std::to_string(DateOnFirstLauch.Get()));
  EXPECT_EQ(file.at(HideCompleted.key), "1");
}

}  // namespace
}  // namespace dotloom::AppData
