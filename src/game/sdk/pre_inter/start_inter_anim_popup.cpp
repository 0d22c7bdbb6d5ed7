/*
 * Runs the popup as a routine that shows or hides the text, waits, calls the caller's action and
 * then closes the window through the window manager, or directly when there is none.
 */
#include "game/sdk/pre_inter/start_inter_anim_popup.h"

#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "game/services/analytics_manager.h"
#include "game/ui/window_manager.h"

namespace dotloom {

void StartInterAnimPopup::Describe(Fields& fields) {
  WindowPopup::Describe(fields);
  fields("text", m_text)("timeToClosePopup", _timeToClosePopup);
}

Task<> StartInterAnimPopup::InitTimerAndClose(bool interstitialReady, Action<> onCloseAction) {
  if (m_text) m_text->SetActive(interstitialReady);
  co_await WaitRealSeconds(_timeToClosePopup);
  // The action runs before the close, so the popup is still open while it does its work.
  if (onCloseAction) onCloseAction();
  if (const Handle<WindowManager> windows = WindowManager::Instance()) {
    windows->CloseMe(this);
  } else {
    Close();
  }
}

void StartInterAnimPopup::InitAndActionClose(bool interstitialReady, Action<> onCloseAction) {
  StartRoutine(InitTimerAndClose(interstitialReady, std::move(onCloseAction)));
}

void StartInterAnimPopup::DebugInit(int param) {
  // Only 0 shows the text, as if an interstitial were ready.
  if (m_text) m_text->SetActive(param == 0);
}

void StartInterAnimPopup::SendScreenOpened() {
  AnalyticsManager::Instance().OpenScreen(WindowName(), /*isGameScene=*/false, /*isNeedSend=*/true);
}

DOTLOOM_COMPONENT(StartInterAnimPopup)

}  // namespace dotloom
