/*
 * Opens the reward popup through its service, presses its buttons and turns its pages, then reads
 * back labels, dots, booster counts and the analytics sent. Every popup test begins with Show,
 * which settles the window first, so pages can be read at once; each later click or page turn
 * needs its own Settle before the result is checked. The last test opens no window and checks how
 * LocalizationFabric trims and falls back.
 */
#include "game/liveops/popups/reward_popup.h"

#include <gtest/gtest.h>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ui/localization/lockit_info.h"
#include "game/ui/scroll/skein_scroll_rect.h"
#include "game/ui/windows/windows_fixture.h"

namespace dotloom {
namespace {

class RewardPopupTest : public WindowsTest {
 protected:
  // Only the rewards and the completion flag vary between tests; colours are white and there is no
  // picture texture. Calling Settle here means that callers get a popup whose opening has already
  // run.
  Handle<OpsRewardPopup> Show(Rewards rewards, bool complete = false) {
    RewardPopupData data{.ButtonColor = Color::White(),
                         .ButtonShadowColor = Color::White(),
                         .Rewards = rewards,
                         .PictureTex = nullptr,
                         .IsEventComplete = complete};
    const Handle<OpsRewardPopup> popup = service.Show(data, nullptr);
    Settle();
    return popup;
  }
  // Depends on the node path inside the page: moving or renaming any node on the way to the label
  // breaks every check of a button's text.
  static std::string ButtonText(const Handle<RewardPage>& page) {
    return page->GetNode()->Find("parts/accept_area/accept/row/label")->GetComponent<Text>()->GetText();
  }
  // Adds 1 for each dot switched on itself, so dots that exist in the row but are hidden do not
  // count.
  static int Dots(const Handle<RewardPage>& page) {
    int shown = 0;
    for (const Handle<Node>& dot : page->GetNode()->Find("parts/dots/row")->Children()) shown += dot->IsActiveSelf();
    return shown;
  }

