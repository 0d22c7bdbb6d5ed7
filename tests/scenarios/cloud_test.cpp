// Two machines, each with its own data folder, sharing one cloud folder as a synced folder would: works, photos,
// deletions and the small records travel between them, and what the cloud folder holds never harms a machine.
#include <gmock/gmock.h>

#include <fmt/format.h>

#include <atomic>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "base/files.h"
#include "base/guid.h"
#include "engine/assets/image_codec.h"
#include "engine/native/native_bridge.h"
#include "engine/scene/world.h"
#include "game/catalogue/data_manager.h"
#include "game/coloring/boosters_data.h"
#include "game/core/app_data/app_data.h"
#include "game/core/app_data/settings_file.h"
#include "game/core/app_paths_config.h"
#include "game/core/main_manager.h"
#include "game/core/storage/saves_in_order.h"
#include "game/core/storage/serializer.h"
#include "game/economy/game_progress.h"
#include "game/saves/cloud_info.h"
#include "game/saves/cloud_manager.h"
#include "game/saves/google_play_connector.h"
#include "game/saves/saved_works_list.h"
#include "scenarios/scenario_fixture.h"
#include "support/held_writer.h"

namespace dotloom {
namespace {

using testing::HasSubstr;

constexpr char kFinished[] = "20261220_fox";
constexpr char kUnfinished[] = "20261220_frog";
const char* const kPool[] = {"20261220_fox",      "20261220_frog",  "20261220_strawberry", "20261220_cherries",
                             "20261220_doughnut", "20261220_panda", "20261220_turtle",     "20261220_rocket"};

class CloudScenario : public ScenarioTest {
 protected:
  // A run of the game on one machine, at its own time of day, with the menu shown.
  Driver& On(const std::string& machine, int hour = 12) {
    Driver& game = Boot(machine, hour);
    game.Run("until scene MenuScene\nuntil shown tab_library\nwait 1\ndismiss\n");
    return game;
  }
  // The first frame only.
  Driver& Boot(const std::string& machine, int hour) {
    Close();
    AppData::Reset();
    DataManager::Reset();
    m_options.game.application.dataFolder = m_folder.Path() / machine;
    m_options.SetNow(fmt::format("2030-03-05T{:02}:00:00Z", hour));
    return Start();
  }
  // Through the settings, as a player turns it on; also toggles "Hide 3D" there, a setting that travels.
  void TurnBackupOn(bool hide3D = false) {
    Game().Run("tap settings_button\nuntil shown settings_window\nwait 1\n");
    if (hide3D) Game().Run("tap hide_3d\n");
    Game().Run(
        "wheel 270 600 -30\nwait 1\ntap backup\nwait 1\ntap settings_window/header/done\nuntil gone settings_window\n");
  }
  // A setting changed in the settings window, whose closing sends the settings.
  void Toggle(const std::string& setting) {
    Game().Run("tap settings_button\nuntil shown settings_window\nwait 1\ntap " + setting +
               "\ntap settings_window/header/done\nuntil gone settings_window\n");
  }
  // Until this run's sync has merged the saves and every file it asked for has come.
  void Synced() {
    Game().Until(
        [] {
          CloudManager* cloud = CloudManager::Instance();
          return cloud && cloud->IsSavesSynced() && cloud->IsBoostersDataSynced() && cloud->PendingDownloads() <= 0;
        },
        "the sync is over");
    Game().Wait(2);  // The merged index and the arrived files are written, and the uploads done.
  }
  void Colour(const std::string& picture, int percent) {
    Game().Run(fmt::format("open {}\ndismiss\npaint {}\n", picture, percent));
    if (percent == 100) {
      Game().Run("until shown claim\ntap claim\nuntil gone meta_coins_winscreen\nwait 1\ntap more_pictures\n");
    } else {
      Game().Run("tap back\n");
    }
    Game().Run("until scene MenuScene\nwait 1\n");
  }

  // On machine a, with the backup on and the first sync over, a work of `picture` left under way; its id.
  std::string WorkUnderWayOnA(const std::string& picture) {
    On("a");
    TurnBackupOn();
    Synced();
    Colour(picture, 30);
    Game().Wait(2);
    return WorkOf(picture);
  }

  static SavedWorksList& Store() { return *MainManager::Instance()->GetSavedWorksList(); }
  // Work id to whether it is finished, from the index.
  static std::map<std::string, bool> Works() {
    std::map<std::string, bool> works;
    for (const auto& row : Store().GetSavedWorkInfos()) works[row->Id] = row->Completed;
    return works;
  }
  static std::string WorkOf(const std::string& picture) { return Store().LastSaveOfImageId(picture).value_or(""); }
  std::filesystem::path Saves(const std::string& machine) { return m_folder.Path() / machine / "Saves"; }
  std::filesystem::path Cloud() { return m_options.game.application.cloudFolder; }
  std::string Analytics() { return ReadTextFile(m_options.game.application.dataFolder / "device" / "analytics.jsonl"); }

