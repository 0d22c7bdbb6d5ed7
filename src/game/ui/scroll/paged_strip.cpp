/*
 * Moves a row or column of elements by finger, wheel or call, and tells listeners which element is
 * current and how large each should be. Reinit gathers the active children and the measures that
 * the other methods rely on. A drag shifts the content directly; its release goes through Snap,
 * which sets an end position or starts a slide, except in a row of uneven elements, which settles
 * by SetIndex. Slides are routines that run one at a time, and m_animating keeps drags out
 * meanwhile. UpdateScales ends in UpdateIndex, so a refresh of the sizes also refreshes the index.
 */
#include "game/ui/scroll/paged_strip.h"

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout/linear_layout_group.h"
#include "game/ui/coroutine_controller.h"

namespace dotloom {

namespace {

constexpr float kMinDistForDrag = 7;  // Pixels the other way before a drag counts as turned round.
// A drag that ends nearer than this to its start is undone by Snap.
constexpr float kSpringBackDistance = 5;
constexpr float kLeastContentAhead = 5;
constexpr float kAlignedShare = 0.001f;
constexpr float kEndTolerance = 0.0001f;
constexpr float kArrivalDistance = 1;
constexpr float kLongestStep = 0.05f;
// The curve starts at zero, where a move would never get going.
constexpr float kLeastCurveFactor = 0.02f;

// After a stall of half a second a slide still advances by only 0.05 seconds' worth, so it does
// not leap.
float StepSeconds() { return std::min(Time::Delta(), kLongestStep); }

float ViewPixelWidth() {
  const Handle<Camera> camera = Camera::Main();
  // At least 1, because FollowPointer divides by it.
  return std::max(1.0f, camera ? camera->PixelViewport().width : Screen::Bounds().width);
}

}  // namespace

void PagedStrip::Describe(Fields& fields) {
  ScrollRect::Describe(fields);
  fields("speed", Speed)("distForScale", DistForScale)("scale", Scale)("dynamicSize", DynamicSize);
  fields("inverted", m_inverted)("useCurveSpeed", m_useCurveSpeed)("scrollingSpeedCurve", m_scrollingSpeedCurve);
}

// ---- The elements

void PagedStrip::Reinit(float, bool withoutPosCorrection) {
  // A slide in progress would go on reading offsets from a list that is about to be replaced.
  StopMove();
  m_list = Content()->Children();
  // Indices count active children only. A child switched on or off later is not noticed until the
  // next Reinit.
  std::erase_if(*m_list, [](const Handle<Node>& child) { return !child->IsActiveSelf(); });
  m_contentGroup = Content()->GetComponent<LinearLayoutGroup>();
  if (const auto canvas = GetNode()->GetComponentInParents<Canvas>()) {
    canvas->FitToScreen();
    m_screenWidth = canvas->GetNode()->Size()[Along()];
  }
  m_rectHeight = GetNode()->Size().y;
  // JumpTo and the far end in Snap use this first step for each element, so they suit elements of
  // equal length.
  m_slideLength = StepOf(0);
  SetContentSize();
  if (!withoutPosCorrection) Content()->SetAnchoredPosition({0, Content()->AnchoredPosition().y});
  OnElementsTaken();
  // For an empty list UpdateScales returns at once, so this call is what sets the index to -1.
  UpdateIndex();
  UpdateScales(true);
}

void PagedStrip::SetContentSize() {
  if (!Scrolls(Axis::Horizontal) && !Scrolls(Axis::Vertical)) return;
  // The row's padding counts, or the last elements could never be brought to the middle of a padded strip.
  const float padding = m_contentGroup ? m_contentGroup->GetPadding().Total(static_cast<Axis>(Along())) : 0;
  // With three steps of 110 and a spacing of 10 the length is 330 - 10 = 320. The lower limit
  // matters for an empty list, where the subtraction would give -10.
  Content()->SetSizeAlong(Along(), std::max(0.0f, OffsetOf(Count()) - Spacing()) + padding);
  SetEnabled(true);
}

float PagedStrip::Spacing() const { return m_contentGroup ? m_contentGroup->Spacing() : 0; }

// While the strip is pulled past an end, the current index may lie outside the list.
Vec2 PagedStrip::SizeOf(int index) const {
  if (Count() == 0) return {};
  const Handle<Node>& element = (*m_list)[Clamp(index, 0, Count() - 1)];
  return element ? element->Size() : Vec2();
}

// The index may equal Count(), which gives the length of the whole row, but must not exceed it. A
// null element takes no room.
float PagedStrip::OffsetOf(int index) const {
  float offset = 0;
  for (int i = 0; i < index; ++i) {
    if ((*m_list)[i]) offset += StepOf(i);
  }
  return offset;
}

std::optional<std::string> PagedStrip::MissingPart(const std::string& currentName) const {
  // This test comes first because the next one reads the list.
  if (!m_list) return "m_list";
  if (HasIndex(m_currentElement) && !(*m_list)[m_currentElement]) return currentName;
  if (!m_contentGroup) return "m_contentGroup";
  return std::nullopt;
}

void PagedStrip::SetPosition(float position) {
  // What is left of an elastic end's spring would carry the content off the element.
  StopMovement();
  Vec2 place = Content()->AnchoredPosition();
  place[Along()] = position;
  Content()->SetAnchoredPosition(place);
}

bool PagedStrip::HasContentAhead() const {
  // The row's padding is content too: a strip padded to bring its ends to the middle has its last elements in it.
  const float padding = m_contentGroup ? m_contentGroup->GetPadding().Total(static_cast<Axis>(Along())) : 0;
  return Forward() * Position() + ViewLength() + kLeastContentAhead < UniformLength(m_currentElement) + padding;
}

// The sign of the travel picks the end to test. In a row a positive travel heads for the first
// element, in a column for the last. With a view of 300 and a row of 1000, a leftward drag is past
// the end at -701, since -701 - 300 is below -1000.
bool PagedStrip::IsPastEnd(float travel) const {
  if (IsHorizontal()) return travel > 0 ? Position() > kEndTolerance : Position() - ViewLength() < -UniformLength(0);
  if (travel > 0) return Position() + m_rectHeight - kEndTolerance > UniformLength(m_currentElement);
  return Position() < m_rectHeight;
}

// ---- The current element and the scales

int PagedStrip::ElementInView() const {
  if (IsHorizontal() && DynamicSize) {
    // Borders lie in the middle of the gaps. With no padding, a spacing of 10 and steps of 110 and
    // 210 they fall at 105 and 315, so a position of -200 is in element 1.
    float border = (m_contentGroup ? m_contentGroup->GetPadding().left : 0) - Spacing() / 2;
    for (int i = 0; i < Count(); ++i) {
      border += StepOf(i);
      if (Position() > -border) return i;
    }
    return m_currentElement;
  }
  if (StepOf(0) <= 0) return 0;
  const float steps = Forward() * Position() / StepOf(0);
  const int nearest = RoundToInt(steps);
  // A row changes its index only when an element is aligned: at 1.4 steps the old index stays, at
  // 1.9995 it becomes 2. A column takes the nearest at any time.
  return !IsHorizontal() || std::abs(steps - nearest) < kAlignedShare ? nearest : m_currentElement;
}

void PagedStrip::UpdateIndex() {
  if (Count() == 0 || !m_list->front()) {
    m_currentElement = -1;
    // A null first element is tried again next frame. An empty list is not, as UpdateScales
    // returns before it gets back here.
    return RefreshNextFrame();
  }
  const int before = m_currentElement;
  // m_drag is also set during slides, so their passing indices go to OnDragSelectIndex too.
  m_currentElement = IsHorizontal() ? std::min(ElementInView(), Count() - 1) : ElementInView();
  (m_drag ? OnDragSelectIndex : OnSelectIndex).Raise(m_currentElement);
  if (m_currentElement != before) OnIndexChanged();
}

void PagedStrip::UpdateScales(bool all) {
  if (Count() == 0) return;
  float offset = 0;
  for (int i = 0; Scale > 1 && i < Count(); offset += StepOf(i++)) {
    const float distance = std::abs(IsHorizontal() ? offset + Position() : Position() - i * StepOf(i));
    // Elements a little beyond the range are still reported, so that one that has just left it
    // returns to size 1.
    if (!all && distance >= DistForScale + SizeOf(i).x + Spacing()) continue;
    // With a Scale of 1.5 and a range of 200, an element at distance 100 gets 1.25. A range of
    // zero never reaches the division.
    OnScaleElement.Raise(i, distance < DistForScale ? Lerp(Scale, 1, distance / DistForScale) : 1, Scale);
  }
  UpdateIndex();
}

void PagedStrip::RefreshNextFrame() {
  const auto host = CoroutineController::Instance();
  // The host is tested first, or a call without one would leave the flag set and block later
  // refreshes.
  if (!host || std::exchange(m_refreshDue, true)) return;
  host->StartDelayed(0, Bind(this, [this] {
                       // Cleared before the update, which may itself ask for another refresh.
                       m_refreshDue = false;
                       UpdateScales(true);
                     }));
}

// ---- Finger and wheel

void PagedStrip::FollowPointer(Vec2 movement) {
  // Turns pixels into canvas units: in a row, 54 pixels on a view 1080 wide with a canvas of 2160
  // move the content by 108.
  SetPosition(Position() + (m_inverted ? -1 : 1) * m_screenWidth * movement[Along()] / ViewPixelWidth());
}

void PagedStrip::OnBeginDrag(PointerEvent& event) {
  if (!TakesInput() || m_drag) return;
  m_dragDist = event.delta[Along()];
  // Saved before the first movement is applied, so that the travel measured at the release
  // includes it.
  m_startDragPos = Position();
  FollowPointer(event.delta);
  m_drag = true;
  m_pointerId = event.pointerId;
  OnDragStart.Raise();
}

// Small reversals do not change the direction. After -30, three movements of 3 the other way bring
// m_dragDist to -27, -24 and then, as their sum of 9 exceeds 7, to 9.
void PagedStrip::TrackDirection(float movement) {
  float& thisWay = movement > 0 ? m_dragDistPositive : m_dragDistNegative;
  float& otherWay = movement > 0 ? m_dragDistNegative : m_dragDistPositive;
  m_dragDist += movement;
  thisWay += movement;
  if (std::abs(thisWay) <= kMinDistForDrag) return;
  m_dragDist = thisWay;
  otherWay = 0;
}

void PagedStrip::OnDrag(PointerEvent& event) {
  // m_drag alone is not enough here, since a slide sets it as well.
  if (!TakesInput() || event.pointerId != m_pointerId || !m_drag || m_animating) return;
  TrackDirection(event.delta[Along()]);
  const Axis axis = static_cast<Axis>(Along());
  const bool outwards = m_dragDist < 0 ? !NextAvailable() : m_dragDist > 0 && !PrevAvailable();
  if (HasHardEnds() && outwards && Clamp01(NormalizedPosition(axis)) != NormalizedPosition(axis)) {
    SetNormalizedPosition(axis, m_dragDist > 0 ? 0 : 1);
  } else {
    FollowPointer(event.delta);
  }
  UpdateScales(false);
}

// A drag that began is ended even when input was switched off meanwhile, or the strip would never take another.
void PagedStrip::OnEndDrag(PointerEvent& event) {
  if (event.pointerId != m_pointerId || !m_drag || m_animating) return;
  // Cleared ahead of the exception and the early returns, so that none of them leaves the strip in
  // a drag.
  m_drag = false;
  if (const auto part = MissingPart("currentElement")) throw std::logic_error(*part + GetNode()->Name() + " is null");
  if (Count() == 0) return;
  if (IsHorizontal() && DynamicSize) return SetIndex(m_currentElement);
  FollowPointer(event.delta);
  Snap(Position() - m_startDragPos);
  OnSwipe.Raise();
}

void PagedStrip::Snap(float travel) {
  const bool pastEnd = IsPastEnd(travel);
  if (pastEnd && HasHardEnds()) {
    SetNormalizedPosition(static_cast<Axis>(Along()), travel > 0 ? 0 : 1);
    // A travel of exactly zero springs back too, unless StillDragTurnsPage allows it to count as a
    // step to the next element.
    UpdateIndex();
  } else if (std::abs(travel) < kSpringBackDistance && (travel != 0 || !StillDragTurnsPage())) {
    SlideBy(-travel);
  } else if (pastEnd) {
    const float last = IsHorizontal() ? -m_slideLength * (Count() - 1) : Content()->Size().y - m_rectHeight;
    SlideBy((Forward() * travel > 0 ? last : 0) - Position());
  } else {
    OnSlideToIndex.Raise(m_currentElement + (travel > 0 ? -1 : 1));
    const float step = StepOf(m_currentElement);
    const int pages = IsHorizontal() ? std::max(1, RoundToInt(std::abs(travel) / step)) : 1;
    // The content has already moved by the travel, so only the rest is slid. With a step of 100, a
    // travel of -160 rounds to two pages and leaves -40; one of -130 rounds to one and slides back
    // by 30.
    SlideBy((travel > 0 ? step : -step) * pages - travel);
  }
}

void PagedStrip::OnScroll(PointerEvent& event) {
  const bool sideways = std::abs(event.scrollDelta.x) > std::abs(event.scrollDelta.y);
  if (IsHorizontal() && !sideways) {
    // A strip that passes under the mouse must not stop the page it is on.
    if (const auto page = EnclosingVerticalView()) return page->OnScroll(event);
  }
  if (!TakesInput() || m_drag) return;
  // Fractions add up until they make a whole notch: three of 0.4 turn one page, and the surplus is
  // dropped.
  m_wheelNotches += sideways ? event.scrollDelta.x : -event.scrollDelta.y;
  if (std::abs(m_wheelNotches) >= 1) TurnPage(std::exchange(m_wheelNotches, 0) > 0 ? 1 : -1);
}

// Listeners hear what a swipe would tell them.
void PagedStrip::TurnPage(int direction) {
  const int target = m_currentElement + direction;
  const bool uneven = IsHorizontal() && DynamicSize;
  if (!HasIndex(target) || (direction > 0 && !uneven && !HasContentAhead())) return;
  OnDragStart.Raise();
  if (uneven) return SlideTo(target, [this, target] { SetIndex(target); });
  OnSlideToIndex.Raise(target);
  SlideToNeighbour(direction);
  OnSwipe.Raise();
}

// ---- Moves

void PagedStrip::JumpTo(int index) {
  SetPosition(Forward() * m_slideLength * index);
  UpdateIndex();
  UpdateScales(true);
}

void PagedStrip::SlideToNeighbour(int direction) {
  // Going back crosses the previous element, so its step is the one that counts.
  SlideBy(Forward() * direction * StepOf(direction > 0 ? m_currentElement : m_currentElement - 1));
}

void PagedStrip::SlideBy(float distance) { StartMove(MoveBy(distance)); }

void PagedStrip::SlideTo(int index, Action<> onFinish) {
  if (!HasIndex(index)) return;
  // Only a row slides; a column just has its scales refreshed.
  if (IsHorizontal()) StartMove(MoveTo(index, std::move(onFinish)));
  UpdateScales(true);
}

void PagedStrip::StartMove(Task<> move) {
  // A request made during a slide is dropped, not queued.
  if (m_animating) return;
  // A move may end inside this call and start the next one, which is then the one to remember.
  const int number = ++m_moveNumber;
  const Routine started = StartRoutine(std::move(move));
  if (number == m_moveNumber) m_move = started;
}

void PagedStrip::StopMove() {
  m_move.Stop();
  // A stopped routine does not reach its own clearing of the flags.
  m_drag = m_animating = false;
}

Task<> PagedStrip::MoveBy(float distance) {
  m_drag = m_animating = true;
  // A short correction starts late on the curve: 30 units on a page of 100 begin at 0.7.
  const float span = std::max(m_slideLength, std::abs(distance));
  float remaining = distance;
  do {
    float speed = Speed;
    if (m_useCurveSpeed && span > 0) {
      speed *= std::max(kLeastCurveFactor, m_scrollingSpeedCurve.Evaluate(Clamp01(1 - std::abs(remaining) / span)));
    }
    // The last step equals what remains, so the remainder becomes exactly zero and the loop ends.
    const float step = Sign(remaining) * std::min(speed * StepSeconds(), std::abs(remaining));
    {
      // A move that runs by itself is drawn at half the frame rate.
      const World::ConfinedRedraws confined(MovingArea(), World::Pace::EveryOtherFrame);
      SetPosition(Position() + step);
      remaining -= step;
      if (remaining != 0) UpdateScales(false);
    }
    co_await NextFrame();
  } while (remaining != 0);
  // The flags fall first, so that the resting index is announced through OnSelectIndex.
  m_drag = m_animating = false;
  UpdateIndex();
  SetIndex(m_currentElement);
  UpdateScales(false);
}

Task<> PagedStrip::MoveTo(int index, Action<> onFinish) {
  m_drag = m_animating = true;
  std::optional<float> last;
  while (HasIndex(index)) {
    // Worked out anew each frame, so the slide follows elements that change size on the way.
    const float target = -OffsetOf(index);
    // An end of the strip may hold it short of the element: it stops where it stood still, or it would never take
    // input again.
    if (last && std::abs(Position() - *last) < kArrivalDistance) break;
    last = Position();
    const bool arrived = std::abs(target - Position()) < kArrivalDistance;
    {
      const World::ConfinedRedraws confined(MovingArea(), World::Pace::EveryOtherFrame);
      SetPosition(arrived ? target : MoveTowards(Position(), target, Speed * StepSeconds()));
      UpdateScales(false);
    }
    if (arrived) break;
    co_await NextFrame();
  }
  // Cleared before the callback, which could not start another slide otherwise.
  m_drag = m_animating = false;
  if (onFinish) onFinish();
}

// ---- Life cycle

void PagedStrip::OnEnable() {
  RefreshNextFrame();
  ScrollRect::OnEnable();
}

void PagedStrip::OnDisable() {
  ScrollRect::OnDisable();
  StopMove();
}

void PagedStrip::OnPause(bool paused) {
  // Acts on the return from a pause, when the release of a held finger may never be reported.
  if (!paused) StopMove();
}

}  // namespace dotloom
