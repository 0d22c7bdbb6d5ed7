// How the reward popup looks, through real drawing.
#include <gmock/gmock.h>

#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "game/analytics_stand_in.h"
#include "game/liveops/popups/reward_popup.h"
#include "game/ui/window_manager.h"
#include "popup_look_fixture.h"

namespace dotloom {
namespace {

// The button colour that is counted in the shots. It is fully opaque, so it can reach the screen
// unblended.
constexpr Color32 kEventButton{30, 160, 90, 255};

class RewardPopupLookTest : public PopupLookTest {
 protected:
  // Counts exact matches only. Blended or smoothed edge pixels are left out, so the callers ask
  // for a minimum and not for a fixed number.
  static int Count(const Bitmap& shot, Color32 colour) {
    int count = 0;
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x) count += shot.At(x, y) == colour;
    return count;
  }

  AnalyticsStandIn sentAnalytics;
};

TEST_F(RewardPopupLookTest, BothPagesWearTheEventsButtonColour) {
  // A plain orange picture, which makes it easy to find in the shot. It has only 64 pixels, so a
  // count above 1000 also shows that it is drawn enlarged.
  auto picture = Texture::Create(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) picture->SetPixel(x, y, Color32{240, 120, 40, 255});
  RewardPopupService service(std::make_shared<RewardsPagesFabric>(std::make_shared<PrefabLoadService>()));
  const Handle<OpsRewardPopup> popup = service.Show({.ButtonColor = Color(kEventButton),
                                                     .ButtonShadowColor = Color(kEventButton),
                                                     .Rewards = {.picture = 1, .bomb = 2, .wand = 1, .cellsFinder = 0},
                                                     .PictureTex = picture},
                                                    nullptr);
  ASSERT_TRUE(popup);
  // Gives the popup time to come in before the shot is taken.
  StepSeconds(0.6f);
  const Bitmap picturePage = Shoot();
  Save(picturePage, "reward_picture.png");
  EXPECT_GT(Count(picturePage, kEventButton), 1000);
  EXPECT_GT(Count(picturePage, Color32{240, 120, 40, 255}), 1000) << "the rewarded picture shows";
  // Accepting the first page brings up the one with the boosters in the same popup.
  popup->Pages().front()->AcceptButton()->OnClick.Raise();
  StepSeconds(0.6f);
  const Bitmap boosterPage = Shoot();
  Save(boosterPage, "reward_boosters.png");
  EXPECT_GT(Count(boosterPage, kEventButton), 1000);
}

}  // namespace
}  // namespace dotloom
