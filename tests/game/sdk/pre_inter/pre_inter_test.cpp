/*
 * Checks the two animations shown before an advert: the opening popup, which closes after a wait
 * on the real clock, and the emoji run, which picks a face and a phrase, plays them and reports
 * its end. Tests build the template, step a frame so that it starts, begin a run with a callback
 * and move time on in measured frames. The real clock and the random source are global and
 * replaced here, which makes waits and picks exact; the fixture puts both back.
 */
#include <gmock/gmock.h>

#include "base/random.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/sdk/pre_inter/game_screen_inter_emoji_animation.h"
#include "game/sdk/pre_inter/start_inter_anim_popup.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

using testing::ElementsAre;

class PreInterTest : public WorldTest {
 protected:
  PreInterTest() {
    // The last face and phrase are remembered across screens, so without a reset the first pick
    // would depend on the test before.
    GameScreenInterEmojiAnimation::ResetForTests();
    Time::SetRealSource([this] { return realSeconds; });
  }
  ~PreInterTest() override {
    // The replaced clock reads a field of this fixture, so it must be removed before the fixture
    // is gone.
    Time::SetRealSource({});
    Random::SetSource({});
  }

  // The real clock runs on with the frames, unless the test holds it.
  void Frames(int count, double realPerFrame = 1.0 / Time::kFramesPerSecond) {
    for (int i = 0; i < count; ++i) {
      // The clock moves before the step, so the frame already sees the new time.
      realSeconds += realPerFrame;
      StepFrames();
    }
  }

  Handle<GameScreenInterEmojiAnimation> BuildEmoji(const std::string& phraseKeys = "") {
    // With no keys given the attribute is left out altogether, and the component uses its own
    // phrases.
    const std::string keys = phraseKeys.empty() ? "" : " phraseKeys=\"" + phraseKeys + "\"";
    const Handle<Node> node =
        Build("<Include template=\"ui/inter_emoji\"><GameScreenInterEmojiAnimation" + keys + "/></Include>");
    StepFrames();
    return node->GetComponent<GameScreenInterEmojiAnimation>();
  }

  // Without a text table the keys show, which is what the tests compare.
  static std::string Phrase(const Handle<GameScreenInterEmojiAnimation>& emoji) {
    return emoji->GetNode()->Find("container/phrase")->GetComponent<Text>()->GetText();
  }
  static std::string ShownFace(const Handle<GameScreenInterEmojiAnimation>& emoji) {
    for (const char* face : {"wink", "cool", "yay", "hat"}) {
      if (emoji->GetNode()->Find(std::string("container/faces/") + face)->IsActiveSelf()) return face;
    }
    // Empty when none of the four faces is active.
    return "";
  }

  double realSeconds = 0;
};

TEST_F(PreInterTest, TheOpeningPopupWaitsItsTimeOnTheRealClockAndSaysSoOnlyWhenAnAdvertIsReady) {
  for (const bool ready : {false, true}) {
    const Handle<Node> node = Build(R"(<Include template="start_inter_anim_popup"/>)");
    StepFrames();
    const Handle<StartInterAnimPopup> popup = node->GetComponent<StartInterAnimPopup>();
    int closes = 0;
    popup->InitAndActionClose(ready, [&] { ++closes; });
    EXPECT_EQ(node->Find("card/text")->IsActiveSelf(), ready);
    // With the game's time stopped, just the real clock can close the popup.
    Time::SetScale(0);
    Frames(60, 1.0 / 60);  // A second of real time while the game stands still.
    EXPECT_EQ(closes, 0);
    // 60 frames of 1/60 s are 1 s and must not close it; 67 are about 1.12 s and must, so the wait
    // ends between the two.
    Frames(7, 1.0 / 60);
    EXPECT_EQ(closes, 1);
    // The scale is global, and the next pass builds its popup at normal speed.
    Time::SetScale(1);
    EXPECT_EQ(popup->WindowName(), "start_inter_anim");
    node->Destroy();
  }
}

