// Short messages that fade in over the screen, stay a moment and fade out by themselves. Neither kind is part of the
// window stack: they never count as popups nor take the top.
#pragma once

#include <optional>
#include <string>

#include "engine/scene/node.h"
#include "engine/tasks/task.h"

namespace dotloom {

class CanvasGroup;
class Text;

// The scene's one toast, reused for every message, optionally at the height of something on screen.
// Fields: uiText.
class HintToast : public Component {
 public:
  // With an anchor, the toast moves to the anchor's height and then `offset` canvas units higher.
  void Show(const std::string& mess, Handle<Node> anchor = nullptr, float offset = 0);
  // When it fades in, the toast rises from its resting place until its box sits just below `over`, so that a short
  // list has its hint under it; below a list that reaches past its resting place, it stays there. A message about
  // `page` is for that page only: when the page leaves the screen before the message has shown, it never shows, and
  // once shown it fades out with the page.
  void ShowBelow(const std::string& mess, Handle<Node> over, Handle<Node> page = nullptr);
  void Hide();
  void CloseButtonClick();

  void Describe(Fields& fields) override;

 protected:
  void OnDisable() override;

 private:
  Task<> ShowRoutine();
  Task<> HideRoutine();
  Handle<CanvasGroup> Group();
  void ReturnToRest();
  void RiseToBelow(const Node& over);
  bool IsPageGone() const;

  Handle<CanvasGroup> m_canvasGroup;
  Handle<Text> uiText;
  std::optional<Vec2> m_rest;  // The template's place, taken at the first message.
  Handle<Node> m_below;
  Handle<Node> m_page;
  bool m_hasPage = false;
};

// A toast made for one message, which destroys itself once it has faded out. Fields: uiText.
class ToastPopup : public Component {
 public:
  void Show(const std::string& mess);
  void Hide();
  void CloseButtonClick();

  void Describe(Fields& fields) override;

 private:
  Task<> ShowRoutine();
  Task<> HideRoutine();
  Handle<CanvasGroup> Group();

  Handle<CanvasGroup> m_canvasGroup;
  Handle<Text> uiText;
};

}  // namespace dotloom