  // A picture made from a photo, as the creation screen stores it.
  static std::string AddPhoto() {
    const std::string id = NewGuid();
    const std::string file = id + ".ast";
    WriteFileAtomically(AppPathsConfig::DownloadsPath() + file, EncodePng(Bitmap::Filled(8, 8, {30, 140, 90, 255})));
    CloudManager::Instance()->SaveRecord(AppPathsConfig::DownloadsPath(), file, "Photos");
    Store().AddPhoto(std::make_shared<PhotoInfo>(id, PhotoSource::Camera));
    return id;
  }
  static std::map<std::string, int32_t>& Garden() { return DataManager::Instance().gameProgress()->MetaProgress; }
  static std::vector<std::string> Photos() {
    std::vector<std::string> ids;
    for (const auto& photo : Store().GetPhotos()) ids.push_back(photo->Id);
    return ids;
  }
};

TEST_F(CloudScenario, WorksPhotosDeletionsAndSmallRecordsTravelBetweenTwoMachines) {
  On("a");
  TurnBackupOn(/*hide3D=*/true);
  Synced();
  Colour(kFinished, 100);
  Colour(kUnfinished, 30);
  const std::string finished = WorkOf(kFinished), unfinished = WorkOf(kUnfinished);
  const std::string photo = AddPhoto();
  const auto boosters = DataManager::Instance().BoostersData();
  boosters->AddBoosters(4, 2, 1);
  DataManager::Instance().SaveBoostersData();
  Garden() = {{"a", 3}, {"c", 2}};
  DataManager::Instance().SaveGameProgress();
  Game().Wait(2);

  On("b", 13);
  Garden() = {{"a", 5}, {"b", 1}};
  DataManager::Instance().SaveGameProgress();  // Not synced yet: it stays here.
  TurnBackupOn();
  Synced();
  EXPECT_EQ(Works(), (std::map<std::string, bool>{{finished, true}, {unfinished, false}}));
  EXPECT_EQ(ReadFile(Saves("b") / (unfinished + ".dat")), ReadFile(Saves("a") / (unfinished + ".dat")))
      << "the unfinished work arrives with its cells";
  const auto rebuilt = Store().LoadById(finished);
  ASSERT_TRUE(rebuilt) << "the finished work is rebuilt from its picture";
  EXPECT_TRUE(rebuilt->Completed);
  EXPECT_THAT(Photos(), testing::ElementsAre(photo));
  EXPECT_TRUE(std::filesystem::exists(AppPathsConfig::DownloadsPath() + photo + ".ast"));
  EXPECT_TRUE(AppData::Hide3D.Get()) << "the settings came along";
  const auto counts = DataManager::Instance().BoostersData();
  EXPECT_EQ(std::tie(counts->Bombs, counts->Wands, counts->CellsFinders),
            std::tie(boosters->Bombs, boosters->Wands, boosters->CellsFinders));
  const std::map<std::string, int32_t> merged{{"a", 5}, {"b", 1}, {"c", 2}};
  EXPECT_EQ(Garden(), merged) << "each garden zone at the larger of its values";
  EXPECT_THAT(Analytics(), HasSubstr("backup_restore"));
  EXPECT_EQ(Game().State().value("works_in_progress", 0), 1) << "the menu counts what arrived";

  // B deletes the unfinished work and the photo; A learns of both at its next start, which syncs by itself.
  Store().Delete(unfinished);
  Store().DeletePhoto(photo);
  SavesInOrder::WaitForAll();  // The lists are written in order, and the cloud's record goes up once they land.
  Game().Wait(2);
  On("a", 14);
  Synced();
  EXPECT_EQ(Works(), (std::map<std::string, bool>{{finished, true}}));
  EXPECT_FALSE(std::filesystem::exists(Saves("a") / (unfinished + ".dat")));
  EXPECT_TRUE(Photos().empty());
  EXPECT_EQ(Garden(), merged);
}

// The settings are written in order, and go up once written: a write that failed keeps the cloud's copy as it was,
// though the file here holds a change the cloud has not had, and the next write that lands goes up with both.
TEST_F(CloudScenario, ASettingsFileWhoseWriteFailedStaysOutOfTheCloudAndTheNextOneGoesUp) {
  On("a");
  TurnBackupOn();
  Synced();
  const auto inCloud = [&] { return Nrbf::Read<AppData::SettingsTable>(ReadFile(Cloud() / "settings.sav")); };
  const AppData::SettingsTable before = inCloud();
  const bool hidden = !AppData::Hide3D.Get();
  AppData::Hide3D.Set(hidden);  // Written, and not sent: only a closed settings window sends the file.
  const char* const kToggleLoupe =
      "tap settings_button\nuntil shown settings_window\nwait 1\ntap loupe\ntap settings_window/header/done\n"
      "until gone settings_window\nwait 2\n";
  {
    const ScopedWriteFault fullDisk([](const std::filesystem::path& target, WriteStep step) {
      return target == AppData::SettingsPath() && step == WriteStep::Write ? ENOSPC : 0;
    });
    Game().Run(kToggleLoupe);
    EXPECT_TRUE(Serializer::Errors(AppData::SettingsPath()));
  }
  EXPECT_EQ(inCloud(), before);
  Game().Run(kToggleLoupe);
  EXPECT_EQ(inCloud(), Nrbf::Read<AppData::SettingsTable>(ReadFile(AppData::SettingsPath())));
  EXPECT_EQ(inCloud().at(AppData::Hide3D.key), hidden ? "1" : "0");
}

// A settings change whose write is still on its way when an upload reads the cloud's table goes up only once it has
// landed, with an upload after its write. One whose write then fails never reaches the cloud: had it gone up, taking
// it back here would pass for the older value here against another machine's change, and be lost.
TEST_F(CloudScenario, ASettingsWriteOnItsWayAtAnUploadGoesUpOnlyOnceItHasLanded) {
  On("a");
  TurnBackupOn();
  Synced();
  const auto inCloud = [&] { return Nrbf::Read<AppData::SettingsTable>(ReadFile(Cloud() / "settings.sav")); };
  const auto onDisk = [] { return Nrbf::Read<AppData::SettingsTable>(ReadFile(AppData::SettingsPath())); };
  const bool hidden = AppData::Hide3D.Get();
  std::atomic<bool> full = false;
  const ScopedWriteFault fullDisk([&](const std::filesystem::path& target, WriteStep) {
    return full && target == AppData::SettingsPath() ? ENOSPC : 0;
  });
  // While the upload after a change of the loupe reads the cloud, "Hide 3D" changes here behind a held writer.
  std::optional<HeldWriter> held;
  std::function<void()> atRead;
  Object hook;
  NativeBridge::Called().Add(&hook, [&](std::string_view, std::string_view method, const NativeArguments& arguments) {
    if (method == "Read" && arguments.at(0).As<std::string>() == "settings.sav" && atRead) std::exchange(atRead, {})();
  });
  const AppData::SettingsTable before = inCloud();
  atRead = [&] {
    held.emplace();
    AppData::Hide3D.Set(!hidden);
  };
  Toggle("loupe");
  Game().Wait(1);
  ASSERT_FALSE(atRead) << "the upload read the cloud";
  EXPECT_EQ(inCloud(), before) << "a change whose write may yet fail went up";
  held->Release();
  Game().Wait(2);
  EXPECT_EQ(inCloud(), onDisk()) << "the upload after the write";
  EXPECT_EQ(inCloud().at(AppData::Hide3D.key), !hidden ? "1" : "0");

  const AppData::SettingsTable sent = inCloud();
  atRead = [&] {
    held.emplace();
    full = true;
    AppData::Hide3D.Set(hidden);
  };
  Toggle("loupe");
  Game().Wait(1);
  held->Release();
  Game().Wait(2);
  ASSERT_TRUE(Serializer::Errors(AppData::SettingsPath()));
  EXPECT_EQ(inCloud(), sent) << "a change that this machine failed to keep went up";
  full = false;
  AppData::Hide3D.Set(!hidden);  // Back as the file and the cloud hold it.
  CloudManager::Instance()->SaveSettings();
  Game().Wait(2);
  EXPECT_EQ(AppData::Hide3D.Get(), !hidden) << "the value set here last";
  EXPECT_EQ(inCloud(), onDisk());
  EXPECT_EQ(inCloud().at(AppData::LoupeEnabled.key), AppData::LoupeEnabled.Get() ? "1" : "0");
}

// Two machines running at once, each with the backup on, and what each sends while the other runs.
class TwoMachinesAtOnce : public CloudScenario {
 protected:
  void SetUp() override {
    CloudScenario::SetUp();
    On("a");
    TurnBackupOn();
    Synced();
    On("b", 13);
    TurnBackupOn();
    Synced();
    Changing();
  }
  // The settings once both are changed from what the machine running now holds.
  void Changing() {
    m_loupe = !AppData::LoupeEnabled.Get();
    m_hidden = !AppData::Hide3D.Get();
  }

