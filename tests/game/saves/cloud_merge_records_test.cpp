// The merges of the small records, each fed a cloud copy as the slots would leave it beside the live file.
#include <gmock/gmock.h>

#include "base/clock.h"
#include "base/files.h"
#include "engine/scene/node.h"
#include "game/catalogue/data_manager.h"
#include "game/coloring/boosters_data.h"
#include "game/core/app_data/app_data.h"
#include "game/core/app_data/settings_file.h"
#include "game/core/app_paths_config.h"
#include "game/core/storage/saves_in_order.h"
#include "game/core/storage/serializer.h"
#include "game/data_folder_fixture.h"
#include "game/economy/game_progress.h"
#include "game/economy/meta_game_service.h"
#include "game/saves/cloud_manager.h"
#include "support/held_writer.h"

namespace dotloom {
namespace {

using testing::ElementsAre;

class CloudMergeRecordsTest : public DataFolderTest {
 protected:
  CloudMergeRecordsTest() {
    std::filesystem::create_directories(AppPathsConfig::SavesPath());
    AppData::Init();
    Build("<Node><CloudManager/></Node>");
    StepFrames();
  }
  ~CloudMergeRecordsTest() override { DataManager::Reset(); }

  static CloudManager& Cloud() { return *CloudManager::Instance(); }
  template <class T>
  static std::string CloudCopy(const std::string& name, const T& record) {
    const std::string path = AppPathsConfig::SavesPath() + name + "cloud";
    EXPECT_TRUE(Serializer::SaveToFile(path, record));
    return path;
  }
};

TEST_F(CloudMergeRecordsTest, BoostersFollowTheirTimeStamps) {
  struct Case {
    int32_t local, cloud;
    bool migrated;
    std::array<int32_t, 3> expected;  // Bombs, lassos, cell finders.
    bool stampedNow;
  };
  const std::array<int32_t, 3> localCounts{5, 5, 5}, cloudCounts{2, 9, 1};
  const Case cases[] = {
      {100, 200, true, cloudCounts, false},  // The cloud's is newer.
      {200, 100, true, localCounts, false},  // Ours is newer.
      {200, 200, true, localCounts, false},  // A tie keeps ours.
      {0, 200, false, {5, 9, 5}, true},      // Never stamped here, before the first merge: the larger of each.
      {0, 0, true, localCounts, true},       // Neither stamped: ours, stamped now.
      {0, 200, true, cloudCounts, false},    // Never stamped here, after the first merge: the cloud's.
  };
  for (const Case& c : cases) {
    AppData::BoostersSyncMigrated_7_3_0_iOS.Set(c.migrated);
    BoostersData local(localCounts[0], localCounts[1], localCounts[2]), cloud(2, 9, 1);
    local.Timestamp = c.local;
    cloud.Timestamp = c.cloud;
    CloudManager::MergeBoosters(local, cloud);
    EXPECT_EQ((std::array{local.Bombs, local.Wands, local.CellsFinders}), c.expected) << c.local << " " << c.cloud;
    EXPECT_EQ(local.Timestamp, c.stampedNow ? AppData::GetEpochTimeNow() : std::max(c.local, c.cloud));
  }
}

// Against the counts as this machine last knew the cloud to hold them, each count takes both machines' changes.
TEST_F(CloudMergeRecordsTest, BoosterCountsAddTheChangesOfBothMachinesSinceTheLastSync) {
  struct Case {
    std::array<int32_t, 3> here, there, expected;  // Bombs, lassos, cell finders; the last sync had 5 of each.
    bool changed;
  };
  const Case cases[] = {
      {{7, 5, 4}, {5, 5, 5}, {7, 5, 4}, false},  // Changed here alone.
      {{5, 5, 5}, {6, 2, 5}, {6, 2, 5}, true},   // Changed there alone.
      {{8, 4, 5}, {6, 5, 3}, {9, 4, 3}, true},   // Both: three bombs got here and one there, and so on.
      {{0, 5, 5}, {1, 5, 5}, {0, 5, 5}, false},  // Both used the last ones: none, never fewer.
  };
  const BoostersData base(5, 5, 5);
  for (const Case& c : cases) {
    BoostersData here(c.here[0], c.here[1], c.here[2]), there(c.there[0], c.there[1], c.there[2]);
    here.Timestamp = 100;
    there.Timestamp = 200;
    EXPECT_EQ(CloudManager::MergeBoostersSince(here, there, base), c.changed);
    EXPECT_EQ((std::array{here.Bombs, here.Wands, here.CellsFinders}), c.expected);
    EXPECT_EQ(here.Timestamp, c.changed ? AppData::GetEpochTimeNow() : 200) << "never older than either copy";
  }
}

TEST_F(CloudMergeRecordsTest, AnUnreadableBoostersCopyKeepsTheCountsAndLetsTheNextSaveTravel) {
  DataManager::Instance().SetBoostersData(std::make_shared<BoostersData>(7, 8, 9));
  const std::string path = AppPathsConfig::SavesPath() + "boosters.savcloud";
  WriteFileAtomically(path, std::string_view("not a record"));
  Cloud().OnGetBoostersData(path);
  EXPECT_TRUE(Cloud().IsBoostersDataSynced());
  EXPECT_EQ(DataManager::Instance().BoostersData()->Bombs, 7);
  EXPECT_THAT(sentAnalytics.Names(), testing::Contains("game_handled_exception"));

  // With no copy at all, the record is stamped and saved, and the first merge is then behind this device.
  AppData::BoostersSyncMigrated_7_3_0_iOS.Set(false);
  Cloud().OnGetBoostersData("empty");
  EXPECT_NE(DataManager::Instance().BoostersData()->Timestamp, 0);
  SavesInOrder::RunAfterAllNow();
  EXPECT_TRUE(AppData::BoostersSyncMigrated_7_3_0_iOS.Get());
}

// What the sync does on the counts being on the disk waits for their write on its way, and a write that fails there
// leaves things as one that failed at once did: the first merge still to come, and the synced counts as they were.
TEST_F(CloudMergeRecordsTest, ACountsWriteThatFailsOnItsWayLeavesTheSyncedStateAsItWas) {
  const std::string counts = AppPathsConfig::SavesPath() + AppPathsConfig::kBoostersDataFile;
  const std::string synced = counts + "synced";
  const auto noRoomForCounts = [&](const std::filesystem::path& target, WriteStep) {
    return target == counts ? ENOSPC : 0;
  };
  DataManager::Instance().SetBoostersData(std::make_shared<BoostersData>(7, 8, 9));
  AppData::BoostersSyncMigrated_7_3_0_iOS.Set(false);
  BoostersData cloud(2, 9, 1);
  cloud.Timestamp = 200;
  const std::string path = CloudCopy("boosters.sav", cloud);
  const Bytes cloudBytes = ReadFile(path);
  {
    const ScopedWriteFault fullDisk(noRoomForCounts);
    HeldWriter writer;  // So that the write has not failed yet when the merge ends.
    Cloud().OnGetBoostersData(path);
    writer.Release();
    SavesInOrder::WaitForAll();
  }
  SavesInOrder::RunAfterAllNow();
  ASSERT_TRUE(Serializer::Errors(counts));
  EXPECT_FALSE(AppData::BoostersSyncMigrated_7_3_0_iOS.Get()) << "the counts' maximum is still to be taken";
  EXPECT_FALSE(std::filesystem::exists(synced));

  Cloud().OnGetBoostersData(path);  // The disk has room again.
  SavesInOrder::RunAfterAllNow();
  EXPECT_TRUE(AppData::BoostersSyncMigrated_7_3_0_iOS.Get());
  EXPECT_EQ(TryReadFile(synced), cloudBytes);

  // The answer to a commit, and an upload, while a change of the counts is on its way to a full disk.
  {
    const ScopedWriteFault fullDisk(noRoomForCounts);
    HeldWriter writer;
    DataManager::Instance().BoostersData()->Bombs += 3;
    DataManager::Instance().SaveBoostersData();
    Cloud().OnBoostersCommitted(true, Nrbf::Write(*DataManager::Instance().BoostersData()));
    EXPECT_FALSE(Cloud().PrepareBoostersUpload("")) << "counts that this machine may not keep";
    writer.Release();
    SavesInOrder::WaitForAll();
  }
  EXPECT_EQ(TryReadFile(synced), cloudBytes) << "the file here lacks the committed bombs";
}

TEST_F(CloudMergeRecordsTest, TheCloudsSettingsReplaceOursAndTheOpenedListsAreJoined) {
  AppData::OpenedBonuses.Set({"b", "c"});
  AppData::OpenedBonusPictures.Set({"y", "z"});
  AppData::LocalSettings()["only_here"] = "1";
  const int firstLaunch = AppData::DateOnFirstLauch.Get();
  AppData::SettingsTable cloud;
  cloud["openedBonuses"] = "a\nb";
  cloud["openedBonusPictures"] = "x\ny";
  cloud["hide_3d"] = "1";
  std::map<std::string, std::string> heard;
  Cloud().OnGetSettings.Add(&Cloud(), [&](const auto& settings) { heard = settings; });

  Cloud().CheckSettings(CloudCopy("settings.sav", cloud));
  EXPECT_THAT(AppData::OpenedBonuses.Get(), ElementsAre("a", "b", "c"));
  EXPECT_THAT(AppData::OpenedBonusPictures.Get(), ElementsAre("y", "z", "x"));
  EXPECT_TRUE(AppData::Hide3D.Get());
  EXPECT_FALSE(AppData::LocalSettings().contains("only_here"));
  EXPECT_EQ(AppData::LocalSettings().at("dateOnFirstLauch"), std::to_string(firstLaunch));
  EXPECT_EQ(heard.at("hide_3d"), "1");
  EXPECT_TRUE(Cloud().IsSettingsSynced());
}

// Key by key against the table as this machine last knew the cloud to hold it: a key changed here alone keeps the
// value here, also where it was added or removed here; any other takes the cloud's, a key both changed too.
TEST_F(CloudMergeRecordsTest, TheSettingsKeepOnlyTheKeysChangedHereAloneSinceTheLastSync) {
  using Table = AppData::SettingsTable;
  const Table synced{{"loupe", "0"}, {"sounds", "1"}, {"hide_3d", "0"}, {"gone_here", "1"}, {"both", "0"}};
  const Table local{{"loupe", "1"}, {"sounds", "1"}, {"hide_3d", "0"}, {"both", "1"}, {"new_here", "1"}};
  const Table cloud{{"loupe", "0"},     {"sounds", "0"}, {"hide_3d", "0"},
                    {"gone_here", "1"}, {"both", "2"},   {"new_there", "1"}};
  EXPECT_EQ(
      AppData::MergedSettings(local, cloud, &synced),
      (Table{{"loupe", "1"}, {"sounds", "0"}, {"hide_3d", "0"}, {"both", "2"}, {"new_there", "1"}, {"new_here", "1"}}));
  EXPECT_EQ(AppData::MergedSettings(local, cloud, nullptr), cloud) << "with nothing known, the cloud's whole";
}

// A change that never reached the cloud, as one made just before a quit, stays through the next start's merge, and
// the table the cloud held is then the synced one.
TEST_F(CloudMergeRecordsTest, ASettingsChangeThatNeverWentUpOutlivesTheMerge) {
  AppData::LoupeEnabled.Set(false);
  AppData::Hide3D.Set(false);
  AppData::SettingsTable cloud = AppData::LocalSettings();
  AppData::KeepSynced(Nrbf::Write(cloud));
  AppData::LoupeEnabled.Set(true);   // Saved here, never sent.
  cloud[AppData::Hide3D.key] = "1";  // Sent by another machine.

  Cloud().CheckSettings(CloudCopy("settings.sav", cloud));
  EXPECT_TRUE(AppData::LoupeEnabled.Get());
  EXPECT_TRUE(AppData::Hide3D.Get());
  SavesInOrder::WaitForAll();
  EXPECT_EQ(*AppData::LoadSynced(), cloud);
  const auto file = Serializer::LoadFromFile<AppData::SettingsTable>(AppData::SettingsPath(), true);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->at(AppData::LoupeEnabled.key), "1");
  EXPECT_EQ(file->at(AppData::Hide3D.key), "1");
}

// The synced table is never newer than the file: where the merged file could not be written, the older values that
// the file keeps would pass for changes made here and beat the cloud's at the next start.
TEST_F(CloudMergeRecordsTest, AFailedWriteOfTheMergedSettingsLeavesTheSyncedTableAsItWas) {
  AppData::LoupeEnabled.Set(false);
  const AppData::SettingsTable before = AppData::LocalSettings();
  AppData::KeepSynced(Nrbf::Write(before));
  AppData::SettingsTable cloud = before;
  cloud[AppData::LoupeEnabled.key] = "1";  // Another machine's change.
  SavesInOrder::WaitForAll();
  {
    const ScopedWriteFault fullDisk(
        [](const std::filesystem::path& target, WriteStep) { return target == AppData::SettingsPath() ? ENOSPC : 0; });
    Cloud().CheckSettings(CloudCopy("settings.sav", cloud));
    SavesInOrder::WaitForAll();
  }
  EXPECT_EQ(*AppData::LoadSynced(), before);
  AppData::LoadLocal();  // As the next start reads the file, which holds the older value.
  Cloud().CheckSettings(CloudCopy("settings.sav", cloud));
  EXPECT_TRUE(AppData::LoupeEnabled.Get());
}

TEST_F(CloudMergeRecordsTest, GardenZonesTakeTheLargerValueAndFlagsAreNeverCleared) {
  auto local = std::make_shared<GameProgress>();
  local->MetaProgress = {{"a", 5}, {"b", 1}};
  DataManager::Instance().SetGameProgress(local);
  GameProgress cloud;
  cloud.MetaProgress = {{"a", 3}, {"c", 2}};
  cloud.IsShowedMetaTutor = true;
  cloud.SetMetaEnd(true);
  cloud.MetaFinishDate = static_cast<int32_t>(AppData::GetEpochTimeNow()) + 3600;
  Cloud().OnGetGameProgress(CloudCopy("gameProgress.sav", cloud));
  EXPECT_EQ(local->MetaProgress, (std::map<std::string, int32_t>{{"a", 5}, {"b", 1}, {"c", 2}}));
  EXPECT_TRUE(local->IsShowedMetaTutor);
  EXPECT_TRUE(local->IsMetaEnd());
  EXPECT_EQ(local->MetaFinishDate, 0) << "an ended season takes no finish date";
  EXPECT_TRUE(Cloud().IsGameProgressSynced());
}

// A season's end counts on the local wall clock: west of Greenwich a season with an hour left still runs, east of it
// one that ended an hour ago does not start again.
TEST_F(CloudMergeRecordsTest, ACloudSeasonStartsHereWhileItsEndLiesAheadOnTheLocalClock) {
  MetaGameService::Instance().SetInitializedForTests(true);
  for (const auto& [hours, left, starts] : {std::tuple{-5, 3600, true}, std::tuple{5, -3600, false}}) {
    const ManualClock clock(DateTime::FromUnixSeconds(1'800'000'000), TimeSpan::FromHours(hours));
    AppData::IsMetaWelcomeVisited.Set(false);
    auto local = std::make_shared<GameProgress>();
    DataManager::Instance().SetGameProgress(local);
    GameProgress cloud;
    cloud.MetaFinishDate = static_cast<int32_t>(MetaGameService::LocalNowSeconds() + left);
    Cloud().OnGetGameProgress(CloudCopy("gameProgress.sav", cloud));
    EXPECT_EQ(local->MetaFinishDate, cloud.MetaFinishDate) << hours;
    EXPECT_EQ(AppData::IsMetaWelcomeVisited.Get(), starts) << hours;
  }
  MetaGameService::Reset();
}

TEST_F(CloudMergeRecordsTest, OnlyAPictureIdWithADashMarksAFinishedRowAsAPhotoWork) {
  SavedWorkInfo row;
  row.Id = "1b4e28ba-2fa1-11d2-883f-0016d3cca427";  // Every work id is a GUID.
  EXPECT_FALSE(CloudManager::TryToFixSwiFromCloud(row, "20261220_fox"));
  EXPECT_FALSE(row.IsPhoto);
  EXPECT_TRUE(CloudManager::TryToFixSwiFromCloud(row, "6f1c2c3e-7f0b-4c39-9f1e-3a2d5b8e9c10"));
  EXPECT_TRUE(row.IsPhoto);
}

}  // namespace
}  // namespace dotloom
