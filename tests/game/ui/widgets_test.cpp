/*
 * Exercises small interface parts one by one: hashing and colour helpers, a routine host, a
 * spinner, highlights, switches, page dots and the detectors that tell taps, long presses and
 * swipes apart. Most tests build a node from markup, play pointer input or frames, and compare a
 * string of one-letter marks. Because marks are appended as callbacks run, one comparison covers
 * which callbacks ran, how often and in what order.
 */
#include "engine/ui/image.h"
#include "game/core/md5_converter.h"
#include "game/menu/full_page_scroll.h"
#include "game/ui/coroutine_controller.h"
#include "game/ui/ui_helpers.h"
#include "game/ui/widgets/drag_detectors.h"
#include "game/ui/widgets/indicators.h"
#include "game/ui/widgets/screen_parts.h"
#include "game/ui/widgets/switcher.h"
#include "game/ui/widgets/tap_detectors.h"
#include "support/pointer_fixture.h"

namespace dotloom {

namespace {

class WidgetTest : public PointerTest {
 protected:
  // The action keeps a plain pointer to the fixture, so it must not run after the test has ended.
  Action<> Note(char mark) {
    return [this, mark] { m_heard += mark; };
  }
  // The slip comes after the wait, so a long press that fires on time has already fired when the
  // pointer moves.
  void Hold(float seconds, Vec2 slip = {}) {
    Press();
    StepSeconds(seconds);
    Move(slip);
    Release();
  }