  std::filesystem::path Slot(const std::string& name = "settings.sav") { return Cloud() / name; }
  AppData::SettingsTable InCloud() { return Nrbf::Read<AppData::SettingsTable>(ReadFile(Slot())); }
  // `machine` makes a change that goes up to `slot`, and `running` starts as though it had begun before that send:
  // the cloud holds the slot's older copy at its start, and the sent one once it runs.
  void SendsWhileTheOtherRuns(const std::string& machine, const std::function<void()>& change, const std::string& slot,
                              const std::string& running, int hour) {
    On(machine, hour);
    Synced();
    const Bytes before = ReadFile(Slot(slot));
    change();
    Game().Wait(2);
    const Bytes sent = ReadFile(Slot(slot));
    ASSERT_FALSE(sent == before) << "the change went up";
    WriteFileAtomically(Slot(slot), before);
    On(running, hour + 1);
    Synced();
    WriteFileAtomically(Slot(slot), sent);
  }
  void SendsWhileTheOtherRuns(const std::string& machine, const std::string& setting, const std::string& running,
                              int hour) {
    SendsWhileTheOtherRuns(machine, [&] { Toggle(setting); }, "settings.sav", running, hour);
  }
  std::string Bool(bool on) { return on ? "1" : "0"; }
  // Both changes, on the machine running now and in the cloud.
  void ExpectBoth(const std::string& where) {
    EXPECT_EQ(AppData::LoupeEnabled.Get(), m_loupe) << where;
    EXPECT_EQ(AppData::Hide3D.Get(), m_hidden) << where;
    EXPECT_EQ(InCloud().at(AppData::LoupeEnabled.key), Bool(m_loupe)) << where;
    EXPECT_EQ(InCloud().at(AppData::Hide3D.key), Bool(m_hidden)) << where;
  }

  static int32_t Bombs() { return DataManager::Instance().BoostersData()->Bombs; }
  int32_t BombsInCloud() {
    std::shared_ptr<BoostersData> cloud;
    std::exception_ptr error;
    EXPECT_TRUE(BoostersData::TryLoad(Slot("boosters.sav").string(), cloud, error));
    return cloud ? cloud->Bombs : -1;
  }
  static void GiveBombs(int32_t bombs) {
    DataManager::Instance().BoostersData()->AddBoosters(0, bombs, 0);
    DataManager::Instance().SaveBoostersData();
  }

  // While it lives, commits land and their answers never come, as with a quit just after one.
  std::unique_ptr<Object> CommitsWithoutAnswers() {
    auto slots = std::make_unique<Object>();
    NativeBridge::Register(slots.get(), GooglePlayConnector::kNativeClass, "CommitTogether",
                           [this](const std::vector<std::string>& names, const std::vector<std::string>& contents,
                                  const std::string&, const std::string&) {
                             for (size_t i = 0; i < names.size(); ++i)
                               WriteFileAtomically(Slot(names[i]), contents.at(i));
                           });
    return slots;
  }

