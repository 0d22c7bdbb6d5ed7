// A short pulse in size for an item that was tapped. Field: button, whose taps start it.
#pragma once

#include "engine/scene/node.h"

namespace dotloom {

class Button;

class ItemAnimation : public Component {
 public:
  // A pulse that is cut short, by another or by hiding, leaves the item at its resting size.
  void StartAnimation();

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnDisable() override { StopPulse(); }

 private:
  void StopPulse();
  Task<> Pulse();
  Task<> Resize(Vec3 from, Vec3 to, float seconds);

  Handle<Button> m_button;
  std::optional<Vec3> m_oldScale;  // While a pulse runs.
};

}  // namespace dotloom
