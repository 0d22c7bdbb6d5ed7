/*
 * Drives a slider and toggles through their pointer handlers and setters, then compares what their
 * listeners heard with what the nodes show. The slider test is one running story, so each step
 * starts from the value the step before left. The toggle tests let time pass between taps, since a
 * switch moves to its new look over some frames.
 */
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

using SliderTest = WorldTest;
using ToggleTest = WorldTest;

TEST_F(SliderTest, FollowsThePointerWithinItsRange) {
  const auto node = Build(R"(<Include template="ui/slider" min="10" max="20" value="15" size="1072 112"/>)");
  const auto slider = node->GetComponent<Slider>();
  slider->SetWholeNumbers(true);
  std::vector<float> heard;
  slider->OnValueChanged.Add(node, [&](float value) { heard.push_back(value); });

  // The track runs from -500 to 500. Taken off centre, the handle keeps that distance from the pointer.
  PointerEvent finger{.position = {30, 0}};
  // The handle stands at 0 for the value 15, so this grip is 30 off centre. A pointer at 170 puts
  // the handle at 140, which is 16.4 and rounds to 16; 175 gives 16.45, again 16, and is not
  // heard; 900 is held at 20.
  slider->OnPointerDown(finger);
  for (const float x : {170.0f, 175.0f, 900.0f}) {
    finger.position.x = x;
    slider->OnDrag(finger);
  }
  // This press is far from the handle, now at 500, so the handle jumps to it: 210 along the track
  // of 1000 is 12.1, rounded to 12. Handle and fill show the rounded value, -300 and 200.
  finger.position.x = -290;
  slider->OnPointerDown(finger);
  EXPECT_FLOAT_EQ(slider->Fill()->Size().x, 200);
  EXPECT_FLOAT_EQ(node->Find("handle")->Position().x, -300);

  slider->SetInteractable(false);
  finger.position.x = 0;
  slider->OnDrag(finger);
  // An empty range leaves no width to divide by, and the fill must still come out as 0. Range and
  // NaN together add one 0 to what was heard.
  slider->SetRange(0, 0);
  slider->SetValue(std::nanf(""));
  EXPECT_EQ(heard, (std::vector<float>{16, 20, 12, 0}));
  EXPECT_EQ(slider->Fill()->Size().x, 0);
}

TEST_F(ToggleTest, ASwitchEndsUpShowingItsState) {
  const auto node = Template::Load("ui/switch").Instantiate();
  const auto toggle = node->GetComponent<Toggle>();
  const auto look = [&] {
    return Vec2(Sign(node->Find("knob")->Position().x), node->Find("lit")->GetComponent<Graphic>()->GetColor().a);
  };
  int changes = 0;
  toggle->OnValueChanged.Add(node, [&](bool) { ++changes; });
  EXPECT_EQ(look(), Vec2(-1, 0));

  PointerEvent tap;
  toggle->OnPointerClick(tap);
  StepSeconds(0.5f);
  EXPECT_EQ(look(), Vec2(1, 1));

  toggle->OnPointerClick(tap);
  toggle->SetOnSilently(true);  // While the knob is on its way.
  toggle->SetInteractable(false);
  toggle->OnPointerClick(tap);
  StepSeconds(0.5f);
  EXPECT_EQ(look(), Vec2(1, 1));
  // The two taps made while interactable count; the silent change and the tap after
  // SetInteractable(false) do not.
  EXPECT_EQ(changes, 2);
}

TEST_F(ToggleTest, AGroupKeepsOneOn) {
  const auto node = Build(R"(<Node name="choices"><ToggleGroup/>
      <Node name="a"><Toggle group="#choices" isOn="true"/></Node>
      <Node name="b"><Toggle group="#choices" isOn="true"/></Node></Node>)");
  const auto toggles = node->GetComponentsInChildren<Toggle>();
  std::string heard;
  for (const auto& toggle : toggles) {
    toggle->OnValueChanged.Add(node, [&, toggle](bool on) { heard += toggle->GetNode()->Name() + (on ? "+" : "-"); });
  }
  PointerEvent tap;
  // Only a is on at first, though both are authored on. Tapping a cannot turn the last one off,
  // tapping b turns a off before b reports on, and the second tap on b changes nothing.
  for (const int index : {0, 1, 1}) toggles[index]->OnPointerClick(tap);
  EXPECT_EQ(heard, "a-b+");
  EXPECT_EQ(node->GetComponent<ToggleGroup>()->ActiveToggle(), toggles[1]);
}

}  // namespace
}  // namespace dotloom
