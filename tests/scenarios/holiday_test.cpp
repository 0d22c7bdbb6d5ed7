// The holiday event as a player meets it: its banner after a first finished picture, the loading popup while its
// pictures are still on their way, the tutorial, a milestone's present, the closing window after its end and the
// clean-up of its folder.
#include <httplib.h>

#include <gmock/gmock.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "base/files.h"
#include "engine/assets/embedded_files.h"
#include "engine/assets/image_codec.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "game/analytics_stand_in.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/image_kinds.h"
#include "game/catalogue/records/images_info.h"
#include "game/coloring/boosters_data.h"
#include "game/core/app_data/app_data.h"
#include "game/core/storage/serializer.h"
#include "game/liveops/holiday/event_progress_manager.h"
#include "game/liveops/holiday/pfh_event_progress.h"
#include "game/liveops/holiday/pfh_event_screen.h"
#include "game/liveops/holiday/pfh_popups.h"
#include "game/liveops/services/services_container.h"
#include "game/liveops/services/small_services.h"
#include "game/saves/saved_works_list.h"
#include "game/ui/windows/action_sheet_popup.h"
#include "game/ui/windows/ui_manager.h"
#include "scenarios/scenario_fixture.h"
#include "scenarios/store_before_start.h"
#include "support/real_time.h"

namespace dotloom {
namespace {

namespace fs = std::filesystem;

constexpr char kFirstPicture[] = "20261220_fox";
constexpr char kEventFolder[] = "ops_events/pfh/pfh_holiday";
constexpr char kBalanceBundle[] = "balance_pfh_holiday.balance_gp";
constexpr char kLastModified[] = "Wed, 01 Jan 2025 00:00:00 GMT";
constexpr auto kLongestHold = std::chrono::seconds(60);
constexpr int kTapAttempts = 10;

// The baked content tree on loopback. While it holds, the event's level pictures are not answered, so the game is
// still downloading them whenever the player taps.
class HeldContentHost {
 public:
  HeldContentHost() : m_root(EmbeddedFiles::ContentRoot()) {
    m_server.Get(".*",
                 [this](const httplib::Request& request, httplib::Response& response) { Serve(request, response); });
    m_base = "http://127.0.0.1:" + std::to_string(m_server.bind_to_any_port("127.0.0.1"));
    m_thread = std::jthread([this] { m_server.listen_after_bind(); });
    StepUntil([this] { return m_server.is_running(); });
  }
  ~HeldContentHost() {
    Release();
    m_server.stop();
  }

  const std::string& Base() const { return m_base; }
  void Release() { m_holding = false; }
  int HeldRequests() const { return m_held; }

