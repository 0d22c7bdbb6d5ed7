// The rewards of a themed-event target: what it gives, and one button that collects it and closes the popup, for
// any reward, an empty one too.
#pragma once

#include "base/event.h"
#include "game/liveops/themed_event.h"
#include "game/ui/windows/window_popup.h"

namespace dotloom {

class Button;
class Text;

// Fields as WindowPopup's, and title, rewardText, getButton.
class UIPopupEventRewards : public WindowPopup {
 public:
  static constexpr char kWindowName[] = "EventReward";

  // Raised as the popup closes.
  Event<> PopupHide;

  void Init(const EventReward& reward);
  void CloseButtonClick() override;
  void BackButtonClick() override { CloseButtonClick(); }
  std::string WindowName() const override { return kWindowName; }
  void Describe(Fields& fields) override;

  // The reward's lines, a line a kind; a reward of nothing still says that the target is reached.
  static std::string RewardText(const EventReward& reward);

 protected:
  void OnCreate() override;

 private:
  Handle<Text> m_title;
  Handle<Text> m_rewardText;
  Handle<Button> m_getButton;
  bool m_closed = false;
};

}  // namespace dotloom
