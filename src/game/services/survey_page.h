// One page of the player survey: single-choice options, one of which may open a free-text field over the page.
#pragma once

#include <string>
#include <vector>

#include "base/color.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace dotloom {

class CanvasGroup;
class Graphic;
class InputField;
class Text;
class Toggle;
class ToggleGroup;

// Fields: toggle, text, paintableGraphic, colorOn, colorOff, setMaxHeightIfInputEmpty.
class SurveyOption : public Component {
 public:
  Event<bool> Toggled;

  bool IsOn() const;
  void SetOnSilently(bool on);
  void SetLabel(const std::string& text);
  // The label as the template gave it.
  const std::string& OwnLabel() const { return m_ownLabel; }
  void RestoreLabel() { SetLabel(m_ownLabel); }
  Handle<Toggle> GetToggle() const { return _toggle; }

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;

 private:
  static constexpr char kRoomForInput[] = "\n\n\n\n\n";

  void Paint(bool on);

  Handle<Toggle> _toggle;
  Handle<Text> _text;
  Handle<Graphic> _paintableGraphic;
  Color _colorOn{1, 1, 1, 1};
  Color _colorOff{1, 1, 1, 1};
  bool _setMaxHeightIfInputEmpty = false;
  std::string m_ownLabel;
};

// The free-text answer of one option. Fields: option, field, counter, bottomFade, container, maximizedContainer.
class SurveyInput : public Component {
 public:
  static constexpr int kLimit = 500;
  static constexpr float kResizeSeconds = 0.4f;

  Event<> BeforeShow;
  Event<> BeforeHide;
  Event<const std::string&> TextChanged;

  Handle<SurveyOption> Option() const { return _option; }
  Handle<Node> MaximizedContainer() const { return _maximizedInputContainer; }
  const std::string& GetText() const { return _text; }
  bool IsShown() const { return _shown; }
  void Show();
  void Hide();

  // What the field keeps of typed text: everything but characters outside the basic plane, such as emoji.
  static std::string WithoutSurrogates(std::string_view text);
  // The typed length over the limit, the length in black once the limit is reached.
  static std::string CounterText(int length);

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;

 private:
  void OnChanged(const std::string& text);
  void OnEditEnded(const std::string& text);
  bool TakesMoreThanOneLine(const std::string& text) const;
  // Moves the container's corners, as offsets from its anchors, to those given.
  Tween MoveEdges(std::pair<Vec2, Vec2> to);

  Handle<SurveyOption> _option;
  Handle<InputField> m_field;
  Handle<Text> m_counter;
  Handle<Node> m_bottomFade;
  Handle<Node> m_container;
  Handle<Node> _maximizedInputContainer;
  std::pair<Vec2, Vec2> m_restOffsets;
  Tween m_resize;
  std::string _text;
  bool _shown = false;
};

// Fields: toggleGroup, options, input, optionsOverlay.
class SurveyPage : public Component {
 public:
  static constexpr int kNoResponse = -1;
  static constexpr float kOverlaySeconds = 0.4f;

  Event<int, const std::string&> ResponseChanged;

  // No answer, and every option off.
  void Init();
  int Response() const { return m_response; }
  Handle<SurveyInput> Input() const { return _surveyInput; }
  const std::string& ResponseText() const { return m_responseText; }
  // Closes an open free-text field; answers whether there was one.
  bool CloseInput();

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;

 private:
  void OnOptionToggled(size_t index, bool on);
  void OnInputChanged(const std::string& text);
  void ShowOverlay(bool shown);

  Handle<ToggleGroup> _toggleGroup;
  std::vector<Handle<SurveyOption>> _options;
  Handle<SurveyInput> _surveyInput;
  Handle<CanvasGroup> _optionsOverlay;
  Tween m_overlayFade;
  int m_response = kNoResponse;
  std::string m_responseText;
};

}  // namespace dotloom
