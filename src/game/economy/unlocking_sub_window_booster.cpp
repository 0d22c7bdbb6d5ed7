/*
 * Offers boosters for a rewarded video and moves the popup through its views. Init puts the popup
 * back to the offer view and dresses it for the mode; OnFinishVideo works out the amount, hands it
 * to the caller through Grant, then picks the next view. ShowView keeps m_currentSubWindow equal
 * to the view on screen, which IsMainPopup and the next switch rely on. Boosters are handed over
 * before the collect view opens, so Collect only clears the count and reports the tap.
 */
#include "game/economy/unlocking_sub_window_booster.h"

#include <stdexcept>

#include "base/clock.h"
#include "engine/render/render_assets.h"
#include "engine/render/texture.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/coloring/session/new_workbook_manager.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/core/main_manager.h"
#include "game/services/analytics_manager.h"
#include "game/ui/localization/localization_manager.h"
#include "game/voxel/progress_manager.h"

namespace dotloom {
namespace {

// What one video grants: the bomb and the lasso one each, the cell finder three. The x3 offer's second video adds
// twice that, for three times the single grant in all.
constexpr int kSingleGrant = 1;
constexpr int kCellFinderGrant = 3;
constexpr int kTripleExtraFactor = 2;
constexpr int kWaitFramesBeforeTriple = 2;

// Both members are cheap to copy: videoPlace points at a string literal, which lives as long as
// the program.
struct Offer {
  const char* videoPlace;
  LockitKeys buttonText;
};

// The default takes Bomb, BombAuto and the coin modes. Init picks icons with IsLasso and
// IsCellFinder instead, so a new mode has to be added in both places or its text and picture will
// disagree.
Offer OfferOf(UnlockingWindowMode mode) {
  switch (mode) {
    case UnlockingWindowMode::Lasso:
    case UnlockingWindowMode::LassoAuto: return {"wand", LockitKeys::get_wand};
    case UnlockingWindowMode::CellFinder: return {"magnifier", LockitKeys::get_magnifier};
    default: return {"grenade", LockitKeys::get_bomb};
  }
}

bool IsLasso(UnlockingWindowMode mode) {
  return mode == UnlockingWindowMode::Lasso || mode == UnlockingWindowMode::LassoAuto;
}

void ShowEach(const std::vector<Handle<Node>>& nodes, bool shown) {
  for (const Handle<Node>& node : nodes) {
    if (node) node->SetActive(shown);
  }
}

// The flat board's picture, else the model's.
std::shared_ptr<ImageInfo> PictureBeingColoured() {
  // The board is asked first, so its picture wins if both objects exist.
  if (const Handle<NewWorkbookManager> board = NewWorkbookManager::Instance()) return board->GetImageInfo();
  if (const Handle<ProgressManager> model = ProgressManager::Existing()) return model->GetImageInfo();
  return nullptr;
}

}  // namespace

void UnlockingSubWindowBooster::Init(std::shared_ptr<ImageInfo> imageInfo, FinishHandler handler,
                                     UnlockingWindowMode mode) {
  m_imageInfo = imageInfo ? std::move(imageInfo) : PictureBeingColoured();
  // A popup initialised again may still show a view from last time, so all four are hidden before
  // the offer view is turned on.
  for (const Handle<Node>& view : {m_mainSubWindow, m_multiplyWindow, m_collectWindow, m_collectMultiplyWindow}) {
    if (view) view->SetActive(false);
  }
  if (m_mainSubWindow) m_mainSubWindow->SetActive(true);
  m_currentSubWindow = m_mainSubWindow;
  m_finishHandler = std::move(handler);
  // Must be set before IsCellFinder() is asked below, since that reads _currentMode and not the
  // parameter.
  _currentMode = mode;
  if (m_counterReward) m_counterReward->SetActive(false);
  if (counterRewardMultiply) counterRewardMultiply->SetText("x1");
  if (counterCollectMultiply) counterCollectMultiply->SetText("x3");

  const Offer offer = OfferOf(mode);
  const bool lasso = IsLasso(mode);
  const bool finder = IsCellFinder();
  if (m_image) m_image->SetTexture(finder ? m_cellfinderIcon : lasso ? m_lassoIcon : m_bombIcon);
  m_videoPlace = offer.videoPlace;
  if (m_videoButtonText) m_videoButtonText->SetText(LocalizationManager::Instance().GetString(offer.buttonText));
  ShowEach(m_lassoIcons, lasso);
  // Bomb icons are for whatever is neither lasso nor finder, the same remainder that OfferOf's
  // default covers.
  ShowEach(m_bombIcons, !lasso && !finder);
  ShowEach(m_cellFinderIcons, finder);
  if (finder) {
    if (m_counterReward) m_counterReward->SetActive(true);
    if (m_counterRewardText) m_counterRewardText->SetText("+" + std::to_string(kCellFinderGrant));
  }
}

void UnlockingSubWindowBooster::Grant(int count) {
  if (m_finishHandler) m_finishHandler(true, count, kReason);
}

// Without a reward the offer view simply stays. With one, the grant comes first and the view
// second, so closing the popup early loses nothing.
void UnlockingSubWindowBooster::OnFinishVideo(bool isGetReward) {
  m_boostCount = kSingleGrant;
  if (IsCellFinder()) {
    m_boostCount = kCellFinderGrant;
    if (m_collectCounter) m_collectCounter->SetText("x" + std::to_string(m_boostCount));
  }
  const Handle<MainManager> manager = MainManager::Instance();
  // With a restart pending the single grant is handed over at once and no further view is opened.
  if (manager && manager->IsNeedRestartApplication) {
    Grant(m_boostCount);
    m_boostCount = 0;
    return;
  }
  if (IsWatchingForMultiply) {
    if (!isGetReward) {
      // No second reward, so nothing is added and the player goes on to the plain collect view.
      ShowView(m_collectWindow, true);
      return;
    }
    // Storing the day closes the x3 path: another video on the same day takes the "time_out"
    // branch below.
    AppData::BoostDay.Set(Clock::Now().Day());
    // For cell finders this is 3 * 2 = 6, for a bomb or a lasso 1 * 2 = 2.
    Grant(m_boostCount * kTripleExtraFactor);
    ShowView(m_collectMultiplyWindow, true);
    return;
  }
  if (!isGetReward) return;
  if (Clock::Now().Day() != AppData::BoostDay.Get()) {
    Grant(m_boostCount);
    // The handler just called may have hidden the popup, so the routine starts only if the node is
    // still active in the tree.
    if (GetNode()->IsActiveInTree()) StartRoutine(CheckTriple());
  } else {
    AnalyticsManager::Instance().AlertBoostersExtraSkipped("time_out");
    Grant(m_boostCount);
    ShowView(m_collectWindow, true);
  }
}

// The x3 offer is never ready, so the player goes straight to collecting.
Task<> UnlockingSubWindowBooster::CheckTriple() {
  co_await WaitFrames(kWaitFramesBeforeTriple);
  AnalyticsManager::Instance().AlertBoostersExtraSkipped("not_ready");
  ShowView(m_collectWindow, true);
}

void UnlockingSubWindowBooster::ShowView(Handle<Node> view, bool sendEvent) {
  if (sendEvent) AnalyticsManager::Instance().OpenScreen(BOOSTER_COLLECT_POPUP_NAME, true, true);
  // Hiding comes before showing, so asking for the view already on screen leaves it visible.
  if (m_currentSubWindow) m_currentSubWindow->SetActive(false);
  if (view) view->SetActive(true);
  m_currentSubWindow = view;
}

void UnlockingSubWindowBooster::Collect(const std::string& screen) {
  m_boostCount = 0;
  AnalyticsManager::Instance().ScreenAction(screen, "collect", false);
}

void UnlockingSubWindowBooster::OnClose() {
  if (m_finishHandler) m_finishHandler(false, 0, kReason);
}

void UnlockingSubWindowBooster::SetWaitState(bool enabled) {
  if (m_waiter) m_waiter->SetActive(enabled);
  m_videoButtonText->GetNode()->SetActive(!enabled);
  m_videoButtonTextSecond->GetNode()->SetActive(!enabled);
}

// Jumps straight to a view without granting anything; an unknown name throws.
void UnlockingSubWindowBooster::DebugInitView(const std::string& view) {
  if (view == "collect1x") {
    ShowView(m_collectWindow, true);
  } else if (view == "collect3x") {
    ShowView(m_collectMultiplyWindow, true);
  } else if (view == "triple") {
    ShowView(m_multiplyWindow, false);
  } else {
    throw std::invalid_argument("view");
  }
}

void UnlockingSubWindowBooster::Describe(Fields& fields) {
  UnlockingSubWindowBase::Describe(fields);
  fields("lassoIcon", m_lassoIcon)("bombIcon", m_bombIcon)("cellfinderIcon", m_cellfinderIcon);
  fields("bombIcons", m_bombIcons)("lassoIcons", m_lassoIcons)("cellFinderIcons", m_cellFinderIcons);
  fields("mainSubWindow", m_mainSubWindow)("multiplyWindow", m_multiplyWindow);
  fields("counterRewardMultiply", counterRewardMultiply)("collectWindow", m_collectWindow);
  fields("collectCounter", m_collectCounter)("collectMultiplyWindow", m_collectMultiplyWindow);
  fields("counterCollectMultiply", counterCollectMultiply)("counterReward", m_counterReward);
  fields("counterRewardText", m_counterRewardText);
}

DOTLOOM_COMPONENT(UnlockingSubWindowBooster)

}  // namespace dotloom
