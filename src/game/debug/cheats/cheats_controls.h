// The controls of the cheats window's sections: buttons, buttons with an input field, labels (fixed or refreshed
// every frame), toggles, sliders and line breaks. Each knows the width it would like, and takes the width it is given.
//
// Fields: CheatsButton: captionLabel, button. CheatsButtonWithInput: captionLabel, button, input. CheatsLabel:
// captionLabel, bounds. CheatsToggle: toggle, captionLabel. CheatsSlider: captionLabel, slider, valueText.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace dotloom {

class Button;
class InputField;
class Slider;
class Text;
class Toggle;

class ICheatsElement {
 public:
  virtual ~ICheatsElement() = default;
  // None for a line break.
  virtual Handle<Node> RectTransform() const = 0;
  virtual void SetWidth(float width) = 0;
  virtual float GetWidth() const = 0;
  virtual float GetHeight() const;
};

class CheatsLineBreaker final : public ICheatsElement {
 public:
  Handle<Node> RectTransform() const override { return nullptr; }
  void SetWidth(float) override {}
  float GetWidth() const override { return 0; }
};

// What the controls have in common: a caption that sets the preferred width.
class CheatsControl : public Component, public ICheatsElement {
 public:
  Handle<Node> RectTransform() const override { return GetNode(); }
  void SetWidth(float width) override;
  float GetWidth() const override;
  virtual void SetCaption(const std::string& caption);
  const std::string& Caption() const { return m_caption; }

  float MinPreferredWidth = 200;

 protected:
  Handle<Text> m_captionLabel;
  std::string m_caption;
};

class CheatsButton : public CheatsControl {
 public:
  std::function<bool()> IsEnabledCallback;
  Event<> Clicked;

  Handle<Button> GetButton() const { return m_button; }
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

  Handle<Button> m_button;
};

enum class InputType { Integer = 0, Float = 1, String = 2 };

class CheatsButtonWithInput : public CheatsButton {
 public:
  InputType Type = InputType::String;
  Event<int> ButtonClickedInteger;
  Event<float> ButtonClickedFloat;
  Event<std::string> ButtonClickedString;

  // Throws std::out_of_range, naming "type", for a type outside the three.
  void SetType(InputType type);
  void OnButtonClick();
  Handle<InputField> Input() const { return m_input; }
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;

 private:
  Handle<InputField> m_input;
};

class CheatsLabel : public CheatsControl {
 public:
  CheatsLabel() { MinPreferredWidth = 250; }
  std::function<std::string()> UpdateCallback;
  Event<> CaptionUpdated;

  void SetBoundsVisible(bool visible);
  void Describe(Fields& fields) override;

 protected:
  void OnUpdate() override;

 private:
  std::vector<Handle<Node>> m_bounds;
};

class CheatsToggle : public CheatsControl {
 public:
  CheatsToggle() { MinPreferredWidth = 250; }
  std::function<bool()> IsEnabledCallback;  // Kept; toggles do not grey out.

  Handle<Toggle> GetToggle() const { return m_toggle; }
  void Describe(Fields& fields) override;

 private:
  Handle<Toggle> m_toggle;
};

class CheatsSlider : public CheatsControl {
 public:
  static constexpr float MinimalSliderWidth = 400;
  static constexpr float kValueTextWidth = 150;
  Event<float> ValueChanged;

  float GetWidth() const override;
  void Configure(float min, float max, float initialValue, bool onlyWhole);
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;

 private:
  void ShowValue(float value);

  Handle<Slider> m_slider;
  Handle<Text> m_valueText;
  bool m_onlyWhole = false;
};

// Parses a number typed into a cheat field, in any style, with a point for decimals.
std::optional<float> ParseCheatFloat(const std::string& text);
std::optional<int> ParseCheatInteger(const std::string& text);

}  // namespace dotloom
