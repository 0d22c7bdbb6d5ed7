/*
 * Checks how settings pass between the preferences, the table in memory and the settings file,
 * which is written away from the main thread. Changing one of the file's settings hands a write to
 * that writer, so tests read the result through File(), which waits for it first. Restart() plays
 * a new start within the same process, while the kill test starts real processes to see what an
 * interrupted write leaves behind. The remaining tests cover upgrades from older keys, text forms,
 * listeners, settings from the cloud and the daily milestones.
 */
#include <gmock/gmock.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <future>
#include <thread>

#include "base/files.h"
#include "engine/assets/preferences.h"
#include "engine/tasks/in_order.h"
#include "game/core/app_data/daily_milestones.h"
#include "game/core/app_data/player_prefs_wrapper.h"
#include "game/core/app_data/settings_file.h"
#include "game/core/storage/save_failure_notice.h"
#include "game/core/storage/saves_in_order.h"
#include "game/core/storage/serializer.h"
#include "game/data_folder_fixture.h"
#include "support/held_writer.h"

namespace dotloom::AppData {
namespace {

namespace Prefs = PlayerPrefsWrapper;
using testing::ElementsAre;

// Being an Object as well, the fixture can pass itself as the owner of the listeners it adds.
struct AppDataTest : DataFolderTest, Object {
  // Reset drops what is held in memory, so Init has to work from the stored preferences and file.
  // Preferences set before the call are therefore what the new start finds.
  static void Restart() {
    Reset();
    Init();
  }
  // The file once the writes of it on their way have landed.
  static SettingsTable File() {
    SavesInOrder::WaitFor(SettingsPath());
    return Nrbf::Read<SettingsTable>(ReadFile(SettingsPath()));
  }
};

// The game flushes the preferences several times a second at times; each flush must reach the disk, and not from
// the main thread.
TEST_F(AppDataTest, AFlushWritesThePreferencesOffTheMainThread) {
  const std::filesystem::path file = folder.Path() / "preferences.json";
  Preferences::Open(file);
  std::vector<std::thread::id> writers;
  // The hook only watches: it runs on the thread doing the write, and returning 0 lets the step go
  // ahead.
  const ScopedWriteFault watch([&](const std::filesystem::path& target, WriteStep step) {
    if (step == WriteStep::Write && target.filename() == file.filename()) writers.push_back(std::this_thread::get_id());
    return 0;
  });
  for (int count = 1; count <= 6; ++count) {
    Prefs::SetInt("flushed", count);
    Prefs::Flush();
  }
  // The writing thread fills the plain vector, so it may be read only after the queue has run dry.
  InOrder::Drain();
  // An empty list would also pass the check below that the main thread is not in it.
  ASSERT_FALSE(writers.empty());
  EXPECT_THAT(writers, testing::Not(testing::Contains(std::this_thread::get_id())));
  Preferences::Open(folder.Path() / "other.json");  // Reads the first file afresh on the way back.
  Preferences::Open(file);
  EXPECT_EQ(Prefs::GetInt("flushed"), 6);
}

// The start changes several settings in one frame: the file is written once, off the main thread, and only where
// its bytes change; a read of it waits for the write on its way.
TEST_F(AppDataTest, SettingsChangedTogetherAreWrittenOnceInOrderAndOnlyWhenTheFileDiffers) {
  Init();
  // The comma operator runs File() first for its wait, then takes the raw bytes, so no earlier
  // write can change them later.
  const Bytes before = (File(), ReadFile(SettingsPath()));
  std::vector<std::thread::id> writers;
  const ScopedWriteFault watch([&](const std::filesystem::path& target, WriteStep step) {
    if (step == WriteStep::Write && target == SettingsPath()) writers.push_back(std::this_thread::get_id());
    return 0;
  });
  // Declared outside the block on purpose. The destructor of a future from std::async waits for
  // its task, and inside the block it would run before the writer is let go, so a failed exit
  // could hang.
  std::future<SettingsTable> read;
  {
    const HeldWriter writer;
    // All four changes are made while the writer is held, which is why a single write can carry
    // them.
    for (const StoredBool& setting : {Hide3D, HideSparkles, SoundsEnabled, LoupeEnabled}) setting.Set(!setting.Get());
    EXPECT_EQ(ReadFile(SettingsPath()), before) << "written at once";
    read = std::async(std::launch::async, File);
    // The read on the other thread must still be blocked after 50 ms, as the write it waits for
    // cannot proceed.
    EXPECT_EQ(read.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout) << "read before the write";
  }
  const SettingsTable written = read.get();
  for (const StoredBool& setting : {Hide3D, HideSparkles, SoundsEnabled, LoupeEnabled})
    EXPECT_EQ(written.at(setting.key), Prefs::BoolText(setting.Get())) << setting.key;
  EXPECT_EQ(writers.size(), 1u);
  EXPECT_THAT(writers, testing::Not(testing::Contains(std::this_thread::get_id())));
  Hide3D.Set(Hide3D.Get());
  // Called only for its wait, so that a needless second write would have been counted by now.
  File();
  EXPECT_EQ(writers.size(), 1u) << "the same bytes written again";
  Restart();
  EXPECT_EQ(LocalSettings(), written);
}

// A write that fails is heard as one made at once is, leaves the last good file, and keeps the file out of the
// cloud; the next write goes ahead although the table is as it was then.
TEST_F(AppDataTest, AFailedSettingsWriteIsHeardAndTheNextOneGoesAhead) {
  Init();
  const SettingsTable before = File();
  {
    const ScopedWriteFault fullDisk(SettingsPath());
    Hide3D.Set(!Hide3D.Get());
    // File() also makes sure the write is attempted while the fault is in force; without the wait
    // the scope could end first and the write succeed.
    EXPECT_EQ(File(), before);
    EXPECT_TRUE(Serializer::Errors(SettingsPath()));
    EXPECT_TRUE(SaveFailureNotice::Failing());
  }
  Hide3D.Set(Hide3D.Get());
  EXPECT_EQ(File().at(Hide3D.key), Prefs::BoolText(Hide3D.Get()));
  EXPECT_FALSE(Serializer::Errors(SettingsPath()));
  EXPECT_FALSE(SaveFailureNotice::Failing());
}

// The game killed right after a change, or at any step of the write it hands over, leaves the old file or the new
// one whole. Each run of the game is this test again in a process of its own, started afresh rather than forked, so
// that it has a writer of its own however many tests ran here before: the variable names the folder and the run.
constexpr char kKilledRun[] = "DOTLOOM_KILLED_SETTINGS_RUN";

// The parent runs the game once to create the file, then once for each kill, and looks at the file
// after each death. The same test body serves both sides, and the environment variable decides
// which part is played.
TEST_F(AppDataTest, AKillDuringASettingsWriteLeavesTheOldFileOrTheNewWhole) {
  enum class Kill { RightAfterTheCall, AtAStep, OnceWritten };
  // The cases without a step hold nullopt, which equals no WriteStep, so the hook never fires for
  // them and the kill comes from the last line of the game's part.
  const std::tuple<const char*, Kill, std::optional<WriteStep>> kills[] = {
      {"right after the call", Kill::RightAfterTheCall, std::nullopt},
      {"opening the file", Kill::AtAStep, WriteStep::Open},
      {"half written", Kill::AtAStep, WriteStep::Write},
      {"before the sync", Kill::AtAStep, WriteStep::Sync},
      {"before the rename", Kill::AtAStep, WriteStep::Rename},
      {"once written", Kill::OnceWritten, std::nullopt},
  };
  // This branch never falls through to the parent's part: it ends in _exit or in SIGKILL.
  if (const char* run = std::getenv(kKilledRun)) {
    // The game's part: a first start, which writes the file, or a change and a kill.
    alarm(10);
    const std::string_view text(run);
    // The value is the play, a newline and the folder: "2\n/some/dir" splits into case 2 and
    // /some/dir. Only the first newline counts.
    const size_t split = text.find('\n');
    // Works in the parent's folder, so the parent can inspect what the kill left there.
    Application::Configure({.dataFolder = std::filesystem::path(text.substr(split + 1))});
    std::filesystem::remove_all(folder.Path());  // This run's own folder: nothing here would remove it after a kill.
    Init();
    if (text.substr(0, split) == "first") {
      // _exit waits for no other thread, so a write still pending would be lost without this.
      SavesInOrder::WaitForAll();
      _exit(0);
    }
    const auto& [name, kill, at] = kills[std::stoul(std::string(text.substr(0, split)))];
    // The hook runs on the writer's thread, but SIGKILL ends the whole process, so nothing can
    // tidy up after the interrupted step.
    const ScopedWriteFault killed([at = at](const std::filesystem::path& target, WriteStep step) {
      if (target == SettingsPath() && step == at) raise(SIGKILL);
      return 0;
    });
    Hide3D.Set(!Hide3D.Get());
    // Gives the writer time to reach the fatal step; without it the raise below could come first.
    // For OnceWritten the wait returns and the kill follows the finished write.
    if (kill != Kill::RightAfterTheCall) SavesInOrder::WaitFor(SettingsPath());
    raise(SIGKILL);
  }

  const auto* test = testing::UnitTest::GetInstance()->current_test_info();
  // Limits the new process to this one test.
  const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  const auto run = [&](const std::string& play) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) variables.emplace_back(*variable);
    variables.push_back(std::string(kKilledRun) + "=" + play + "\n" + folder.Path().string());
    // The pointers are taken only after the last string is in place, since a later push_back could
    // move the strings and leave them dangling.
    std::vector<char*> environment;
    for (std::string& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);
    // On Linux this path leads to the running executable, so the child is the same test program.
    std::string self = "/proc/self/exe";
    std::vector<char*> arguments{self.data(), const_cast<char*>(filter.c_str()), nullptr};
    pid_t child = -1;
    if (posix_spawn(&child, self.c_str(), nullptr, nullptr, arguments.data(), environment.data()) != 0) return -1;
    int status = -1;
    waitpid(child, &status, 0);
    // This is the raw wait status, not an exit code: 0 means a normal exit with 0, and a kill is
    // read with WIFSIGNALED and WTERMSIG.
    return status;
  };
  ASSERT_EQ(run("first"), 0);
  for (size_t index = 0; index < std::size(kills); ++index) {
    const auto& [name, kill, at] = kills[index];
    // Read again each round, because an earlier run may have left either the old or the new file.
    const SettingsTable before = File();
    SettingsTable changed = before;
    // Predicts the child's flip: a stored "1" equals BoolText(true), so the comparison gives false
    // and the text for false is expected.
    changed[Hide3D.key] = Prefs::BoolText(before.at(Hide3D.key) != Prefs::BoolText(true));
    const int status = run(std::to_string(index));
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << name << ": " << status;
    const SettingsTable after = File();
    // Only a kill after the wait has a certain outcome. Elsewhere either table will do, but no
    // mixture of the two.
    if (kill == Kill::OnceWritten) {
      EXPECT_EQ(after, changed) << name;
    } else {
      EXPECT_THAT(after, testing::AnyOf(before, changed)) << name;
    }
    const auto read = Serializer::LoadFromFile<SettingsTable>(SettingsPath(), true);  // As the next start reads it.
    ASSERT_TRUE(read) << name;
    EXPECT_EQ(*read, after) << name;
  }
}

