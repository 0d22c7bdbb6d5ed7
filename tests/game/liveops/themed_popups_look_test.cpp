// How the themed event's start and complete popups look, through real drawing.
#include <gmock/gmock.h>

#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/analytics_stand_in.h"
#include "game/liveops/event_manager.h"
#include "game/liveops/themed_popups.h"
#include "game/liveops/themed_reward_popup.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/localization/lockit_info.h"
#include "game/ui/window_manager.h"
#include "game/ui/windows/ui_manager.h"
#include "popup_look_fixture.h"

namespace dotloom {
namespace {

class ThemedPopupsLookTest : public PopupLookTest {
 protected:
  // Gathers the texts at any depth below the root, so checks that use it do not depend on where in
  // the popup a label sits.
  static std::vector<std::string> Texts(const Handle<Node>& root) {
    std::vector<std::string> texts;
    for (const auto& text : root->GetComponentsInChildren<Text>()) texts.push_back(text->GetText());
    return texts;
  }

  AnalyticsStandIn sentAnalytics;
};

TEST_F(ThemedPopupsLookTest, CompletePopupCheersAndClosesOnItsButton) {
  const auto popup = UIManager::Instance().CreateNewUIElement<UIPopupEventComplete>(UiElementType::EventComplete);
  ASSERT_TRUE(popup);
  StepSeconds(0.6f);
  Save(Shoot(), "event_complete.png");
  EXPECT_THAT(Texts(popup->GetNode()), testing::Contains("event_complete_title"));
  // Sent by the popup's appearance alone: its button has not been pressed yet.
  EXPECT_THAT(sentAnalytics.Names(), testing::Contains("liveops_finish"));
  popup->GetNode()->Find("box/content/ok")->GetComponent<Button>()->OnClick.Raise();
  // Closing may take some time, so the popup is given 0.6 seconds before it is expected to be
  // gone.
  StepSeconds(0.6f);
  EXPECT_FALSE(popup->GetNode()->IsActiveInTree());
}

TEST_F(ThemedPopupsLookTest, TheEventIconShowsOnlyOnceItHasArrivedAlsoWhileThePopupIsOpen) {
  EventManager& event = EventManager::Instance();
  const auto popup = UIManager::Instance().CreateNewUIElement<UIPopupEventComplete>(UiElementType::EventComplete);
  ASSERT_TRUE(popup);
  StepSeconds(0.6f);
  const Handle<Node> picture = popup->GetNode()->Find("box/content/badge/picture");
  ASSERT_TRUE(picture);
  EXPECT_FALSE(picture->IsActiveSelf()) << "the stock art stands in for an icon not yet arrived";
  const auto icon = Texture::Create(4, 4);
  event.SetEventIconTexture(icon);
  // No frame is stepped after the icon is set, so the open popup has to show it within that very
  // call.
  EXPECT_TRUE(picture->IsActiveSelf());
  EXPECT_EQ(picture->GetComponent<RawImage>()->GetTexture(), icon);
  // The event manager is shared by all tests, so the icon is taken away again and the next popup
  // starts without one.
  event.SetEventIconTexture(nullptr);
}

TEST_F(ThemedPopupsLookTest, StartPopupClosesOnItsButton) {
  const auto popup = UIManager::Instance().CreateNewUIElement<UIPopupEventStart>(UiElementType::EventStart);
  ASSERT_TRUE(popup);
  StepSeconds(0.6f);
  Save(Shoot(), "event_start.png");
  // Asks only that these two labels are among the texts, so others, such as the time left, may be
  // there too.
  EXPECT_THAT(Texts(popup->GetNode()), testing::IsSupersetOf({"event_start_info", "event_btn_start"}));
  popup->GetNode()->Find("box/content/start")->GetComponent<Button>()->OnClick.Raise();
  StepSeconds(0.6f);
  EXPECT_FALSE(popup->GetNode()->IsActiveInTree());
}

TEST_F(ThemedPopupsLookTest, TutorialLeadsOnPageByPageReportingEachAndClosesOnTheLast) {
  const auto popup = UIManager::Instance().CreateNewUIElement<UIPopupEventTutor>(UiElementType::EventTutor);
  ASSERT_TRUE(popup);
  // Starts the tutorial proper, with its reporting. The preview test calls DebugInit in its place
  // and expects no tutorial report.
  popup->Init();
  StepSeconds(0.6f);
  const Handle<Node> pages = popup->GetNode()->Find("box/content/strip/pages");
  // Finds the page by name and presses that page's own button, then allows 0.8 seconds for the
  // turn. The pages are "targets", "boxes" and "time", at indexes 0, 1 and 2, so pressing the
  // first leads to index 1.
  const auto next = [&](const char* page) {
    pages->Find(page)->Find("next")->GetComponent<Button>()->OnClick.Raise();
    StepSeconds(0.8f);
  };
  next("targets");
  EXPECT_EQ(popup->CurrentIndex(), 1);
  next("boxes");
  EXPECT_EQ(popup->CurrentIndex(), 2);
  Save(Shoot(), "event_tutor.png");
  EXPECT_TRUE(popup->GetNode()->IsActiveInTree());
  next("time");
  EXPECT_FALSE(popup->GetNode()->IsActiveInTree());
  // Shown, led on twice (each new page shown again), and finished on the last page.
  std::vector<std::string> steps;
  // Other reports may be sent along the way; only the tutorial's own are kept, in the order they
  // were sent.
  for (const std::string& name : sentAnalytics.Names()) {
    if (name.starts_with("g_tutorial")) steps.push_back(name);
  }
  EXPECT_EQ(steps, (std::vector<std::string>{"g_tutorial_display", "g_tutorial_action", "g_tutorial_display",
                                             "g_tutorial_action", "g_tutorial_display", "g_tutorial_finish"}));
}

// The developer's previews: the tutorial stands on the page asked for, without a tutorial being reported, and the start
// popup reads a fixed time left.
TEST_F(ThemedPopupsLookTest, PreviewsShowTheTutorialsPageAndTheStartPopupsFixedTimeLeft) {
  LocalizationManager& texts = LocalizationManager::Instance();
  texts.DebugInit("en-US");
  // Supplies the one format the start popup's time needs, so that its label can be compared with
  // an exact text: 20 hours and 44 minutes fill {0} and {1}.
  texts.ApplyLockit(
      std::make_shared<OneLanguageLockitInfo>("en-US", TextsByName{{"event_format_hours", "{0}h {1}m"}}, "en-US"));
  const auto tutorial = UIManager::Instance().CreateNewUIElement<UIPopupEventTutor>(UiElementType::EventTutor);
  ASSERT_TRUE(tutorial);
  tutorial->DebugInit(2);
  StepSeconds(0.6f);
  EXPECT_EQ(tutorial->CurrentIndex(), 2);
  Save(Shoot(), "event_tutor_preview.png");
  const Handle<Node> pages = tutorial->GetNode()->Find("box/content/strip/pages");
  const Handle<Node> strip = tutorial->GetNode()->Find("box/content/strip");
  // The index alone would not show that the strip has moved. Comparing the centres proves that
  // page 2 is really in view, with one unit allowed for rounding.
  const Rect shown = pages->Find("time")->WorldRect();
  EXPECT_NEAR(shown.Center().x, strip->WorldRect().Center().x, 1) << "the last page stands in the strip";
  for (const std::string& name : sentAnalytics.Names()) EXPECT_FALSE(name.starts_with("g_tutorial")) << name;
  tutorial->DebugInit(7);  // No such page: it stays where it is.
  StepSeconds(0.2f);
  EXPECT_EQ(tutorial->CurrentIndex(), 2);
  // The tutorial is removed, and time given for it to go, before the start popup is opened and its
  // picture taken.
  UIManager::Instance().RemoveElement(UiElementType::EventTutor);
  StepSeconds(0.2f);

  const auto start = UIManager::Instance().CreateNewUIElement<UIPopupEventStart>(UiElementType::EventStart);
  ASSERT_TRUE(start);
  start->DebugInit(0);
  StepSeconds(0.6f);
  Save(Shoot(), "event_start_preview.png");
  EXPECT_EQ(start->GetNode()->Find("box/content/time/left")->GetComponent<Text>()->GetText(), "20h 44m");
  texts.DebugInit("");
}

TEST(ThemedRewardPages, PicturesComeNewestFirstThenTheBoosters) {
  using Kind = EventRewardPageKind;
  // Stands in for the catalogue: every id is known but "gone".
  const auto known = [](const std::string& id) { return id != "gone"; };
  struct Case {
    const char* why;
    EventReward reward;
    std::vector<EventRewardPagePlan> pages;
  };
  // Pictures come in reverse order of the list, so {"a", "b"} gives b, then a, and unknown ones
  // are left out. A booster with count 0 gets no page. Without pictures, exactly two kinds of
  // booster show only the first: {1, 1, 0} gives one bomb page, while {1, 1, 1} gives three. With
  // nothing to give there is still one page, so the plan is not empty.
  const Case cases[] = {
      {"two pictures and bombs",
       {{"a", "b"}, {3}},
       {{Kind::Picture, 0, "b"}, {Kind::Picture, 0, "a"}, {Kind::Bomb, 3}}},
      {"a picture the catalogue lacks", {{"gone", "a"}, {0, 2}}, {{Kind::Picture, 0, "a"}, {Kind::Wand, 2}}},
      {"two boosters alone show the first", {{}, {1, 1, 0}}, {{Kind::Bomb, 1}}},
      {"all three boosters", {{}, {1, 1, 1}}, {{Kind::Bomb, 1}, {Kind::Wand, 1}, {Kind::CellsFinder, 1}}},
      {"cell finders alone", {{}, {0, 0, 4}}, {{Kind::CellsFinder, 4}}},
      {"nothing at all", {{}, {0, 0}}, {{Kind::Nothing}}},
  };
  for (const Case& c : cases) EXPECT_EQ(PlanEventRewardPages(c.reward, known), c.pages) << c.why;
}

TEST_F(ThemedPopupsLookTest, RewardPagesShowTheirDotsAndLeadOnToTheLastThatCollects) {
  const auto popup = UIManager::Instance().CreateNewUIElement<UIPopupEventRewards>(UiElementType::EventReward);
  ASSERT_TRUE(popup);
  int hidden = 0;
  popup->PopupHide.Add(popup, [&] { ++hidden; });
  // No pictures and three boosters, all above zero, so there is a page for each: three pages, and
  // three dots on every one.
  popup->Init({{}, {2, 1, 5}});
  StepSeconds(0.6f);
  Save(Shoot(), "event_reward.png");
  const auto& pages = popup->Pages();
  ASSERT_EQ(pages.size(), 3u);
  for (size_t i = 0; i < pages.size(); ++i) {
    const Handle<Node> dots = pages[i]->GetNode()->Find("dots");
    int shown = 0;
    for (const Handle<Node>& dot : dots->Children()) shown += dot->IsActiveSelf();
    EXPECT_EQ(shown, 3) << "page " << i;
    // Only the last page's label offers the reward; the ones before it say to continue.
    EXPECT_EQ(pages[i]->GetNode()->Find("next/row/label")->GetComponent<Text>()->GetText(),
              i + 1 == pages.size() ? "event_btn_get_reward" : "event_btn_cont_reward");
  }
  pages[0]->GetBtnClose()->OnClick.Raise();
  StepSeconds(0.6f);
  EXPECT_EQ(hidden, 0) << "a page that is not the last only leads on";
  // The middle page's button is not pressed at all: what ends the popup is that the button belongs
  // to the last page, not that every page was passed.
  pages[2]->GetBtnClose()->OnClick.Raise();
  // Checked without stepping, so PopupHide has to be raised during the click itself.
  EXPECT_EQ(hidden, 1);
}

}  // namespace
}  // namespace dotloom
