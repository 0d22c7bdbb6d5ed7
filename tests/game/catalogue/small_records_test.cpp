// The catalogue manager's small records: view counters, boosters and the pictures that earn double coins.
#include "base/files.h"
#include "game/catalogue/catalogue_fixture.h"
#include "game/catalogue/view_info_manager.h"
#include "game/coloring/boosters_data.h"
#include "game/core/app_data/player_prefs_wrapper.h"
#include "game/core/app_paths_config.h"

namespace dotloom {
namespace {

class SmallRecordsTest : public CatalogueTest {
 protected:
  SmallRecordsTest() {
    std::filesystem::create_directories(AppPathsConfig::DownloadsPath());
    std::filesystem::create_directories(AppPathsConfig::SavesPath());
  }
  static std::string Saved(const char* name) { return AppPathsConfig::SavesPath() + name; }
};

TEST_F(SmallRecordsTest, ViewCountersCountReadOnceAndSurviveARestart) {
  ViewInfoManager views;
  views.LoadViewList();
  views.AddView("20260101_cat");
  views.AddView("20260101_cat");
  EXPECT_EQ(views.GetOrAddViewInfo("20260102_dog", 77)->hashId, 0);
  views.GetOrAddViewInfo("20260101_cat", 0)->zoomEvents.push_back("zoom_ingesture");
  views.SaveViewList();

  ViewInfoManager again;
  again.LoadViewList();
  EXPECT_EQ(again.GetAllViews("20260101_cat"), 2);
  EXPECT_EQ(again.GetAllViews("20260101_cat"), 0);
  EXPECT_EQ(again.GetViewsBeforeOpen("20260101_cat"), 2);
  EXPECT_THAT(again.GetViewInfo("20260101_cat")->zoomEvents, testing::ElementsAre("zoom_ingesture"));
  EXPECT_NE(again.GetViewInfo("20260102_dog"), nullptr);
  EXPECT_EQ(again.GetAllViews("20260103_unseen"), 0);

  WriteFileAtomically(AppPathsConfig::DownloadsPath() + AppPathsConfig::kViewInfoDictFile, "not a record");
  again.LoadViewList();
  EXPECT_TRUE(again.ViewInfoDict->empty());
}

TEST_F(SmallRecordsTest, BoostersComeFromOldPreferencesOrReplaceAnUnreadableFile) {
  PlayerPrefsWrapper::SetInt("lassos", 3);
  PlayerPrefsWrapper::SetInt("bombs", 0);
  manager.LoadBoostersData();
  EXPECT_EQ(manager.BoostersData()->Wands, 3);
  EXPECT_EQ(manager.BoostersData()->Bombs, 0);
  EXPECT_FALSE(PlayerPrefsWrapper::Exists("lassos"));
  manager.LoadBoostersData();
  EXPECT_EQ(manager.BoostersData()->Wands, 3);

  WriteFileAtomically(Saved(AppPathsConfig::kBoostersDataFile), "garbage");
  manager.LoadBoostersData();
  EXPECT_EQ(manager.BoostersData()->Wands, BoostersData::kDefaultCount);
  manager.SetBoostersData(nullptr);
  manager.LoadBoostersData();
  EXPECT_EQ(manager.BoostersData()->Bombs, BoostersData::kDefaultCount);
}

TEST_F(SmallRecordsTest, DoubleCoinPicturesAreKeptAcrossRuns) {
  manager.LoadImagesWithCoinDoubleReward();
  manager.AddIdToImagesWithDoubleCoinsReward("20260101_cat");
  manager.AddIdToImagesWithDoubleCoinsReward("20260102_dog");
  manager.RemoveIdFromImagesWithDoubleCoinsReward("20260101_cat");
  manager.SetCoinsDoubleReward(nullptr);
  manager.LoadImagesWithCoinDoubleReward();
  EXPECT_THAT(*manager.CoinsDoubleReward(), testing::ElementsAre("20260102_dog"));
}

}  // namespace
}  // namespace dotloom