TEST_F(AppDataTest, AFreshInstallAndTheStartAfterIt) {
  Init();
  EXPECT_FALSE(File().isOldSaveData);
  EXPECT_TRUE(IsFirstLaunchInNewVersion());
  EXPECT_EQ(InstallApplicationVersion.Get(), Application::Version());
  // Year, month and day as one number; the text below puts the month first and falls an hour
  // before that day begins.
  EXPECT_EQ(DateOnFirstLauch.Get(), 20240310);
  EXPECT_EQ(Prefs::GetString("first_launch"), "03/09/2024 23:00:00");
  for (const StoredBool& value : {HideCompleted, BoostersSyncMigrated_7_3_0_iOS}) EXPECT_TRUE(value.Get()) << value.key;
  for (const StoredBool& value : {Hide3D, IsOldUser, UserFromPreviousVersion, UpdateTo75, IsFirstInappClosed})
    EXPECT_FALSE(value.Get()) << value.key;

  SessionId.Set(5);
  // Differs from the fresh install's true, so the restart shows that a stored choice is not
  // overwritten by the default.
  HideCompleted.Set(false);
  LibraryFileDate.Set(Clock::Now());
  MetaBundleFileDate.Set(Clock::Now());
  Restart();
  EXPECT_FALSE(IsFirstLaunchInNewVersion());
  for (const StoredBool& value : {HideCompleted, UpdateTo4_3, UpdateTo5_1}) EXPECT_FALSE(value.Get()) << value.key;
  EXPECT_EQ(CategoryFileDate.Get(), DateTime::Min());
  // Kept by a restart in the same version; the upgrade test sees this date go back to the minimum.
  EXPECT_EQ(MetaBundleFileDate.Get(), Clock::Now());
  EXPECT_EQ(File().at("dateOnFirstLauch"), "20240310");
  EXPECT_TRUE(File().isOldSaveData);  // As it was read back.
  EXPECT_EQ(File().at("lastApplicationVersion"), Application::Version());
}

