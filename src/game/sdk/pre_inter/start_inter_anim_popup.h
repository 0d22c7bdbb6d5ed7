// The short timed popup that shows while a picture opens, just before the opening interstitial.
#pragma once

#include "game/ui/windows/window_popup.h"

namespace dotloom {

// Fields: text, timeToClosePopup.
class StartInterAnimPopup : public WindowPopup {
 public:
  static bool IsEnabled() { return true; }

  // Shows the text only when an interstitial is ready, waits its time on the real clock, then closes.
  Task<> InitTimerAndClose(bool interstitialReady, Action<> onCloseAction);
  void InitAndActionClose(bool interstitialReady, Action<> onCloseAction);

  void DebugInit(int param) override;
  std::string WindowName() const override { return "start_inter_anim"; }
  void SendScreenOpened() override;
  void Describe(Fields& fields) override;

 private:
  Handle<Node> m_text;
  float _timeToClosePopup = 1.1f;
};

}  // namespace dotloom
