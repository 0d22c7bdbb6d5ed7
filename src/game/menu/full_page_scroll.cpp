/*
 * Moves a page between the open strip, position 1, and the closed one, position 0, and saves where
 * it ended for the next page. Drags enter through the pointer handlers and go on to the scroll,
 * whose value changes come back to the listener set in OnCreate. That listener first holds the
 * page within its limits, then updates heading, fade and speed. A slow release midway starts the
 * same drive from OnEndDrag. Pulling is a separate path that starts from an open page, shifts a
 * target node and glides it back.
 */
#include "game/menu/full_page_scroll.h"

#include <algorithm>

#include "engine/scene/sole.h"
#include "engine/scene/time.h"
#include "engine/tasks/waits.h"
#include "engine/ui/image.h"
#include "game/menu/main_menu.h"

namespace dotloom {

DOTLOOM_COMPONENT(FullPageScroll)

namespace {

// The page opens again in a reset world, as it does at a new start.
[[maybe_unused]] const bool kResetsWithWorld =
    ResetWithWorld([] { FullPageScroll::SavedState = FullPageScroll::SavedIsOpenedState = true; });

}  // namespace

void FullPageScroll::Describe(Fields& fields) {
  fields("scrollRect", m_scrollRect)("blockPlane", m_blockPlane)("minVelocity", m_minVelocity)(
      "velocityCurve", m_velocityCurve)("alfaCurve", m_alfaCurve)("targetRect", m_TargetRectTransform)("content",
                                                                                                       m_content);
}

// Without a scroll the page counts as neither closed nor opened, so both saved flags then become
// false.
bool FullPageScroll::IsClosed() const {
  return m_scrollRect && m_scrollRect->NormalizedPosition(Axis::Vertical) < kClosedBelow;
}

bool FullPageScroll::IsOpened() const {
  return m_scrollRect && m_scrollRect->NormalizedPosition(Axis::Vertical) > kOpenedAbove;
}

void FullPageScroll::SetIsContentActive(bool active) {
  if (_isContentActive == active) return;
  _isContentActive = active;
  ContentActiveStateChanged.Raise(active);
}

void FullPageScroll::OnCreate() {
  if (!m_scrollRect) return;
  m_scrollRect->OnValueChanged.Add(this, [this](Vec2 position) {
    // The limits come first, so that the fade and the drive read the corrected position.
    OnValueChanged(position);
    OnScrollLibraryValueChanged();
  });
}

void FullPageScroll::OnDisable() { SavedState = IsOpened(); }

void FullPageScroll::OnDestroy() {
  if (m_scrollRect) m_scrollRect->OnValueChanged.RemoveAll(this);
  SavedIsOpenedState = IsOpened();
}

void FullPageScroll::Init(float height) {
  if (m_content) {
    m_content->SetSizeAlong(1, height);
    m_content->SetAnchoredPosition({0, 0});
  }
  // Opening takes both flags: SavedState leads to ShowBanners, which still closes the strip if
  // SavedIsOpenedState is false.
  if (SavedState) {
    ShowBanners(false);
  } else {
    HideBanners();
  }
}

void FullPageScroll::ShowBanners(bool force) {
  if (!force && !SavedIsOpenedState) return HideBanners();
  if (m_scrollRect) m_scrollRect->SetNormalizedPosition(Axis::Vertical, 1);
  UpdateAlfa();
}

void FullPageScroll::HideBanners() {
  if (m_scrollRect) m_scrollRect->SetNormalizedPosition(Axis::Vertical, 0);
  UpdateAlfa();
}

// The page never overshoots: past the top it stops at the top, and past the closed strip at half the strip's height.
void FullPageScroll::OnValueChanged(Vec2 position) {
  if (position.y > kOverTop) {
    m_scrollRect->SetNormalizedPosition(Axis::Vertical, 1);
    // Without this the speed left over from the overshoot would carry the page past the top again.
    m_scrollRect->StopMovement();
  }
  const Handle<Node> content = m_scrollRect->Content();
  // For a banner height of 600 the content stops at 300, its place when the strip is closed.
  const float limit = MainMenu::BannerHeight * 0.5f;
  if (content && content->AnchoredPosition().y > limit)
    content->SetAnchoredPosition({content->AnchoredPosition().x, limit});
}

void FullPageScroll::OnScrollLibraryValueChanged() {
  const float velocity = m_scrollRect->Velocity().y;
  // Opening moves the content down, hence the negative sign. At zero speed the last heading is
  // kept, so a page that has stopped midway still knows where to go.
  if (velocity != 0) m_isBannerOpening = velocity < 0;
  UpdateAlfa();
  // A finger, an end already reached or an upward fling above 5 each leave the scroll's speed as
  // it is.
  if (isDragging || IsClosed() || IsOpened() || m_lastActiveScrollVelocity > kFlingDelta) return;
  UpdateVelocity();
}

void FullPageScroll::UpdateAlfa() {
  const float position = m_scrollRect ? m_scrollRect->NormalizedPosition(Axis::Vertical) : 1;
  const float alpha = std::clamp(m_alfaCurve.Evaluate(position), 0.0f, 1.0f);
  // Both colours are white, so just the alpha changes: a curve value of 0.25 gives a plane of
  // alpha 0.25.
  if (m_blockPlane) m_blockPlane->SetColor(TRANSPARENT_COLOR + (WHITE_COLOR - TRANSPARENT_COLOR) * alpha);
  OnChanging.Raise(alpha);
}

void FullPageScroll::UpdateVelocity() {
  if (!m_scrollRect) return;
  const float push = m_velocityCurve.Evaluate(m_scrollRect->NormalizedPosition(Axis::Vertical)) * m_minVelocity;
  Vec2 velocity = m_scrollRect->Velocity();
  if (isDragging) {
    // Under a finger the push is a least speed: with a push of 400, closing at 100 is raised to
    // 400 and closing at 900 is kept. Without a finger the speed is replaced outright.
    velocity.y = m_isBannerOpening ? std::min(velocity.y, -push) : std::max(velocity.y, push);
  } else {
    velocity.y = m_isBannerOpening ? -push : push;
  }
  m_scrollRect->SetVelocity(velocity);
}

bool FullPageScroll::HeardByScroll(const PointerEvent& event) const {
  return m_scrollRect && event.dragged == m_scrollRect->GetNode();
}

void FullPageScroll::OnBeginDrag(PointerEvent& event) {
  isDragging = true;
  // A scroll that is itself the dragged node gets the event on its own; passing it on as well
  // would handle the same drag twice.
  if (m_scrollRect && !HeardByScroll(event)) m_scrollRect->OnBeginDrag(event);
}

void FullPageScroll::OnDrag(PointerEvent& event) {
  if (m_scrollRect && !HeardByScroll(event)) m_scrollRect->OnDrag(event);
}

void FullPageScroll::OnEndDrag(PointerEvent& event) {
  // Cleared before the release is handled, so that UpdateVelocity sets the full push instead of
  // treating the page as still held.
  isDragging = false;
  if (!m_scrollRect) return;
  m_scrollRect->OnEndDrag(event);  // Ends its drag first, also when it hears the event by itself.
  OnEndDragLibraryPage();
}

void FullPageScroll::OnEndDragLibraryPage() {
  const float velocity = m_scrollRect->Velocity().y;
  const float position = m_scrollRect->NormalizedPosition(Axis::Vertical);
  // The speed is read after the scroll has ended its drag. Within 0.001 of either end the page is
  // left where it is.
  if (std::abs(velocity) <= kRestingVelocity && position >= kPushFrom && position <= kPushTo) UpdateVelocity();
}

void FullPageScroll::OnBeginPull(Handle<Node> target, Vec2 pointer) {
  m_TargetRectTransform = std::move(target);
  constexpr float kAtRest = 0.1f;
  // A pull starts just when the target is not scrolled up, with 0.1 of tolerance, and the strip is
  // fully open. Otherwise the later pull calls do nothing, unless a pull was already under way.
  if (m_TargetRectTransform && m_TargetRectTransform->AnchoredPosition().y <= kAtRest && IsOpened()) {
    m_isPulling = true;
    m_startDragMousePos = pointer;
  }
}

void FullPageScroll::OnPull(Vec2 pointer) {
  if (!m_isPulling || !m_TargetRectTransform) return;
  const float distance = m_startDragMousePos.y - pointer.y;
  if (distance < 0) return;
  // The target follows at half the finger's distance: 300 down gives -150, and from 800 on it
  // stays at -400.
  m_TargetRectTransform->SetAnchoredPosition(
      {m_TargetRectTransform->AnchoredPosition().x, std::max(-kPullShare * distance, -kPullLimit)});
}

void FullPageScroll::OnEndPull(Vec2 pointer) {
  if (!m_isPulling) return;
  m_isPulling = false;
  if (m_startDragMousePos.y - pointer.y > kPullMinDistance && m_TargetRectTransform) {
    StartRoutine(ReturnPull(m_TargetRectTransform->AnchoredPosition()));
  }
}

Task<> FullPageScroll::ReturnPull(Vec2 start) {
  // The return is linear over 0.1 seconds. From -400, after 0.025 seconds, t is 0.25 and the
  // target stands at -300.
  float remaining = kPullReturnSeconds;
  while (remaining > 0 && m_TargetRectTransform) {
    const float t = std::clamp(1 - remaining / kPullReturnSeconds, 0.0f, 1.0f);
    m_TargetRectTransform->SetAnchoredPosition(start + (Vec2(0) - start) * t);
    co_await NextFrame();
    remaining -= Time::Delta();
  }
  // The loop ends before t is set to 1, so the exact rest position is written here. The target is
  // tested again because it may have gone during the wait.
  if (m_TargetRectTransform) m_TargetRectTransform->SetAnchoredPosition({0, 0});
}

}  // namespace dotloom
