// The shipped themed event played through its first targets: the bar in the event tab and on the win screen.
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>
#include <set>

#include "base/calendar_month.h"
#include "base/files.h"
#include "engine/assets/embedded_files.h"
#include "engine/assets/image_codec.h"
#include "engine/scene/world.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout/layout_element.h"
#include "engine/ui/text.h"
#include "game/catalogue/data_manager.h"
#include "game/coloring/boosters_data.h"
#include "game/coloring/session/new_workbook_manager.h"
#include "game/core/app_data/app_data.h"
#include "game/core/app_data/player_prefs_wrapper.h"
#include "game/core/main_manager.h"
#include "game/liveops/event_manager.h"
#include "game/liveops/themed_popups.h"
#include "game/liveops/themed_progress_bar.h"
#include "game/menu/banners/event_banner.h"
#include "game/menu/tabs/library_tabs.h"
#include "game/saves/saved_works_list.h"
#include "game/ui/window_manager.h"
#include "game/ui/windows/ui_manager.h"
#include "game/winscreen/next_picture_element.h"
#include "game/winscreen/win_window.h"
#include "scenarios/scenario_fixture.h"

namespace dotloom {
namespace {

// The first target's three pictures, then the second target's first.
constexpr const char* kPictures[] = {"20261101090300_ocean_reef_tropical_fish", "20261101090200_ocean_reef_blowfish",
                                     "20261101090100_ocean_reef_fish", "20261101090600_ocean_shells_spiral_shell"};

class ThemedEventTest : public ScenarioTest {
 protected:
  // Starts the game with the shipped event dated the month before the clock's, so that it has ended; answers its
  // definition.
  Json StartWithAnEndedEvent() {
    const auto shipped = TryReadFile(EmbeddedFiles::Root() / "event.bin");
    EXPECT_TRUE(shipped);
    Json definition = shipped ? Json::parse(std::string(shipped->begin(), shipped->end())) : Json::object();
    DateThemedEvent(definition, CalendarMonth::Of(DateTime(2030, 2, 10)));
    m_options.game.application.deviceFile = m_folder.Path() / "facts.json";
    WriteFileAtomically(m_options.game.application.deviceFile,
                        Json{{"remote", {{"event_config", ToJsonText(definition)}}}}.dump());
    Start().Run("until scene MenuScene\nwait 1\ndismiss\n");
    return definition;
  }
  void Colour(const char* picture) {
    Game().Run(
        fmt::format("open {}\ndismiss\npaint 100\nuntil shown completion/skip/button\nwait 0.3\n"
                    "tap completion/skip/button\nwait 0.5\n",
                    picture));
  }
  void BackToMenu() {
    Game().Run("until shown claim\nwait 0.5\ntap claim\nwait 4\nback\nuntil scene MenuScene\nwait 2\ndismiss\n");
  }
  static std::string TextOf(const Handle<Node>& node) {
    return node && node->IsActiveInTree() ? node->GetComponent<Text>()->GetText() : std::string();
  }
};

// Each opening of a started event picture is an attempt, kept in its work's file even when nothing is coloured.
TEST_F(ThemedEventTest, OpeningAStartedEventPictureCountsAnAttemptThatIsKept) {
  Start().Run("until scene MenuScene\nwait 1\ndismiss\n");
  Colour(kPictures[1]);  // A first finished picture starts the event.
  BackToMenu();
  Game().Run(fmt::format("open {}\ndismiss\npaint 5\nback\nuntil scene MenuScene\n", kPictures[0]));
  const auto attempts = [&] {
    const auto works = MainManager::Instance()->GetSavedWorksList();
    const std::optional<std::string> id = works->LastSaveOfImageId(kPictures[0]);
    const auto work = id ? works->LoadById(*id) : nullptr;
    return work ? work->AttemptsCount : -1;
  };
  const int first = attempts();
  Close();
  Start().Run(fmt::format("until scene MenuScene\nopen {}\nwait 1\n", kPictures[0]));
  const float painted = Game().State().value("percent", 0.0f);
  ASSERT_EQ(NewWorkbookManager::Instance()->GetSavedWork()->AttemptsCount, first + 1) << "counted in memory";
  Game().Run("back\nuntil scene MenuScene\n");
  Close();
  Start().Run("until scene MenuScene\n");
  EXPECT_EQ(attempts(), first + 1);
  Game().Run(fmt::format("open {}\nwait 1\n", kPictures[0]));
  EXPECT_FLOAT_EQ(Game().State().value("percent", 0.0f), painted) << "the rest of the work as it was";
}

TEST_F(ThemedEventTest, TheThirdPictureFliesItsBoxAndFourOfThreeThreeThreeFillTheBarPastTheFirstBox) {
  Start().Run("until scene MenuScene\nwait 1\ndismiss\n");
  // The win screen's bar counts the new picture as shown as soon as its fill starts: a player who leaves while the
  // first box beats does not see the same fill again.
  Game().Run(
      fmt::format("open {}\ndismiss\npaint 100\nuntil shown completion/skip/button\nwait 0.3\n"
                  "tap completion/skip/button\n",
                  kPictures[0]));
  Handle<Animator> pulse;
  for (int step = 0; step < 300 && !(pulse && pulse->CurrentClip() == "reward_box_pulse"); ++step) {
    Game().Run("wait 0.02\n");
    const Handle<WinWindow> win = World::FindComponent<WinWindow>();
    const Handle<UIEventProgress> bar = win ? win->GetNode()->GetComponentInChildren<UIEventProgress>() : nullptr;
    const Handle<Node> box = bar ? bar->GetNode()->Find("progress/bar/box0") : nullptr;
    pulse = box ? box->GetComponent<Animator>() : nullptr;
  }
  ASSERT_TRUE(pulse && pulse->CurrentClip() == "reward_box_pulse") << "the bar fills up to the first box";
  EXPECT_FALSE(EventManager::Instance().GetEventAnimationShow());
  Game().Run("wait 0.5\n");
  BackToMenu();
  Colour(kPictures[1]);
  BackToMenu();

  // The third picture completes the first target: the bar fills up to its box, which flies to the window's middle
  // and grows there before the rewards open.
  const auto boosters = DataManager::Instance().BoostersData();
  ASSERT_TRUE(boosters);
  const int bombs = boosters->Bombs, wands = boosters->Wands;
  const auto bonusPictures = AppData::OpenedBonusPictures.Get();
  Colour(kPictures[2]);
  // The first target's reward, two bombs and a wand, is granted once, as its third picture is completed.
  EventManager& event = EventManager::Instance();
  const std::string name = event.GetEventInfo()->NameEvent;
  EXPECT_TRUE(PlayerPrefsWrapper::GetBool(name + "reward00"));
  EXPECT_EQ(boosters->Bombs, bombs + 2);
  EXPECT_EQ(boosters->Wands, wands + 1);
  EXPECT_EQ(AppData::OpenedBonusPictures.Get(), bonusPictures) << "a reward of boosters opens no picture";
  EXPECT_FALSE(PlayerPrefsWrapper::GetBool(name + "_badge"));
  EXPECT_THAT(event.GetEventReward().RewardBoosters, testing::ElementsAre(2, 1));
  EXPECT_EQ(boosters->Bombs, bombs + 2) << "asked again, the reward is not granted twice";
  const Handle<WinWindow> win = World::FindComponent<WinWindow>();
  ASSERT_TRUE(win);
  const Handle<UIEventProgress> progress = win->GetNode()->GetComponentInChildren<UIEventProgress>();
  ASSERT_TRUE(progress) << "the win screen of an event picture shows the event bar";
  const Handle<Node> bar = progress->GetNode();
  const Handle<Node> box = bar->Find("progress/bar/box0");
  const Rect window = ScreenRect(*win->GetNode());
  float largest = 0;
  bool reachedMiddle = false;
  for (int step = 0; step < 100 && !Game().IsShown("\"Collect\""); ++step) {
    Game().Run("wait 0.1\n");
    if (!box || box->Parent() == bar->Find("progress/bar")) continue;
    const Rect flying = ScreenRect(*box);
    largest = std::max(largest, flying.width);
    reachedMiddle |= std::abs(flying.Center().y - window.Center().y) < window.height * 0.05f;
  }
  EXPECT_GT(largest, ScreenRect(*bar->Find("progress/bar/box1")).width * 3) << "the box grows as it flies";
  EXPECT_TRUE(reachedMiddle);
  EXPECT_EQ(TextOf(bar->Find("progress/count")), "3/9");
  Game().Run("tap \"Collect\"\nwait 0.5\n");
  EXPECT_EQ(box->Parent(), bar->Find("progress/bar")) << "the box is back on the bar";
  BackToMenu();

  Colour(kPictures[3]);
  BackToMenu();
  Game().Run("tap \"Event\"\nwait 2\n");
  const Handle<Node> tab = World::Find("event_bar");
  ASSERT_TRUE(tab);
  EXPECT_EQ(TextOf(tab->Find("progress/count")), "4/9");
  EXPECT_TRUE(tab->Find("progress/bar/box0/check")->IsActiveInTree()) << "the first target is reached";
  EXPECT_EQ(TextOf(tab->Find("progress/bar/box1/number")), "6");
  EXPECT_EQ(TextOf(tab->Find("progress/bar/box2/number")), "9");
  // A third of the bar for the first box, and a third of the second segment for one of its three pictures.
  const Rect track = ScreenRect(*tab->Find("progress/bar"));
  EXPECT_NEAR(ScreenRect(*tab->Find("progress/bar/fill")).width / track.width, 0.34f + 0.33f / 3, 0.01f);
  // Rows that scroll under the bar stay hidden in the gap above it: a strip in the list's colour fills that gap.
  const Handle<Node> list = World::Find("event_list");
  const Handle<Node> back = list->Find("event_bar_back");
  ASSERT_TRUE(back);
  const Rect gap = ScreenRect(*back), card = ScreenRect(*tab), whole = ScreenRect(*list);
  EXPECT_EQ(back->GetComponent<Graphic>()->GetColor(), list->GetComponent<Graphic>()->GetColor());
  EXPECT_LE(gap.x, whole.x);
  EXPECT_GE(gap.x + gap.width, whole.x + whole.width);
  EXPECT_TRUE(gap.Overlaps(card)) << "it reaches under the bar";
  EXPECT_TRUE(std::abs(gap.y - whole.y) < 1 || std::abs(gap.Max().y - whole.Max().y) < 1) << "from the list's edge";
}

// Works completed away from the event's bar (a cloud restore, a generated save) still move the tab on: a rebuild of
// the tab works out the open pictures afresh.
TEST_F(ThemedEventTest, ARebuiltTabShowsTheNextStageOnceTheFirstIsDoneElsewhere) {
  Start().Run("until scene MenuScene\nwait 1\ndismiss\n");
  const auto complete = [](const std::shared_ptr<ImageInfo>& picture) {
    MainManager::Instance()->GetSavedWorksList()->Save(picture, EncodePng(Bitmap::Filled(4, 4, {10, 20, 30, 255})), 1,
                                                       nullptr, true, false, false);
  };
  // The event opens to a player who has finished a picture.
  complete(DataManager::Instance().GetLoadedImages()->Images().front());
  PlayerPrefsWrapper::SetBool("EventTutor", true);  // Seen in an earlier event.
  Game().Run("wait 2\ntap \"Event\"\nwait 2\n");
  const Handle<EventView> tab = World::FindComponent<EventView>();
  ASSERT_TRUE(tab);
  const EventManager& event = EventManager::Instance();
  const auto ids = [](const auto& pictures) {
    std::set<std::string> set;
    for (const auto& picture : pictures) set.insert(picture->Id);
    return set;
  };
  const std::set<std::string> first = ids(event.GetImageInStage(0)), second = ids(event.GetImageInStage(1));
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(ids(tab->Images()), first) << "the first stage's pictures";
  for (const auto& picture : event.GetImageInStage(0)) complete(picture);
  // A library setting changed: every list is rebuilt.
  AppData::ChangePopupState().Raise();
  Game().Run("wait 1\n");
  const std::set<std::string> shown = ids(tab->Images());
  EXPECT_TRUE(std::ranges::includes(shown, second)) << "the second stage opens";
}

// A picture of an event that has ended, coloured afterwards, has the plain win screen: no bar with no time left.
TEST_F(ThemedEventTest, AnEndedEventsPictureHasNoEventBarOnItsWinScreen) {
  const Json definition = StartWithAnEndedEvent();
  Colour(kPictures[0]);
  const Handle<WinWindow> win = World::FindComponent<WinWindow>();
  ASSERT_TRUE(win);
  ASSERT_TRUE(win->SavedWork() && win->SavedWork()->IsEventImage) << "a picture of the event's packs";
  Game().Run("wait 2\n");
  EXPECT_FALSE(win->GetNode()->Find("next/event_progress")->IsActiveInTree());
  EXPECT_TRUE(win->GetNode()->Find("next/title")->IsActiveInTree()) << "the suggestions' title, as for any picture";
}

// The library's event banner shows the running event's face, its texts filled and the time left ticking, which stops
// once every picture is done; a banner made then shows the completed face.
TEST_F(ThemedEventTest, TheEventBannerShowsTheFaceOfWhereThePlayerStands) {
  Start().Run("until scene MenuScene\nwait 1\ndismiss\n");
  const auto complete = [](const std::shared_ptr<ImageInfo>& picture) {
    MainManager::Instance()->GetSavedWorksList()->Save(picture, EncodePng(Bitmap::Filled(4, 4, {10, 20, 30, 255})), 1,
                                                       nullptr, true, false, false);
  };
  complete(DataManager::Instance().GetLoadedImages()->Images().front());
  Game().Run("wait 3\n");
  const Handle<TopBannerEvent> banner = World::FindComponent<TopBannerEvent>();
  ASSERT_TRUE(banner) << "the running event has its banner";
  const Handle<Node> root = banner->GetNode();
  EXPECT_TRUE(root->Find("active")->IsActiveSelf());
  EXPECT_FALSE(root->Find("complete")->IsActiveSelf());
  EXPECT_EQ(TextOf(root->Find("active/time/ends")), "Ends in");
  EXPECT_EQ(TextOf(root->Find("active/open/row/label")), "Play");
  EXPECT_EQ(TextOf(root->Find("active/heading")), "The event is on");
  EXPECT_THAT(TextOf(root->Find("active/time/row/left")), testing::MatchesRegex(".*[0-9].*")) << "the time left";

  for (int stage = 0; stage < std::ssize(EventManager::Instance().GetEventInfo()->Stages); ++stage) {
    for (const auto& picture : EventManager::Instance().GetImageInStage(stage)) complete(picture);
  }
  Game().Run("wait 6\n");  // The banner looks again at whether the event is complete,
  const Handle<Node> left = root->Find("active/time/row/left");
  left->GetComponent<Text>()->SetText("-");
  Game().Run("wait 2\n");
  EXPECT_EQ(TextOf(left), "-") << "and stops ticking the time left once it is";
  const Handle<Node> made = root->Clone(root->Parent());
  Game().Run("wait 0.2\n");
  EXPECT_FALSE(made->Find("active")->IsActiveSelf());
  EXPECT_TRUE(made->Find("complete")->IsActiveSelf());
  EXPECT_EQ(TextOf(made->Find("complete/praise")), "Every target reached!");
  EXPECT_EQ(TextOf(made->Find("complete/soon")), "A new event comes soon");
  EXPECT_EQ(TextOf(made->Find("complete/heading")), "The event is on");
}

// When nothing of the event is left to suggest (every other picture of it finished, no next target), the win screen
// of its last picture suggests the library's pictures, still framed as the event's row.
TEST_F(ThemedEventTest, WithNothingOfTheEventLeftItsRowSuggestsTheLibrarysPictures) {
  Start().Run("until scene MenuScene\nwait 1\ndismiss\n");
  EventManager& event = EventManager::Instance();
  const auto works = MainManager::Instance()->GetSavedWorksList();
  const Bytes preview = EncodePng(Bitmap::Filled(4, 4, {10, 20, 30, 255}));
  std::vector<std::shared_ptr<ImageInfo>> pictures;
  for (int stage = 0; stage < std::ssize(event.GetEventInfo()->Stages); ++stage) {
    for (const auto& picture : event.GetImageInStage(stage)) pictures.push_back(picture);
  }
  ASSERT_GT(pictures.size(), 1u);
  const std::shared_ptr<ImageInfo> last = pictures.back();  // Of the last stage's last target.
  pictures.pop_back();
  for (const auto& picture : pictures) works->Save(picture, preview, 1, nullptr, true, false, false);
  Game().Run("wait 3\n");     // The event looks again at the player's works.
  event.OnPictureComplete();  // The player's place moves on to the last target.
  ASSERT_FALSE(event.IsEventComplete());
  ASSERT_TRUE(event.GetImagesInNextTarget().empty());

  // The last picture's win screen, its work not yet finished.
  const std::shared_ptr<SavedWorkData> work = works->Save(last, preview, 1, nullptr, false, false, false);
  ASSERT_TRUE(work);
  work->IsEventImage = true;
  const Handle<WinWindow> win = WindowManager::Instance()->OpenWinWindow(work);
  ASSERT_TRUE(win);
  win->Init(work, "easy", false, 0.5f, false, ResponseResult::None);
  Game().Run("wait 2\n");
  EXPECT_TRUE(win->IsEventRow()) << "the suggestions are still the event's";
  for (const char* name : {"cell_0", "cell_1"}) {
    const Handle<Node> cell = win->GetNode()->Find(std::string("next/row/") + name);
    const auto suggestion = cell->GetComponent<WinWindowNextPictureElement>()->Picture();
    ASSERT_TRUE(suggestion) << name;
    EXPECT_FALSE(event.IsEventImage(*suggestion)) << name << ": one of the library's";
    EXPECT_FLOAT_EQ(cell->GetComponent<LayoutElement>()->GetLayoutSizes(Axis::Horizontal).preferred, cell->Size().y)
        << name << ": square, as the event's cells are";
  }
}

// After the end, with the start popup seen, the over popup waits its turn behind another popup and opens as soon as
// that one goes; the event counts as expired only once it has opened.
TEST_F(ThemedEventTest, TheOverPopupOpensAsSoonAsTheOneOnTopGoesAndTheEventExpiresThen) {
  const Json definition = StartWithAnEndedEvent();
  const std::string name = definition["NameEvent"].get<std::string>();
  // The player saw the event run.
  PlayerPrefsWrapper::SetBool(name + "_started", true);
  PlayerPrefsWrapper::SetBool(name + "EventStart", true);
  const Handle<UIPopupEventComplete> other =
      UIManager::Instance().CreateNewUIElement<UIPopupEventComplete>(UiElementType::EventComplete);
  ASSERT_TRUE(other);
  const EventManager& event = EventManager::Instance();
  Game().Run("wait 4\n");
  EXPECT_FALSE(World::FindComponent<UIPopupEventOver>()) << "it waits behind the popup on top";
  EXPECT_NE(event.State(), EventState::Expired) << "not before the over popup opens";

  other->GetNode()->Find("box/content/ok")->GetComponent<Button>()->OnClick.Raise();
  int frames = 0;
  while (UIManager::Instance().GetTopPopup().Get() == other.Get() && frames < 120) {
    Game().Wait(1.0f / 60);
    ++frames;
  }
  ASSERT_LT(frames, 120) << "the popup on top closes";
  Game().Wait(2.0f / 60);
  const Handle<UIPopupEventOver> over = World::FindComponent<UIPopupEventOver>();
  EXPECT_TRUE(over) << "it opens within frames of the way being clear";
  EXPECT_EQ(event.State(), EventState::Expired);
  EXPECT_TRUE(PlayerPrefsWrapper::GetBool(name + "EventIsOver"));
}

}  // namespace
}  // namespace dotloom