  bool m_loupe = false, m_hidden = false;
};

// A settings change just before a quit never reaches the cloud: its write waits behind the writer, and the cloud
// answers on frames that do not come. The next start keeps it over the cloud's older copy and sends it; a change
// that the other machine made and sent meanwhile, of another setting, comes in beside it, and once sent, the change
// is no longer held over a later one from the other machine.
TEST_F(TwoMachinesAtOnce, ASettingChangedJustBeforeAQuitOutlivesTheNextStartsMergeAndGoesUp) {
  const bool loupe = m_loupe, hidden = m_hidden;

  On("a", 14);
  Synced();
  {
    HeldWriter held;
    Toggle("loupe");
  }
  Close();
  ASSERT_NE(InCloud().at(AppData::LoupeEnabled.key), loupe ? "1" : "0") << "the change went up before the quit";

  On("b", 15);
  Synced();
  Toggle("hide_3d");
  Game().Wait(2);
  ASSERT_EQ(InCloud().at(AppData::Hide3D.key), hidden ? "1" : "0");

  On("a", 16);
  Synced();
  EXPECT_EQ(AppData::LoupeEnabled.Get(), loupe) << "the change made here before the quit";
  EXPECT_EQ(AppData::Hide3D.Get(), hidden) << "the other machine's later change";
  EXPECT_EQ(InCloud().at(AppData::LoupeEnabled.key), loupe ? "1" : "0");
  EXPECT_EQ(InCloud().at(AppData::Hide3D.key), hidden ? "1" : "0");
  On("b", 17);
  Synced();
  EXPECT_EQ(AppData::LoupeEnabled.Get(), loupe);
  EXPECT_EQ(AppData::Hide3D.Get(), hidden);

  // B takes the change back and sends it: A's own change went up at its last start, so it is no news of A's now.
  Toggle("loupe");
  Game().Wait(2);
  On("a", 18);
  Synced();
  EXPECT_EQ(AppData::LoupeEnabled.Get(), !loupe) << "A's change, sent, came back over the other machine's later one";
}

// One machine sends a setting while the other runs with the older table; the other then sends a setting of its own.
// Its upload takes the first change in before it goes, so neither change is lost at either machine's next start.
TEST_F(TwoMachinesAtOnce, EachMachinesChangeOutlivesTheOthersLaterUploadAndBothStarts) {
  int hour = 14;
  for (const auto& [first, second] : {std::pair{"b", "a"}, std::pair{"a", "b"}}) {
    SCOPED_TRACE(std::string(first) + " sends first");
    if (hour > 14) Changing();
    SendsWhileTheOtherRuns(first, "hide_3d", second, hour);
    EXPECT_NE(AppData::Hide3D.Get(), m_hidden) << "the running machine began before the change";
    Toggle("loupe");
    Game().Wait(2);
    ExpectBoth("once the second machine has sent");
    On(first, hour + 2);
    Synced();
    ExpectBoth(first);
    On(second, hour + 3);
    Synced();
    ExpectBoth(second);
    hour += 4;
  }
}

// An upload whose read of the cloud fails sends nothing: the change stays here and goes up at the next start, beside
// the other machine's. With no table in the cloud, this machine's goes up as it is.
TEST_F(TwoMachinesAtOnce, AFailedReadSendsNothingAndAnEmptySlotTakesThisMachinesTable) {
  SendsWhileTheOtherRuns("b", "hide_3d", "a", 14);
  const Bytes sent = ReadFile(Slot());
  {
    Object slots;  // Stands in for the device's reads while it lives.
    NativeBridge::Register(&slots, GooglePlayConnector::kNativeClass, "Read",
                           [](const std::string&, const std::string& listener) {
                             NativeBridge::SendMessage(listener, "ReadSave", "NetworkError\n");
                           });
    Toggle("loupe");
    Game().Wait(2);
  }
  EXPECT_TRUE(ReadFile(Slot()) == sent) << "the other machine's table was written over";
  EXPECT_EQ(AppData::LoupeEnabled.Get(), m_loupe);
  On("a", 16);
  Synced();
  ExpectBoth("at the next start");

  std::filesystem::remove(Slot());
  Toggle("loupe");
  Game().Wait(2);
  ASSERT_TRUE(std::filesystem::exists(Slot()));
  EXPECT_EQ(InCloud(), Nrbf::Read<AppData::SettingsTable>(ReadFile(AppData::SettingsPath())));
  EXPECT_EQ(InCloud().at(AppData::LoupeEnabled.key), Bool(!m_loupe));
}

// The other machine sends between this one's read of the cloud's table and its commit: the commit finds the cloud
// changed, and the table is read and merged once more.
TEST_F(TwoMachinesAtOnce, ACommitThatAnotherMachineOvertakesIsMergedAgain) {
  On("a", 14);
  Synced();
  AppData::SettingsTable theirs = InCloud();
  theirs[AppData::Hide3D.key] = Bool(m_hidden);
  Object hook;
  int commits = 0;
  NativeBridge::Called().Add(&hook, [&](std::string_view, std::string_view method, const NativeArguments& arguments) {
    if (method != "CommitTogether" || arguments.at(0).As<std::vector<std::string>>().back() != "settings.sav") return;
    if (commits++ == 0) WriteFileAtomically(Slot(), Nrbf::Write(theirs));
  });
  Toggle("loupe");
  Game().Wait(2);
  EXPECT_GE(commits, 2) << "committed again after the cloud changed";
  ExpectBoth("after the race");
}

// A commit that lands, with a quit before its answer comes: what the upload took from the cloud counts as the cloud's
// at the next start, not as a change made here, so the other machine's later change of it comes in.
TEST_F(TwoMachinesAtOnce, AQuitBetweenACommitAndItsAnswerTakesTheOtherMachinesLaterChange) {
  SendsWhileTheOtherRuns("b", "hide_3d", "a", 14);
  {
    const std::unique_ptr<Object> slots = CommitsWithoutAnswers();
    Toggle("loupe");
    Game().Wait(2);
  }
  Close();
  ASSERT_EQ(InCloud().at(AppData::Hide3D.key), Bool(m_hidden));
  ASSERT_EQ(InCloud().at(AppData::LoupeEnabled.key), Bool(m_loupe)) << "the commit landed";

  On("b", 16);
  Synced();
  Toggle("hide_3d");  // Back as it was.
  Game().Wait(2);
  On("a", 17);
  Synced();
  EXPECT_EQ(AppData::Hide3D.Get(), !m_hidden) << "the other machine's later change";
  EXPECT_EQ(AppData::LoupeEnabled.Get(), m_loupe);
}

// Bombs that one machine got while the other ran, and a bomb that the other used: both count, on both machines and
// in the cloud, whichever sent first.
TEST_F(TwoMachinesAtOnce, BoosterCountsThatBothMachinesChangedKeepBothChanges) {
  int hour = 14;
  for (const auto& [first, second] : {std::pair{"b", "a"}, std::pair{"a", "b"}}) {
    SCOPED_TRACE(std::string(first) + " sends first");
    const int32_t bombs = Bombs();
    SendsWhileTheOtherRuns(first, [] { GiveBombs(3); }, "boosters.sav", second, hour);
    ASSERT_EQ(Bombs(), bombs);
    GiveBombs(-1);
    Game().Wait(2);
    EXPECT_EQ(Bombs(), bombs + 2) << second;
    EXPECT_EQ(BombsInCloud(), bombs + 2);
    On(first, hour + 2);
    Synced();
    EXPECT_EQ(Bombs(), bombs + 2) << first;
    On(second, hour + 3);
    Synced();
    EXPECT_EQ(Bombs(), bombs + 2) << second;
    EXPECT_EQ(BombsInCloud(), bombs + 2);
    hour += 4;
  }
}

// A commit of the counts that lands, with a quit before its answer comes: the next start finds the cloud holding just
// what was sent, and counts each change once.
TEST_F(TwoMachinesAtOnce, CountsWhoseCommitLandedWithoutAnAnswerAreCountedOnce) {
  const int32_t bombs = Bombs();
  SendsWhileTheOtherRuns("b", [] { GiveBombs(3); }, "boosters.sav", "a", 14);
  {
    const std::unique_ptr<Object> slots = CommitsWithoutAnswers();
    GiveBombs(-1);
    Game().Wait(2);
  }
  Close();
  ASSERT_EQ(BombsInCloud(), bombs + 2) << "the commit landed";
  On("a", 16);
  Synced();
  EXPECT_EQ(Bombs(), bombs + 2);
  EXPECT_EQ(BombsInCloud(), bombs + 2);
}

// A merge that fetches several works writes the index once they have all come, not once for each, and the rows it
// writes are the merged ones.
TEST_F(CloudScenario, AMergeWritesTheIndexOnceItsFilesHaveCome) {
  On("a");
  TurnBackupOn();
  Synced();
  const std::vector<std::string> pictures(std::begin(kPool), std::begin(kPool) + 4);
  for (const std::string& picture : pictures) Colour(picture, 10);
  const std::map<std::string, bool> works = Works();
  ASSERT_EQ(works.size(), pictures.size());
  Game().Wait(2);

  On("b", 13);
  std::atomic<int> indexWrites = 0;
  {
    const ScopedWriteFault counter([&](const std::filesystem::path& target, WriteStep step) {
      if (step == WriteStep::Rename && target.filename() == SavedWorksList::kIndexFile) ++indexWrites;
      return 0;
    });
    TurnBackupOn();
    Synced();
    SavesInOrder::WaitForAll();
  }
  EXPECT_EQ(Works(), works);
  EXPECT_LT(indexWrites.load(), static_cast<int>(pictures.size())) << "the index was written once a fetched file";
  On("b", 14);
  EXPECT_EQ(Works(), works) << "the merged rows were written";
}

// The end of a merge writes nothing at once: the cloud's index as it came, the photo list and the cloud's record go in
// order, and land once the writer is let go, with the work the other machine left.
TEST_F(CloudScenario, TheEndOfAMergeWritesItsFilesInOrder) {
  const std::string id = WorkUnderWayOnA(kUnfinished);
  On("b", 13);
  const std::filesystem::path saves = Saves("b");
  const std::filesystem::path copy = saves / (std::string(SavedWorksList::kCloudInfoFile) + "cloud");
  const std::filesystem::path record = saves / SavedWorksList::kCloudInfoFile;
  const std::filesystem::path photos = AppPathsConfig::PhotosPath() + AppPathsConfig::kPhotoFileList;
  const auto before = std::tuple{TryReadFile(copy), TryReadFile(record), TryReadFile(photos)};
  {
    HeldWriter held;
    TurnBackupOn();
    Game().Until(
        [] {
          CloudManager* cloud = CloudManager::Instance();
          return cloud && cloud->IsSavesSynced();
        },
        "the merge");
    EXPECT_TRUE(TryReadFile(copy) == std::get<0>(before)) << "the cloud's index was kept at once";
    EXPECT_TRUE(TryReadFile(record) == std::get<1>(before)) << "the cloud's record was written at once";
    EXPECT_TRUE(TryReadFile(photos) == std::get<2>(before)) << "the photo list was written at once";
  }
  Synced();
  EXPECT_TRUE(std::filesystem::exists(copy));
  EXPECT_TRUE(std::filesystem::exists(photos));
  const auto cloudRecord = Serializer::LoadFromFile<CloudInfo>(record.string());
  ASSERT_TRUE(cloudRecord);
  EXPECT_TRUE(cloudRecord->m_dict->contains(kUnfinished));
  EXPECT_TRUE(Works().contains(id));
}

// A quit just after leaving a picture, before the leave's writes have landed, drops the cloud's notices of them, which
// come on a later frame: the other machine does not have the work until this one starts again. That start sends it,
// since the cloud's row of the work is older than the row here.
TEST_F(CloudScenario, AWorkLeftJustBeforeAQuitReachesTheOtherMachineOnceTheFirstStartsAgain) {
  On("a");
  TurnBackupOn();
  Synced();
  {
    HeldWriter held;
    Game().Run(fmt::format("open {}\ndismiss\npaint 30\ntap back\n", kUnfinished));
  }
  const std::string id = WorkOf(kUnfinished);
  ASSERT_FALSE(id.empty());
  Close();  // The quit's drain writes the work, the index and the cloud's record; the cloud hears of none.
  ASSERT_TRUE(std::filesystem::exists(Saves("a") / (id + ".dat")));

  On("b", 13);
  TurnBackupOn();
  Synced();
  EXPECT_FALSE(Works().contains(id)) << "the cloud heard of the work before the quit";
  On("a", 14);
  Synced();
  On("b", 15);
  Synced();
  EXPECT_TRUE(Works().contains(id));
  EXPECT_TRUE(ReadFile(Saves("b") / (id + ".dat")) == ReadFile(Saves("a") / (id + ".dat")));
}

// A finished work comes down as its row alone and is rebuilt here from its picture, its file written in order.
TEST_F(CloudScenario, AFinishedWorkThatComesDownIsRebuiltInOrder) {
  On("a");
  TurnBackupOn();
  Synced();
  Colour(kFinished, 100);
  Game().Wait(2);
  const std::string id = WorkOf(kFinished);
  ASSERT_FALSE(id.empty());
  On("b", 13);
  const std::string file = (Saves("b") / (id + ".dat")).string();
  {
    HeldWriter held;
    TurnBackupOn();
    Game().Until([&] { return SavesInOrder::Pending(file) || std::filesystem::exists(file); }, "the rebuilt work");
    EXPECT_FALSE(std::filesystem::exists(file)) << "the rebuilt work was written at once";
  }
  Synced();
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_TRUE(Works().at(id));
}

// A work fetched from the cloud is written after the save of it still on its way here, not under it: the other
// machine's further colouring stays. While such a save is on its way, the index's upload leaves the work's file, which
// is older than its row, for a later one.
TEST_F(CloudScenario, AWorkFromTheCloudLandsAfterAQueuedSaveOfItAndTheUploadLeavesAFileWhoseSaveIsQueued) {
  const std::string id = WorkUnderWayOnA(kUnfinished);
  const std::string file = SavedWorksList::GetPathToSave(id);
  const Bytes older = ReadFile(file);
  const auto uploaded = [&] {
    const auto batch = CloudManager::Instance()->PrepareIndexUpload("");
    return batch && std::ranges::count(batch->names, id + ".dat") == 1;
  };
  ASSERT_TRUE(uploaded());
  {
    HeldWriter held;
    SavesInOrder::Post(file, [file, older] { WriteFileAtomically(file, older); });
    EXPECT_FALSE(uploaded());
  }
  SavesInOrder::WaitFor(file);
  EXPECT_TRUE(uploaded());

  // The cloud as a goes on from it, and as b leaves it after colouring the work further.
  const auto keepCloud = [&](const std::string& as) {
    std::filesystem::copy(Cloud(), m_folder.Path() / as, std::filesystem::copy_options::recursive);
  };
  const auto putCloud = [&](const std::string& from) {
    std::filesystem::remove_all(Cloud());
    std::filesystem::copy(m_folder.Path() / from, Cloud(), std::filesystem::copy_options::recursive);
  };
  keepCloud("cloud-a");
  On("b", 13);
  TurnBackupOn();
  Synced();
  Colour(kUnfinished, 60);
  Game().Wait(2);
  const Bytes further = ReadFile(Saves("b") / (id + ".dat"));
  ASSERT_FALSE(further == older);
  keepCloud("cloud-b");

  putCloud("cloud-a");
  On("a", 12);
  Synced();
  ASSERT_TRUE(ReadFile(file) == older);
  putCloud("cloud-b");
  {
    // The writer is let go once the cloud's copy is here, or after a while: the download waits for the queued save.
    HeldWriter held;
    SavesInOrder::Post(file, [file, older] { WriteFileAtomically(file, older); });
    std::atomic<bool> done = false;
    std::thread release([&] {
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
      while (!done && TryReadFile(file) != further && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      held.Release();
    });
    CloudManager::Init();
    Synced();
    done = true;
    release.join();
  }
  EXPECT_TRUE(ReadFile(file) == further) << "the queued save landed over the cloud's newer copy";
}

// A work whose save on leaving failed keeps its older row in the cloud, though the menu has read the old file since:
// the cloud never takes that file for the newer colouring.
TEST_F(CloudScenario, AWorkWhoseSaveOnLeavingFailedKeepsItsOlderRowInTheCloudOnceTheMenuHasReadIt) {
  const std::string id = WorkUnderWayOnA(kUnfinished);
  const auto cloudCount = [&] {
    const auto index = Serializer::LoadFromFile<CloudInfo>((Cloud() / "cloudInfo.swl").string(), true);
    for (const auto& [picture, rows] : index ? *index->m_dict : SavedWorksDict()) {
      for (const auto& row : rows) {
        if (row->Id == id) return row->PixelCurrentCount;
      }
    }
    return -1;
  };
  const int before = cloudCount();
  ASSERT_GT(before, 0);
  {
    const ScopedWriteFault fullDisk("Saves/" + id + ".dat");
    Colour(kUnfinished, 60);
    SavesInOrder::WaitForAll();
  }
  ASSERT_TRUE(Store().LoadById(id)) << "the old file reads, as for the menu's cell";
  Game().Wait(2);
  EXPECT_EQ(cloudCount(), before) << "the old file went up under the new row";
}

// The menu offers the backup once ten works are kept; a yes turns it on and signs in, and the works go up.
TEST_F(CloudScenario, TheBackupOfferAfterTenWorksTurnsTheBackupOn) {
  On("a");
  for (const char* picture : kPool) Colour(picture, 5);
  Colour("20261220_sunflower", 5);
  EXPECT_FALSE(Game().IsShown("\"Keep your pictures safe\""));
  Colour("20261220_unicorn", 5);
  Game().Run("until shown \"Keep your pictures safe\"\ntap \"Yes\"\n");
  Synced();
  EXPECT_TRUE(AppData::GPServiceEnable.Get());
  for (const auto& [id, completed] : Works()) {
    EXPECT_TRUE(std::filesystem::exists(Cloud() / (id + ".dat"))) << id;
  }
  EXPECT_THAT(Analytics(), HasSubstr("backup_request_action"));
}

// Whatever the cloud folder holds, a machine keeps its own works and records, and says what it refused.
TEST_F(CloudScenario, DamagedForeignAndHostileSlotsChangeNothingHere) {
  On("a");
  TurnBackupOn();
  Synced();
  Colour(kUnfinished, 30);
  const std::string work = WorkOf(kUnfinished);
  const Bytes workFile = ReadFile(Saves("a") / (work + ".dat"));
  const DateTime saved = Store().GetSwi(kUnfinished, work)->DateTime;
  const Bytes index = ReadFile(Cloud() / "cloudInfo.swl");
  const int bombs = DataManager::Instance().BoostersData()->Bombs;

  // A truncated index and progress, an empty settings slot and a boosters slot from some other program.
  WriteFileAtomically(Cloud() / "cloudInfo.swl", ByteView(index).first(index.size() / 2));
  const Bytes progress = ReadFile(Cloud() / "gameProgress.sav");
  WriteFileAtomically(Cloud() / "gameProgress.sav", ByteView(progress).first(progress.size() / 2));
  WriteFileAtomically(Cloud() / "settings.sav", std::string_view());
  WriteFileAtomically(Cloud() / "boosters.sav", std::string_view("PK\x03\x04 not a record at all"));
  On("a", 13);
  Synced();
  EXPECT_EQ(Works(), (std::map<std::string, bool>{{work, false}}));
  EXPECT_EQ(ReadFile(Saves("a") / (work + ".dat")), workFile);
  EXPECT_EQ(DataManager::Instance().BoostersData()->Bombs, bombs);
  EXPECT_THAT(Analytics(), HasSubstr("[Cloud] "));
  EXPECT_THAT(Analytics(), HasSubstr("parse_error"));

  // An index that names "../x" as a work, a photo and a picture, and a newer copy of the work that is cut short.
  CloudInfo hostile;
  auto row = std::make_shared<SavedWorkInfo>(*Store().GetSwi(kUnfinished, work));
  row->DateTime = row->DateTime + TimeSpan::FromHours(5);
  auto escape = std::make_shared<SavedWorkInfo>(*row);
  escape->Id = "../x";
  (*hostile.m_dict)[kUnfinished] = {row, escape};
  (*hostile.m_dict)["../x"] = {std::make_shared<SavedWorkInfo>(*escape)};
  hostile.m_photoList->push_back(std::make_shared<PhotoInfo>("../x", PhotoSource::Camera));
  // A photo under the id of a picture that has works here, with no file in the cloud: those works are no photo's.
  hostile.m_photoList->push_back(std::make_shared<PhotoInfo>(kUnfinished, PhotoSource::Camera));
  ASSERT_TRUE(Serializer::SaveToFile((Cloud() / "cloudInfo.swl").string(), hostile));
  WriteFileAtomically(Cloud() / (work + ".dat"), ByteView(workFile).first(workFile.size() / 3));
  On("a", 14);
  Synced();
  EXPECT_EQ(Works(), (std::map<std::string, bool>{{work, false}}));
  EXPECT_EQ(Store().GetSwi(kUnfinished, work)->DateTime, saved) << "the local row came back with its own date";
  EXPECT_EQ(ReadFile(Saves("a") / (work + ".dat")), workFile);
  EXPECT_TRUE(Photos().empty());
  EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "x.dat"));
  EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "a" / "x.dat"));
  EXPECT_THAT(Analytics(), HasSubstr("not a file name"));
  EXPECT_THAT(Analytics(), HasSubstr("is a picture, not a photo"));
  EXPECT_THAT(Analytics(), HasSubstr("does not load"));
  EXPECT_EQ(ReadFile(Cloud() / (work + ".dat")), workFile) << "the good copy went up again";

  // The newer row again, and no copy of the work in the cloud at all: the work stays, and its file goes up.
  ASSERT_TRUE(Serializer::SaveToFile((Cloud() / "cloudInfo.swl").string(), hostile));
  std::filesystem::remove(Cloud() / (work + ".dat"));
  On("a", 15);
  Synced();
  EXPECT_EQ(Works(), (std::map<std::string, bool>{{work, false}}));
  EXPECT_EQ(Store().GetSwi(kUnfinished, work)->DateTime, saved);
  EXPECT_EQ(ReadFile(Cloud() / (work + ".dat")), workFile);

  // A sound work file, but another work's, under this work's name.
  Colour(kFinished, 20);
  const std::string other = WorkOf(kFinished);
  const Bytes current = ReadFile(Saves("a") / (work + ".dat"));
  row->DateTime = Store().GetSwi(kUnfinished, work)->DateTime + TimeSpan::FromHours(5);
  ASSERT_TRUE(Serializer::SaveToFile((Cloud() / "cloudInfo.swl").string(), hostile));
  std::filesystem::copy_file(Saves("a") / (other + ".dat"), Cloud() / (work + ".dat"),
                             std::filesystem::copy_options::overwrite_existing);
  On("a", 16);
  Synced();
  EXPECT_EQ(ReadFile(Saves("a") / (work + ".dat")), current);
  EXPECT_EQ(Works(), (std::map<std::string, bool>{{work, false}, {other, false}}));

  // A photo that the cloud lists but holds no file of, while its picture is here: the photo stays.
  const std::string photo = AddPhoto();
  Game().Wait(2);
  std::filesystem::remove(Cloud() / (photo + ".ast"));
  Store().GetPhotos().clear();
  Store().SavePhotos(/*onlyLocal=*/true);
  On("a", 17);
  Synced();
  EXPECT_THAT(Photos(), testing::ElementsAre(photo));
  EXPECT_TRUE(std::filesystem::exists(AppPathsConfig::DownloadsPath() + photo + ".ast"));
}

