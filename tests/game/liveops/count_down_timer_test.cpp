/*
 * Checks the countdown's text for given spans, then how the timer redraws and hides, with the
 * clock and the frames moved separately.
 */
#include <gtest/gtest.h>

#include "engine/platform/application.h"
#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "game/liveops/services/small_services.h"
#include "game/ui/localization/localization_manager.h"
#include "liveops_fixture.h"

namespace dotloom {
namespace {

class CountDownTimerTest : public LiveOpsTest {
 protected:
  CountDownTimerTest() {
    Application::Configure({.dataFolder = folder.Path(), .locale = "en-US"});
    LocalizationManager::Instance().DebugInit("");
    LocalizationManager::Instance().Init();
  }
};

TEST_F(CountDownTimerTest, TheLargestUnitsThatAreNotZeroAreShown) {
  // 27 h gives 1 d and 3 h. The smaller unit stays even at zero, as in "2h 0m"; a zero span still
  // has a text, and a negative one has none.
  const std::pair<TimeSpan, const char*> cases[] = {
      {TimeSpan::FromHours(27), "1d 3h"}, {TimeSpan::FromMinutes(59) + TimeSpan::FromSeconds(5), "59m 5s"},
      {TimeSpan::FromHours(2), "2h 0m"},  {TimeSpan(), "0m 0s"},
      {TimeSpan::FromSeconds(-1), ""},
  };
  for (const auto& [span, text] : cases) EXPECT_EQ(CountDownTimerHelper::FormatTime(span), text) << text;
}

TEST_F(CountDownTimerTest, RedrawsOnceASecondAndHidesOnceTheFinishHasPassed) {
  const Handle<Node> node = Build(R"(<Node name="countdown"><Text/><CountDownTimer timer="#."/></Node>)");
  StepFrames();
  const DateTime now = Clock::Now();
  node->GetComponent<CountDownTimer>()->Init(now + TimeSpan::FromSeconds(2));
  const Handle<Text> text = node->GetComponent<Text>();
  EXPECT_EQ(text->GetText(), "0m 2s");
  // The clock alone changes nothing on screen: the text follows only after 0.5 + 0.6 = 1.1 s of
  // frames.
  clock.Advance(TimeSpan::FromSeconds(1));
  StepSeconds(0.5f);
  EXPECT_EQ(text->GetText(), "0m 2s") << "not before a second of frames";
  StepSeconds(0.6f);
  EXPECT_EQ(text->GetText(), "0m 1s");
  // The clock is now 3 s on, past the finish at 2 s, so the next redraw hides the node.
  clock.Advance(TimeSpan::FromSeconds(2));
  StepSeconds(1.1f);
  EXPECT_FALSE(node->IsActiveSelf());
}

}  // namespace
}  // namespace dotloom
