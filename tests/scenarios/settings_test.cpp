// The player's settings as they come through a restart of the game.
#include <gmock/gmock.h>

#include "base/files.h"
#include "base/nrbf/nrbf.h"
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

}  // namespace
}  // namespace dotloom::AppData
