// The fades of the start-up logo, through the scene cover.
#pragma once

#include "engine/scene/node.h"

namespace dotloom {

class AnimationController : public Component {
 public:
  // Uncovers the screen, then runs the action.
  void FadeIn(Action<> action);
  // Covers the screen, then hides the logo, uncovers at once and runs the action.
  void FadeOut(Action<> action);
  void HideObject() { SetLogoShown(false); }
  void ShowObject() { SetLogoShown(true); }

  // logo, text
  void Describe(Fields& fields) override;

 private:
  void SetLogoShown(bool shown);

  Action<> _action;
  Handle<Node> m_logo;
  Handle<Node> m_text;
};

}  // namespace dotloom
