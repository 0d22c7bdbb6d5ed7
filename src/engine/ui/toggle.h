// A control that a tap switches on and off: a check box, a switch or, in a group, one of several choices.
//
// Fields: isOn, group, mark (a graphic that shows while on), knob (a node that slides to its parent's right end).
#pragma once

#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace dotloom {

class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler {
 public:
  Event<bool> OnValueChanged;

  bool IsOn() const { return m_on; }
  void SetOn(bool on);
  // Without the event and without the animation.
  void SetOnSilently(bool on);
  void SetGroup(Handle<ToggleGroup> group);

  void OnPointerClick(PointerEvent& event) override;
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  friend class ToggleGroup;

  void Change(bool on, bool silently);
  void ShowState(bool animated);
  void ShowBlend(float blend);

  bool m_on = false;
  Handle<ToggleGroup> m_group;
  Handle<Graphic> m_mark;
  Handle<Node> m_knob;
  float m_blend = 0;  // From the off look to the on look.
  Tween m_transition;
};

// Keeps at most one of its toggles on. Field: allowSwitchOff, whether a tap may switch that one off.
class ToggleGroup : public Component {
 public:
  Handle<Toggle> ActiveToggle() const;  // Null when all are off.

  void Describe(Fields& fields) override;

 private:
  friend class Toggle;

  std::vector<Handle<Toggle>> m_toggles;
  bool m_allowSwitchOff = false;
};

}  // namespace dotloom
