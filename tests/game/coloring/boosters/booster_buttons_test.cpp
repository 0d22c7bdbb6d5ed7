/*
 * Presses the bomb button on a real game screen and checks its count, offer badge and armed mark
 * against the stored boosters and the model's modes. Counts are changed in the shared data, and
 * the model then has to be told before the button follows. The bounce tests need no screen: they
 * step a bare scene frame by frame and watch the scale and the timer.
 */
#include "game/coloring/boosters/booster_buttons.h"

#include <gmock/gmock.h>

#include "engine/ui/text.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/image_info.h"
#include "game/coloring/boosters_data.h"
#include "game/coloring/game_screen_canvas.h"
#include "game/coloring/workbook_model.h"
#include "game/data_folder_fixture.h"
#include "game/services/analytics_manager.h"

namespace dotloom {
namespace {

class BoosterButtonsTest : public DataFolderTest {
 protected:
  BoosterButtonsTest() {
    DataManager::Instance().SetBoostersData(BoostersData::GetDefault());
    AnalyticsManager::Instance().LastInfo.ImageInfo = std::make_shared<ImageInfo>();  // The taps are reported with it.
    WorkbookModel::Init();
    screen = Build(kGameScreenInCanvas);
    StepFrames(3);
    bomb = screen->Find("bomb")->GetComponent<BombButton>();
  }
  // The model and the reported picture are global, so they are cleared here or the next test would
  // start with them.
  ~BoosterButtonsTest() override {
    WorkbookModel::Destroy();
    AnalyticsManager::Instance().LastInfo.ImageInfo = nullptr;
  }

  bool Shown(const char* path) const { return bomb->GetNode()->Find(path)->IsActiveSelf(); }
  static SpecBoostersModel& Model() { return WorkbookModel::Instance()->specBoostersModel; }

  Handle<Node> screen;
  Handle<BombButton> bomb;
};

TEST_F(BoosterButtonsTest, ACountShowsUntilNoneIsLeftAndThenTheOfferBadge) {
  EXPECT_TRUE(Shown("count"));
  EXPECT_FALSE(Shown("plus"));
  EXPECT_EQ(bomb->GetNode()->Find("count/text")->GetComponent<Text>()->GetText(), "5");

  // Changing the data alone tells nobody, so the update call below is needed. It hides the count
  // at once, while the badge needs one more frame.
  DataManager::Instance().BoostersData()->Bombs = 0;
  Model().OnBoostersDataUpdated();
  EXPECT_FALSE(Shown("count"));
  StepFrames(1);
  EXPECT_TRUE(Shown("plus")) << "the badge follows on the next frame";

  DataManager::Instance().BoostersData()->Bombs = -2;  // Only from a damaged file.
  Model().OnBoostersDataUpdated();
  StepFrames(1);
  EXPECT_FALSE(Shown("count"));
  EXPECT_FALSE(Shown("plus"));
}

TEST_F(BoosterButtonsTest, PressingArmsTheModeAndNeverDisarmsIt) {
  bomb->Click();
  EXPECT_TRUE(Model().BombMode());
  EXPECT_TRUE(Shown("armed"));
  bomb->Click();
  EXPECT_TRUE(Model().BombMode());
  // Another booster's mode takes the armed mark off the bomb, which a second press did not do.
  Model().ChangeLassoMode(true);
  EXPECT_FALSE(Shown("armed"));
}

TEST_F(BoosterButtonsTest, ARewardAddsAndArmsWhileAClosedOfferChangesNothing) {
  DataManager::Instance().BoostersData()->Bombs = 0;
  // False stands for an offer closed without a reward.
  bomb->OnReward(false, 0, {});
  EXPECT_EQ(Model().BombCount(), 0);
  EXPECT_FALSE(Model().BombMode());
  bomb->OnReward(true, 1, "promotion");
  EXPECT_EQ(Model().BombCount(), 1);
  EXPECT_TRUE(Model().BombMode());
  StepFrames(1);
  EXPECT_TRUE(Shown("count"));
  EXPECT_FALSE(Shown("plus"));
}

TEST(CellsFinderBounceTest, TheDelayRunsFromTheEndOfOneBounceToTheStartOfTheNext) {
  World::CreateScene("Test");
  const Handle<Node> node = Template::Parse(R"(<Node><CellsFinderBounce delay="2"/></Node>)").Instantiate();
  const Handle<CellsFinderBounce> bounce = node->GetComponent<CellsFinderBounce>();
  // Turns seconds into whole frames and steps the world that many times, so the test does not
  // depend on real time.
  const auto seconds = [](float s) {
    for (int i = 0; i < RoundToInt(s * Time::kFramesPerSecond); ++i) World::Step();
  };
  seconds(1.9f);
  EXPECT_FLOAT_EQ(node->LocalScale().x, 1);
  // 2.3 seconds in all, just past the delay of 2.
  seconds(0.4f);
  EXPECT_GT(node->LocalScale().x, 1) << "bouncing";
  bounce->SetPaused(true);
  const float timer = bounce->Timer();
  seconds(3);
  bounce->SetPaused(false);
  seconds(1.5f);
  EXPECT_FLOAT_EQ(node->LocalScale().x, 1);
  // About 1.8 seconds have run since the bounce began, not counting the pause. The timer was still
  // at 2 or more during the bounce, so a value below 2 means it started again from zero.
  EXPECT_LT(bounce->Timer(), 2) << "the timer starts again only when the bounce has ended";
  EXPECT_GE(timer, 2);
  World::Reset();
}

TEST(CellsFinderBounceTest, TheDelayWaitsWhileAMaskHidesTheButton) {
  World::CreateScene("Test");
  const Handle<Node> strip = Template::Parse(R"(<Node size="100 100"><RectMask/>
      <Node name="page" size="100 100" pos="300 0"><CellsFinderBounce delay="2"/></Node></Node>)")
                                 .Instantiate();
  const Handle<Node> page = strip->Find("page");
  const Handle<CellsFinderBounce> bounce = page->GetComponent<CellsFinderBounce>();
  // Three seconds is longer than the delay, so a timer that ran while hidden would have started a
  // bounce.
  for (int frame = 0; frame < 3 * Time::kFramesPerSecond; ++frame) World::Step();
  EXPECT_FLOAT_EQ(bounce->Timer(), 0) << "scrolled off the strip";
  EXPECT_FLOAT_EQ(page->LocalScale().x, 1);
  // The page now spans 0 to 100 and the strip -50 to 50, so they overlap by half.
  page->SetLocalPosition({50, 0, 0});  // Half in view.
  World::Step();
  World::Step();
  EXPECT_GT(bounce->Timer(), 0);
  World::Reset();
}

}  // namespace
}  // namespace dotloom
