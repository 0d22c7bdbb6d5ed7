/*
 * Passes scrolling back and forth between two nested scrolls at the edge where they meet. The drag
 * and wheel handlers ask ChooseHandOver whether the motion belongs to the other scroll, and
 * SetScrollActiveAndTranslateVelocity then pins the old one at its edge, enables the new one and
 * carries the speed over. Flings reach the same method through the value-change listeners. The
 * isDragging flag, the last event and the last release speed tell it whether a finger is still
 * down.
 */
#include "game/menu/my_works/sub_page_scroll.h"

#include <cmath>
#include <limits>

#include "engine/scene/time.h"
#include "game/menu/full_page_scroll.h"
#include "game/menu/screen/page_remember.h"

namespace dotloom {

DOTLOOM_COMPONENT(SubPageScroll)

void SubPageScroll::Describe(Fields& fields) {
  fields("scrollRect", m_scrollRect)("fullPageScroll", m_fullPageScroll)("pageRemember", m_pageRemember);
}

// Callers test m_fullPageScroll first; its ScrollRect must be set too, since both are dereferenced
// here.
ScrollRect& SubPageScroll::Outer() const { return *m_fullPageScroll->ScrollRectPtr(); }

// A missing page scroll gives no answer instead of false, so it can be told apart from a strip
// that is not closed.
std::optional<bool> SubPageScroll::IsStripClosed() const {
  return m_fullPageScroll ? std::optional<bool>(m_fullPageScroll->IsClosed()) : std::nullopt;
}

void SubPageScroll::OnCreate() {
  m_minVelToChangeScroll = kMinVelToChangeScroll;
  if (m_scrollRect) m_scrollRect->OnValueChanged.Add(this, &SubPageScroll::OnScrollValueChanged);
  if (m_fullPageScroll && m_fullPageScroll->ScrollRectPtr()) {
    m_fullPageScroll->ScrollRectPtr()->OnValueChanged.Add(this, [this](Vec2) { OnScrollLibraryValueChanged(); });
  }
  if (m_pageRemember) m_pageRemember->MovedToSavedPosition.Add(this, [] {});
}

void SubPageScroll::OnFirstFrame() {
  if (!m_fullPageScroll || !m_scrollRect) return;
  if (m_scrollRect->IsEnabled() && Outer().IsEnabled()) Outer().SetEnabled(false);  // The list starts active.
  m_fullPageScroll->ContentActiveStateChanged.Add(this, &SubPageScroll::OnContentActiveStateChanged);
  // Subscribing says nothing about the state the content is already in, so that state is applied
  // once by hand.
  OnContentActiveStateChanged(m_fullPageScroll->IsContentActive());
}

void SubPageScroll::OnContentActiveStateChanged(bool active) { SetEnabled(active); }

// On the return from a pause the strip may stand halfway with no finger to finish its movement; a
// drag in progress is left alone.
void SubPageScroll::OnPause(bool paused) {
  if (!paused && !isDragging) SetSateScrollToBannerView();
}

void SubPageScroll::OnDestroy() {
  if (m_scrollRect) m_scrollRect->OnValueChanged.RemoveAll(this);
  if (m_fullPageScroll) {
    if (m_fullPageScroll->ScrollRectPtr()) m_fullPageScroll->ScrollRectPtr()->OnValueChanged.RemoveAll(this);
    m_fullPageScroll->ContentActiveStateChanged.RemoveAll(this);
  }
  if (m_pageRemember) m_pageRemember->MovedToSavedPosition.RemoveAll(this);
}

void SubPageScroll::SetSateScrollToBannerView() {
  if (!m_fullPageScroll || !m_scrollRect || m_fullPageScroll->IsOpened() || m_fullPageScroll->IsClosed()) return;
  m_scrollRect->SetEnabled(true);
  m_fullPageScroll->SetEnabled(true);
  for (ScrollRect* scroll : {m_scrollRect.Get(), &Outer()}) {
    scroll->SetNormalizedPosition({0, 1});
    // Cleared after the placing, so that neither scroll coasts away from the top.
    scroll->SetVelocity({0, 0});
  }
}

// The list's own scroll hears the same event from the dispatch while it is enabled; only the page's is fed here.
void SubPageScroll::OnBeginDrag(PointerEvent& event) {
  // Kept even when the list takes the drag, since a later hand-over may replay it.
  lastEventData = event;
  isDragging = true;
  if (!m_fullPageScroll || !m_scrollRect || m_scrollRect->IsEnabled()) return;
  m_fullPageScroll->OnBeginDrag(event);
  m_fullPageScroll->OnBeginPull(m_scrollRect->GetNode()->Parent(), event.position);
}

void SubPageScroll::OnDrag(PointerEvent& event) {
  lastEventData = event;
  if (!m_fullPageScroll || !m_scrollRect) return;
  m_fullPageScroll->OnPull(event.position);
  if (!isDragging) {
    // A hand-over ended the drag: it goes on with the scroll now active.
    OnEndDrag(event);
    // OnEndDrag clears isDragging and OnBeginDrag raises it again, so this restart runs once after
    // a hand-over and not at each move.
    OnBeginDrag(event);
    if (m_scrollRect->IsEnabled()) m_scrollRect->OnBeginDrag(event);
  }
  const std::optional<ScrollHandOver> handOver =
      ChooseHandOver(event.delta.y, m_fullPageScroll->IsOpened(), m_fullPageScroll->IsClosed(), IsListAtTop(),
                     m_scrollRect->IsEnabled(), Outer().IsEnabled());
  // The event that causes the switch is spent on it; the newly enabled scroll is taken up at the
  // next OnDrag.
  if (handOver) return SetScrollActiveAndTranslateVelocity(handOver->toList, handOver->force);
  if (!m_scrollRect->IsEnabled()) m_fullPageScroll->OnDrag(event);
}

void SubPageScroll::OnEndDrag(PointerEvent& event) {
  if (!m_fullPageScroll || !m_scrollRect) return;
  lastSpeed = std::abs(event.delta.y);
  m_fullPageScroll->SetLastActiveScrollVelocity(event.delta.y);
  m_fullPageScroll->OnEndPull(event.position);
  lastEventData = event;
  if (m_scrollRect->IsEnabled()) {
    m_scrollRect->OnEndDrag(event);
  } else {
    m_fullPageScroll->OnEndDrag(event);
  }
  isDragging = false;
}

void SubPageScroll::OnScroll(PointerEvent& event) {
  if (!m_fullPageScroll || !m_scrollRect || isDragging) return;
  // A notch away from the player moves the content down, as a finger moving down would.
  const float dy = -event.scrollDelta.y;
  // A wheel turn has no finger behind it: without a stored event the hand-over replays no drag,
  // and the speed of an earlier release is not taken for this one's.
  lastEventData.reset();
  lastSpeed = 0;
  const std::optional<ScrollHandOver> handOver =
      ChooseHandOver(dy, m_fullPageScroll->IsOpened(), m_fullPageScroll->IsClosed(), IsListAtTop(),
                     m_scrollRect->IsEnabled(), Outer().IsEnabled());
  if (handOver) SetScrollActiveAndTranslateVelocity(handOver->toList, handOver->force);
  // Tested after the hand-over, so a notch that has just switched to the page also moves it.
  if (!m_scrollRect->IsEnabled() && Outer().IsEnabled()) Outer().OnScroll(event);
}

void SubPageScroll::SetScrollActiveAndTranslateVelocity(bool isActive, bool isForce) {
  if (!m_fullPageScroll || !m_scrollRect) return;
  ScrollRect& inner = *m_scrollRect;
  ScrollRect& outer = Outer();
  // With inactive content the list takes charge whatever was asked for: it goes to its top (1) and
  // the page to its far end (0).
  if (!m_fullPageScroll->IsContentActive()) {
    inner.SetEnabled(true);
    inner.SetNormalizedPosition(Axis::Vertical, 1);
    outer.SetNormalizedPosition(Axis::Vertical, 0);
    outer.SetEnabled(false);
    return;
  }
  if (inner.IsEnabled() == isActive && !isForce) return;
  ScrollRect& from = isActive ? outer : inner;
  ScrollRect& to = isActive ? inner : outer;
  // Read before the old scroll is pinned and disabled, so that neither step can alter the speed
  // handed on.
  const Vec2 velocity = from.Velocity();
  from.SetNormalizedPosition(Axis::Vertical, isActive ? 0 : 1);
  from.SetEnabled(false);
  to.SetEnabled(true);
  // One frame's share of the speed: 600 units a second over 0.02 s give 12. A forced switch moves
  // even a resting scroll by 1 unit, +1 into the list or -1 into the page.
  float step = velocity.y * Time::Delta();
  if (isForce) step = isActive ? std::max(step, 1.0f) : std::min(step, -1.0f);
  Vec2 given = velocity;
  if (!isDragging) {
    if (lastEventData) {
      if (isActive) {
        inner.OnBeginDrag(*lastEventData);
        inner.OnEndDrag(*lastEventData);
      } else {
        m_fullPageScroll->OnBeginDrag(*lastEventData);
        m_fullPageScroll->OnEndDrag(*lastEventData);
      }
    }
    // Without a finger on it, the list moves on only after a quick release.
    if (isActive) {
      // The switch is already made here; a slow release only withholds the extra step and the
      // speed.
      if (lastSpeed <= kSlowRelease) {
        isDragging = false;
        return;
      }
      given = {0, velocity.y};
    }
  }
  if (const Handle<Node> content = to.Content()) {
    content->SetAnchoredPosition(content->AnchoredPosition() + Vec2(0, step));
  }
  to.SetVelocity(given);
  // Cleared even with the finger down, which makes the next OnDrag begin a fresh drag on the
  // scroll now enabled.
  isDragging = false;
}

// A fling past the list's top carries on into opening the strip.
void SubPageScroll::OnScrollValueChanged(Vec2 position) {
  if (isDragging || !m_fullPageScroll) return;
  const float tolerance = std::max(1e-6f * std::max(1.0f, std::abs(position.y)), 8 * std::numeric_limits<float>::min());
  // Above 1 the list is past its top: 1.01 goes on, while 1.0000005 lies within the tolerance and
  // counts as resting there.
  if (position.y < 1 || std::abs(1 - position.y) < tolerance) return;
  if (!m_fullPageScroll->IsClosed()) return;
  if (IsListAtTop()) SetScrollActiveAndTranslateVelocity(false, false);
}

// A strip closed at speed hands its speed on to the list.
void SubPageScroll::OnScrollLibraryValueChanged() {
  // While this component is off, the page's movement hands nothing to the list.
  if (!IsActiveAndEnabled() || !m_fullPageScroll) return;
  const float velocity = Outer().Velocity().y;
  if (velocity > 0 && velocity >= static_cast<float>(m_minVelToChangeScroll) && m_fullPageScroll->IsClosed()) {
    SetScrollActiveAndTranslateVelocity(true, false);
  }
}

}  // namespace dotloom
