/*
 * Runs the cheats window in a small world and uses it as a tester would: sections are asked for by
 * header and tab, filled with controls, opened and pressed. Cheats is reached through static
 * calls, so the fixture initialises and shows it before a test and takes it down after. Labels and
 * layout catch up on a later frame, which is why tests step frames between a press and a look at a
 * caption.
 */
#include "game/debug/cheats/cheats_window.h"

#include <gmock/gmock.h>

#include "engine/scene/time.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/debug/cheats/cheat_sections.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

using testing::ElementsAre;

class CheatsWindowTest : public WorldTest {
 protected:
  CheatsWindowTest() {
    m_root = Build(R"(<Node anchor="stretch"><Canvas/></Node>)");
    Cheats::Initialize(m_root);
    Cheats::Show();
    StepFrames(2);
  }
  // This body runs before the base fixture's destructor, so the cheats are taken down while the
  // world still stands.
  ~CheatsWindowTest() override { Cheats::DeInitialize(); }

  // The section's buttons, by caption, in the order they were added.
  static std::vector<Handle<CheatsButton>> Buttons(CheatsSection& section) {
    std::vector<Handle<CheatsButton>> buttons;
    for (size_t i = 0; i < section.ElementCount(); ++i) {
      // Labels and line breaks fail the cast and are skipped, so an index into this list is not an
      // index for ElementAt.
      if (auto* button = dynamic_cast<CheatsButton*>(section.ElementAt(i))) buttons.emplace_back(button);
    }
    return buttons;
  }
  static void Press(const Handle<CheatsButton>& button) { button->GetButton()->OnClick.Raise(); }

  Handle<Node> m_root;
};

TEST_F(CheatsWindowTest, SectionsAreFoundByTabAndHeaderAndALoneSectionOpensWithItsTab) {
  CheatsSection& time = Cheats::GetSection("Time", "Common");
  EXPECT_EQ(&Cheats::GetSection("Time", "Common"), &time);
  CheatsSection& first = Cheats::GetSection("A", "Two");
  CheatsSection& second = Cheats::GetSection("B", "Two");
  CheatsSection& fallback = Cheats::GetSection("C");
  const auto& tabs = Cheats::Window()->Tabs();
  ASSERT_EQ(tabs.size(), 3u);
  EXPECT_EQ(tabs[2].Name, "Default");
  // The names Common, Two and Default have 6, 3 and 7 characters, at 30 each: 480.
  EXPECT_FLOAT_EQ(Cheats::Window()->GetNode()->Find("root/tabs/content")->Size().x, (6 + 3 + 7) * 30)
      << "the strip is as wide as the names, however the buttons were stretched";
  EXPECT_TRUE(time.IsActive());
  EXPECT_FALSE(first.IsActive()) << "only the current tab's sections show";

  Cheats::Window()->SwitchToTab(1);
  EXPECT_FALSE(time.IsActive());
  EXPECT_FALSE(first.IsExpanded()) << "two sections stay as they were";
  Cheats::Window()->SwitchToTab(2);
  EXPECT_TRUE(fallback.IsExpanded());
  EXPECT_FALSE(second.IsActive());
}

TEST_F(CheatsWindowTest, TheTimeSectionSetsTheScaleAndItsLabelFollows) {
  TimeCheatsInitializer::Init();
  CheatsSection& section = Cheats::GetSection("Time", "Common");
  // Time is the lone section of its tab, so switching there also expands it.
  Cheats::Window()->SwitchToTab(0);
  const auto buttons = Buttons(section);
  std::vector<std::string> captions;
  for (const auto& button : buttons) captions.push_back(button->Caption());
  EXPECT_THAT(captions, ElementsAre("x0", "x0.1", "x0.5", "x1", "x2", "x3", "x5", "x10", "Reset"));
  Press(buttons[0]);
  // The label has to follow even at scale 0, when scaled time stands still.
  StepFrames();
  EXPECT_EQ(Time::Scale(), 0);
  EXPECT_EQ(dynamic_cast<CheatsLabel*>(section.ElementAt(0))->Caption(), "Current scale: x0");
  Press(buttons.back());
  EXPECT_EQ(Time::Scale(), 1);
}

TEST_F(CheatsWindowTest, AValueShortcutStepsItsValueAndTellsEachChange) {
  CheatsSection& section = Cheats::GetSection("Numbers", "Common");
  std::vector<int32_t> heard;
  // The starting value 0 is not reported: the list heard below begins with the first press.
  section.AddValueChangeShortcut(
      "Integer", int32_t{0}, [&](int32_t value) { heard.push_back(value); }, std::vector<int32_t>{1, 10});
  section.Expand();
  StepFrames();
  const auto buttons = Buttons(section);
  std::vector<std::string> captions;
  for (const auto& button : buttons) captions.push_back(button->Caption());
  EXPECT_THAT(captions, ElementsAre("-1", "-10", "+1", "+10"));
  // The value goes from 0 by +10 to 10, then by -1 to 9, and the callback hears the result of a
  // press, not its step.
  Press(buttons[3]);
  Press(buttons[0]);
  EXPECT_THAT(heard, ElementsAre(10, 9));
  StepFrames();
  EXPECT_EQ(dynamic_cast<CheatsLabel*>(section.ElementAt(3))->Caption(), "9");

  std::vector<int64_t> wide;
  section.AddValueChangeShortcut(
      "Long", int64_t{9223372036854775807}, [&](int64_t value) { wide.push_back(value); }, std::vector<int64_t>{1});
  StepFrames();
  // The new shortcut's buttons come after those of "Integer", so the last one is the +1 of "Long".
  Press(Buttons(section).back());
  EXPECT_THAT(wide, ElementsAre(std::numeric_limits<int64_t>::min())) << "the sum wraps";
}

TEST_F(CheatsWindowTest, ControlsAreLaidOutInRowsAcrossTheSection) {
  CheatsSection& section = Cheats::GetSection("Rows", "Common");
  section.AddButton("a", {}).AddButton("b", {}).AddLineBreaker().AddLineBreaker().AddButton("c", {});
  Cheats::Window()->SwitchToTab(0);
  section.Expand();
  // The layout is rebuilt on the spot, so the sizes below can be read without stepping a frame.
  Cheats::Window()->RebuildLayout();
  const float row = section.MaxRowWidth;
  ASSERT_GT(row, 0);
  const auto buttons = Buttons(section);
  // Captions of equal length share the row equally. The two breaks in a row end it once, so "c"
  // fills a second row and the height counts two rows of 120.
  EXPECT_FLOAT_EQ(buttons[0]->GetNode()->Size().x, row / 2);
  EXPECT_FLOAT_EQ(buttons[2]->GetNode()->Size().x, row);
  EXPECT_LT(buttons[2]->GetNode()->AnchoredPosition().y, buttons[0]->GetNode()->AnchoredPosition().y);
  EXPECT_FLOAT_EQ(section.Height(), 112 + 2 * 120);
}

}  // namespace
}  // namespace dotloom
