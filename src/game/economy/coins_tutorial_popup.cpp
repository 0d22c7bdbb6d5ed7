/*
 * Runs the tutorial as a row of pages whose buttons all lead to one popup handler. A click moves
 * either the scroll strip or, without one, the index directly; both paths meet in OnPageChanged,
 * which updates _stepIndex and reports to analytics. A click on the last page marks the tutorial
 * completed and closes the window. The pages are collected in OnCreate, before the first frame
 * places the strip.
 */
#include "game/economy/coins_tutorial_popup.h"

#include "engine/render/render_assets.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/sdk/ab_switches.h"
#include "game/services/analytics_manager.h"
#include "game/ui/scroll/skein_scroll_rect.h"
#include "game/ui/window_manager.h"

namespace dotloom {

void CoinsTutorialStep::OnCreate() {
  if (m_button) m_button->OnClick.Add(this, [this] { ButtonClick.Raise(); });
  bool newBalance = false;
  try {
    newBalance = AbCoins3::Instance().IsNewBalance();
  } catch (const std::exception&) {
    // Before all tests have started the player is in no group, so the usual prices show.
  }
  // All four references must be set, so the two prices are swapped together or not at all.
  if (newBalance && _newBalanceLeftPrice && _newBalanceRightPrice && _leftPrice && _rightPrice) {
    _leftPrice->SetSprite(_newBalanceLeftPrice);
    _rightPrice->SetSprite(_newBalanceRightPrice);
  }
}

void CoinsTutorialStep::Describe(Fields& fields) {
  fields("button", m_button)("newBalanceLeftPrice", _newBalanceLeftPrice)("newBalanceRightPrice",
                                                                          _newBalanceRightPrice);
  fields("leftPrice", _leftPrice)("rightPrice", _rightPrice);
}

void CoinsTutorialPopup::OnCreate() {
  WindowPopup::OnCreate();
  const Handle<Node> root = m_pages ? m_pages : GetNode();
  _steps = root->GetComponentsInChildren<CoinsTutorialStep>(true);
  const Vec2 size = GetNode()->Size();
  for (const Handle<CoinsTutorialStep>& step : _steps) {
    if (m_skeinScrollRect) step->GetNode()->SetSize(size);
    step->ButtonClick.Add(this, &CoinsTutorialPopup::StepOnButtonClick);
  }
  if (m_skeinScrollRect) m_skeinScrollRect->OnChangedIndex.Add(this, &CoinsTutorialPopup::OnPageChanged);
  ShowCurrentPage();
}

void CoinsTutorialPopup::OnFirstFrame() {
  WindowPopup::OnFirstFrame();
  if (m_skeinScrollRect) {
    m_skeinScrollRect->Reinit(0);
    m_skeinScrollRect->SetIndex(_stepIndex);
  }
  // Page 0 is reported here because OnPageChanged ignores an index equal to the current one.
  AnalyticsManager::Instance().TutorOpened(kType, 0, WindowName());
}

// Also the answer to the back button. With three pages, clicks at index 0 and 1 move on and the
// one at 2 completes; with no pages, 0 >= -1 holds and the first click completes.
void CoinsTutorialPopup::StepOnButtonClick() {
  if (!IsLastPage()) {
    if (m_skeinScrollRect) {
      m_skeinScrollRect->NextButtonClick();
    } else {
      // Without a strip nothing else announces the change, so the handler is called directly.
      OnPageChanged(_stepIndex + 1);
    }
    return;
  }
  AppData::CoinsTutorialCompleted.Set(true);
  AnalyticsManager::Instance().TutorClosed(kType, _stepIndex);
  if (const Handle<WindowManager> windows = WindowManager::Instance()) {
    windows->CloseMe(Handle<BaseWindow>(this));
  } else {
    Close();
  }
}

void CoinsTutorialPopup::OnPageChanged(int index) {
  if (index == _stepIndex) return;
  // Must run before _stepIndex changes: the action belongs to the page being left, and leaving the
  // last page sends no "continue".
  if (!IsLastPage()) AnalyticsManager::Instance().TutorAction("continue", kType, _stepIndex);
  _stepIndex = index;
  ShowCurrentPage();
  AnalyticsManager::Instance().TutorOpened(kType, _stepIndex);
}

// Without a paged strip the pages take turns in one place.
void CoinsTutorialPopup::ShowCurrentPage() {
  if (m_skeinScrollRect) return;
  for (int i = 0; i < StepCount(); ++i) _steps[i]->GetNode()->SetActive(i == _stepIndex);
}

void CoinsTutorialPopup::DebugInit(int param) {
  if (m_skeinScrollRect) {
    m_skeinScrollRect->MoveToIndex(param);
  } else {
    OnPageChanged(param);
  }
}

void CoinsTutorialPopup::Describe(Fields& fields) {
  WindowPopup::Describe(fields);
  fields("skeinScrollRect", m_skeinScrollRect)("pages", m_pages);
}

DOTLOOM_COMPONENT(CoinsTutorialStep)
DOTLOOM_COMPONENT(CoinsTutorialPopup)

}  // namespace dotloom
