// The base of the game's popups, which fade (Fade) or fade and pop (FadeScale) in and out, and Popup, a message panel
// with two buttons that slides in and out on its own, outside the window stack.
#pragma once

#include "game/ui/windows/base_window.h"

namespace dotloom {

class CanvasGroup;
class Text;

// Fields: alphaGroup, contentContainer (what pops in FadeScale; the popup itself when absent).
class WindowPopup : public BaseWindow {
 public:
  bool EnableBanner() const override { return false; }

  void Describe(Fields& fields) override;

 protected:
  Task<> OpenFadeRoutine() override;
  Task<> CloseFadeRoutine() override;
  Task<> OpenFadeScaleRoutine() override;
  Task<> CloseFadeScaleRoutine() override;

  Handle<Node> ContentContainer();

  bool _isOpened = false;
  Handle<CanvasGroup> m_alphaGroup;
  Handle<Node> m_contentContainer;

 private:
  void SetAlpha(float alpha);
  // From `from` towards `to` over the time, on the game clock.
  Task<> FadeAlpha(float from, float to, float seconds);
};

// Fields: messagePanel, message, button1Text, button2Text, blockPlane, messageOpenedPos, messageClosedPos, showTime.
class Popup : public Component {
 public:
  void Init();
  // Does nothing without the panel or its text, and swallows any failure.
  void Show(const std::string& text);
  void Show(const std::string& text, Action<> firstButtonClick, Action<> secondButtonClick);
  void FirstButtonClick();
  void SecondButtonClick();
  void Close();

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;

 private:
  Task<> ShowRoutine();
  Task<> CloseRoutine();
  // Moves the panel at a constant speed, landing exactly on `to`.
  Task<> SlidePanel(Vec2 from, Vec2 to);

  Action<> m_firstButtonClick;
  Action<> m_secondButtonClick;
  Handle<Node> m_messagePanel;
  Handle<Text> m_message;
  Handle<Text> m_button1Text;
  Handle<Text> m_button2Text;
  Handle<Node> m_blockPlane;
  Vec2 m_messageOpenedPos{0, 0};
  Vec2 m_messageClosedPos{0, 0};
  float m_showTime = 4;
};

}  // namespace dotloom
