/*
 * Loads two popup templates that share the `MetaDefaultWindow` component, runs the debug preview
 * on each and reads the title that results. The language table is filled first, so a title shows
 * which text the popup took. The type is set on the popup before `DebugInit`, since the preview
 * depends on it: the default popup must get the congratulations and the coins popup must keep its
 * own title.
 */
#include "game/meta/meta_popups.h"

#include <gtest/gtest.h>

#include "engine/scene/templates.h"
#include "engine/ui/text.h"
#include "game/economy/coins_fixture.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/localization/lockit_info.h"

namespace dotloom {
namespace {

using MetaPopupsTest = CoinsTest;

// The debug tools' preview fills the congratulations texts only into the popup of that type.
TEST_F(MetaPopupsTest, TheDefaultPopupsPreviewFillsOnlyTheCongratulations) {
  LocalizationManager& texts = LocalizationManager::Instance();
  texts.DebugInit("en-US");
  texts.ApplyLockit(
      std::make_shared<OneLanguageLockitInfo>("en-US",
                                              TextsByName{{"meta_complete_title", "Zone done"},
                                                          {"meta_complete_zone_info", "Zone {0} of {1}"},
                                                          {"meta_not_enough_coins_title", "Not enough coins"}},
                                              "en-US"));
  const struct {
    const char* name;
    UiElementType type;
    const char* title;
  } cases[] = {{"meta_default_window", UiElementType::MetaDefaultPopup, "Zone done"},
               {"meta_not_enough_coin_window", UiElementType::MetaNotEnoughCoins, "Not enough coins"}};
  for (const auto& c : cases) {
    const Handle<Node> node = Template::Load(c.name).Instantiate();
    StepFrames();
    const Handle<MetaDefaultWindow> popup = node->GetComponent<MetaDefaultWindow>();
    ASSERT_TRUE(popup) << c.name;
    popup->Type = c.type;
    popup->DebugInit(0);
    StepFrames();
    EXPECT_EQ(node->Find("box/title")->GetComponent<Text>()->GetText(), c.title) << c.name;
    // The popup is destroyed and a frame run, so the next case starts without it.
    node->Destroy();
    StepFrames();
  }
  texts.DebugInit("");
}

}  // namespace
}  // namespace dotloom
