/*
 * Keeps the banner strip in step with the outer scroll it rides on, whose position runs from 0,
 * closed, to 1, open. Each value change from the scroll notes which way the page is going, checks
 * the pull depth and fades the plane. If the page is then between its ends with no finger or fling
 * moving it, it gets a speed towards the end it was heading for. Whether the strip was open
 * outlives the component in a static flag, written on destruction and read by an unforced
 * ShowBanners.
 */
#include "game/menu/banners/top_banners_movement.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/fields.h"
#include "engine/scene/sole.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "game/menu/main_menu.h"
#include "game/menu/screen/library_page_view.h"

namespace dotloom {

DOTLOOM_COMPONENT(TopBannersMovement)

namespace {

// The banners open again in a reset world, as they do at a new start.
[[maybe_unused]] const bool kResetsWithWorld = ResetWithWorld([] { TopBannersMovement::SavedIsOpenedState = true; });

}  // namespace

void TopBannersMovement::Describe(Fields& fields) {
  fields("pageContentParent", m_pageContentParent)("minDelta", m_minDelta)("pageScroll", pageScroll)(
      "blockPlane", m_blockPlane)("minVelocity", m_minVelocity)("velocityCurve", m_velocityCurve)("alfaCurve",
                                                                                                  m_alfaCurve);
}

void TopBannersMovement::OnCreate() {
  if (pageScroll) pageScrollRect = pageScroll->ScrollRectPtr();
  // Read before the listener is added, so the first change is compared with the real position and
  // not with the default of 1.
  m_lastPosition = OuterPosition();
  if (pageScrollRect) pageScrollRect->OnValueChanged.Add(this, [this](Vec2) { OnScrollLibraryValueChanged(); });
  // A pull at the open strip's top moves the content and not the outer scroll.
  if (pageScroll) pageScroll->OnPullMoved.Add(this, &TopBannersMovement::CheckVerticalVisible);
}

void TopBannersMovement::OnDestroy() {
  if (pageScrollRect) pageScrollRect->OnValueChanged.RemoveAll(this);
  if (pageScroll) pageScroll->OnPullMoved.RemoveAll(this);
  // With no scroll the position reads as 1, so the strip is then saved as open.
  SavedIsOpenedState = IsOpened();
}

float TopBannersMovement::OuterPosition() const {
  return pageScrollRect ? pageScrollRect->NormalizedPosition(Axis::Vertical) : 1;
}

void TopBannersMovement::SetOuterPosition(float position) {
  if (pageScrollRect) pageScrollRect->SetNormalizedPosition(Axis::Vertical, position);
}

// With the default margin of 0.0001, open means above 0.9999 and closed below 0.0001; a position
// between them is neither.
bool TopBannersMovement::IsOpened() const { return OuterPosition() > 1 - m_minDelta; }
bool TopBannersMovement::IsClosed() const { return OuterPosition() < m_minDelta; }

void TopBannersMovement::ShowBanners(bool force) {
  if (!force && !SavedIsOpenedState) return HideBanners();
  if (pageScrollRect) SetOuterPosition(1);
  UpdateAlpha();
}

void TopBannersMovement::HideBanners() {
  SetOuterPosition(0);
  UpdateAlpha();
}

void TopBannersMovement::OnEndDragLibraryPage() {
  if (!pageScrollRect) return;
  const float velocity = pageScrollRect->Velocity().y;
  const float position = OuterPosition();
  // A faster release is not driven from here, as the value changes it causes decide that in
  // OnScrollLibraryValueChanged.
  if (std::abs(velocity) <= kStillVelocity && position >= kHalfWayMargin && position <= 1 - kHalfWayMargin)
    UpdateVelocity();
}

void TopBannersMovement::OnScrollLibraryValueChanged() {
  if (!pageScrollRect) return;
  // The list hands its motion to the page by moving it, at no speed of the page's own: the way the page went tells
  // where it is heading, else its speed does. A drive by the speed alone would push back against the list's fling.
  const float position = OuterPosition();
  const float velocity = pageScrollRect->Velocity().y;
  if (position != m_lastPosition) {
    m_isBannerOpening = position > m_lastPosition;
  } else if (velocity != 0) {
    // The content moves down as the strip opens, so a negative speed means opening. With no speed
    // either, the last heading stays.
    m_isBannerOpening = velocity < 0;
  }
  m_lastPosition = position;
  CheckVerticalVisible();
  UpdateAlpha();
  const bool dragging = pageScroll && pageScroll->IsDragging();
  // The test is signed: 6 holds the drive back, -6 does not.
  const bool flung = pageScroll && pageScroll->LastActiveScrollVelocity > kFlingVelocity;
  if (!dragging && !IsClosed() && !IsOpened() && !flung) UpdateVelocity();
}

void TopBannersMovement::CheckVerticalVisible() {
  const bool pulled = m_pageContentParent && m_pageContentParent->AnchoredPosition().y < kPullDownDepth;
  // Reports crossings and not depths: going from -39 to -41 raises true, and going on to -60
  // raises nothing.
  if (pulled == prevVisibleValue) return;
  prevVisibleValue = pulled;
  VerticalVisibleChanged.Raise(pulled);
}

void TopBannersMovement::UpdateAlpha() {
  const float t = std::clamp(m_alfaCurve.Evaluate(OuterPosition()), 0.0f, 1.0f);
  const Color white = MainMenu::MainColorWhite;
  const Color color = TRANSPARENT_COLOR + (white - TRANSPARENT_COLOR) * t;
  if (m_blockPlane) m_blockPlane->SetColor(color);
  // This is the curve's value times the alpha of the menu's white, and it is raised even when
  // there is no plane.
  OnChanging.Raise(color.a);
}

void TopBannersMovement::UpdateVelocity() {
  if (!pageScrollRect) return;
  const float a = m_velocityCurve.Evaluate(OuterPosition()) * m_minVelocity;
  Vec2 velocity = pageScrollRect->Velocity();
  if (pageScroll && pageScroll->IsDragging()) {
    // A finger's own speed is kept if it is already fast enough. With a curve value of 0.5 and a
    // minimum of 800, opening at -100 becomes -400, while -1000 stays.
    velocity.y = m_isBannerOpening ? std::min(velocity.y, -a) : std::max(velocity.y, a);
  } else {
    velocity.y = m_isBannerOpening ? -a : a;
  }
  pageScrollRect->SetVelocity(velocity);
}

}  // namespace dotloom
