// The catalogue manager's small records: view counters, boosters and the pictures that earn double coins.
#include <thread>

#include "base/files.h"
#include "game/catalogue/catalogue_fixture.h"
#include "game/catalogue/view_info_manager.h"
#include "game/coloring/boosters_data.h"
#include "game/coloring/glitter/glitter_data.h"
#include "game/core/app_data/player_prefs_wrapper.h"
#include "game/core/app_paths_config.h"
#include "game/core/storage/saves_in_order.h"
#include "game/core/storage/serializer.h"
#include "game/economy/game_progress.h"
#include "game/menu/lists/image_counters.h"
#include "game/menu/lists/library_sub_page_view.h"
#include "support/held_writer.h"

namespace dotloom {
namespace {

// Creates the downloads and saves folders before each test, since the records below are read from
// and written to both. Saved joins the folder and the name with no separator of its own, so its
// result is the exact path the write checks compare with.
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
  // The 77 passed in does not become the hashId of a new entry, which starts at 0.
  EXPECT_EQ(views.GetOrAddViewInfo("20260102_dog", 77)->hashId, 0);
  views.GetOrAddViewInfo("20260101_cat", 0)->zoomEvents.push_back("zoom_ingesture");
  views.SaveViewList();

  ViewInfoManager again;
  again.LoadViewList();
  EXPECT_EQ(again.GetAllViews("20260101_cat"), 2);
  // The first GetAllViews hands over the two views and sets that count back to 0, so the same
  // views are not counted twice. The views before open are a separate count and still stand at 2.
  EXPECT_EQ(again.GetAllViews("20260101_cat"), 0);
  EXPECT_EQ(again.GetViewsBeforeOpen("20260101_cat"), 2);
  EXPECT_THAT(again.GetViewInfo("20260101_cat")->zoomEvents, testing::ElementsAre("zoom_ingesture"));
  // An entry made by GetOrAddViewInfo is saved although it never got a view, while asking for an
  // unseen picture simply gives 0.
  EXPECT_NE(again.GetViewInfo("20260102_dog"), nullptr);
  EXPECT_EQ(again.GetAllViews("20260103_unseen"), 0);