// The cloud's index as another machine left it, and the ids of the works it lists.
std::shared_ptr<CloudInfo> CloudIndex(const std::filesystem::path& cloud) {
  return Serializer::LoadFromFile<CloudInfo>((cloud / "cloudInfo.swl").string(), true);
}
std::set<std::string> Ids(const SavedWorksDict& dict) {
  std::set<std::string> ids;
  for (const auto& [picture, rows] : dict) {
    for (const auto& row : rows) ids.insert(row->Id);
  }
  return ids;
}

// A machine that kept running while another deleted a work does not bring it back when it writes the index; and a
// work file in the cloud that no row names, as an older writer of the index leaves it, is listed again by the next
// machine that merges.
TEST_F(CloudScenario, WritingTheIndexKeepsTheOtherMachinesDeletionsAndAWorkFileNoRowNamesIsListedAgain) {
  On("a");
  TurnBackupOn();
  Synced();
  Colour(kUnfinished, 30);
  const std::string deleted = WorkOf(kUnfinished);
  Game().Wait(2);
  std::shared_ptr<CloudInfo> index = CloudIndex(Cloud());
  ASSERT_TRUE(index);
  (*index->m_deleteDict)[kUnfinished] = index->m_dict->at(kUnfinished);
  index->m_dict->erase(kUnfinished);
  ASSERT_TRUE(Serializer::SaveToFile((Cloud() / "cloudInfo.swl").string(), *index));

  Colour(kFinished, 20);
  const std::string kept = WorkOf(kFinished);
  Game().Wait(2);
  index = CloudIndex(Cloud());
  ASSERT_TRUE(index);
  EXPECT_EQ(Ids(*index->m_dict), std::set<std::string>{kept});
  EXPECT_EQ(Ids(*index->m_deleteDict), std::set<std::string>{deleted});

  index->m_dict->erase(kFinished);
  ASSERT_TRUE(Serializer::SaveToFile((Cloud() / "cloudInfo.swl").string(), *index));
  On("b");
  TurnBackupOn();
  Synced();
  EXPECT_EQ(Works(), (std::map<std::string, bool>{{kept, false}}));
  EXPECT_TRUE(ReadFile(Saves("b") / (kept + ".dat")) == ReadFile(Saves("a") / (kept + ".dat")));
  EXPECT_EQ(Ids(*CloudIndex(Cloud())->m_dict), std::set<std::string>{kept});
}