TEST_F(PreInterTest, ARunPopsTheFaceInPlaysItAndCompletesAtItsEnd) {
  Random::SetSource([] { return uint64_t{0}; });  // The first phrase and the first face: the winking one.
  const Handle<GameScreenInterEmojiAnimation> emoji = BuildEmoji();
  EXPECT_FALSE(emoji->GetNode()->Find("container")->IsActiveSelf()) << "hidden until it runs";
  int completes = 0;
  emoji->Show([&] { ++completes; });
  EXPECT_EQ(ShownFace(emoji), "wink");
  EXPECT_EQ(Phrase(emoji), "inter_emoji_phrase_1");
  // 0.6 s in, 1.25 s of winking, 0.3 s out.
  Frames(RoundToInt(2.1 * Time::kFramesPerSecond));
  EXPECT_EQ(completes, 0);
  // The parts add up to 2.15 s, so the run is unfinished at 2.1 s and complete at 2.2 s.
  Frames(RoundToInt(0.1 * Time::kFramesPerSecond));
  EXPECT_EQ(completes, 1);
}

TEST_F(PreInterTest, FacesAndPhrasesNeverRepeatBackToBackEvenAcrossScreens) {
  Random::SetSource([] { return uint64_t{0}; });  // Every draw asks for the first again.
  std::vector<std::string> faces, phrases;
  // The second screen is a new component, yet it starts with "cool" because the first screen ended
  // with "wink": the memory is not held by the component.
  for (int screen = 0; screen < 2; ++screen) {
    const Handle<GameScreenInterEmojiAnimation> emoji = BuildEmoji("inter_emoji_phrase_1 inter_emoji_phrase_2");
    for (int run = 0; run < 3; ++run) {
      emoji->Show({});
      faces.push_back(ShownFace(emoji));
      phrases.push_back(Phrase(emoji));
      Frames(3 * Time::kFramesPerSecond);
    }
    emoji->GetNode()->Destroy();
  }
  EXPECT_THAT(faces, ElementsAre("wink", "cool", "wink", "cool", "wink", "cool"));
  EXPECT_THAT(phrases, ElementsAre("inter_emoji_phrase_1", "inter_emoji_phrase_2", "inter_emoji_phrase_1",
                                   "inter_emoji_phrase_2", "inter_emoji_phrase_1", "inter_emoji_phrase_2"));

  const Handle<GameScreenInterEmojiAnimation> single = BuildEmoji("inter_emoji_phrase_3");
  single->Show({});
  const std::string first = Phrase(single);
  // With one phrase there is nothing else to pick, so the rule against repeats has to give way.
  single->Show({});
  EXPECT_EQ(Phrase(single), first) << "a single phrase wraps onto itself";
}

TEST_F(PreInterTest, ANewRunEndsTheLastUncompletedAndPutsItsFaceBackFirst) {
  Random::SetSource([] { return uint64_t{0}; });
  const Handle<GameScreenInterEmojiAnimation> emoji = BuildEmoji();
  const Handle<Node> brow = emoji->GetNode()->Find("container/faces/wink/lbrow");
  // Taken before the run, while the brow has not moved.
  const Vec2 browAtRest = brow->AnchoredPosition();
  int firstCompletes = 0, secondCompletes = 0;
  emoji->Show([&] { ++firstCompletes; });
  // The face pops in for 0.6 s, so 0.7 s is 0.1 s into its own animation.
  Frames(RoundToInt(0.7 * Time::kFramesPerSecond));  // Into the blink, with the brows lowered.
  EXPECT_NE(brow->AnchoredPosition(), browAtRest);

  Random::SetSource([] { return ~uint64_t{0}; });  // The last face this time.
  // Starting again has to undo the interrupted run at once, as no frame is stepped before the
  // checks: the brow is back in place and the container is at its starting alpha of 0 and scale of
  // 0.5.
  emoji->Show([&] { ++secondCompletes; });
  EXPECT_EQ(brow->AnchoredPosition(), browAtRest) << "the interrupted face is whole again";
  const Handle<CanvasGroup> group = emoji->GetNode()->Find("container")->GetComponent<CanvasGroup>();
  EXPECT_EQ(group->Alpha(), 0);
  EXPECT_EQ(emoji->GetNode()->Find("container")->LocalScale().x, 0.5f);
  Frames(5 * Time::kFramesPerSecond);
  // An interrupted run's callback is dropped, not called late.
  EXPECT_EQ(firstCompletes, 0);
  EXPECT_EQ(secondCompletes, 1);

  // The face that was interrupted plays from its own rest pose when it comes again.
  Random::SetSource([] { return uint64_t{0}; });
  emoji->Show({});
  Frames(5 * Time::kFramesPerSecond);
  // If the lowered brow had been taken as the rest pose, this run would end with it out of place.
  EXPECT_EQ(brow->AnchoredPosition(), browAtRest);
}

}  // namespace
}  // namespace dotloom
