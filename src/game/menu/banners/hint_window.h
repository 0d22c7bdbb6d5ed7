// The popup that explains the setting that hides completed pictures from the lists and lets the player switch it on
// the spot: a switch, a small mosaic whose pieces slide into place as it changes, a "more" button to the settings
// and a close button that reports the final choice.
// Fields, beside a window's: switcher, switchButton, moreButton, closeButton, and the mosaic's pieces and anchors.
#pragma once

#include "engine/scene/node.h"
#include "game/ui/windows/base_window.h"

namespace dotloom {

class Button;
class Switcher;

class HintWindow : public BaseWindow {
 public:
  static constexpr float kSpeed = 1000;  // Of the mosaic pieces, in world units a second.

  std::string WindowName() const override { return "hide_completed_popup"; }
  void Init();
  void OnClickSwitcher();
  void ClickButtonMore();
  void CloseButtonClick() override;
  bool IsMoving() const { return isProccess; }

  static void ChangeLocalPositions(Node& a, Node& b);

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;

 private:
  Task<> MoveFromTo(Handle<Node> piece, Vec3 from, Vec3 to, float speed);
  void Move(const Handle<Node>& piece, const Handle<Node>& from, const Handle<Node>& to);

  Handle<Switcher> switcher;
  Handle<Button> m_switchButton, m_moreButton, m_closeButton;
  Handle<Node> mozaic_right_top_enable, mozaic_left_bottom_enable, mozaic_right_top, mozaic_left_bottom;
  Handle<Node> mozaic_top_right_pos, mozaic_top_top_pos, mozaic_bottom_left_pos, mozaic_bottom_bottom_pos;
  Handle<Node> mozaic_bottom_pos, mozaic_top_pos;
  bool isShow = false;
  bool isProccess = false;
  float speed = kSpeed;
};

}  // namespace dotloom