// Another machine writes the index between this one's read of it and its write: the write finds the cloud changed,
// and this machine reads it again and merges once more, so that both machines' works are listed.
TEST_F(CloudScenario, AWriteOfTheIndexThatAnotherMachineOvertakesIsMergedAgain) {
  On("a");
  TurnBackupOn();
  Synced();
  auto theirs = std::make_shared<SavedWorkInfo>();
  theirs->Id = NewGuid();
  theirs->ImageInfoId = kFinished;
  theirs->DateTime = DateTime(2030, 3, 5, 12);
  theirs->Completed = true;
  Object hook;
  int overtaken = 0;
  NativeBridge::Called().Add(&hook, [&](std::string_view, std::string_view method, const NativeArguments&) {
    if (method != "CommitTogether" || overtaken++ > 0) return;
    const std::shared_ptr<CloudInfo> index = CloudIndex(Cloud());
    (*index->m_dict)[kFinished].push_back(theirs);
    Serializer::SaveToFile((Cloud() / "cloudInfo.swl").string(), *index);
  });
  Colour(kUnfinished, 30);
  Game().Wait(2);
  EXPECT_GE(overtaken, 2) << "written again after the cloud changed";
  EXPECT_EQ(Ids(*CloudIndex(Cloud())->m_dict), (std::set<std::string>{WorkOf(kUnfinished), theirs->Id}));
}

