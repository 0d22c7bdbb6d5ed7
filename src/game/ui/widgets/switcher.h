// The animated on/off switch of the settings.
#pragma once

#include "engine/scene/fields.h"

namespace dotloom {

class Image;

// What a switch looks like. Fields: switchDelta (the pointer's offset either way), pointer, background, onColor,
// offColor, colorPointerOn, colorPointerOff.
class PlatformTogle : public Component {
 public:
  Handle<Node> Pointer() const { return m_pointer; }
  float Delta() const { return m_switchDelta; }
  Handle<Image> BackgroundImage() const { return m_background; }
  Color OnColor() const { return m_onColor; }
  Color OffColor() const { return m_offColor; }
  void ChangePointerColor(bool on);
  void Describe(Fields& fields) override;

 private:
  static constexpr Color kGreen{0, 1, 0};

  float m_switchDelta = 100;
  Handle<Node> m_pointer;
  Handle<Image> m_background;
  Color m_onColor = kGreen, m_offColor{0.5f, 0.5f, 0.5f};
  Color m_colorPointerOn = kGreen, m_colorPointerOff = kGreen;
};

// Field: togle, its look.
class Switcher : public Component {
 public:
  bool Value() const { return m_value; }
  void SetValue(bool value) { m_value = value; }  // Moves nothing.

  // `complete` is called only after an animated change, half a second after the pointer has arrived.
  void UpdateState(bool value, bool fast, Action<> complete = {});
  void UpdadeStateClick() { UpdateState(!m_value, /*fast=*/false); }
  void Describe(Fields& fields) override { fields("togle", m_togle); }

 private:
  void OnCreate() override { m_togle->SetActive(true); }
  void OnDisable() override;
  float Target() const { return m_value ? m_togle->Delta() : -m_togle->Delta(); }
  void ShowValue();
  Task<> Slide(Action<> complete);

  bool m_value = false;
  bool m_sliding = false;
  Handle<PlatformTogle> m_togle;
};

}  // namespace dotloom
