/*
 * Switches the panel between its offline and usable looks. OnUpdate polls reachability and acts
 * only when the answer disagrees with isNoConnectionState, so each look is applied once per
 * change. InitDisabledView saves the button's colours before greying them, and
 * InitDisabledViewWithConnection puts them back. The waiting and no-video looks are set from
 * outside through the public methods.
 */
#include "game/economy/unlocking_no_ads_state.h"

#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/internet_reachability_controller.h"
#include "game/economy/meta_waiter.h"

namespace dotloom {
namespace {

void Show(const Handle<Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}

}  // namespace

bool UnlockingNoAdsState::IsWaiterWorking() const { return m_waiter && m_waiter->IsWorking(); }

void UnlockingNoAdsState::SetWaitingState() {
  if (m_waiter) m_waiter->Init(kWaitSeconds, m_adsIcon);
  Show(m_adsIcon, false);
}

void UnlockingNoAdsState::InitDisabledView() {
  Show(m_noConnectionIcon, true);
  Show(m_adsIcon, false);
  if (m_waiter) m_waiter->GetNode()->SetActive(false);
  // Saved only on entering the offline state. Called again while offline, this would otherwise
  // store the greys as the defaults, and the button would stay grey after the connection returns.
  if (!isNoConnectionState) {
    if (m_adsButtonImage) defaultButtonColor = m_adsButtonImage->GetColor();
    if (m_adsButtonText) defaultButtonTextColor = m_adsButtonText->GetColor();
  }
  if (m_adsButtonImage) m_adsButtonImage->SetColor(kGreyButton);
  if (m_adsButtonText) m_adsButtonText->SetColor(kGreyText);
  if (m_tryAgainBtn) m_tryAgainBtn->SetInteractable(false);
  isNoConnectionState = true;
  ShowLine(true);
}

void UnlockingNoAdsState::InitNoRewardeView() {
  if (m_waiter) m_waiter->GetNode()->SetActive(false);
  Show(m_adsIcon, true);
  if (m_tryAgainBtn) m_tryAgainBtn->SetInteractable(true);
  Show(m_noConnectionIcon, false);
  ShowLine(false);
}

// Reached only from OnUpdate while isNoConnectionState is set, so InitDisabledView has already run
// and saved the colours.
void UnlockingNoAdsState::InitDisabledViewWithConnection() {
  if (m_adsButtonImage) m_adsButtonImage->SetColor(defaultButtonColor);
  if (m_adsButtonText) m_adsButtonText->SetColor(defaultButtonTextColor);
  if (m_tryAgainBtn) m_tryAgainBtn->SetInteractable(true);
  Show(m_noConnectionIcon, false);
  Show(m_adsIcon, true);
  isNoConnectionState = false;
  ShowLine(false);
}

// The panel's explanation follows its state, so that the player reads why there is no video.
void UnlockingNoAdsState::ShowLine(bool offline) {
  Show(m_offlineText, offline);
  Show(m_noVideoText, !offline);
}

void UnlockingNoAdsState::OnUpdate() {
  // The timer starts at 0, so the first update checks at once. After that the overshoot is
  // dropped: with frames of 0.3 s the next check falls on the fourth frame, after 1.2 s.
  connectionTimer -= Time::Delta();
  if (connectionTimer > 0) return;
  connectionTimer = kConnectionCheckSeconds;
  const bool online = InternetReachabilityController::IsAvailable();
  if (isNoConnectionState && online) {
    InitDisabledViewWithConnection();
  } else if (!isNoConnectionState && !online) {
    InitDisabledView();
  }
}

void UnlockingNoAdsState::Describe(Fields& fields) {
  fields("adsButtonText", m_adsButtonText)("adsButtonImage", m_adsButtonImage)("noConnectionIcon", m_noConnectionIcon)(
      "adsIcon", m_adsIcon)("waiter", m_waiter)("tryAgainBtn", m_tryAgainBtn)("cancelBtn", m_cancelBtn)(
      "noVideoText", m_noVideoText)("offlineText", m_offlineText);
}

DOTLOOM_COMPONENT(UnlockingNoAdsState)

}  // namespace dotloom