// An unfinished work whose file is neither here nor in the cloud can never open again: its row goes, and no cell is
// left waiting for it.
TEST_F(CloudScenario, AnUnfinishedWorkWhoseFileIsNowhereLeavesTheIndex) {
  On("a");
  TurnBackupOn();
  Synced();
  Colour(kUnfinished, 30);
  Colour(kFinished, 20);
  const std::string lost = WorkOf(kUnfinished), kept = WorkOf(kFinished);
  Game().Wait(2);
  ASSERT_TRUE(std::filesystem::exists(Cloud() / (lost + ".dat")));
  std::filesystem::remove(Saves("a") / (lost + ".dat"));
  std::filesystem::remove(Cloud() / (lost + ".dat"));

  On("a", 13);
  Synced();
  EXPECT_EQ(Works(), (std::map<std::string, bool>{{kept, false}}));
}

TEST_F(CloudScenario, AFolderThatTakesNoSavesShowsTheSignInError) {
  WriteFileAtomically(m_folder.Path() / "file", std::string_view("a file where the folder belongs"));
  m_options.game.application.cloudFolder = m_folder.Path() / "file" / "cloud";
  On("a");
  Game().Run("tap settings_button\nuntil shown settings_window\nwait 1\nwheel 270 600 -30\nwait 1\ntap backup\n");
  Game().Run("until shown \"We couldn’t sign you in, so your pictures aren’t being backed up. Try again?\"\n");
  Game().Run("tap \"Not now\"\nwait 1\n");
  EXPECT_FALSE(AppData::GPServiceEnable.Get()) << "the switch does not claim a backup that is not made";
}