  std::string m_heard;
};

TEST(UiHelpersTest, DigestsMatchThePublishedOnes) {
  using Md5Converter::CreateMD5;
  EXPECT_EQ(CreateMD5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(CreateMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(CreateMD5("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"),
            "d174ab98d277d9f5a5611c2c9f419d9f");
  // The accented letter is hashed as a single question mark, so different texts outside ASCII can
  // share a digest.
  EXPECT_EQ(CreateMD5("café"), CreateMD5("caf?"));
}

TEST(UiHelpersTest, DarknessGoesByBrightnessToTheEye) {
  // Pure red and pure green have the same plain average, a third, yet only red counts as dark. The
  // channels must therefore be weighted, with green counting for more.
  EXPECT_TRUE(UIExtents::IsDark({1, 0, 0}));
  EXPECT_FALSE(UIExtents::IsDark({0, 1, 0}));
  EXPECT_TRUE(UIExtents::IsDark({0.5f, 0.5f, 0.5f}));
}

// The routines that outlive a page run on one host: one made later goes, and leaves the first one's routines alone.
TEST_F(WidgetTest, ALaterRoutineHostGoesAndTheFirstKeepsItsRoutines) {
  const auto first = Node::Create("host")->AddComponent<CoroutineController>();
  // Started before the second host exists, and due after it has gone, so the mark proves that the
  // routine survived.
  first->StartDelayed(0.5f, Note('r'));
  const Handle<Node> later = Node::Create("later");
  later->AddComponent<CoroutineController>();
  StepSeconds(1);
  EXPECT_EQ(CoroutineController::Instance(), first);
  // The whole node of the later host goes, not just its component.
  EXPECT_FALSE(later);
  EXPECT_EQ(m_heard, "r");
}

TEST_F(WidgetTest, TheSpinnerEasesOutAndStartsAgain) {
  const auto mark = Show(R"(<Node><ImageWaiterNew image="#."/></Node>)");
  // The frame counts add up: the angles are read after 59, 79 and 103 frames of this loop. The
  // last is written as 365.4 less a full turn, 5.4, because the angle is read back within one
  // turn.
  for (const auto& [frames, angle] : {std::pair{59, 90.0f}, {20, 32.3f}, {24, 365.4f - 360}}) {
    StepFrames(frames);
    EXPECT_NEAR(mark->LocalEulerAngles().z, angle, 0.1f);
  }
}

TEST_F(WidgetTest, EachHighlightedPartGetsItsOwnColourBack) {
  const auto button = Show(R"(<Node size="200"><Image color="#FF0000"/><Button/><ButtonEffectComponent><elements>
        <Item element="#." type="HighlightColor" activeColor="#000000"/>
        <Item element="#icon" type="HighlightColor" activeColor="#000000"/><Item element="#glow" type="OffOn"/>
      </elements></ButtonEffectComponent>
      <Node name="icon"><Image/></Node><Node name="glow" active="false"><Image/></Node></Node>)");
  Press();
  EXPECT_EQ(button->GetComponent<Image>()->GetColor(), Color::Black());
  EXPECT_TRUE(button->Find("glow")->IsActiveSelf());
  Release();
  // Red here and white on the icon: a single remembered colour for both parts would fail one of
  // these two checks.
  EXPECT_EQ(button->GetComponent<Image>()->GetColor(), Color(1, 0, 0));
  EXPECT_EQ(button->Find("icon")->GetComponent<Image>()->GetColor(), Color::White());
  EXPECT_FALSE(button->Find("glow")->IsActiveSelf());
}

TEST_F(WidgetTest, TheWorksMessageFollowsTheBannerStripWhileShown) {
  const auto view =
      Show(R"(<Node size="100"><ScrollRect content="#content"/><Node name="content" size="900"/></Node>)");
  const auto scroll = view->AddComponent<FullPageScroll>();
  const auto block = Node::Create("block", nullptr, false)->AddComponent<WorksMessageBlock>();
  scroll->SetScrollRect(view->GetComponent<ScrollRect>());
  block->SetFullScroll(scroll);
  block->SetActive(true);
  StepSeconds(0.2f);
  // Halfway to the 245 expected below, so the block is still on its way when the scrolling starts.
  EXPECT_EQ(block->GetNode()->AnchoredPosition().y, 122.5f);
  for (const float position : {1.0f, 0.0f}) {
    scroll->GetScrollRect()->SetNormalizedPosition(Axis::Vertical, position);
    scroll->OnChanging.Raise(0);
    // In the first pass the scroll event takes the block from 122.5 straight to 245, as no time
    // passes in between. It is then switched off, so in the second pass the scroll to the other
    // end must leave it at 245.
    EXPECT_EQ(block->GetNode()->AnchoredPosition().y, 245);
    block->SetActive(false);
  }
}

TEST_F(WidgetTest, ASwitchCompletesOnlyAfterAnAnimatedChange) {
  const auto node = Show(R"(<Node><Image/><Switcher togle="#."/><PlatformTogle pointer="#knob" background="#."/>
      <Node name="knob"><Image/></Node></Node>)");
  const auto control = node->GetComponent<Switcher>();
  const auto knob = node->Child(0);
  control->UpdateState(true, true, Note('f'));
  // Asks for the state the switch already has. Neither this call nor the one above, which sets the
  // state without animation, may ever report.
  control->UpdateState(true, false, Note('s'));
  EXPECT_EQ(knob->AnchoredPosition().x, 100);
  control->UpdateState(false, false, Note('a'));
  World::Step(0.2f);
  EXPECT_NEAR(knob->AnchoredPosition().x, -33.3f, 0.1f);
  StepSeconds(0.5f);
  // 0.7 seconds after the change there is still no report; 0.1 later it has come. The knob is well
  // on its way at 0.2, so a report sent at the start would be caught here.
  EXPECT_EQ(m_heard, "");
  StepSeconds(0.1f);
  EXPECT_EQ(m_heard, "a");

  control->UpdadeStateClick();
  // Switched off before the animation gets a frame: the change must jump to its end state instead
  // of stopping partway.
  node->SetActive(false);
  EXPECT_EQ(knob->AnchoredPosition().x, 100);
  EXPECT_EQ(node->GetComponent<Image>()->GetColor(), Color(0, 1, 0));
}

TEST_F(WidgetTest, DotsMarkThePage) {
  const auto row =
      Show(R"(<Node><Pagination dotsContainer="#." dotPrefab="#dot"/><Node name="dot"><Image/></Node></Node>)");
  const auto dots = row->GetComponent<Pagination>();
  dots->SetDotsCount(4);
  // Going from four dots to three must take one away. A dot left over would add a fourth character
  // for each page below.
  dots->SetDotsCount(3);
  dots->PageChanged.Add(dots, [&](int) {
    for (const auto& dot : row->GetComponentsInChildren<Image>())
      m_heard += dot->GetColor() == Color::Black() ? 'x' : '.';
  });
  for (const int page : {1, 2, 5}) dots->SetPage(page);
  // Three characters a page: page 1 marks the second dot, page 2 the third, and page 5, beyond the
  // last dot, marks none. The dots are coloured before PageChanged is raised, or the handler would
  // note the previous page.
  EXPECT_EQ(m_heard, ".x...x...");
}

TEST_F(WidgetTest, SwipesAreSidewaysAndTheRestScrolls) {
  const auto view = Show(R"(<Node size="900"><ScrollRect content="#page" inertia="false"/>
      <Node name="page" size="900 5000"><Image/><SwipeReceiver/></Node></Node>)");
  const auto receiver = view->GetComponentInChildren<SwipeReceiver>();
  receiver->OnSwipeLeft.Add(view, Note('l'));
  receiver->OnSwipeRight.Add(view, Note('r'));
  // Each entry is a step made three times and a rest before the release. 180 to either side counts
  // as a swipe; 120 is too short, a rest of 0.4 seconds makes it too slow, and the diagonal is
  // left to the scroll.
  const std::pair<Vec2, float> swipes[] = {{{60, 0}, 0}, {{-60, 0}, 0}, {{40, 0}, 0}, {{60, 0}, 0.4f}, {{60, 60}, 0}};
  for (const auto& [step, rest] : swipes) {
    Press();
    for (int i = 0; i < 3; ++i) Move(step);
    StepSeconds(rest);
    Release();
  }
  EXPECT_EQ(m_heard, "rl");
  // The diagonal is the only one with a vertical part, so this movement must come from it.
  EXPECT_EQ(view->Child(0)->AnchoredPosition().y, 60);
  EXPECT_FALSE(view->GetComponent<ScrollRect>()->IsDragging());
}

TEST_F(WidgetTest, ALongPressIsNoClickAndSpoilsNoLaterOne) {
  const auto node = Show(R"(<Node size="200"><Image/><ButtonLongtap longtapThreshold="1"/></Node>)");
  node->GetComponent<ButtonLongtap>()->OnClick.Add(node, Note('c'));
  node->GetComponent<ButtonLongtap>()->onLongTap.Add(node, Note('l'));
  Hold(0.9f);
  Hold(58 / 60.0f);  // A second, with the frames of the press and the release.
  // The slip leaves the button, which reaches 100 from its centre, but the long press has been
  // reported by then and nothing is added.
  Hold(1, {300, 0});
  Hold(0);
  EXPECT_EQ(m_heard, "cllc");
}

TEST_F(WidgetTest, TapsLongPressesAndDoublePressesAreToldApart) {
  const auto node = Show(R"(<Node size="200"><Image/><ButtonPointer/><DoubleClickButton/></Node>)");
  node->GetComponent<ButtonPointer>()->InitTap(Note('t'));
  node->GetComponent<ButtonPointer>()->InitLongTap(Note('l'));
  node->GetComponent<DoubleClickButton>()->DoubleClick.Add(node, Note('d'));
  StepSeconds(1);
  Hold(0.6f);
  Hold(0.3f, {5, 0});
  Hold(0.1f, {4, 0});
  Hold(0);
  StepSeconds(1);
  // The first hold is a long press. The second slips by 5 and counts as nothing, while a slip of 4
  // is still a tap. The last press follows closely, so it gives the double press and then a tap of
  // its own.
  EXPECT_EQ(m_heard, "ltdt");
}

TEST_F(WidgetTest, TheSupportButtonSendsTheLogWhenHeld) {
  struct Spy : LongTapReceiver {
    void SendLog() override { heard += 'l'; }
    void OpenSupport() override { heard += 's'; }
    std::string heard;
  };
  const auto spy = Show(R"(<Node size="200"><Image/></Node>)")->AddComponent<Spy>();
  for (const auto type : {Spy::TypeObject::SettingWindowHelp, Spy::TypeObject::SettingsWindow}) {
    spy->Type = type;
    Hold(0.5f);
    Hold(1.5f);
    Hold(0.5f, {1, 0});
  }
  // As the help line, the receiver opens support after the short hold and sends the log after the
  // long one. As the settings window, only the long hold does anything. A slip of 1 cancels the
  // press for both.
  EXPECT_EQ(spy->heard, "sll");
}

// The help line is a button too: a long press mails the log and must not open the support desk as its click.
TEST_F(WidgetTest, ALongPressOnTheHelpLineIsNoClick) {
  struct Spy : LongTapReceiver {
    void SendLog() override { heard += 'l'; }
    void OpenSupport() override { heard += 's'; }
    std::string heard;
  };
  const auto node = Show(R"(<Node size="200"><Image/><Button/></Node>)");
  const auto spy = node->AddComponent<Spy>();
  spy->Type = Spy::TypeObject::SettingWindowHelp;
  node->GetComponent<Button>()->OnClick.Add(node, [&] { spy->heard += 'c'; });
  Hold(0.5f);
  Hold(1.5f);
  Hold(0);
  // A short hold gives the receiver's answer and then the button's click, the long one the log
  // alone. The final tap shows that the click swallowed by the long press does not take the next
  // one with it.
  EXPECT_EQ(spy->heard, "sclsc");
}

}  // namespace

}  // namespace dotloom
