/*
 * Lets the player pick one of two booster packs and, on collecting, flies it to the matching
 * button in the scene. Collect fixes the moving node and its target and raises the animation flag;
 * OnUpdate then moves and shrinks the node each frame until it is near enough, and Arrive pays out
 * and closes the window. Init must supply the count first, since Arrive credits that number.
 */
#include "game/economy/promo_boost_window.h"

#include <algorithm>

#include "base/math.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/coloring/workbook_model.h"
#include "game/sdk/ads_wrapper.h"
#include "game/ui/window_manager.h"

namespace dotloom {
namespace {

constexpr char kReason[] = "ad";
constexpr char kBombButton[] = "bomb_button";
constexpr char kLassoButton[] = "lasso_button";

}  // namespace

void PromoBoostWindow::OnCreate() {
  BaseWindow::OnCreate();
  if (m_bombButton) m_bombButton->OnClick.Add(this, &PromoBoostWindow::BombOnClick);
  if (m_lassoButton) m_lassoButton->OnClick.Add(this, &PromoBoostWindow::LassoOnClick);
  if (m_collectButton) m_collectButton->OnClick.Add(this, &PromoBoostWindow::Collect);
}

void PromoBoostWindow::Init(int rewardedCount) {
  _rewardedCount = rewardedCount;
  for (const Handle<Text>& count : {rewardCountBomb, rewardCountLasso}) {
    if (count) count->SetText("X" + std::to_string(rewardedCount));
  }
  Select(true);
}

void PromoBoostWindow::Select(bool bomb) {
  isBoomb = bomb;
  isLasso = !bomb;
  if (_bombActivePointer) _bombActivePointer->SetActive(bomb);
  if (_lassoActivePointer) _lassoActivePointer->SetActive(!bomb);
}

void PromoBoostWindow::BombOnClick() { Select(true); }
void PromoBoostWindow::LassoOnClick() { Select(false); }

void PromoBoostWindow::Collect() {
  targetForMove = isBoomb ? targetForMoveBomb : targetForMoveLasso;
  const Handle<Node> button = World::Find(isBoomb ? kBombButton : kLassoButton);
  // With no pack node or no button in the scene the flight can't start, so the window stays as it
  // is, before anything has been hidden.
  if (!targetForMove || !button) return;
  targetPosition = button->Position();
  if (const Handle<Node> other = isBoomb ? targetForMoveLasso : targetForMoveBomb) other->SetActive(false);
  // Comes before the content is hidden, so that a pack laid out inside the content isn't hidden
  // along with it.
  if (_rootForMove) targetForMove->SetParent(_rootForMove, true);
  if (_content) _content->SetActive(false);
  if (_backGround) _backGround->SetActive(false);
  velocity = Vec3(0);
  isAnimated = true;
}

void PromoBoostWindow::OnUpdate() {
  if (!isAnimated || !targetForMove) return;
  const float delta = Time::Delta();
  Vec3 position = targetForMove->Position();
  for (int axis = 0; axis < 3; ++axis) {
    // Each axis keeps its own velocity from frame to frame; Collect zeroes them so that a flight
    // starts from rest.
    position[axis] = SmoothDamp(position[axis], targetPosition[axis], velocity[axis], smoothTime, delta);
  }
  targetForMove->SetPosition(position);
  const Vec3 scale = targetForMove->LocalScale();
  if (scale.x > 0) {
    // A frame of 0.02 s gives a step of 0.04, so scale 1 becomes 0.96. The clamp keeps a frame
    // longer than half a second from turning the scale negative.
    const float step = std::clamp(smoothTimeScale * delta, 0.0f, 1.0f);
    targetForMove->SetLocalScale(scale + (Vec3(0) - scale) * step);
  }
  if (glm::length(position - targetPosition) < kArrivalDistance) Arrive();
}

// The boosters are credited here, at the end of the flight, and not in Collect. Clearing the
// animation flag stops OnUpdate from arriving, and so paying, a second time.
void PromoBoostWindow::Arrive() {
  if (WorkbookModel* model = WorkbookModel::Instance()) {
    if (isBoomb) {
      model->specBoostersModel.AddBomb(_rewardedCount, kReason);
    } else {
      model->specBoostersModel.AddLasso(_rewardedCount, kReason);
    }
  }
  targetForMove->SetActive(false);
  isAnimated = false;
  if (const Handle<WindowManager> windows = WindowManager::Instance()) {
    windows->CloseMe(Handle<BaseWindow>(this));
  } else {
    Close();
  }
  AdsWrapper::Instance().UpdateBannerState();
}

void PromoBoostWindow::Describe(Fields& fields) {
  BaseWindow::Describe(fields);
  fields("lassoActivePointer", _lassoActivePointer)("bombActivePointer", _bombActivePointer);
  fields("targetForMoveBomb", targetForMoveBomb)("targetForMoveLasso", targetForMoveLasso);
  fields("rootForMove", _rootForMove)("content", _content)("backGround", _backGround);
  fields("rewardCountBomb", rewardCountBomb)("rewardCountLasso", rewardCountLasso);
  fields("bombButton", m_bombButton)("lassoButton", m_lassoButton)("collectButton", m_collectButton);
}

DOTLOOM_COMPONENT(PromoBoostWindow)

}  // namespace dotloom
