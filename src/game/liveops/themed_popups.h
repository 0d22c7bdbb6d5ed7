// The themed event's single-panel popups: the one that says the event is over, and its tutorial.
#pragma once

#include "game/ui/windows/window_popup.h"

namespace dotloom {

class Button;
class Text;

// Fields as WindowPopup's, and textInfo, okButton.
class UIPopupEventOver : public WindowPopup {
 public:
  static constexpr char kWindowName[] = "EventIsOver";

  void CloseButtonClick() override;
  void BackButtonClick() override { CloseButtonClick(); }
  std::string WindowName() const override { return kWindowName; }
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  std::string PopupType() const;

  Handle<Text> m_textInfo;
  Handle<Button> m_okButton;
  bool m_complete = false;
};

// Fields as WindowPopup's, and okButton.
class UIPopupEventTutor : public WindowPopup {
 public:
  static constexpr char kWindowName[] = "EventTutor";

  // Opens the tutorial the first time the player meets the event's tab in its first stage.
  static void OpenIfDue();

  void Init();
  void CloseButtonClick() override;
  void BackButtonClick() override {}  // Only its own buttons close it.
  std::string WindowName() const override { return kWindowName; }
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;

 private:
  Handle<Button> m_okButton;
};

}  // namespace dotloom