 private:
  void Serve(const httplib::Request& request, httplib::Response& response) {
    const std::string path = request.path.substr(request.path.find_first_not_of('/'));
    const auto bytes = path.find("..") == std::string::npos ? TryReadFile(m_root / path) : std::nullopt;
    if (!bytes) {
      response.status = 404;
      return;
    }
    if (request.method == "GET" && path.find("_pfh_") != std::string::npos && path.ends_with(".png")) {
      ++m_held;
      const auto deadline = std::chrono::steady_clock::now() + kLongestHold;
      while (m_holding && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
    response.set_header("Last-Modified", kLastModified);
    response.set_content(std::string(bytes->begin(), bytes->end()), "application/octet-stream");
  }

  fs::path m_root;
  httplib::Server m_server;
  std::string m_base;
  std::atomic<bool> m_holding = true;
  std::atomic<int> m_held = 0;
  std::jthread m_thread;
};

// The event's window, as the bake dated it.
DateTime EventTime(const char* key) {
  const auto text = TryReadFile(EmbeddedFiles::ContentRoot() / "ops_events/config.json");
  const auto window = nlohmann::json::parse(std::string(text->begin(), text->end())).at(0);
  return DateTime::Parse(window.at(key).get<std::string>()).value();
}

class HolidayTest : public ScenarioTest {
 protected:
  Driver& Restart() {
    Close();
    return Start();
  }
  HolidayTest() { m_options.now = EventTime("TimeToStart").AddDays(1) + TimeSpan::FromHours(10); }

  fs::path Downloads() const { return m_folder.Path() / "data" / "StreamingAssets"; }
  fs::path EventFolder() const { return Downloads() / kEventFolder; }
  std::vector<std::string> Popups() { return Game().State().value("popups", std::vector<std::string>{}); }
  bool HasPopup(const std::string& name) { return std::ranges::count(Popups(), name) > 0; }
  void UntilPopup(const std::string& name) {
    Game().Until([&] { return HasPopup(name); }, "the popup " + name + " shows");
  }
  // A player past the event's tutorial starts the game and finishes a first picture, which brings the event.
  void StartPastTheFirstPicture() {
    Start().Run("until scene MenuScene\n");
    AppData::PfhTutorialCompleted.Set(true);
    FinishFirstPicture();
  }
  // The stored progress of a player who stands before the last level of the last milestone.
  void StandBeforeTheLastLevel() const {
    fs::create_directories(EventFolder());
    PfhEventProgress progress;
    progress.ThroughLevelIdx = 11;
    progress.MilestoneIdx = 3;
    progress.CompletedLevels = 2;
    ASSERT_TRUE(Serializer::SaveToFile((EventFolder() / "progress.bin").string(), progress));
  }
  PfhEventProgress StoredProgress() const {
    return *Serializer::LoadFromFile<PfhEventProgress>((EventFolder() / "progress.bin").string());
  }

  // The first picture, which lets the event begin, and back to the library.
  void FinishFirstPicture() {
    Game().Run(fmt::format(
        "open {}\ndismiss\npaint 100\nuntil shown claim\ntap claim\nuntil gone meta_coins_winscreen\nwait 1\n"
        "tap more_pictures\nuntil scene MenuScene\n",
        kFirstPicture));
  }
  // From the event screen, the next level, and back to the event screen.
  void PlayLevel() {
    Game().Run(
        "until shown \"Color now\"\nwait 1\ntap \"Color now\"\nuntil scene WorkbookScene\ndismiss\npaint 100\n"
        "until shown claim\ntap claim\nuntil scene PreparationForHolidays\n");
  }
  // The strip turns every few seconds, so the banner may be on its way out when the tap comes.
  void TapBanner() {
    for (int attempt = 0;; ++attempt) {
      try {
        Game().Run("until shown pfh_banner\ntap pfh_banner\n");
        return;
      } catch (const DriveError&) {
        if (attempt == kTapAttempts) throw;
        Game().Run("wait 0.5\n");
      }
    }
  }

  void ExpectSceneFits(Vec2i size);
  void ExpectNextLevelOpensAfterTheFirstReward(Vec2i size);

  // The scene's item of that id.
  static Handle<PfhViewElement> Item(const std::string& id) {
    const Handle<Node> background = World::Find("environment/pfh_view_element");
    for (const Handle<Node>& child : background ? background->Children() : std::vector<Handle<Node>>{}) {
      const auto item = child->GetComponent<PfhViewElement>();
      if (item && item->Id() == id) return item;
    }
    return nullptr;
  }
};

// The event screen at a screen size: every item of the scene, shown or still to come, stands between the title card
// and the milestones, inside the screen; the scene reaches both of its sides; and the finger hint presses the button
// it stands for. Each size in a test of its own: the screen's density is read once a process.
void HolidayTest::ExpectSceneFits(Vec2i size) {
  m_options.game.window.size = size;
  ASSERT_NO_FATAL_FAILURE(StartPastTheFirstPicture());
  TapBanner();
  Game().Run("until scene PreparationForHolidays\nuntil shown \"Color now\"\nwait 2\n");

  const Rect card = ScreenRect(*World::Find("Canvas/ui/pfh_ui_canvas/top/card"));
  const Rect strip = ScreenRect(*World::Find("Canvas/ui/pfh_ui_canvas/milestones"));
  const Handle<Camera> camera = Camera::Main();
  const Handle<Node> background = World::Find("environment/pfh_view_element");
  ASSERT_TRUE(camera && background);
  int items = 0;
  for (const Handle<Node>& child : background->Children()) {
    const auto item = child->GetComponent<PfhViewElement>();
    if (!item) continue;
    ++items;
    const Vec3 at = camera->WorldToScreen(child->Position());
    EXPECT_GT(at.y, strip.Max().y) << item->Id() << " stands above the milestones";
    EXPECT_LT(at.y, card.y) << item->Id() << " stands below the title card";
    EXPECT_GT(at.x, 0) << item->Id();
    EXPECT_LT(at.x, Screen::Width()) << item->Id();
  }
  EXPECT_GT(items, 10);

  // Above the strip, in the snow and the sky below the card, the screen's edges show the scene, not the camera's bare
  // colour (the same as the sky's top).
  const Bitmap shot = Game().Screenshot();
  const Color32 bare = camera->Background().ToBytes();
  for (const float y : {strip.Max().y + 4, (strip.Max().y + card.y) / 2}) {
    for (const int x : {0, shot.width - 1}) {
      const Color32 seen = shot.At(x, static_cast<int>(y));
      const int difference = std::abs(seen.r - bare.r) + std::abs(seen.g - bare.g) + std::abs(seen.b - bare.b);
      EXPECT_GT(difference, 30) << "the scene reaches the side at (" << x << ", " << y << ")";
    }
  }

  // Once it starts, the pointing finger presses the colour-now button with its tip, where its picture is held, and
  // does not point past it at the strip's present.
  Game().Run("wait 2.5\n");
  const Handle<Node> hand = World::Find("Canvas/ui/pfh_ui_canvas/bottom/finger/hand");
  ASSERT_TRUE(hand);
  const Vec2 tip = LocalToScreen(*hand, Vec2(0));
  const Rect button = ScreenRect(*World::Find("Canvas/ui/pfh_ui_canvas/bottom/color_now"));
  EXPECT_NEAR(tip.x, button.Center().x, 1);
  EXPECT_NEAR(tip.y, button.Center().y, 1);
  EXPECT_LT(ScreenRect(*hand).Center().y, tip.y) << "the hand rests below its tip";
}

TEST_F(HolidayTest, OnAPhoneTheSceneStandsBetweenTheTitleAndTheMilestones) { ExpectSceneFits({540, 960}); }

TEST_F(HolidayTest, OnATallPhoneTheSceneStandsBetweenTheTitleAndTheMilestones) { ExpectSceneFits({540, 1200}); }

TEST_F(HolidayTest, OnATabletTheSceneStandsBetweenTheTitleAndTheMilestonesAndReachesTheSides) {
  ExpectSceneFits({768, 1024});
}

TEST_F(HolidayTest, AFirstPictureBringsTheEventWhoseFirstMilestoneOpensAPresentGrantedOnce) {
  HeldContentHost host;
  m_options.game.window.size = {540, 960};
  m_options.game.application.contentHost = host.Base();
  Start().Run("until scene MenuScene\nwait 3\n");
  EXPECT_FALSE(Game().IsShown("pfh_banner")) << "no event before a first finished picture";
  EXPECT_EQ(host.HeldRequests(), 0);

  FinishFirstPicture();
  TapBanner();
  // On a loaded machine the popup may take a few frames more than the tap: wait for it, not for a set time.
  Game().Until([] { return UIManager::Instance().IsPopupShown<PfhResourcesIsLoadingPopup>(); },
               "the loading popup shows");
  ASSERT_GT(host.HeldRequests(), 0) << "the event's pictures are still on their way";
  EXPECT_EQ(World::FindComponent<PfhUiCanvas>(), nullptr);

  // Once the pictures are in, the screen opens by itself and the loading popup goes.
  host.Release();
  Game().Run("until scene PreparationForHolidays\nuntil shown \"Continue\"\nwait 1\n");
  EXPECT_FALSE(UIManager::Instance().GetUiElement<PfhResourcesIsLoadingPopup>());
  // Three pages: two lead on, the third closes the tutorial for good.
  Game().Run("tap \"Continue\"\nwait 1\ntap \"Continue\"\nwait 1\ntap \"OK\"\nwait 1\n");
  EXPECT_FALSE(HasPopup("pfh_tutorial"));
  EXPECT_TRUE(AppData::PfhTutorialCompleted.Get());
  ASSERT_TRUE(Item("bare_tree"));
  EXPECT_FALSE(Item("gift_left")->IsShown());

  const auto boosters = DataManager::Instance().BoostersData();
  const int wands = boosters->Wands;
  const size_t opened = AppData::OpenedBonusPictures.Get().size();
  PlayLevel();
  PlayLevel();
  EXPECT_EQ(boosters->Wands, wands);
  // The milestone's last level: the present opens, the scene fills and the reward shows what was granted.
  PlayLevel();
  const int granted = wands + 2;
  EXPECT_EQ(boosters->Wands, granted) << "granted at the completion, before any popup";
  EXPECT_EQ(AppData::OpenedBonusPictures.Get().size(), opened + 1);
  const std::string gift = AppData::OpenedBonusPictures.Get().front();
  UntilPopup("ops_reward_popup");
  EXPECT_TRUE(Item("gift_left")->IsShown());
  EXPECT_TRUE(Item("candle")->IsShown());
  const auto strip = World::FindComponent<PfhUiCanvas>()->GetMilestonesScrollView();
  EXPECT_EQ(strip->GetItemView(0)->CurrentState(), MilestonesScrollItemView::State::Completed);
  EXPECT_EQ(strip->GetItemView(1)->CurrentState(), MilestonesScrollItemView::State::Active);
  // The present burst at the height it stands at in the strip (which has since scrolled on to the next one), not
  // somewhere in the scene above it.
  const Handle<Node> burst = World::Find("environment/change_scene_animations/present");
  ASSERT_TRUE(burst);
  EXPECT_NEAR(Camera::Main()->WorldToScreen(burst->Position()).y, strip->GetItemView(0)->PresentScreenCentre().y, 1);
  EXPECT_EQ(StoredProgress().PendingMilestoneReward, PfhEventProgress::kNoPendingReward);
  Game().Run("dismiss\nwait 1\n");

  // A new start neither grants it again nor shows it again.
  Restart().Run("until scene MenuScene\nwait 5\n");
  EXPECT_FALSE(HasPopup("ops_reward_popup"));
  EXPECT_EQ(DataManager::Instance().BoostersData()->Wands, granted);
  EXPECT_EQ(AppData::OpenedBonusPictures.Get().size(), opened + 1);

  // A day after the end, the time-is-up window shows once, and the event's files go but the unlocked picture stays.
  m_options.now = EventTime("TimeToFinish").AddDays(1);
  Restart().Run("until scene MenuScene\n");
  UntilPopup("pfh_event_over_window");
  Game().Run("tap \"OK\"\nwait 3\n");
  EXPECT_FALSE(Game().IsShown("pfh_banner"));
  EXPECT_FALSE(fs::exists(EventFolder()));
  EXPECT_FALSE(fs::exists(Downloads() / "20261201_pfh_snowflake.ast"));
  EXPECT_TRUE(fs::exists(Downloads() / (gift + ".ast")));
  EXPECT_THAT(AppData::OpenedBonusPictures.Get(), testing::Contains(gift));
  m_options.now = *m_options.now + TimeSpan::FromHours(1);
  Restart().Run("until scene MenuScene\nwait 5\n");
  EXPECT_FALSE(HasPopup("pfh_event_over_window"));
}

// Offline, a tap on the banner while the event's pictures are still coming only says so; the loading goes on, and
// once it is done a tap opens the screen.
TEST_F(HolidayTest, ATapWithoutInternetWhileThePicturesLoadOnlySaysSo) {
  HeldContentHost host;
  m_options.game.window.size = {540, 960};
  m_options.game.application.contentHost = host.Base();
  AppData::PfhTutorialCompleted.Set(true);
  Start().Run("until scene MenuScene\n");
  FinishFirstPicture();
  Game().Run("until shown pfh_banner\nonline 0\n");
  TapBanner();
  UntilPopup("g_event_no_connection");
  EXPECT_FALSE(UIManager::Instance().GetUiElement<PfhResourcesIsLoadingPopup>());
  Game().Run("dismiss\nonline 1\n");
  host.Release();
  Game().Until([&] { return fs::exists(Downloads() / "20261201_pfh_snowflake.ast"); }, "the pictures come");
  Game().Run("wait 2\n");
  TapBanner();
  Game().Run("until scene PreparationForHolidays\n");
}

// A level whose picture cannot be opened (gone from the device, and no connection) brings the player back to the
// event screen with the error popup, and the picture is fetched again, so that the next press opens the level.
TEST_F(HolidayTest, ALevelWhosePictureCannotOpenReturnsToTheScreenAndIsFetchedAgain) {
  m_options.game.window.size = {540, 960};
  ASSERT_NO_FATAL_FAILURE(StartPastTheFirstPicture());
  TapBanner();
  Game().Run("until scene PreparationForHolidays\nuntil shown \"Color now\"\nwait 1\nonline 0\n");
  const fs::path level = Downloads() / "20261201_pfh_snowflake.ast";
  ASSERT_TRUE(fs::remove(level));
  Game().Run("tap \"Color now\"\nuntil scene WorkbookScene\nuntil scene PreparationForHolidays\n");
  UntilPopup("g_event_smth_wrong");
  Game().Run("online 1\n");
  Game().Until([&] { return fs::exists(level); }, "the level's picture is fetched again");
  Game().Run("dismiss\nwait 1\ntap \"Color now\"\nuntil scene WorkbookScene\nwait 2\ndismiss\n");
  EXPECT_EQ(Game().State().value("picture", ""), "20261201_pfh_snowflake");
}

// The content that comes with the game runs both events through the month, whatever the date: each comes once the
// first picture is finished, without a restart.
TEST_F(HolidayTest, FarFromTheBuildBothEventsComeWithTheFirstFinishedPicture) {
  ASSERT_TRUE(m_options.SetNow("2030-03-05T10:00:00"));
  Start().Run("until scene MenuScene\nwait 3\ndismiss\n");
  EXPECT_FALSE(Game().IsShown("tab_event"));
  EXPECT_FALSE(Game().IsShown("pfh_banner"));
  FinishFirstPicture();
  Game().Run("wait 2\ndismiss\n");
  EXPECT_TRUE(Game().IsShown("tab_event"));
  TapBanner();
  Game().Run("until scene PreparationForHolidays\n");
}

// The reward is granted when the level is done, so a game closed before the present opens shows it at the next
// start, in the library, and never grants it twice.
TEST_F(HolidayTest, AMilestoneFinishedJustBeforeTheGameClosedShowsItsRewardOnceAtTheNextStart) {
  fs::create_directories(EventFolder());
  PfhEventProgress progress;
  progress.ThroughLevelIdx = 2;
  progress.CompletedLevels = 2;
  ASSERT_TRUE(Serializer::SaveToFile((EventFolder() / "progress.bin").string(), progress));
  ASSERT_NO_FATAL_FAILURE(StartPastTheFirstPicture());
  TapBanner();
  Game().Run("until scene PreparationForHolidays\nwait 2\n");
  const int wands = DataManager::Instance().BoostersData()->Wands;
  Game().Run(
      "until shown \"Color now\"\nwait 1\ntap \"Color now\"\nuntil scene WorkbookScene\ndismiss\n"
      "wheel 270 360 3\nwait 1\ndismiss\npaint 100\nuntil shown claim\n");
  EXPECT_EQ(DataManager::Instance().BoostersData()->Wands, wands + 2);
  EXPECT_EQ(StoredProgress().PendingMilestoneReward, 0);

  Restart().Run("until scene MenuScene\n");
  UntilPopup("ops_reward_popup");
  EXPECT_EQ(DataManager::Instance().BoostersData()->Wands, wands + 2);
  EXPECT_EQ(StoredProgress().PendingMilestoneReward, PfhEventProgress::kNoPendingReward);
  Game().Run("dismiss\nwait 1\n");
  Restart().Run("until scene MenuScene\nwait 5\n");
  EXPECT_FALSE(HasPopup("ops_reward_popup"));
  EXPECT_EQ(DataManager::Instance().BoostersData()->Wands, wands + 2);
}

// The last level is the largest picture: on a tablet, the cells of its bottom row under the centre button come clear
// of it only once the board is zoomed in further than a notch, and every one of them is coloured.
TEST_F(HolidayTest, OnATabletEveryCellOfTheLastLevelIsReachedAndColoured) {
  m_options.game.window.size = {768, 1024};
  ASSERT_NO_FATAL_FAILURE(StandBeforeTheLastLevel());
  ASSERT_NO_FATAL_FAILURE(StartPastTheFirstPicture());
  TapBanner();
  Game().Run("until scene PreparationForHolidays\nwait 2\n");
  PlayLevel();
  EXPECT_TRUE(StoredProgress().IsCompleted);
}

// The button rests while the first milestone's present opens (some four seconds) and under its reward; once the
// reward has been taken, it opens the next level. Each size in a test of its own, as above.
void HolidayTest::ExpectNextLevelOpensAfterTheFirstReward(Vec2i size) {
  m_options.game.window.size = size;
  ASSERT_NO_FATAL_FAILURE(StartPastTheFirstPicture());
  TapBanner();
  Game().Run("until scene PreparationForHolidays\n");
  for (int level = 0; level < 3; ++level) PlayLevel();
  // A press while the present opens does nothing, and leaves nothing behind for the next one.
  Game().Run("wait 1\ntap \"Color now\"\nwait 0.5\n");
  EXPECT_EQ(Game().State().value("scene", ""), "PreparationForHolidays");
  UntilPopup("ops_reward_popup");
  Game().Run("wait 1\ntap \"Continue\"\nwait 1\ntap \"Get reward\"\nuntil gone ops_reward_popup\nwait 1\n");
  PlayLevel();
  EXPECT_EQ(StoredProgress().ThroughLevelIdx, 4);
  EXPECT_EQ(StoredProgress().CompletedLevels, 1);
}

TEST_F(HolidayTest, OnATabletTheButtonOpensTheNextLevelAfterTheFirstMilestonesReward) {
  ExpectNextLevelOpensAfterTheFirstReward({768, 1024});
}

TEST_F(HolidayTest, OnAPhoneTheButtonOpensTheNextLevelAfterTheFirstMilestonesReward) {
  ExpectNextLevelOpensAfterTheFirstReward({540, 960});
}

// A level left half done stays: the next press offers to go on with it, over a preview of its cells as crisp as the
// works' other previews, and going on reopens it where it was left.
TEST_F(HolidayTest, ALevelLeftUnfinishedIsOfferedToGoOnOverACrispPreview) {
  m_options.game.window.size = {540, 960};
  ASSERT_NO_FATAL_FAILURE(StartPastTheFirstPicture());
  TapBanner();
  // A new level's "play" is reported once the level is entered, behind the screen's fade, not as the button is pressed.
  const std::filesystem::path analytics = m_options.game.application.dataFolder / "device" / "analytics.jsonl";
  const auto plays = [&analytics] {
    const std::string text = ReadTextFile(analytics);
    int count = 0;
    for (size_t at = text.find(R"("action":"play")"); at != std::string::npos;
         at = text.find(R"("action":"play")", at + 1))
      ++count;
    return count;
  };
  Game().Run("until scene PreparationForHolidays\nuntil shown \"Color now\"\nwait 1\ntap \"Color now\"\nwait 0.05\n");
  EXPECT_EQ(plays(), 0) << "the fade is still closing";
  Game().Run("until scene WorkbookScene\nwait 0.5\n");
  EXPECT_EQ(plays(), 1);
  Game().Run(
      "dismiss\npaint 30\nwait 1\nback\nuntil scene PreparationForHolidays\n"
      "until shown \"Color now\"\nwait 1\ntap \"Color now\"\n");
  UntilPopup("ActionSheet");
  const Handle<ImageActionSheetPopup> sheet = World::FindComponent<ImageActionSheetPopup>();
  ASSERT_TRUE(sheet && sheet->Material);
  const auto preview = sheet->Material->GetTexture(ActionSheetPopup::ResTexId);
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->Filter(), TextureFilter::Point);
  Game().Run("wait 1\ntap \"Continue\"\nuntil scene WorkbookScene\nwait 2\ndismiss\n");
  EXPECT_NEAR(Game().State().value("percent", 0.0), 30, 2);
}

TEST_F(HolidayTest, AMissingStoredBundleShowsOnePopupAndTheLastLevelOpensTheCompletedScreen) {
  ASSERT_NO_FATAL_FAILURE(StandBeforeTheLastLevel());
  ASSERT_NO_FATAL_FAILURE(StartPastTheFirstPicture());
  Game().Run("until shown pfh_banner\nwait 3\n");

  // The stored balance bundle is gone: one popup, and the event loads its resources again.
  ASSERT_TRUE(fs::remove(EventFolder() / kBalanceBundle));
  TapBanner();
  Game().Run("wait 2\n");
  EXPECT_EQ(std::ranges::count(Popups(), "g_event_smth_wrong"), 1);
  EXPECT_EQ(Game().State().value("scene", ""), "MenuScene");
  Game().Until([&] { return fs::exists(EventFolder() / kBalanceBundle); }, "the balance bundle is fetched again");
  Game().Run("dismiss\nwait 3\n");

  // The last level completes the event: its screen opens completed, with no level left to look up.
  TapBanner();
  Game().Run("until scene PreparationForHolidays\nwait 2\n");
  PlayLevel();
  // The last present opens, and the strip goes once the scene is full.
  Game().Run("until gone milestones/view\nwait 1\n");
  EXPECT_TRUE(StoredProgress().IsCompleted);
  EXPECT_TRUE(Game().IsShown("\"Home\""));
  EXPECT_FALSE(Game().IsShown("\"Color now\""));
  EXPECT_FALSE(HasPopup("g_event_smth_wrong"));
  // The last milestone's reward waits for the closing popup, in the library.
  EXPECT_FALSE(HasPopup("ops_reward_popup"));
  Game().Run("tap \"Home\"\nuntil scene MenuScene\n");
  UntilPopup("ops_reward_popup");
  // It is the closing popup, marked shown at once; the reward it shows stays pending in the file, which goes with the
  // folder once the event is over.
  Game().Run("wait 1\n");
  EXPECT_TRUE(Game().IsShown("\"The holidays are ready!\""));
  EXPECT_TRUE(StoredProgress().ResultPopupShown);
  EXPECT_EQ(StoredProgress().PendingMilestoneReward, 3);
}

// A player who finished a picture and deleted it has played: the event begins at the start, with no new picture.
TEST_F(HolidayTest, APictureFinishedAndDeletedBeforeLetsTheEventBegin) {
  {
    StoreBeforeStart opened(m_options.game.application.dataFolder);
    SavedWorksList& store = opened.store;
    auto picture = std::make_shared<ImageInfo>();
    picture->Id = kFirstPicture;
    const auto work =
        store.Save(picture, EncodePng(Bitmap::Filled(4, 4, {10, 20, 30, 255})), 5, nullptr, true, false, false);
    ASSERT_TRUE(work);
    store.Delete(work->Id);
    ASSERT_FALSE(store.GetCompletedImagesCountAtLeast(1, false));
  }
  Start().Run("until scene MenuScene\nwait 2\ndismiss\nuntil shown pfh_banner\n");
}

// The event reaches the works of its pictures through its saves service: it goes on with the first work of a level,
// and a level played again leaves none of its works behind. Clearing a library spares the bonus pictures it gives.
TEST_F(HolidayTest, TheEventsSavesServiceGoesOnWithTheFirstWorkAndDeletesEveryWorkOfALevel) {
  Start().Run("until scene MenuScene\n");
  const auto saves = ServicesContainer::Container().Single<ISavesService>();
  const std::shared_ptr<SavedWorksList> store = MainManager::Instance()->GetSavedWorksList();
  ASSERT_TRUE(saves && store);
  auto level = std::make_shared<ImageInfo>();
  level->Id = "20261220_level";
  auto gift = std::make_shared<BonusImageInfo>();
  gift->Id = "20261220_gift";
  EXPECT_FALSE(saves->Load(level)) << "no work yet";

  for (const std::shared_ptr<ImageInfo>& picture : {level, level, level, std::shared_ptr<ImageInfo>(gift)}) {
    store->Save(picture, EncodePng(Bitmap::Filled(4, 4, {10, 20, 30, 255})), 1, nullptr, false, false, false);
  }
  const auto* rows = store->GetSavedWorkInfoById(level->Id);
  ASSERT_TRUE(rows && rows->size() == 3);
  const auto first = saves->Load(level);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Id, rows->front()->Id);

  saves->DeleteSave(level);
  EXPECT_FALSE(store->SaveOfImageIdExists(level->Id)) << "all three works go";

  store->Save(level, EncodePng(Bitmap::Filled(4, 4, {10, 20, 30, 255})), 1, nullptr, false, false, false);
  auto library = std::make_shared<ImagesInfo>();
  library->Add(level);
  library->Add(gift);
  saves->DeleteAllSaves(library);
  EXPECT_FALSE(store->SaveOfImageIdExists(level->Id));
  EXPECT_TRUE(store->SaveOfImageIdExists(gift->Id));
}

}  // namespace
}  // namespace dotloom
