/*
 * Joins two nested vertical scrolls, the picture list and the library page holding the banner
 * strip, so that one gesture can run through both. Normally one of them is enabled at a time.
 * Drags, wheel notches and flings each check whether the strip is shown or hidden and whether the
 * list is at its top, and a change of scroll goes through SetScrollActiveAndTranslateVelocity.
 * That ends the current drag by clearing isDragging, and the next OnDrag begins it afresh on the
 * scroll now active.
 */
#include "game/menu/banners/top_banner_scrolling.h"

#include <cmath>
#include <limits>

#include "engine/scene/fields.h"
#include "engine/scene/time.h"
#include "engine/ui/scroll_rect.h"
#include "game/menu/screen/library_page_view.h"

namespace dotloom {

DOTLOOM_COMPONENT(TopBannerScrolling)

void TopBannerScrolling::Describe(Fields& fields) {
  fields("scrollRect", m_scrollRect)("libraryPageScroll", m_libraryPageScroll)("libraryPageView", m_libraryPageView);
}

IBannersAdapter* TopBannerScrolling::Banners() const {
  return m_libraryPageView ? m_libraryPageView->BannersAdapter() : nullptr;
}

ScrollRect* TopBannerScrolling::Outer() const {
  return m_libraryPageScroll ? m_libraryPageScroll->ScrollRectPtr().Get() : nullptr;
}

// Empty when there is no banner adapter, which callers must tell apart from a strip that is open.
std::optional<bool> TopBannerScrolling::IsStripClosed() const {
  IBannersAdapter* banners = Banners();
  return banners ? std::optional<bool>(banners->IsHidden()) : std::nullopt;
}

void TopBannerScrolling::OnCreate() {
  m_minVelToChangeScroll = kMinVelToChangeScroll;
  if (m_scrollRect) m_scrollRect->OnValueChanged.Add(this, &TopBannerScrolling::OnScrollValueChanged);
  if (ScrollRect* outer = Outer()) outer->OnValueChanged.Add(this, [this](Vec2) { OnScrollLibraryValueChanged(); });
}

void TopBannerScrolling::OnFirstFrame() {
  // The list starts active.
  ScrollRect* outer = Outer();
  // With both enabled, one drag would move both; the list keeps it and the page waits for a
  // hand-over.
  if (outer && m_scrollRect && m_scrollRect->IsEnabled() && outer->IsEnabled()) outer->SetEnabled(false);
}

void TopBannerScrolling::OnPause(bool paused) {
  ScrollRect* outer = Outer();
  // Matters only on a return to the game in the middle of a drag: both scrolls go back to their
  // top with no speed left.
  if (paused || !isDragging || !outer || !m_scrollRect) return;
  m_scrollRect->SetEnabled(true);
  m_libraryPageScroll->SetEnabled(true);
  for (ScrollRect* scroll : {m_scrollRect.Get(), outer}) {
    scroll->SetNormalizedPosition({0, 1});
    scroll->SetVelocity({0, 0});
  }
}

void TopBannerScrolling::OnDestroy() {
  if (m_scrollRect) m_scrollRect->OnValueChanged.RemoveAll(this);
  if (ScrollRect* outer = Outer()) outer->OnValueChanged.RemoveAll(this);
}

// The list's own scroll hears the same events from the dispatch while it is enabled; only the page is fed here.
void TopBannerScrolling::OnBeginDrag(PointerEvent& event) {
  lastEventData = event;
  isDragging = true;
  if (!m_libraryPageScroll || !m_scrollRect || m_scrollRect->IsEnabled()) return;
  m_libraryPageScroll->OnBeginDrag(event);
  m_libraryPageScroll->OnBeginPull(m_scrollRect->GetNode()->Parent(), event.position);
}

void TopBannerScrolling::OnDrag(PointerEvent& event) {
  lastEventData = event;
  // Remembered because the release event can carry no movement of its own.
  if (event.delta.y != 0) m_lastMoveY = event.delta.y;
  IBannersAdapter* banners = Banners();
  ScrollRect* outer = Outer();
  if (!m_libraryPageScroll || !m_scrollRect || !banners || !outer) return;
  m_libraryPageScroll->OnPull(event.position);
  if (!isDragging) {
    // A hand-over ended the drag: it goes on with the scroll now active.
    OnEndDrag(event);
    OnBeginDrag(event);
    if (m_scrollRect->IsEnabled()) m_scrollRect->OnBeginDrag(event);
  }
  const std::optional<BannerHandOver> handOver =
      ChooseBannerHandOver(event.delta.y, banners->IsShown(), banners->IsHidden(), IsListAtTop(),
                           m_scrollRect->IsEnabled(), outer->IsEnabled());
  // The move that causes a hand-over is not passed on to the page as well.
  if (handOver) return SetScrollActiveAndTranslateVelocity(handOver->toList, handOver->force);
  if (!m_scrollRect->IsEnabled()) m_libraryPageScroll->OnDrag(event);
}

void TopBannerScrolling::OnEndDrag(PointerEvent& event) {
  if (!m_libraryPageScroll || !m_scrollRect) return;
  // A finger lifts where it last moved to, so the release's speed is that of its last move.
  const float releaseY = event.delta.y != 0 ? event.delta.y : m_lastMoveY;
  // Cleared so that the next gesture cannot inherit this speed. If the last move was -14 and the
  // release reports 0, releaseY is -14 and lastSpeed 14.
  m_lastMoveY = 0;
  lastSpeed = std::abs(releaseY);
  m_libraryPageScroll->LastActiveScrollVelocity = releaseY;
  m_libraryPageScroll->OnEndPull();
  lastEventData = event;
  if (!m_scrollRect->IsEnabled()) m_libraryPageScroll->OnEndDrag(event);
  isDragging = false;
}

void TopBannerScrolling::OnScroll(PointerEvent& event) {
  IBannersAdapter* banners = Banners();
  ScrollRect* outer = Outer();
  if (!banners || !outer || !m_scrollRect || isDragging) return;
  const bool listHeard = m_scrollRect->IsEnabled();  // The dispatch gave the notch to the list's own scroll too.
  // A notch away from the player moves the content down, as a finger moving down would.
  const float dy = -event.scrollDelta.y;
  // A wheel notch is no drag: with these cleared, the hand-over below neither replays an old
  // pointer event nor weighs an old release speed.
  lastEventData.reset();
  lastSpeed = 0;
  const std::optional<BannerHandOver> handOver = ChooseBannerHandOver(
      dy, banners->IsShown(), banners->IsHidden(), IsListAtTop(), m_scrollRect->IsEnabled(), outer->IsEnabled());
  if (handOver) SetScrollActiveAndTranslateVelocity(handOver->toList, handOver->force);
  if (m_scrollRect->IsEnabled()) {
    // Passed on only if the list was off when the notch came, otherwise it would move twice.
    if (!listHeard) m_scrollRect->OnScroll(event);
  } else if (outer->IsEnabled()) {
    outer->OnScroll(event);
  }
}

void TopBannerScrolling::OnScrollValueChanged(Vec2 position) {
  IBannersAdapter* banners = Banners();
  // Below 1 the list is still inside its content; only a position past the top goes further.
  if (isDragging || !banners || position.y < 1) return;
  // Filters out rounding noise around the top: 1.0000005 is ignored, while 1.001 counts as a real
  // overshoot.
  const float tolerance =
      std::max(0.000001f * std::max(1.0f, std::abs(position.y)), 8 * std::numeric_limits<float>::denorm_min());
  if (std::abs(1 - position.y) < tolerance) return;
  // A fling past the list's top carries on into opening the strip.
  if (banners->IsHidden() && IsListAtTop()) SetScrollActiveAndTranslateVelocity(false, false);
}

void TopBannerScrolling::OnScrollLibraryValueChanged() {
  IBannersAdapter* banners = Banners();
  ScrollRect* outer = Outer();
  // Speed and a closed strip are both required, so a slow close leaves the page scroll active.
  if (!IsActiveAndEnabled() || !banners || !outer) return;
  // A strip closed at speed hands its speed on to the list.
  if (outer->Velocity().y >= m_minVelToChangeScroll && banners->IsHidden())
    SetScrollActiveAndTranslateVelocity(true, false);
}

// True for isActive hands over to the list, false to the page. Force carries the change out even
// if the list is already in the wanted state, and guarantees a minimum push.
void TopBannerScrolling::SetScrollActiveAndTranslateVelocity(bool isActive, bool isForce) {
  IBannersAdapter* banners = Banners();
  ScrollRect* outer = Outer();
  if (!banners || !outer || !m_scrollRect) return;
  // With no banners there is no strip to open, so the list takes over at its top and the page
  // rests at its bottom, whatever was asked for.
  if (banners->ActiveBannersCount() == 0) {
    m_scrollRect->SetEnabled(true);
    m_scrollRect->SetNormalizedPosition(Axis::Vertical, 1);
    outer->SetEnabled(false);
    outer->SetNormalizedPosition(Axis::Vertical, 0);
    return;
  }
  if (m_scrollRect->IsEnabled() == isActive && !isForce) return;
  ScrollRect& from = isActive ? *outer : *m_scrollRect;
  ScrollRect& to = isActive ? *m_scrollRect : *outer;
  // Read before the scroll is moved and disabled, so that the speed is the one it had on arrival.
  const Vec2 velocity = from.Velocity();
  // The scroll being left is pinned to the edge where the two meet: the page at its bottom, the
  // list at its top.
  from.SetNormalizedPosition(Axis::Vertical, isActive ? 0.0f : 1.0f);
  from.SetEnabled(false);
  to.SetEnabled(true);
  // One frame's worth of travel: 1200 units a second over a 1/60 second frame is 20 units. When
  // forced, a step of 0.2 towards the list grows to 1, and one of -0.2 towards the page becomes
  // -1.
  float step = velocity.y * Time::Delta();
  if (isForce) step = isActive ? std::max(step, 1.0f) : std::min(step, -1.0f);
  if (isDragging) return Push(to, step, velocity);
  // The finger is already up, so its last event is replayed as a short begin and end on the scroll
  // that has just been enabled.
  if (lastEventData) {
    if (isActive) {
      m_scrollRect->OnBeginDrag(*lastEventData);
      m_scrollRect->OnEndDrag(*lastEventData);
    } else {
      m_libraryPageScroll->OnBeginDrag(*lastEventData);
      m_libraryPageScroll->OnEndDrag(*lastEventData);
    }
    to.OnEndDrag(*lastEventData);
    if (isDragging) return Push(to, step, velocity);
  }
  if (!isActive) return Push(to, step, velocity);
  // After a slow release the list is enabled but not pushed, so it does not drift on by itself.
  if (lastSpeed <= kSlowRelease) {
    isDragging = false;
    return;
  }
  Push(to, step, {0, velocity.y});
}

// Moves the content at once by the step and leaves the rest to the scroll's own velocity. Clearing
// isDragging here is what makes OnDrag restart a gesture still in progress.
void TopBannerScrolling::Push(ScrollRect& to, float step, Vec2 velocity) {
  if (const Handle<Node> content = to.Content())
    content->SetAnchoredPosition({content->AnchoredPosition().x, content->AnchoredPosition().y + step});
  to.SetVelocity(velocity);
  isDragging = false;
}

}  // namespace dotloom