  WriteFileAtomically(AppPathsConfig::DownloadsPath() + AppPathsConfig::kViewInfoDictFile, "not a record");
  // The same manager still holds the entries of its first load, so an empty dictionary here shows
  // that an unreadable file clears them rather than leaving old ones behind.
  again.LoadViewList();
  EXPECT_TRUE(again.ViewInfoDict->empty());
}

// The records that nobody waits for are written on the thread of in-order writes, and only where their bytes
// changed: a load waits for the write on its way, and a write that fails keeps the last good file and is reported as
// the serializer reports one.
TEST_F(SmallRecordsTest, SideRecordsAreWrittenInOrderOnlyWhenChangedAndAFailureIsReported) {
  ViewInfoManager views;
  views.LoadViewList();
  manager.LoadGlitterData();
  manager.LoadBoostersData();
  manager.LoadGameProgress();
  manager.LoadImagesWithCoinDoubleReward();
  ImageCounters counters;
  // One row for each kind of record, so that the loop below can put them all through the same
  // steps. The functions capture the managers by reference and change the live objects, so
  // saveAgain repeats whatever saveChanged set last.
  struct Record {
    const char* name;
    std::string path;
    std::function<void(int)> saveChanged;  // With the change's number, which `holds` finds in the file once loaded.
    std::function<void()> saveAgain;
    std::function<bool(int)> holds;
  };
  const Record records[] = {
      {"view counters", AppPathsConfig::DownloadsPath() + AppPathsConfig::kViewInfoDictFile,
       [&](int change) {
         views.GetOrAddViewInfo("20260101_cat", 0)->allViews = change;
         views.SaveViewList();
       },
       [&] { views.SaveViewList(); },
       [](int change) {
         // A second manager does the reading, so the number can only come from the file and not
         // from the memory of the one that saved it.
         ViewInfoManager again;
         again.LoadViewList();
         return again.GetViewInfo("20260101_cat") && again.GetViewInfo("20260101_cat")->allViews == change;
       }},
      {"glitter", Saved(AppPathsConfig::kGlitterDataFile),
       [&](int change) {
         manager.GlitterData()->GlitterType = change;
         manager.SaveGlitterData();
       },
       [&] { manager.SaveGlitterData(); },
       [&](int change) {
         manager.LoadGlitterData();
         return manager.GlitterData()->GlitterType == change;
       }},
      {"boosters", Saved(AppPathsConfig::kBoostersDataFile),
       [&](int change) {
         manager.BoostersData()->Bombs = 10 * change;  // Never the default count.
         manager.SaveBoostersData();
       },
       [&] { manager.SaveBoostersData(); },
       [&](int change) {
         manager.LoadBoostersData();
         return manager.BoostersData()->Bombs == 10 * change;
       }},
      {"game progress", Saved(AppPathsConfig::kGameProgressFile),
       [&](int change) {
         manager.gameProgress()->MetaProgress["garden"] = change;
         manager.SaveGameProgress();
       },
       [&] { manager.SaveGameProgress(); },
       [&](int change) {
         manager.LoadGameProgress();
         return manager.gameProgress()->MetaProgress["garden"] == change;
       }},
      {"double-coin pictures", Saved(AppPathsConfig::kImagesDoubleCoinsReward),
       [&](int change) {
         *manager.CoinsDoubleReward() = {std::to_string(change)};
         manager.SaveImagesWithDoubleReward();
       },
       [&] { manager.SaveImagesWithDoubleReward(); },
       [&](int change) {
         manager.LoadImagesWithCoinDoubleReward();
         return manager.CoinsDoubleReward()->contains(std::to_string(change));
       }},
      {"impression counts", AppPathsConfig::ImageCountersPath(),
       [&](int change) {
         // The list is rebuilt with a single picture on each change, and Count is then set to the
         // change's number, which is why the check expects exactly one counter.
         counters.counters = {std::make_shared<ImageCounterInfo>("20260101_cat", 7)};
         counters.counters[0]->Count = change;
         SaveImageCounters(counters);
       },
       [&] { SaveImageCounters(counters); },
       [](int change) {
         const auto loaded = Serializer::LoadFromFile<ImageCounters>(AppPathsConfig::ImageCountersPath(), true);
         return loaded && loaded->counters.size() == 1 && loaded->counters[0]->Count == change;
       }},
  };
  for (const Record& record : records) {
    // Writes still queued from the loads above or from the previous record must land first, or
    // they could end up in this record's count or change its file after it is read.
    SavesInOrder::WaitForAll();
    std::vector<std::thread::id> writers;
    // The hook only notes which thread writes this record's file. It returns 0 so that the write
    // goes ahead. The list is filled on the writing thread, so it is read here only after a load
    // or a WaitFor has waited for that write.
    const ScopedWriteFault watch([&](const std::filesystem::path& target, WriteStep step) {
      if (step == WriteStep::Write && target == record.path) writers.push_back(std::this_thread::get_id());
      return 0;
    });
    const std::optional<Bytes> before = TryReadFile(record.path);
    {
      // While this block holds the writer, the save must return with the file as it was, whether
      // absent or old. The hold ends with the block, before the load that waits for the write.
      const HeldWriter writer;
      record.saveChanged(5);
      EXPECT_EQ(TryReadFile(record.path), before) << record.name << ": written at once";
    }
    EXPECT_TRUE(record.holds(5)) << record.name;
    EXPECT_EQ(writers.size(), 1u) << record.name;
    EXPECT_THAT(writers, testing::Not(testing::Contains(std::this_thread::get_id()))) << record.name;
    record.saveAgain();
    // Without this wait a needless second write could still be queued when the writers are
    // counted, and the check would pass too early.
    SavesInOrder::WaitFor(record.path);
    EXPECT_EQ(writers.size(), 1u) << record.name << ": the same bytes written again";

    const Bytes landed = ReadFile(record.path);
    {
      // Writes to this path fail until the block ends. Change 6 is then only in memory, while the
      // file must keep the bytes of change 5 and the serializer must report an error.
      const ScopedWriteFault fullDisk(record.path);
      record.saveChanged(6);
      SavesInOrder::WaitFor(record.path);
      EXPECT_TRUE(Serializer::Errors(record.path)) << record.name;
      EXPECT_EQ(ReadFile(record.path), landed) << record.name;
    }
    // Nothing has changed since the failed save, yet this one must write. Bytes count as already
    // saved only once they have landed; if the failed ones counted, change 6 would be skipped as
    // unchanged and lost. The successful write also clears the error.
    record.saveAgain();
    EXPECT_TRUE(record.holds(6)) << record.name << ": the next write goes ahead";
    EXPECT_FALSE(Serializer::Errors(record.path)) << record.name;
  }
}

TEST_F(SmallRecordsTest, BoostersComeFromOldPreferencesOrReplaceAnUnreadableFile) {
  PlayerPrefsWrapper::SetInt("lassos", 3);
  // A stored 0 is a real count and must stay 0 instead of turning into the default.
  PlayerPrefsWrapper::SetInt("bombs", 0);
  manager.LoadBoostersData();
  EXPECT_EQ(manager.BoostersData()->Wands, 3);
  EXPECT_EQ(manager.BoostersData()->Bombs, 0);
  EXPECT_FALSE(PlayerPrefsWrapper::Exists("lassos"));
  // The old key is gone by now, so the 3 must come from what the first load saved in the new form.
  manager.LoadBoostersData();
  EXPECT_EQ(manager.BoostersData()->Wands, 3);

  WriteFileAtomically(Saved(AppPathsConfig::kBoostersDataFile), "garbage");
  manager.LoadBoostersData();
  EXPECT_EQ(manager.BoostersData()->Wands, BoostersData::kDefaultCount);
  manager.SetBoostersData(nullptr);
  manager.LoadBoostersData();
  EXPECT_EQ(manager.BoostersData()->Bombs, BoostersData::kDefaultCount);
}

// A start that finds no boosters file yet, while the first counts are still on their way to it, reads those counts
// rather than take the defaults and write them over the player's.
TEST_F(SmallRecordsTest, BoostersLoadedWhileTheirFirstWriteIsOnItsWayAreTheNewCounts) {
  const std::string path = Saved(AppPathsConfig::kBoostersDataFile);
  manager.SetBoostersData(std::make_shared<BoostersData>(2, 3, 4));
  // Not const, unlike the holder in the loop above, because the thread below releases it by hand.
  HeldWriter writer;
  manager.SaveBoostersData();
  // Checked before the thread starts, because a failed ASSERT returns from the test and a thread
  // not yet joined would end the whole program.
  ASSERT_FALSE(std::filesystem::exists(path));
  // The load below blocks this thread until the write lands, so another thread has to let the
  // writer go. The 50 ms give the load time to begin waiting first.
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    writer.Release();
  });
  // Drops the counts in memory, so 2, 3 and 4 can only come back through the file. They differ
  // from one another so that swapped fields would show.
  manager.SetBoostersData(nullptr);
  manager.LoadBoostersData();
  release.join();
  const auto& counts = *manager.BoostersData();
  EXPECT_EQ(std::tie(counts.Bombs, counts.Wands, counts.CellsFinders), std::make_tuple(2, 3, 4));
}

TEST_F(SmallRecordsTest, DoubleCoinPicturesAreKeptAcrossRuns) {
  manager.LoadImagesWithCoinDoubleReward();
  manager.AddIdToImagesWithDoubleCoinsReward("20260101_cat");
  manager.AddIdToImagesWithDoubleCoinsReward("20260102_dog");
  manager.RemoveIdFromImagesWithDoubleCoinsReward("20260101_cat");
  // Neither the adding nor the removing is followed by a save here, so both must store the list
  // themselves. Dropping the list in memory makes the next load prove it.
  manager.SetCoinsDoubleReward(nullptr);
  manager.LoadImagesWithCoinDoubleReward();
  EXPECT_THAT(*manager.CoinsDoubleReward(), testing::ElementsAre("20260102_dog"));
}

}  // namespace
}  // namespace dotloom