TEST_F(AppDataTest, APlayerIsOldAfterMoreThanFourteenDays) {
  Init();
  // Exactly fourteen days is not yet enough; the one second added below tips it.
  clock.Advance(TimeSpan::FromDays(14));
  Restart();
  EXPECT_FALSE(IsOldUser.Get());
  clock.Advance(TimeSpan::FromSeconds(1));
  Restart();
  EXPECT_TRUE(IsOldUser.Get());
}

TEST_F(AppDataTest, AnUpgradeMovesOldKeysAndRepairsOldDamage) {
  // As text "6.10.0" would sort before "6.8.2", yet it counts as the later version here. A bare
  // "6" gets the same results as "6.10.0".
  for (const auto& [version, sessions] : {std::pair{"6.8.2", 1}, {"6.10.0", 2}, {"6", 2}}) {
    Prefs::Clear();
    Prefs::SetString("lastApplicationVersion", version);
    Prefs::SetInt("session_id", 2);
    // The old keys say show and the new ones hide, so the values invert: show_3d false becomes
    // Hide3D true, and show_completed true becomes HideCompleted false.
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
    // Only the damaged middle line is replaced; its neighbours and the order stay.
    EXPECT_EQ(File().at("openedBonuses"), "#a\n#flowers_rewards\n#c\n");
  }
}

