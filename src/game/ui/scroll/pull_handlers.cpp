/*
 * Two helpers for the top of a list, linked by nothing but the place where they work. The first
 * turns a drag into a downward offset of its target, raises an event when the drag is let go, and
 * runs a short routine that brings the target back to zero. The second compares the content's
 * offset with zero in its frame update and moves a banner between two parents.
 */
#include "game/ui/scroll/pull_handlers.h"

#include "engine/input/input.h"
#include "engine/scene/fields.h"
#include "engine/scene/time.h"

namespace dotloom {

DOTLOOM_COMPONENT(PullHandler)
DOTLOOM_COMPONENT(CornerPullHandler)

namespace {

constexpr float kTopTolerance = 0.1f;
constexpr float kLongestPull = 100;
constexpr float kShortestPull = 1;
constexpr float kSpringSeconds = 0.1f;

}  // namespace

void PullHandler::Describe(Fields& fields) { fields("target", m_target); }

// Screen y grows upward here, so a downward pull is positive: from 500 to 460 gives 40.
float PullHandler::PulledPixels() const { return m_startDragMousePos.y - Input::PointerPosition().y; }

void PullHandler::OnBeginDrag(PointerEvent&) {
  // A list that is already scrolled keeps the drag for itself, with a tenth of a unit allowed for
  // rounding.
  if (m_target->AnchoredPosition().y > kTopTolerance) return;
  m_isPulling = true;
  m_startDragMousePos = Input::PointerPosition();
}

void PullHandler::OnDrag(PointerEvent&) {
  // Moving above the starting point ends the pull for the rest of this drag.
  if (PulledPixels() < 0) m_isPulling = false;
  const Vec2 position = m_target->AnchoredPosition();
  if (m_isPulling && position.y >= -kLongestPull) m_target->SetAnchoredPosition({position.x, -PulledPixels()});
}

void PullHandler::OnEndDrag(PointerEvent&) {
  // The flag is cleared even when the pull is too short to count.
  if (!std::exchange(m_isPulling, false) || PulledPixels() <= kShortestPull) return;
  PullAction.Raise();
  LerpBackPosition();
}

void PullHandler::LerpBackPosition() { StartRoutine(SpringBack()); }

Task<> PullHandler::SpringBack() {
  const Vec2 from = m_target->AnchoredPosition();
  // The loop ends before the factor reaches 1, so the line after it lands the panel exactly on
  // zero. From -80, half the time gives -40.
  for (float elapsed = 0; elapsed < kSpringSeconds; elapsed += Time::Delta()) {
    m_target->SetAnchoredPosition(Lerp(from, {}, elapsed / kSpringSeconds));
    co_await NextFrame();
  }
  m_target->SetAnchoredPosition({});
}

void CornerPullHandler::Describe(Fields& fields) {
  fields("isInside", m_isInside)("content", m_content)("banner", m_banner);
  fields("bannerOutPlace", m_bannerOutPlace)("bannerInPlace", m_bannerInPlace);
  fields("insideSiblingIndex", m_insideSiblingIndex)("outsideSiblingIndex", m_outsideSiblingIndex);
}

void CornerPullHandler::OnUpdate() {
  if (m_content->AnchoredPosition().y > 0) {
    // The flag lets the banner be put outside once, not again in each frame spent at the top.
    AddBannerToContent();
  } else if (m_isInside) {
    RemoveBannerToContent();
  }
}

void CornerPullHandler::AddBannerToContent() {
  PlaceBanner(m_bannerInPlace, m_insideSiblingIndex);
  m_isInside = true;
}

void CornerPullHandler::RemoveBannerToContent() {
  PlaceBanner(m_bannerOutPlace, m_outsideSiblingIndex);
  m_isInside = false;
}

void CornerPullHandler::PlaceBanner(const Handle<Node>& parent, int siblingIndex) {
  // Reparenting is skipped when the parent is right, while index and position are set again on
  // each call.
  if (m_banner->Parent() != parent) m_banner->SetParent(parent);
  m_banner->SetSiblingIndex(siblingIndex);
  m_banner->SetAnchoredPosition({});
}

}  // namespace dotloom
