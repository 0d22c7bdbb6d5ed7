/*
 * Draws a horizontal strip of milestones with nodes only for those inside a window, and fades the
 * look of themed buttons. Init stores the parameters, measures the strip and scrolls to the
 * current milestone; after that each scroll change runs UpdateScrollItems, which takes nodes from
 * a pool as they come into view and gives them back as they leave. A node shows a completed,
 * active or locked layout, chosen by comparing its index with the current milestone. When a scene
 * change is pending, the strip is built one milestone back, and RunOpenNextAnimation later moves
 * it on. Init must come first, since visibility and layout rest on what it stores.
 */
#include "game/liveops/holiday/pfh_milestones.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/liveops/holiday/pfh_canvas_internal.h"

namespace dotloom {

using pfh_canvas_detail::FadeGroup;
using pfh_canvas_detail::SetShown;

namespace {

void ShowNode(const Handle<Node>& node, bool active) {
  if (node) node->SetActive(active);
}

}  // namespace

// ---- A milestone of the strip

void MilestonesScrollItemView::Describe(Fields& fields) {
  fields("connectionLine", connectionLine)("activeGroup", activeGroup)("completedGroup", completedGroup)(
      "lockedGroup", lockedGroup)("counterText", counterText)("activeCanvasGroup", activeCanvasGroup)(
      "progressBar", progressBar)("giftIcon", giftIcon)("completedIconImage", completedIconImage)(
      "lockedIconImage", lockedIconImage)("openAnimation", openAnimation)("progressRoundStart", progressRoundStart)(
      "progressRoundEnd", progressRoundEnd)("progressCanvasGroup", progressCanvasGroup)("roundRadius", roundRadius);
}

// Leaves exactly one of the three layouts on. The running fade has to die before the alphas are
// set, or it would overwrite them and its closing callback could hide a layout shown here.
void MilestonesScrollItemView::SetViewState(State state) {
  // A recycled node may be mid-fade from its last milestone.
  _sequence.Kill();
  if (activeCanvasGroup) activeCanvasGroup->SetAlpha(1);
  if (progressCanvasGroup) progressCanvasGroup->SetAlpha(1);
  m_state = state;
  ShowNode(activeGroup, state == State::Active);
  ShowNode(completedGroup, state == State::Completed);
  ShowNode(lockedGroup, state == State::Locked);
}

void MilestonesScrollItemView::SetProgress(int completed, int total, Color color) {
  if (counterText) counterText->SetText(Format("{0}/{1}", completed, total));
  for (const Handle<Image>& part : {progressBar, progressRoundStart, progressRoundEnd}) {
    if (part) part->SetColor(color);
  }
  // The casts keep the division from being a whole-number one: 3 of 12 gives 0.25, not 0. A total
  // of zero gives an empty ring instead of a division by zero.
  SetFill(total > 0 ? static_cast<float>(completed) / static_cast<float>(total) : 0.0f);
}

// Sine goes to x and cosine to y, so the angle starts at the top and runs clockwise: no progress
// gives (0, roundRadius), and a quarter turn gives (roundRadius, 0).
Vec3 MilestonesScrollItemView::CalcRoundEndPosition(float progress) const {
  const float angle = glm::radians(progress * kFullTurn);
  return Vec3(std::sin(angle) * roundRadius, std::cos(angle) * roundRadius, 0);
}

void MilestonesScrollItemView::SetFill(float progress) {
  if (progressBar) progressBar->SetFillAmount(progress);
  // The arc's rounded ends: one at the top where it starts, which stays, and one where it has got to.
  SetShown(progressRoundEnd, progress > 0);
  PlaceRoundEnd(progress);
}

void MilestonesScrollItemView::PlaceRoundEnd(float progress) {
  if (progressRoundEnd) progressRoundEnd->GetNode()->SetAnchoredPosition(Vec2(CalcRoundEndPosition(progress)));
}

void MilestonesScrollItemView::ResetPresent() {
  // A node from the pool may hold a present that opened; its clip leaves it blown up and clear.
  if (openAnimation) openAnimation->Stop();
  if (!giftIcon) return;
  // OnDisable cuts tweens wherever they are, so a pooled present may also be tilted by its shake
  // or only partly grown. The clip is stopped first, so that it can't write over these values.
  giftIcon->SetAlpha(1);
  giftIcon->GetNode()->SetLocalScale(Vec3(1));
  giftIcon->GetNode()->SetLocalEulerAngles(Vec3(0));
}

// An empty present sprite leaves the icon's picture as it is; the completed and locked layouts
// treat their pictures the same way.
void MilestonesScrollItemView::InitActive(int completed, int total, std::shared_ptr<Sprite> present, Color color) {
  ResetPresent();
  SetProgress(completed, total, color);
  if (giftIcon && present) giftIcon->SetSprite(std::move(present));
  SetViewState(State::Active);
}

void MilestonesScrollItemView::InitCompleted(std::shared_ptr<Sprite> picture) {
  SetViewState(State::Completed);
  if (completedIconImage && picture) completedIconImage->SetSprite(std::move(picture));
}

void MilestonesScrollItemView::InitLocked(std::shared_ptr<Sprite> picture) {
  SetViewState(State::Locked);
  if (lockedIconImage && picture) lockedIconImage->SetSprite(std::move(picture));
}

// Shows the milestone as just finished without changing its layout: a total of 12 gives the text
// 12/12 and a full ring.
void MilestonesScrollItemView::SetAnimationsValues(int total, Color color) { SetProgress(total, total, color); }

// Puts the completed layout on at once and fades the active one out with it. The state reads
// Completed from the start, while the active group is switched off only when the fade ends.
// Without a canvas group there is nothing to fade, so the switch is immediate. The alphas stay at
// 0 afterwards until SetViewState restores them.
void MilestonesScrollItemView::EnableCompleteWithoutDisableActive(std::shared_ptr<Sprite> picture) {
  if (completedIconImage && picture) completedIconImage->SetSprite(std::move(picture));
  ShowNode(completedGroup, true);
  m_state = State::Completed;
  if (!activeCanvasGroup) return ShowNode(activeGroup, false);
  const Handle<Node> active = activeGroup;
  _sequence = FadeTogether(0, Ease::OutBack).AppendCallback([active] { ShowNode(active, false); });
}

// The ring's fade, on its curve, and the current layout's fade, side by side.
Sequence MilestonesScrollItemView::FadeTogether(float alpha, Ease ringEase) {
  Sequence sequence(this);
  if (progressCanvasGroup)
    sequence = sequence.Append(FadeGroup(progressCanvasGroup, alpha, kStateFade).SetEase(ringEase));
  const Tween layout = FadeGroup(activeCanvasGroup, alpha, kStateFade);
  // Join runs beside the tween appended last, so without a ring the layout's fade has to be
  // appended instead. Callers must have checked activeCanvasGroup, which is used here without a
  // test.
  return progressCanvasGroup ? sequence.Join(layout) : sequence.Append(layout);
}

void MilestonesScrollItemView::EnableActiveWithoutDisableLocked(int completed, int total,
                                                                std::shared_ptr<Sprite> present, Color color) {
  // Made clear before the group is switched on, so that the layout doesn't flash at full strength
  // before its fade.
  if (activeCanvasGroup) activeCanvasGroup->SetAlpha(0);
  ShowNode(activeGroup, true);
  ResetPresent();
  SetProgress(completed, total, color);
  if (giftIcon && present) giftIcon->SetSprite(std::move(present));
  m_state = State::Active;
  const Handle<Node> locked = lockedGroup;
  if (!activeCanvasGroup) return ShowNode(locked, false);
  _sequence = FadeTogether(1, Ease::InBack).AppendCallback([locked] { ShowNode(locked, false); });
}

void MilestonesScrollItemView::StartPresentShakingAnimation() {
  // A present that already shakes keeps its rhythm; a second swing on top would double it.
  if (!giftIcon || m_shaking.IsActive()) return;
  const Handle<Node> present = giftIcon->GetNode();
  // One round is a rest followed by kShakeSwings swings. Its completion starts the next round, so
  // the shaking goes on until the tween is killed.
  m_shaking = Tweens::Rotate(present, Vec3(0, 0, kShakeAngle), kShakeSwing)
                  .SetEase(Ease::Linear)
                  .SetDelay(kShakeRest)
                  .SetLoops(kShakeSwings, LoopType::Yoyo)
                  .OnComplete([self = Handle<MilestonesScrollItemView>(this)] {
                    if (!self) return;
                    // Cleared so that the guard at the top can't take the finished tween for a
                    // running one and refuse the next round.
                    self->m_shaking = {};
                    self->StartPresentShakingAnimation();
                  });
}

void MilestonesScrollItemView::StartPresentAppearAnimation() {
  if (!giftIcon) return;
  const Handle<Node> present = giftIcon->GetNode();
  _appearTween.Kill();
  // Shrunk to nothing right away rather than by the tween, so the present is already hidden during
  // the delay.
  present->SetLocalScale(Vec3(0));
  _appearTween = Tweens::Scale(present, Vec3(1), kAppearSeconds).SetDelay(kAppearDelay);
}

// Both ends hide until the arc starts to grow, then ride it.
void MilestonesScrollItemView::StartProgressBarAnimation() {
  if (!progressBar) return;
  // The goal is whatever the bar shows now, so SetProgress must have run first, and no earlier
  // growth may still be under way: started with the bar at 0.75, the arc grows from 0 back to
  // 0.75.
  const float target = progressBar->FillAmount();
  progressBar->SetFillAmount(0);
  SetShown(progressRoundStart, false);
  SetShown(progressRoundEnd, false);
  m_fillTween.Kill();
  const Handle<MilestonesScrollItemView> self(this);
  // A tween is first shown once its delay is over, so the first update is its start.
  m_fillTween = Tweens::Value<float>(self, 0, target, kAppearSeconds, [self](float fill) {
                  if (!self) return;
                  SetShown(self->progressRoundStart, true);
                  SetShown(self->progressRoundEnd, true);
                  if (self->progressBar) self->progressBar->SetFillAmount(fill);
                  self->PlaceRoundEnd(fill);
                }).SetDelay(kAppearDelay);
}

Vec2 MilestonesScrollItemView::PresentScreenCentre() const {
  const Handle<Node> node = giftIcon ? giftIcon->GetNode() : GetNode();
  return ScreenRect(*node).Center();
}

// The shake is ended and the present set upright before the clip plays, as a swing may be cut
// halfway. The wait lasts kOpenSeconds whether or not there is a clip, and the token reaches only
// the wait, not the clip.
Task<> MilestonesScrollItemView::StartOpenAnimation(CancellationToken token) {
  m_shaking.Kill();
  m_shaking = {};
  if (giftIcon) giftIcon->GetNode()->SetLocalEulerAngles(Vec3(0));
  if (openAnimation) openAnimation->Play(kOpenClip);
  co_await WaitSeconds(kOpenSeconds, std::move(token));
}

void MilestonesScrollItemView::SetConnectionLineVisible(bool visible) { ShowNode(connectionLine, visible); }

std::string MilestonesScrollItemView::CounterText() const { return counterText ? counterText->GetText() : ""; }
// Reads the fill on show, which lags behind the milestone's real share while
// StartProgressBarAnimation is growing it.
float MilestonesScrollItemView::Progress() const { return progressBar ? progressBar->FillAmount() : 0.0f; }

// Reached when a node goes back to the pool, so no tween goes on changing a node that waits for
// reuse. Half-done values are left as they are; the Init methods and ResetPresent put them right.
void MilestonesScrollItemView::OnDisable() {
  _sequence.Kill();
  _appearTween.Kill();
  m_fillTween.Kill();
  m_shaking.Kill();
  m_shaking = {};
}

// ---- A themed button

void CustomizableButton::Describe(Fields& fields) {
  fields("icon", icon)("text", text)("shadow", shadow)("bg", bg)("button", button);
}

void CustomizableButton::OnCreate() {
  if (bg) originalBgColor = bg->GetColor();
}

// A disabled button keeps its present colours and takes the new ones at its next EnableButton or
// DisableButton, which both read the stored theme.
void CustomizableButton::SetTheme(const PfhUiTheme& value) {
  theme = value;
  if (button && button->IsInteractable()) SetEnabledView();
}

void CustomizableButton::SetEnabledView() {
  SetColor(theme.ActiveColor);
  if (bg) bg->SetColor(originalBgColor);
  if (shadow) shadow->SetColor(shadow->GetColor().WithAlpha(OriginalShadowAlpha));
}

void CustomizableButton::SetColor(Color color) {
  if (icon) icon->SetColor(color);
  if (text) text->SetColor(color);
}

void CustomizableButton::SetText(const std::string& label) {
  if (text) text->SetText(label);
}

// Presses stop at once, while the look follows over kFadeSeconds. The background keeps its colour;
// only shadow, icon and text change.
void CustomizableButton::DisableButton() {
  if (button) button->SetInteractable(false);
  FadeTo(0, theme.InActiveColor);
}

void CustomizableButton::EnableButton() {
  if (button) button->SetInteractable(true);
  FadeTo(OriginalShadowAlpha, theme.ActiveColor);
}

// The first part that exists is appended and the others join it, so the fades run together
// whichever parts are missing. The last fade is killed first, or a quick disable and enable would
// leave two of them writing the same colours.
void CustomizableButton::FadeTo(float shadowAlpha, Color color) {
  _sequence.Kill();
  Sequence sequence(this);
  bool first = true;
  const auto add = [&](const Tween& tween) {
    sequence = first ? sequence.Append(tween) : sequence.Join(tween);
    first = false;
  };
  if (shadow) add(Tweens::Fade(shadow, shadowAlpha, kFadeSeconds));
  if (icon) add(Tweens::Tint(icon, color, kFadeSeconds));
  if (text) add(Tweens::Tint(text, color, kFadeSeconds));
  _sequence = sequence;
}

DOTLOOM_COMPONENT(CustomizableButton)

// ---- The strip

void MilestonesScrollView::Describe(Fields& fields) {
  fields("itemPrefab", itemPrefab)("scrollRect", scrollRect)("virtualizedWindow", virtualizedWindow)(
      "content", content)("itemWidth", itemWidth);
}

void MilestonesScrollView::OnCreate() {
  itemsPool.reserve(kPoolCapacity);
  if (scrollRect) scrollRect->OnValueChanged.Add(this, [this](Vec2) { UpdateScrollItems(); });
}

// A reused node still carries its last milestone's look, so SetUpItem must follow.
Handle<MilestonesScrollItemView> MilestonesScrollView::TakeFromPool() {
  if (itemsPool.empty()) return itemPrefab.Instantiate<MilestonesScrollItemView>(content);
  Handle<MilestonesScrollItemView> item = itemsPool.back();
  itemsPool.pop_back();
  item->GetNode()->SetActive(true);
  return item;
}

void MilestonesScrollView::ReleaseToPool(Handle<MilestonesScrollItemView> item) {
  if (!item) return;
  // A node listed twice would later be handed to two milestones, which would then fight over its
  // place and layout.
  if (std::ranges::find(itemsPool, item) != itemsPool.end()) {
    throw std::logic_error("a milestone node went back to the pool twice");
  }
  item->GetNode()->SetActive(false);
  // The pool never holds more than kPoolLimit nodes; a node beyond that is destroyed.
  if (itemsPool.size() < kPoolLimit) {
    itemsPool.push_back(std::move(item));
  } else {
    item->GetNode()->Destroy();
  }
}

void MilestonesScrollView::ReleaseAll() {
  for (auto& [index, item] : currentViews) ReleaseToPool(item);
  currentViews.clear();
}

// Compares with currentMilestoneIdx, not with the stored parameters, because Init may set it one
// back. With 3 as current, 0 to 2 are completed, 3 is active and the rest are locked.
void MilestonesScrollView::SetUpItem(int index, MilestonesScrollItemView& item) const {
  if (index < currentMilestoneIdx) {
    item.InitCompleted(viewParams.CompletedIcon);
  } else if (index > currentMilestoneIdx) {
    item.InitLocked(viewParams.LockedIcon);
  } else {
    item.InitActive(viewParams.CurrentMilestoneCompletedLevels, viewParams.CurrentMilestoneTotalLevels,
                    viewParams.GiftIcon, viewParams.Color);
    item.StartPresentShakingAnimation();
  }
  // The line leads to the next milestone, so the last one has none: of five, index 4 goes without.
  item.SetConnectionLineVisible(index < viewParams.MilestonesCount - 1);
  item.GetNode()->SetAnchoredPosition(Vec2(ContentX((index + 0.5f) * itemWidth), 0));
  // A node is drawn over the one before it, whose line runs under it.
  if (IsVisible(index - 1)) {
    // If the left neighbour is in view, this node entered on the right and goes on top; otherwise
    // it entered on the left and goes beneath the others. Filling in rising order keeps this true
    // for a whole strip.
    item.GetNode()->SetAsLastSibling();
  } else {
    item.GetNode()->SetAsFirstSibling();
  }
}

void MilestonesScrollView::Init(const ViewParams& params) {
  viewParams = params;
  ReleaseAll();
  const Handle<Node> view = scrollRect ? scrollRect->Viewport() : GetNode();
  m_padding = view->GetRect().width / 2;
  if (content) {
    // Half a viewport of padding on each side lets the first and last milestones reach the middle.
    // Five milestones of width 200 in a viewport of 1000 make a content width of 2000.
    content->SetSizeDelta(Vec2(itemWidth * params.MilestonesCount + 2 * m_padding, content->SizeDelta().y));
  }
  // With 3 as current and a scene change pending, the strip is built as if 2 were current. With 0
  // it becomes -1, which shows every milestone as locked, and the scroll below is held at 0.
  currentMilestoneIdx = params.CurrentMilestoneIdx - (params.PendingChangeSceneAnimation ? 1 : 0);
  const Node& window = virtualizedWindow ? *virtualizedWindow : *view;
  // The window's edges are kept as world positions and measured only here, so Init must run again
  // if the window moves or changes size.
  virtualizedWindowLeftBound = window.TransformPoint(Vec3(window.GetRect().x, 0, 0)).x;
  virtualizedWindowRightBound = window.TransformPoint(Vec3(window.GetRect().x + window.GetRect().width, 0, 0)).x;
  ScrollToIndexImmediately(std::max(currentMilestoneIdx, 0));
  UpdateScrollItems();
  // Nodes already made keep the earlier look until RunOpenNextAnimation; those that come into view
  // from now on are set up for the true milestone.
  currentMilestoneIdx = params.CurrentMilestoneIdx;
}

// A slot counts as visible when either of its edges lies within the window, bounds included. This
// needs slots no wider than the window, since a slot covering all of it would have both edges
// outside.
bool MilestonesScrollView::IsVisible(int index) const {
  if (!content || index < 0 || index >= viewParams.MilestonesCount) return false;
  const auto inside = [this](float local) {
    const float x = content->TransformPoint(Vec3(ContentX(local) + content->GetRect().x, 0, 0)).x;
    return x >= virtualizedWindowLeftBound && x <= virtualizedWindowRightBound;
  };
  return inside(itemWidth * index) || inside(itemWidth * (index + 1));
}

void MilestonesScrollView::UpdateScrollItems() {
  for (int index = 0; index < viewParams.MilestonesCount; ++index) {
    const auto found = currentViews.find(index);
    const bool visible = IsVisible(index);
    if (visible && found == currentViews.end()) {
      const auto item = TakeFromPool();
      // The index stays out of currentViews, so the next update tries again.
      if (!item) continue;
      SetUpItem(index, *item);
      currentViews[index] = item;
    } else if (!visible && found != currentViews.end()) {
      // The handle is copied out first because erasing the entry makes the iterator invalid.
      Handle<MilestonesScrollItemView> item = found->second;
      currentViews.erase(found);
      ReleaseToPool(std::move(item));
    }
  }
}

Handle<MilestonesScrollItemView> MilestonesScrollView::GetItemView(int index) const {
  const auto found = currentViews.find(index);
  return found == currentViews.end() ? nullptr : found->second;
}

Vec2 MilestonesScrollView::GetContentPositionForIndex(int index) const {
  // Negative because the content moves left to bring a later milestone to the middle: index 2 with
  // width 200 has its centre at 500 before ContentX is applied. The height is left alone.
  return Vec2(-ContentX((index + 0.5f) * itemWidth), content ? content->AnchoredPosition().y : 0);
}

void MilestonesScrollView::ScrollToIndexImmediately(int index) {
  if (!content) return;
  content->SetAnchoredPosition(GetContentPositionForIndex(index));
  // Without this, speed left over from a drag would carry the strip away from the place just set.
  if (scrollRect) scrollRect->StopMovement();
}

Task<> MilestonesScrollView::ScrollToCurrentMilestoneParamsAsync(int milestone, CancellationToken token) {
  if (!content) co_return;
  // One node back, but the first milestone never right of the middle.
  const Vec2 at = content->AnchoredPosition();
  // With width 200 and padding 500, a strip at -1000 starts from -800, while one at -600 is held
  // at -500 instead of reaching -400.
  content->SetAnchoredPosition(Vec2(std::min(at.x + itemWidth, -m_padding), at.y));
  UpdateScrollItems();
  co_await ScrollTo(milestone, std::move(token));
}

Task<> MilestonesScrollView::ScrollTo(int index, CancellationToken token) {
  if (!content) co_return;
  // Only a node already in view is animated, which is why the caller above refreshes the strip
  // first. The wait covers the scroll alone, not the present or the arc.
  if (const auto item = GetItemView(index)) {
    item->StartPresentAppearAnimation();
    item->StartProgressBarAnimation();
  }
  co_await Tweens::MoveAnchored(content, GetContentPositionForIndex(index), kScrollSeconds).UnlessCanceled(token);
}

Task<> MilestonesScrollView::RunOpenNextAnimation(ViewParams params, CancellationToken token) {
  // Stored before the scroll, so that nodes coming into view on the way are set up from the new
  // values.
  viewParams = params;
  currentMilestoneIdx = params.CurrentMilestoneIdx;
  // Moving to milestone 3 completes node 2 and opens node 3. An index out of view or off either
  // end of the strip gives no node, and its half is skipped.
  if (const auto done = GetItemView(params.CurrentMilestoneIdx - 1)) {
    done->EnableCompleteWithoutDisableActive(params.CompletedIcon);
  }
  if (const auto next = GetItemView(params.CurrentMilestoneIdx)) {
    next->EnableActiveWithoutDisableLocked(params.CurrentMilestoneCompletedLevels, params.CurrentMilestoneTotalLevels,
                                           params.GiftIcon, params.Color);
    next->StartPresentShakingAnimation();
  }
  // Comes last because ScrollTo regrows the arc from the fill that the opening has just set. The
  // present's growth changes scale and its shake changes rotation, so both can run at once.
  co_await ScrollTo(params.CurrentMilestoneIdx, token);
}

// Ends any leftover glide as well as turning off horizontal scrolling. ScrollTo can still move the
// strip, as it places the content directly.
void MilestonesScrollView::DisableHorizontal() {
  if (scrollRect) {
    scrollRect->StopMovement();
    scrollRect->SetScrolls(Axis::Horizontal, false);
  }
}

void MilestonesScrollView::EnableHorizontal() {
  if (scrollRect) scrollRect->SetScrolls(Axis::Horizontal, true);
}

DOTLOOM_COMPONENT(MilestonesScrollItemView)
DOTLOOM_COMPONENT(MilestonesScrollView)

}  // namespace dotloom