TEST_F(AppDataTest, ValuesAreStoredInTheirTextForms) {
  // The stored form of true is "1", so the word "true" reads as false.
  Prefs::SetString("bulb_mode", "true");
  EXPECT_FALSE(BulbMode.Get());
  // Items are joined by newlines, so an empty one disappears and one containing a newline comes
  // back as two.
  SeeCurrentPromoBanner.Set({"a", "", "b\nc"});
  EXPECT_THAT(SeeCurrentPromoBanner.Get(), ElementsAre("a", "b", "c"));
  LocalNotifications.Set({7, -1});
  EXPECT_THAT(LocalNotifications.Get(), ElementsAre(7, -1));
  // Adds the smallest step a TimeSpan can hold, to show that the stored text loses no precision.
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
    // The read above matters: getting a missing timeToBack stores it, while the other three stay
    // absent.
    EXPECT_EQ(Prefs::Exists(date.key), date.key == std::string("timeToBack"));
    Prefs::SetString(date.key, "soon");
    EXPECT_EQ(date.Get(), damaged) << date.key;
  }
}

TEST_F(AppDataTest, ListenersHearOfAChangeOnlyOnceItIsStored) {
  std::string heard;
  // The listener reads the file itself, so what it appends is what had been stored by the time it
  // was called.
  ChangePopupState().Add(this, [&] { heard += *File().at("hide_3d"); });
  UnlockedImagesChanged().Add(this, [&] { heard += Prefs::GetString("unlocked_images"); });
  Hide3D.Set(true);
  // Get() hands out the live set, so the insert changes memory alone; nothing is stored or
  // announced until Set.
  UnlockedImages.Get().insert("cat");
  EXPECT_FALSE(Prefs::Exists("unlocked_images"));
  UnlockedImages.Set(UnlockedImages.Get());
  // "1" comes from the file for Hide3D, and "cat\n" from the preferences for the one unlocked
  // image.
  EXPECT_EQ(heard, "1cat\n");
  Reset();
  EXPECT_THAT(UnlockedImages.Get(), ElementsAre("cat"));
}

TEST_F(AppDataTest, TheFirstSettingsFileSurvivesACloudRoundTripWithItsDefaults) {
  Init();
  LocalSettings() = File();
  OpenedBonusPictures.Set({"mine"});
  // An entry without a value must be passed over when the table is applied, leaving "mine" in the
  // preferences.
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
  // Besides taking the table, this waits for pending writes, so none can land on top of the damage
  // below.
  const SettingsTable before = File();
  WriteFileAtomically(SettingsPath(), "damaged");
  Restart();
  EXPECT_THAT(File(), testing::UnorderedElementsAreArray(before));
}

TEST_F(AppDataTest, CloudSettingsAreAppliedButCannotDamageOtherValues) {
  Init();
  Prefs::SetInt("coins", 500);
  UnlockedBooks.Set({"4"});
  // Mixes entries that must be refused, such as the coins, the unlocked books and the first launch
  // date, with ones that apply, among them old show_ keys that have to be inverted.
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
  // A text that is not a stored true is normalised to "0" rather than copied.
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
  // In the second case the longest run, the 5th to the 10th, is six days and misses the week. In
  // the last the 28th has no picture, so the month is not complete; its final letter already falls
  // on 1 March.
  for (const auto& [days, week, month] : cases) {
    // A milestone set by the previous case would otherwise still read as true.
    Prefs::Clear();
    std::vector<DailyResult> newestFirst;
    // Walks from the last letter to the first to build the list newest first. Testing before the
    // decrement keeps the unsigned index from wrapping below zero.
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