  RewardPopupService service{std::make_shared<RewardsPagesFabric>(std::make_shared<PrefabLoadService>())};
};

TEST_F(RewardPopupTest, EveryRewardGetsPagesWhoseLastButtonClosesThePopup) {
  struct Case {
    Rewards rewards;
    std::vector<std::string> buttons;
    bool gift = false;                     // A gift stands in for boosters when nothing is given.
    std::vector<std::string> counts = {};  // Of the booster page: bombs, wands, cell finders, each shown.
  };
  // A picture takes a page of its own and all boosters share one, which comes last. So picture 1
  // with 2 bombs and 1 wand makes two pages: "continue" on the first, "get reward" on the second,
  // with counts 2, 1, 0.
  const Case cases[] = {
      {{.picture = 1}, {"um_holiday_button_get_reward"}},
      {{.picture = 1, .bomb = 2, .wand = 1},
       {"um_holiday_button_continue", "um_holiday_button_get_reward"},
       false,
       {"2", "1", "0"}},
      {{.cellsFinder = 3}, {"um_holiday_button_get_reward"}, false, {"0", "0", "3"}},
      {{}, {"um_holiday_button_get_reward"}, true},  // Nothing to give still leaves a way out.
  };
  for (const Case& test : cases) {
    const Handle<OpsRewardPopup> popup = Show(test.rewards);
    ASSERT_TRUE(popup);
    // Copied before any click, because the handles are still needed for the later pages while the
    // popup turns and finally closes.
    const std::vector<Handle<RewardPage>> pages = popup->Pages();
    ASSERT_EQ(pages.size(), test.buttons.size());
    // A page without the gift node counts the same as one whose gift is hidden, so the null handle
    // is tested first.
    const Handle<Node> gift = pages.back()->GetNode()->Find("art/row/gift");
    EXPECT_EQ(gift && gift->IsActiveSelf(), test.gift);
    if (!test.counts.empty()) {
      std::vector<std::string> counts;
      for (const char* booster : {"bomb", "wand", "finder"}) {
        const Handle<Node> node = pages.back()->GetNode()->Find(std::string("art/row/") + booster);
        ASSERT_TRUE(node);
        EXPECT_TRUE(node->IsActiveSelf()) << booster << " is shown whatever its count";
        counts.push_back(node->Find("count/label")->GetComponent<Text>()->GetText());
      }
      EXPECT_EQ(counts, test.counts);
    }
    for (size_t i = 0; i < pages.size(); ++i) {
      EXPECT_EQ(ButtonText(pages[i]), test.buttons[i]);
      // A lone page shows no dots at all; with two pages, each of them shows two.
      EXPECT_EQ(Dots(pages[i]), pages.size() > 1 ? static_cast<int>(pages.size()) : 0);
    }
    // Stops one short of the last page, whose button closes instead of turning. With one page, 0 +
    // 1 < 1 is false and nothing is pressed here.
    for (size_t i = 0; i + 1 < pages.size(); ++i) {
      pages[i]->AcceptButton()->OnClick.Raise();
      Settle();
      EXPECT_EQ(popup->CurrentIndex(), static_cast<int>(i + 1));
      EXPECT_TRUE(popup->IsActiveAndEnabled());
    }
    pages.back()->AcceptButton()->OnClick.Raise();
    Settle();
    // Passes whether closing destroys the popup or just switches it off: a dead handle ends the
    // test before IsActiveAndEnabled is called.
    EXPECT_FALSE(popup && popup->IsActiveAndEnabled()) << "the last button closes it";
  }
}

TEST_F(RewardPopupTest, SwipingThePagesFollowsTheCurrentPageAndKeepsTheBoxSize) {
  const Handle<OpsRewardPopup> popup = Show({.picture = 1, .bomb = 1});
  ASSERT_TRUE(popup);
  const Handle<Node> box = popup->GetNode()->Find("box");
  // Taken on the first page and compared after the turn, so a box that resized itself to the page
  // in view would show.
  const Vec2 size = box->Size();
  const Handle<SkeinScrollRect> strip = box->Find("content/strip")->GetComponent<SkeinScrollRect>();
  ASSERT_TRUE(strip);
  strip->NextButtonClick(true);  // As a swipe turns the page.
  Settle();
  EXPECT_EQ(popup->CurrentIndex(), 1);
  EXPECT_EQ(box->Size(), size) << "every page has the tallest page's height";
  strip->PrevButtonClick(true);
  Settle();
  EXPECT_EQ(popup->CurrentIndex(), 0);
}

TEST_F(RewardPopupTest, OnlyACompletedEventSendsTheClaimOnClose) {
  // Both popups report into the same analytics record, which is why the claims are counted once,
  // after the loop, and must come to 1 for the two together.
  for (const bool complete : {false, true}) {
    const Handle<OpsRewardPopup> popup = Show({.bomb = 1}, complete);
    ASSERT_TRUE(popup);
    popup->Pages().back()->AcceptButton()->OnClick.Raise();
    Settle();
  }
  int claims = 0;
  // Events without json are skipped before the search; each one that mentions the claim adds 1.
  for (const auto& event : sentAnalytics.events) claims += event.json && event.json->find("claim") != std::string::npos;
  EXPECT_EQ(claims, 1);
}

TEST(LocalizationFabricTest, AMissingTableOrKeyShowsTheTrimmedKey) {
  LocalizationFabric noTable(nullptr);
  EXPECT_EQ(noTable.GetString("\r\num_holiday_reward_title\n", true), "um_holiday_reward_title");
  // The stored text has line breaks around it and the key asked for below ends in one, so the
  // lookup works only if the key is trimmed before the search and the text after it.
  auto lockit = std::make_shared<OneLanguageLockitInfo>("en", TextsByName{{"um_a", "\nHello\r\n"}}, std::nullopt);
  LocalizationFabric table(lockit);
  EXPECT_EQ(table.GetString("um_a\n", false), "Hello");
  EXPECT_EQ(table.GetString("um_missing", false), "um_missing");
}

}  // namespace
}  // namespace dotloom
