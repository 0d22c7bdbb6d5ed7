// Components that tell taps, long presses and double presses apart. They go by unscaled time.
#pragma once

#include "engine/scene/fields.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"

namespace dotloom {

// The hidden long presses of the settings, which send the exception log to support. Fields: duration, type.
class LongTapReceiver : public Component, public PointerDownHandler, public PointerUpHandler {
 public:
  // SettingsWindow acts while still held. SettingWindowHelp acts at the release, and opens the support desk for a tap.
  enum class TypeObject { ShareWindow, SettingsWindow, SettingWindowHelp };
  TypeObject Type = TypeObject::ShareWindow;

  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;
  void Describe(Fields& fields) override;

 protected:
  virtual void SendLog();
  virtual void OpenSupport();

 private:
  void OnUpdate() override;
  void OnDisable() override { m_downTime.reset(); }
  bool IsHeldLong() const;

  std::optional<double> m_downTime;  // While touched.
  float m_duration = 1;
};
DOTLOOM_ENUM_NAMES(LongTapReceiver::TypeObject, ShareWindow, SettingsWindow, SettingWindowHelp)

// A button whose long presses are not clicks. Field: longtapThreshold, in seconds.
class ButtonLongtap : public Button {
 public:
  Event<> onLongTap;  // At the release.

  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;
  void OnPointerClick(PointerEvent& event) override;
  void Describe(Fields& fields) override;

 private:
  float m_longtapThreshold = 0.5f;
  double _pressTime = 0;
  bool _skipClickEvent = false;
};

class DoubleClickButton : public Component, public PointerDownHandler {
 public:
  Event<> DoubleClick;

  void OnPointerDown(PointerEvent& event) override;

 private:
  void OnCreate() override;

  double _lastClick = 0;
};

// Calls one action for a tap that stays in place, and another once a press has lasted half a second.
class ButtonPointer : public Component, public PointerDownHandler, public PointerUpHandler {
 public:
  void InitTap(Action<> action) { actionTap = std::move(action); }
  void InitLongTap(Action<> action) { actionLongTap = std::move(action); }

  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;

 private:
  Action<> actionTap, actionLongTap;
  Routine pressingRoutine;
  bool longTapPressed = false;
};

// A text field that reports being selected.
class CustomInputField : public InputField {
 public:
  Action<> onSelect;

  void OnSelect() override;
};

}  // namespace dotloom
