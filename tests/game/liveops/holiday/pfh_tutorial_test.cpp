// The holiday tutorial: three pages on a strip that its buttons and a swipe turn, each turn reported.
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "../popup_look_fixture.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/analytics_stand_in.h"
#include "game/liveops/holiday/pfh_popups.h"
#include "game/ui/windows/ui_manager.h"

namespace dotloom {
namespace {

class PfhTutorialTest : public PopupLookTest {
 protected:
  PfhTutorialTest() {
    popup = UIManager::Instance().CreateNewUIElement<PfhTutorialPopup>(UiElementType::PfhTutorialPopup);
    popup->Init("How it works", {{nullptr, "one", "Continue"}, {nullptr, "two", "Continue"}, {nullptr, "three", "OK"}},
                nullptr, nullptr, kColour);
    StepSeconds(0.6f);
  }

  Handle<Node> Page(const char* name) const { return popup->GetNode()->Find("box/content/strip/pages")->Find(name); }
  // The page whose middle is in the strip's view.
  std::string PageInView() const {
    const Rect view = ScreenRect(*popup->GetNode()->Find("box/content/strip"));
    for (const char* name : {"first", "second", "third"}) {
      if (view.Contains(ScreenRect(*Page(name)).Center())) return name;
    }
    return "none";
  }
  void Press(const char* page) {
    Page(page)->Find("button")->GetComponent<Button>()->OnClick.Raise();
    StepSeconds(0.8f);
  }
  void Swipe(float by) {
    const Vec2 from = ScreenRect(*popup->GetNode()->Find("box/content/strip")).Center();
    Input::Push(RawInput::Finger{.step = RawInput::Step::Down, .position = from});
    StepFrames();
    for (int step = 1; step <= 10; ++step) {
      Input::Push(RawInput::Finger{.step = RawInput::Step::Move, .position = from + Vec2(by * step / 10, 0)});
      StepFrames();
    }
    Input::Push(RawInput::Finger{.step = RawInput::Step::Up, .position = from + Vec2(by, 0)});
    StepSeconds(0.8f);
  }
  // The tutorial's reports, as "name action screen".
  std::vector<std::string> Reports() const {
    std::vector<std::string> reports;
    for (const auto& sent : sentAnalytics.events) {
      if (!sent.name.starts_with("g_tutorial") || !sent.json) continue;
      const auto args = nlohmann::json::parse(*sent.json);
      reports.push_back(fmt::format("{} {} {}", sent.name, args.value("action", "-"), args.value("screen", "-")));
    }
    return reports;
  }

  static constexpr Color kColour{0.9f, 0.2f, 0.3f, 1};
  AnalyticsStandIn sentAnalytics;
  Handle<PfhTutorialPopup> popup;
};

TEST_F(PfhTutorialTest, ButtonsAndSwipesTurnTheStripAndTheLastButtonCloses) {
  ASSERT_TRUE(popup);
  EXPECT_EQ(PageInView(), "first");
  Press("first");
  EXPECT_EQ(PageInView(), "second");
  EXPECT_EQ(popup->CurrentIndex(), 1);
  Swipe(ScreenRect(*Page("first")).Size().x / 2);
  EXPECT_EQ(PageInView(), "first") << "a swipe to the right goes back";
  EXPECT_EQ(popup->CurrentIndex(), 0);
  Swipe(-ScreenRect(*Page("first")).Size().x / 2);
  EXPECT_EQ(PageInView(), "second");
  Press("second");
  EXPECT_EQ(PageInView(), "third");
  Save(Shoot(), "pfh_tutorial.png");
  int closes = 0;
  popup->OnCloseButtonClick.Add(popup.Get(), [&] { ++closes; });
  Press("third");
  EXPECT_FALSE(popup->GetNode()->IsActiveInTree());
  EXPECT_EQ(closes, 1);
  EXPECT_THAT(Reports(), testing::ElementsAre("g_tutorial_display - 3", "g_tutorial_action continue 2",
                                              "g_tutorial_action back 1", "g_tutorial_action continue 2",
                                              "g_tutorial_action continue 3", "g_tutorial_finish - 3"));
}

// The window's own close, on any page, is a close like the last page's button: it reports the page it left from, and
// the screen hears of it once, so that the tutorial counts as seen.
TEST_F(PfhTutorialTest, ItsOwnCloseOnTheFirstPageReportsThatPageAndTellsTheScreenOnce) {
  ASSERT_TRUE(popup && popup->BtnClose);
  int closes = 0;
  popup->OnCloseButtonClick.Add(popup.Get(), [&] { ++closes; });
  popup->BtnClose->OnClick.Raise();
  StepSeconds(0.8f);
  EXPECT_FALSE(popup->GetNode()->IsActiveInTree());
  EXPECT_EQ(closes, 1);
  EXPECT_THAT(Reports(), testing::ElementsAre("g_tutorial_display - 3", "g_tutorial_finish - 1"));
}

// The event-over window's own close does what its OK does: the window goes and the player's answer is reported.
TEST_F(PfhTutorialTest, TheEventOverWindowsOwnCloseIsItsOk) {
  const auto over = UIManager::Instance().CreateNewUIElement<PfhEventOverWindow>(UiElementType::PfhEventOverPopup);
  ASSERT_TRUE(over && over->BtnClose);
  over->Init("Holiday", "The event is over", "Time is up", "OK", nullptr, kColour);
  StepSeconds(0.6f);
  EXPECT_EQ(over->GetNode()->Find("box/content/ok/shadow")->GetComponent<Image>()->GetColor(), kColour.WithAlpha(0.4f));
  over->BtnClose->OnClick.Raise();
  StepSeconds(0.8f);
  EXPECT_FALSE(over->GetNode()->IsActiveInTree());
  const bool answered = std::ranges::any_of(sentAnalytics.events, [](const auto& sent) {
    if (!sent.json) return false;
    const auto args = nlohmann::json::parse(*sent.json);
    return args.value("type", "") == "g_event_time_out" && args.value("action", "") == "ok";
  });
  EXPECT_TRUE(answered);
}

// The first page draws a milestone: the ring in the event's colour, its present and the locked one after it.
TEST_F(PfhTutorialTest, TheLevelPageTakesTheEventsColourAndBoxes) {
  ASSERT_TRUE(popup);
  const Handle<Node> first = Page("first");
  ASSERT_TRUE(first->GetComponent<PfhTutorialPageWithLevels>());
  EXPECT_EQ(first->Find("art/current/ring")->GetComponent<Image>()->GetColor(), kColour);
  EXPECT_EQ(first->Find("button")->GetComponent<Image>()->GetColor(), kColour);
  EXPECT_FALSE(Page("second")->GetComponent<PfhTutorialPageWithLevels>());
}

}  // namespace
}  // namespace dotloom
