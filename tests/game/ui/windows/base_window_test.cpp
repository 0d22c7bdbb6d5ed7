/*
 * Drives single windows through opening, closing and animating, and checks the order of their
 * events and where position, scale and alpha stand on the way. Create takes a window from the
 * fixture's templates, so the element type decides the opening style, and the opening has already
 * begun when Create returns. A Journal then turns the events of that window and of the manager
 * into strings, and each case steps time by hand and compares the list.
 */
#include <gmock/gmock.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "windows_fixture.h"

namespace dotloom {

// The templates use these class names as tags, so a renamed class needs its tag changed in the XML
// too.
DOTLOOM_COMPONENT(ProbeWindow)
DOTLOOM_COMPONENT(ProbeWinWindow)

// A window with none of the popups' animations.
class PlainWindow : public BaseWindow {
 public:
  std::string WindowName() const override { return "plain"; }
};
DOTLOOM_COMPONENT(PlainWindow)

namespace {

using testing::ElementsAre;

// Records the window's events, and the window manager's, in the order they come.
struct Journal {
  // Only events raised after construction are recorded. The callbacks append to this very object,
  // so a Journal must not be copied or moved while its window is in use.
  Journal(const Handle<BaseWindow>& window, const Handle<WindowManager>& manager) {
    const Owner forever = Owner::Forever();
    window->OnStartOpen.Add(forever, [this] { entries.push_back("start open"); });
    window->OnOpen.Add(forever, [this] { entries.push_back("open"); });
    window->OnStartClose.Add(forever, [this] { entries.push_back("start close"); });
    window->OnClose.Add(forever, [this] { entries.push_back("close"); });
    window->OnClosePopup.Add(forever, [this] { entries.push_back("close popup"); });
    manager->PrepareClosePopupState.Add(forever, [this] { entries.push_back("prepare"); });
    manager->ChangePopupState.Add(forever,
                                  [this](bool open) { entries.push_back(open ? "state open" : "state closed"); });
  }
  std::vector<std::string> entries;
};

TEST_F(WindowsTest, SlidesLandExactlyAndReportOneFrameLater) {
  const Handle<ProbeWindow> window = Create(UiElementType::SettingsWindow);
  ASSERT_TRUE(window);
  // A window that comes from the right waits at x = 1080 + 50 = 1130. One that leaves to the left
  // ends at the mirror image, -1130.
  EXPECT_EQ(window->ClosedPosition(), Vec2(1080 + 50, 0));
  EXPECT_EQ(window->RectTransform()->AnchoredPosition(), window->ClosedPosition());
  // Create has already raised the start of the opening, so the first entry here is "open" and not
  // "start open".
  Journal journal(window, manager);

  std::vector<float> xs;
  // Takes one sample of x per frame and stops at the first event. The last sample is therefore the
  // frame of the report, and the one before it the frame of arrival.
  while (journal.entries.empty()) {
    StepFrames();
    xs.push_back(window->RectTransform()->AnchoredPosition().x);
  }
  EXPECT_THAT(journal.entries, ElementsAre("open"));
  // Asserted rather than expected, because the index size() - 2 below would wrap around with fewer
  // than two samples.
  ASSERT_GE(xs.size(), 2u);
  EXPECT_EQ(xs[xs.size() - 1], 0);
  EXPECT_EQ(xs[xs.size() - 2], 0) << "the open is reported a frame after the window arrived";
  for (const float x : xs) EXPECT_GE(x, 0) << "a slide never overshoots";

  // Already open: the first step reaches the target, and the open follows a frame later.
  journal.entries.clear();
  window->Open(WindowOpenStyle::FromRight);
  StepFrames();
  EXPECT_THAT(journal.entries, ElementsAre("start open"));
  StepFrames();
  EXPECT_THAT(journal.entries, ElementsAre("start open", "open"));
}

// At 1130 / 0.1 = 11300 units a second, a full 0.2 s would cover 2260 units and leave the window
// at its target, 0. The cap of 0.05 s a frame allows 565, so the window is still half way.
TEST_F(WindowsTest, ALongFrameMovesOnlyAsFarAsAShortOne) {
  const Handle<ProbeWindow> window = Create(UiElementType::SettingsWindow);
  World::Step(0.2f);  // The slide began between frames, so it moves in this one.
  // 1130 units in 0.1 s, for at most 0.05 s.
  EXPECT_FLOAT_EQ(window->RectTransform()->AnchoredPosition().x, 1130 - 565);
}

TEST_F(WindowsTest, ClosesRaiseTheirEventsInOrder) {
  const Handle<ProbeWindow> window = Create(UiElementType::SettingsWindow);
  Settle();
  Journal journal(window, manager);

  // Without a style the window goes back the way it came. Only "start close" is raised within the
  // call, and the rest waits for the slide to end.
  window->Close();
  EXPECT_THAT(journal.entries, ElementsAre("start close"));
  Settle();
  // The manager's two events come before the window's own "close", so a listener to "close" finds
  // the popup state already changed.
  EXPECT_THAT(journal.entries, ElementsAre("start close", "prepare", "state closed", "close"));
  EXPECT_FALSE(window->GetNode()->IsActiveSelf());
  EXPECT_EQ(window->RectTransform()->AnchoredPosition(), window->ClosedPosition());

  // With a style of its own: to the left, and the popup's close event follows at once.
  window->Open(WindowOpenStyle::None);
  // The None opening raises its events inside the call, so clearing after it leaves only those of
  // the close.
  journal.entries.clear();
  window->Close(WindowOpenStyle::FromLeft);
  EXPECT_THAT(journal.entries, ElementsAre("start close", "close popup"));
  Settle();
  EXPECT_EQ(window->RectTransform()->AnchoredPosition(), Vec2(-50 - 1080, 0));

  journal.entries.clear();
  window->Open(WindowOpenStyle::None);
  // Neither call needs a frame: the whole sequence is raised before FastClose returns, and without
  // "close popup", which the closes given a style do raise.
  window->FastClose();
  EXPECT_THAT(journal.entries, ElementsAre("start open", "open", "start close", "prepare", "state closed", "close"));
}

// Such a window that is given a fading style opens and closes at once, rather than staying on screen when closed.
TEST_F(WindowsTest, AWindowWithoutAnimationsFadesAtOnce) {
  // Built straight under the popups' parent and not through the stack, with an inactive node, so
  // the first Open in the loop is the window's first.
  const Handle<BaseWindow> window =
      Build(R"(<Node name="plain" anchor="stretch" active="false"><PlainWindow/></Node>)", popups)
          ->GetComponent<PlainWindow>();
  Journal journal(window, manager);
  for (const WindowOpenStyle style : {WindowOpenStyle::Fade, WindowOpenStyle::FadeScale}) {
    journal.entries.clear();
    window->Open(style);
    EXPECT_THAT(journal.entries, ElementsAre("start open", "open")) << EnumName(style);
    window->Close(style);
    // The list still holds the opening's two entries. "close popup" follows the call that starts
    // the close: it is last here because the close is over within that call, but second when a
    // slide still has to run.
    EXPECT_THAT(journal.entries,
                ElementsAre("start open", "open", "start close", "prepare", "state closed", "close", "close popup"))
        << EnumName(style);
    EXPECT_FALSE(window->GetNode()->IsActiveSelf()) << EnumName(style);
  }
}

TEST_F(WindowsTest, ImmediateAndDeferredOpens) {
  const Handle<ProbeWindow> window = Create(UiElementType::SettingsWindow, UIConfig{.Fast = true});
  EXPECT_EQ(window->screenEvents, 1) << "a fast open through the stack reports its screen";
  EXPECT_EQ(window->RectTransform()->AnchoredPosition(), Vec2(0, 0));
  // The argument decides whether the screen is reported: false leaves the count at 1, and true
  // raises it to 2.
  window->FastOpen(false);
  EXPECT_EQ(window->screenEvents, 1);
  window->FastOpen(true);
  EXPECT_EQ(window->screenEvents, 2);

  // Puts the window back in its closed place, before the Journal exists so that these events are
  // not recorded.
  window->FastClose();
  Journal journal(window, manager);
  // The node becomes active at once but keeps its closed place until the delay is over. The steps
  // fall on either side of 0.3 s: 0.25 s is too early, and 0.35 s is just after the start, with
  // the slide not yet reported as done.
  window->DefferedOpen(0.3f);
  EXPECT_TRUE(window->GetNode()->IsActiveSelf());
  StepSeconds(0.25f);
  EXPECT_EQ(window->RectTransform()->AnchoredPosition(), window->ClosedPosition());
  EXPECT_TRUE(journal.entries.empty()) << "only the later open raises its start";
  StepSeconds(0.1f);
  EXPECT_THAT(journal.entries, ElementsAre("start open"));
  Settle();
  EXPECT_EQ(window->RectTransform()->AnchoredPosition(), Vec2(0, 0));
}

TEST_F(WindowsTest, ButtonsRunTheCommandsNamedAfterThem) {
  const Handle<ProbeWindow> window =
      Build(R"(<Include template="probe_buttons"/>)", popups)->GetComponent<ProbeWindow>();
  int others = 0;
  // The key must equal the name of the button's node. It is set before the window enters the
  // stack, and the close button's command joins it there.
  window->Commands["other"] = std::make_shared<SimpleActionClickCommand>([&] { ++others; });
  UIManager::Instance().AddNewUIElement<ProbeWindow>(UiElementType::SettingsWindow, window->GetNode(), {}, {},
                                                     UIConfig{.Fast = true});
  StepFrames();
  EXPECT_EQ(window->Commands.size(), 2u) << "the close button's command and ours";

  const auto click = [&](const char* name) { window->GetNode()->Find(name)->GetComponent<Button>()->Click(); };
  // This button has no entry in Commands, so its click must do nothing: afterwards the counter
  // shows only the click on "other", and the window is still open.
  click("unknown");
  click("other");
  EXPECT_EQ(others, 1);
  EXPECT_TRUE(window->IsActiveAndEnabled());
  click("close");
  Settle();
  EXPECT_FALSE(window->GetNode()->IsActiveSelf());
  EXPECT_EQ(Stack().GetCountPopup(), 0);
}

TEST_F(WindowsTest, FadingPopupsComeBackWhole) {
  const Handle<ProbeWindow> window = Create(UiElementType::RecoveryPopup);
  const Handle<CanvasGroup> group = window->GetComponent<CanvasGroup>();
  ASSERT_TRUE(group);
  EXPECT_EQ(group->Alpha(), 0);
  Journal journal(window, manager);
  // By 0.35 s the alpha is exactly 1, yet "open" has not been raised. It comes within the next two
  // frames.
  StepSeconds(0.35f);
  EXPECT_EQ(group->Alpha(), 1);
  EXPECT_TRUE(journal.entries.empty());
  StepFrames(2);
  EXPECT_THAT(journal.entries, ElementsAre("open"));

  window->Close();
  float lowest = 1;
  while (window->GetNode()->IsActiveSelf()) {
    // Sampled before each step, so the last value taken is the one from the final visible frame.
    // After the loop the alpha is already restored and would hide how far the fade went.
    lowest = std::min(lowest, group->Alpha());
    StepFrames();
  }
  EXPECT_NEAR(lowest, 0.2f, 0.05f) << "the fade stops near 0.2 and the popup then disappears";
  EXPECT_EQ(group->Alpha(), 1);
  // The closed popup rests at alpha 1, so Open has to set it to 0 at once, or the popup would
  // flash up whole before fading in.
  window->Open();
  EXPECT_EQ(group->Alpha(), 0);
}

TEST_F(WindowsTest, APoppingPopupWithoutContentScalesItself) {
  const Handle<ProbeWindow> window = Create(UiElementType::Unlocking);
  const Handle<Node> node = window->GetNode();
  // The pop starts at 0.9, has passed 1.1 after 0.2 s and rests at exactly 1 by 0.45 s.
  EXPECT_FLOAT_EQ(node->LocalScale().x, 0.9f);
  StepSeconds(0.2f);
  EXPECT_GT(node->LocalScale().x, 1.1f);
  StepSeconds(0.25f);
  EXPECT_EQ(node->LocalScale(), Vec3(1));
  EXPECT_EQ(window->GetComponent<CanvasGroup>()->Alpha(), 1);

  window->Close();
  StepSeconds(0.15f);
  EXPECT_LT(node->LocalScale().x, 0.9f);
  StepSeconds(0.2f);
  EXPECT_FALSE(node->IsActiveSelf());
  // The scale shrinks below 0.9 during the close and is put back to 1 once the node is inactive,
  // so the next opening does not inherit the shrunken size.
  EXPECT_EQ(node->LocalScale(), Vec3(1));
}

}  // namespace
}  // namespace dotloom