// Without a handler of its own, the sync offers to sign in again once a device, and a no turns the backup off.
TEST_F(CloudScenario, TheSyncAsksOnceToSignInAgainAfterAFailure) {
  WriteFileAtomically(m_folder.Path() / "file", std::string_view("a file where the folder belongs"));
  m_options.game.application.cloudFolder = m_folder.Path() / "file" / "cloud";
  const std::string question =
      "\"We couldn’t sign you in to cloud backup, so your pictures aren’t being saved there. Sign in now?\"";
  On("a");
  AppData::GPServiceEnable.Set(true);
  Boot("a", 13).Run("until scene MenuScene\nuntil shown " + question + "\nwait 1\ntap \"No, thanks\"\nwait 1\n");
  EXPECT_FALSE(AppData::GPServiceEnable.Get());

  AppData::GPServiceEnable.Set(true);
  Driver& again = Boot("a", 14);
  again.Run("until scene MenuScene\nwait 10\n");
  EXPECT_FALSE(again.IsShown(question)) << "it asks only once";
  EXPECT_TRUE(AppData::GPServiceEnable.Get());
}

// Two machines colour, finish and delete at random and sync, often cut off midway; once both have synced to the end
// they agree, and every work that was neither deleted nor replaced by a newer copy of itself is on both.
TEST_F(CloudScenario, ARandomRunOnTwoMachinesWithSyncsCutShortEndsInAgreement) {
  std::mt19937 random(20300305);
  std::set<std::string> made, deleted;
  for (const char* machine : {"a", "b"}) {
    On(machine);
    TurnBackupOn();
    Synced();
  }
  int hour = 1;
  for (int round = 0; round < 10; ++round) {
    const char* machine = round % 2 ? "b" : "a";
    if (random() % 3 == 0) {
      // Quit somewhere in the start, before, during or after its sync.
      Boot(machine, ++hour).Wait(static_cast<float>(random() % 60) / 10);
      continue;
    }
    On(machine, ++hour);
    Synced();
    // A finished picture opens on its win screen, so only the others are coloured.
    std::vector<std::string> open;
    for (const char* picture : kPool) {
      if (!Store().CheckAnySaveCompleted(picture)) open.push_back(picture);
    }
    const std::string picture = open.at(random() % open.size());
    Colour(picture, random() % 2 ? 100 : 15 + static_cast<int>(random() % 50));
    made.insert(WorkOf(picture));
    if (random() % 4 == 0 && !Works().empty()) {
      auto works = Works();
      const std::string victim = std::next(works.begin(), random() % works.size())->first;
      Store().Delete(victim);
      deleted.insert(victim);
    }
    if (random() % 3 == 0) Game().Pause(1);               // Uploads under way are parked, and go on after.
    Game().Wait(static_cast<float>(random() % 30) / 10);  // The uploads may be cut off too.
  }

  std::map<std::string, std::map<std::string, bool>> seen;
  for (const char* machine : {"a", "b", "a", "b"}) {
    On(machine, ++hour);
    Synced();
    seen[machine] = Works();
    for (const auto& [id, completed] : seen[machine]) {
      EXPECT_FALSE(deleted.contains(id)) << id << " came back on " << machine;
      EXPECT_TRUE(Store().LoadById(id)) << id << " has no file on " << machine;
    }
  }
  EXPECT_EQ(seen["a"], seen["b"]);
  for (const std::string& id : made) {
    if (!deleted.contains(id)) EXPECT_TRUE(seen["a"].contains(id)) << id << " was lost";
  }
  EXPECT_FALSE(seen["a"].empty());
}

}  // namespace
}  // namespace dotloom
