#include <gmock/gmock.h>

#include <thread>

#include "base/files.h"
#include "engine/assets/preferences.h"
#include "engine/tasks/in_order.h"
#include "game/core/app_data/daily_milestones.h"
#include "game/core/app_data/player_prefs_wrapper.h"
#include "game/core/app_data/settings_file.h"
#include "game/core/storage/serializer.h"
#include "game/data_folder_fixture.h"

namespace dotloom::AppData {
namespace {

namespace Prefs = PlayerPrefsWrapper;
using testing::ElementsAre;

struct AppDataTest : DataFolderTest, Object {
  static void Restart() {
    Reset();
    Init();
  }
  static SettingsTable File() { return Nrbf::Read<SettingsTable>(ReadFile(SettingsPath())); }
};

// The game flushes the preferences several times a second at times; each flush must reach the disk, and not from
// the main thread.
TEST_F(AppDataTest, AFlushWritesThePreferencesOffTheMainThread) {
  const std::filesystem::path file = folder.Path() / "preferences.json";
  Preferences::Open(file);
  std::vector<std::thread::id> writers;
  const ScopedWriteFault watch([&](const std::filesystem::path& target, WriteStep step) {
    if (step == WriteStep::Write && target.filename() == file.filename()) writers.push_back(std::this_thread::get_id());
    return 0;
  });
  for (int count = 1; count <= 6; ++count) {
    Prefs::SetInt("flushed", count);
    Prefs::Flush();
  }
  InOrder::Drain();
  ASSERT_FALSE(writers.empty());
  EXPECT_THAT(writers, testing::Not(testing::Contains(std::this_thread::get_id())));
  Preferences::Open(folder.Path() / "other.json");  // Reads the first file afresh on the way back.
  Preferences::Open(file);
  EXPECT_EQ(Prefs::GetInt("flushed"), 6);
}

TEST_F(AppDataTest, AFreshInstallAndTheStartAfterIt) {
  Init();
  EXPECT_FALSE(File().isOldSaveData);
  EXPECT_TRUE(IsFirstLaunchInNewVersion());
  EXPECT_EQ(InstallApplicationVersion.Get(), Application::Version());
  EXPECT_EQ(DateOnFirstLauch.Get(), 20240310);
  EXPECT_EQ(Prefs::GetString("first_launch"), "03/09/2024 23:00:00");
  for (const StoredBool& value : {HideCompleted, BoostersSyncMigrated_7_3_0_iOS}) EXPECT_TRUE(value.Get()) << value.key;
  for (const StoredBool& value : {Hide3D, IsOldUser, UserFromPreviousVersion, UpdateTo75, IsFirstInappClosed})
    EXPECT_FALSE(value.Get()) << value.key;

  SessionId.Set(5);
  HideCompleted.Set(false);
  LibraryFileDate.Set(Clock::Now());
  MetaBundleFileDate.Set(Clock::Now());
  Restart();
  EXPECT_FALSE(IsFirstLaunchInNewVersion());
  for (const StoredBool& value : {HideCompleted, UpdateTo4_3, UpdateTo5_1}) EXPECT_FALSE(value.Get()) << value.key;
  EXPECT_EQ(CategoryFileDate.Get(), DateTime::Min());
  EXPECT_EQ(MetaBundleFileDate.Get(), Clock::Now());
  EXPECT_EQ(File().at("dateOnFirstLauch"), "20240310");
  EXPECT_TRUE(File().isOldSaveData);  // As it was read back.
  EXPECT_EQ(File().at("lastApplicationVersion"), Application::Version());
}

TEST_F(AppDataTest, APlayerIsOldAfterMoreThanFourteenDays) {
  Init();
  clock.Advance(TimeSpan::FromDays(14));
  Restart();
  EXPECT_FALSE(IsOldUser.Get());
  clock.Advance(TimeSpan::FromSeconds(1));
  Restart();
  EXPECT_TRUE(IsOldUser.Get());
}

TEST_F(AppDataTest, AnUpgradeMovesOldKeysAndRepairsOldDamage) {
  for (const auto& [version, sessions] : {std::pair{"6.8.2", 1}, {"6.10.0", 2}, {"6", 2}}) {
    Prefs::Clear();
    Prefs::SetString("lastApplicationVersion", version);
    Prefs::SetInt("session_id", 2);
    Prefs::SetBool("show_3d", false);
    Prefs::SetBool("show_completed", true);
    Prefs::SetString("openedBonuses", "#a\nSystem.Collections.Generic.List\n#c\n");
    MetaBundleFileDate.Set(Clock::Now());
    Restart();
    EXPECT_EQ(SessionId51.Get(), sessions) << version;
    EXPECT_EQ(UpdateTo6_3.Get(), sessions > 1);
    EXPECT_EQ(IsFirstInappClosed.Get(), sessions > 1);
    EXPECT_EQ(InstallApplicationVersion.Get(), version);
    EXPECT_TRUE(UserFromPreviousVersion.Get() && UpdateTo75.Get() && Hide3D.Get());
    EXPECT_FALSE(HideCompleted.Get() || BoostersSyncMigrated_7_3_0_iOS.Get());
    EXPECT_EQ(MetaBundleFileDate.Get(), DateTime::Min());
    EXPECT_EQ(File().at("openedBonuses"), "#a\n#flowers_rewards\n#c\n");
  }
}

TEST_F(AppDataTest, ValuesAreStoredInTheirTextForms) {
  Prefs::SetString("bulb_mode", "true");
  EXPECT_FALSE(BulbMode.Get());
  SeeCurrentPromoBanner.Set({"a", "", "b\nc"});
  EXPECT_THAT(SeeCurrentPromoBanner.Get(), ElementsAre("a", "b", "c"));
  LocalNotifications.Set({7, -1});
  EXPECT_THAT(LocalNotifications.Get(), ElementsAre(7, -1));
  const DateTime precise = Clock::Now() + TimeSpan(1);
  OpsEventsConfigsDate.Set(precise);
  EXPECT_EQ(OpsEventsConfigsDate.Get(), precise);
  SurveyStepResult.Set("");
  EXPECT_FALSE(Prefs::Exists(SurveyStepResult.key));
}

TEST_F(AppDataTest, MissingAndDamagedDatesFallBackEachInItsOwnWay) {
  const DateTime now = Clock::Now(), earliest = DateTime::Min();
  for (const auto& [date, missing, damaged] : {std::tuple{BookFileDate, earliest, earliest},
                                               {FirstLaunch, earliest, now},
                                               {EndSessionTime, now, now},
                                               {TimeToBack, now, now}}) {
    EXPECT_EQ(date.Get(), missing) << date.key;
    EXPECT_EQ(Prefs::Exists(date.key), date.key == std::string("timeToBack"));
    Prefs::SetString(date.key, "soon");
    EXPECT_EQ(date.Get(), damaged) << date.key;
  }
}

TEST_F(AppDataTest, ListenersHearOfAChangeOnlyOnceItIsStored) {
  std::string heard;
  ChangePopupState().Add(this, [&] { heard += *File().at("hide_3d"); });
  UnlockedImagesChanged().Add(this, [&] { heard += Prefs::GetString("unlocked_images"); });
  Hide3D.Set(true);
  UnlockedImages.Get().insert("cat");
  EXPECT_FALSE(Prefs::Exists("unlocked_images"));
  UnlockedImages.Set(UnlockedImages.Get());
  EXPECT_EQ(heard, "1cat\n");
  Reset();
  EXPECT_THAT(UnlockedImages.Get(), ElementsAre("cat"));
}

TEST_F(AppDataTest, TheFirstSettingsFileSurvivesACloudRoundTripWithItsDefaults) {
  Init();
  LocalSettings() = File();
  OpenedBonusPictures.Set({"mine"});
  LocalSettings()[OpenedBonusPictures.key].reset();
  SetPrefsFromSettings();
  for (const StoredBool& value : {BulbMode, VibroWrongEnabled, VibroCompleteEnabled, SimpleSwipeEnabled})
    EXPECT_TRUE(value.Get()) << value.key;
  EXPECT_THAT(OpenedBonusPictures.Get(), ElementsAre("mine"));
}

TEST_F(AppDataTest, AnUnreadableSettingsFileIsMadeAnewFromThePreferences) {
  Init();
  SoundsEnabled.Set(true);
  OpenedBonusesEvents.Set({"#won"});
  const SettingsTable before = File();
  WriteFileAtomically(SettingsPath(), "damaged");
  Restart();
  EXPECT_THAT(File(), testing::UnorderedElementsAreArray(before));
}

TEST_F(AppDataTest, CloudSettingsAreAppliedButCannotDamageOtherValues) {
  Init();
  Prefs::SetInt("coins", 500);
  UnlockedBooks.Set({"4"});
  LocalSettings() = {
      {"dateOnFirstLauch", "x"}, {"coins", "1"},          {"unlocked_books", "1"}, {"lastApplicationVersion", "0.1"},
      {"show_3d", "0"},          {"show_completed", "1"}, {"hide_sparkles", "1"},  {"openedBonuses", "#a\n"},
      {"novel", "yes"}};
  SetPrefsFromSettings();
  EXPECT_EQ(DateOnFirstLauch.Get(), 20240310);
  EXPECT_EQ(Prefs::GetInt("coins"), 500);
  EXPECT_EQ(Prefs::GetString("unlocked_books"), "4\n");
  EXPECT_EQ(LastApplicationVersion.Get(), Application::Version());
  EXPECT_TRUE(Hide3D.Get() && HideSparkles.Get() && !HideCompleted.Get() && IsUnseenBonuses());
  EXPECT_EQ(Prefs::GetString("novel"), "0");
  EXPECT_EQ(File(), LocalSettings());
}

TEST_F(AppDataTest, DailyMilestonesNeedSevenInARowAndEveryDayOfTheMonth) {
  // A letter for each day of February 2023: completed, open, or no picture. The 7th was just completed.
  const std::tuple<std::string, bool, bool> cases[] = {
      {"cccccccooo", true, false},       {"cccoccccccoc", false, false},     {"ccc-cccc", true, false},
      {"ooooooc-ccccccc", false, false}, {std::string(28, 'c'), true, true}, {std::string(27, 'c') + "-c", true, false},
  };
  const DateTime first(2023, 2, 1);
  for (const auto& [days, week, month] : cases) {
    Prefs::Clear();
    std::vector<DailyResult> newestFirst;
    for (size_t i = days.size(); i-- > 0;) {
      if (days[i] != '-') newestFirst.push_back({first.AddDays(i), days[i] == 'c'});
    }
    RecordDailyMilestones(first.AddDays(6), newestFirst);
    EXPECT_TRUE(DailyImageCompleted.Get());
    EXPECT_EQ(DailyWeekCompleted.Get(), week) << days;
    EXPECT_EQ(DailyMonthCompleted.Get(), month) << days;
  }
}

}  // namespace
}  // namespace dotloom::AppData
