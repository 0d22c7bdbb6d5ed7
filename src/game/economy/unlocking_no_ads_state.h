// The panel that stands in for an unlocking or coin popup's content while no rewarded video can be shown: offline it
// greys its video button until the connection returns; with no video it offers to try again.
#pragma once

#include "base/color.h"
#include "engine/scene/component.h"

namespace dotloom {

class Button;
class Image;
class MetaWaiter;
class Text;

// Fields: adsButtonText, adsButtonImage, noConnectionIcon, adsIcon, waiter, tryAgainBtn, cancelBtn, noVideoText,
// offlineText.
class UnlockingNoAdsState : public Component {
 public:
  static constexpr int kWaitSeconds = 7;
  static constexpr float kConnectionCheckSeconds = 1;
  static inline const Color kGreyButton{234 / 255.0f, 238 / 255.0f, 242 / 255.0f, 1};
  static inline const Color kGreyText{174 / 255.0f, 182 / 255.0f, 194 / 255.0f, 1};

  Handle<MetaWaiter> Waiter() const { return m_waiter; }
  Handle<Node> AdsIcon() const { return m_adsIcon; }
  Handle<Button> TryAgainButton() const { return m_tryAgainBtn; }
  Handle<Button> CancelButton() const { return m_cancelBtn; }
  bool IsWaiterWorking() const;
  bool IsNoConnectionState() const { return isNoConnectionState; }

  // Counts 7 s down on the button, the video icon following.
  void SetWaitingState();
  // Offline: a grey, disabled button with the no-connection icon.
  void InitDisabledView();
  // No video: a usable button to try again.
  void InitNoRewardeView();
  void Describe(Fields& fields) override;

 protected:
  void OnUpdate() override;

 private:
  void InitDisabledViewWithConnection();
  void ShowLine(bool offline);

  float connectionTimer = 0;
  Color defaultButtonColor{1, 1, 1, 1};
  Color defaultButtonTextColor{1, 1, 1, 1};
  bool isNoConnectionState = false;
  Handle<Text> m_adsButtonText;
  Handle<Image> m_adsButtonImage;
  Handle<Node> m_noConnectionIcon;
  Handle<Node> m_adsIcon;
  Handle<MetaWaiter> m_waiter;
  Handle<Button> m_tryAgainBtn;
  Handle<Button> m_cancelBtn;
  Handle<Node> m_noVideoText;
  Handle<Node> m_offlineText;
};

}  // namespace dotloom
