/*
 * Moves a content node inside a viewport by drag, fling and wheel. A drag places the content as
 * its events come in, while the wheel only adds to a travel that is worked off later. Late in the
 * frame, OnLateUpdate coasts and follows the wheel, or measures the speed of a running drag, and
 * then reports a change of bounds. Those movers ask Correction how far a place lies beyond the
 * ends, and the movement mode decides what becomes of the answer.
 */
#include "engine/ui/scroll_rect.h"

#include "engine/scene/fields.h"
#include "engine/scene/time.h"
#include "engine/ui/canvas.h"

namespace dotloom {

DOTLOOM_COMPONENT(ScrollRect)

namespace {

constexpr float kRestSpeed = 1;
// Distances below this are rounding, not movement.
constexpr float kRestDistance = 0.01f;
// Per second: how fast the velocity follows the finger, and the content the wheel.
constexpr float kVelocityResponse = 10;
constexpr float kWheelResponse = 20;

// How far content that is pulled past its end follows: ever less, and never by more than the view's size.
float RubberBand(float overstretch, float viewSize) {
  constexpr float kGive = 0.55f;
  if (viewSize <= 0) return 0;
  // A pull of 100 in a view of 400 gives 1 - 1 / 1.1375 = 0.121 of the view, so about 48.
  return Sign(overstretch) * (1 - 1 / (std::abs(overstretch) * kGive / viewSize + 1)) * viewSize;
}

// The ends read exactly, since callers compare with them.
float ShareOfRange(float travelled, float range) {
  if (std::abs(travelled) <= kRestDistance) return 0;
  // GetBounds grows small content to the view's size, which makes the range 0, and dividing by it
  // must be avoided.
  if (range <= kRestDistance) return travelled > 0 ? 1 : 0;
  return std::abs(travelled - range) <= kRestDistance ? 1 : travelled / range;
}

// Goes by the local transforms where it can, so it stays right inside a popup that is scaled to nothing.
Vec2 PointInAncestor(const Node& node, Vec2 point, const Node& ancestor) {
  Vec3 place(point, 0);
  if (!node.IsSelfOrBelow(ancestor)) return ancestor.InverseTransformPoint(node.TransformPoint(place));
  for (const Node* step = &node; step != &ancestor; step = step->Parent().Get()) {
    // From a node's space into its parent's: scale first, then turn, then shift. Nothing is
    // divided by a scale, and scales from the ancestor upwards do not enter at all.
    place = step->LocalPosition() + step->LocalRotation() * (step->LocalScale() * place);
  }
  return place;
}

}  // namespace

void ScrollRect::Describe(Fields& fields) {
  fields("content", m_content)("viewport", m_viewport)("horizontal", m_scrolls[0])("vertical", m_scrolls[1]);
  fields("movement", m_movement)("elasticity", m_elasticity)("inertia", m_inertia);
  fields("decelerationRate", m_decelerationRate)("wheelStep", m_wheelStep);
}

ScrollRect::Bounds ScrollRect::GetBounds() const {
  const Node& viewport = *Viewport();
  const Vec2 corner = PointInAncestor(*m_content, m_content->GetRect().Min(), viewport);
  const Vec2 opposite = PointInAncestor(*m_content, m_content->GetRect().Max(), viewport);
  // Content of height 100 in a view of 300 has an excess of 200. With a pivot of 1 all of it goes
  // below, so the content rests at the top.
  const Vec2 excess = glm::max(Vec2(0), viewport.Size() - glm::abs(opposite - corner));
  const Vec2 pivot = m_content->Pivot();
  return {viewport.GetRect(), Rect::FromCorners(glm::min(corner, opposite) - excess * pivot,
                                                glm::max(corner, opposite) + excess * (1.0f - pivot))};
}

Vec2 ScrollRect::Correction(Vec2 position) const {
  Vec2 correction;
  if (m_movement == ScrollMovement::Unrestricted) return correction;
  const auto [view, content] = GetBounds();
  const Vec2 move = position - m_content->AnchoredPosition();
  // The bounds are those of the present place, so the move is taken off. With a view from 0 to
  // 300, content from -700 to 300 and a move of -50, least is 50 and most 750, and the correction
  // is 50. Since the content is at least as large as the view, least stays below most, as Clamp
  // needs.
  const Vec2 most = view.Min() - content.Min() - move;
  const Vec2 least = view.Max() - content.Max() - move;
  for (const int axis : {0, 1}) {
    const float needed = Clamp(0.0f, least[axis], most[axis]);
    if (m_scrolls[axis] && std::abs(needed) > kRestDistance) correction[axis] = needed;
  }
  return correction;
}

void ScrollRect::MoveContent(Vec2 position) {
  const Vec2 current = m_content->AnchoredPosition();
  m_content->SetAnchoredPosition({m_scrolls[0] ? position.x : current.x, m_scrolls[1] ? position.y : current.y});
}

Vec2 ScrollRect::NormalizedPosition() {
  RebuildDirtyLayouts();
  if (!m_content) return {};
  const auto [view, content] = GetBounds();
  const Vec2 range = content.Size() - view.Size();
  const Vec2 travelled = view.Min() - content.Min();
  return {ShareOfRange(travelled.x, range.x), ShareOfRange(travelled.y, range.y)};
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
  SetNormalizedPosition(Axis::Horizontal, position.x);
  SetNormalizedPosition(Axis::Vertical, position.y);
}

void ScrollRect::SetNormalizedPosition(Axis axis, float position) {
  RebuildDirtyLayouts();
  if (!m_content) return;
  const int index = Index(axis);
  const auto [view, content] = GetBounds();
  Vec2 move;
  // With a view from 0 to 300 and content from -700 to 300, a position of 0.25 wants the content's
  // lower end at -175, a move of 525.
  move[index] = (view.Min() - position * (content.Size() - view.Size()) - content.Min())[index];
  // Negated so that a NaN leaves here too and does not reach the content's position.
  if (!(std::abs(move[index]) > kRestDistance)) return;
  m_content->SetAnchoredPosition(m_content->AnchoredPosition() + move);
  m_velocity[index] = m_wheelTravel[index] = 0;
}

void ScrollRect::OnPotentialDrag(PointerEvent& event) { StopMovement(); }

void ScrollRect::OnBeginDrag(PointerEvent& event) {
  if (!IsActiveAndEnabled() || !m_content) return;
  const std::optional<Vec2> pointer = ScreenToLocal(*Viewport(), event.position);
  if (!pointer) return;
  m_wheelTravel = {};
  m_lastPosition = m_content->AnchoredPosition();
  m_drag = Drag{event.pointerId, *pointer, m_lastPosition};
}

void ScrollRect::OnDrag(PointerEvent& event) {
  if (!m_drag || m_drag->pointerId != event.pointerId || !m_content) return;
  const std::optional<Vec2> pointer = ScreenToLocal(*Viewport(), event.position);
  if (!pointer) return;
  // Reckoned from the start of the drag and not from the last event, so the give of the rubber
  // band does not add up from event to event.
  Vec2 position = m_drag->contentStart + *pointer - m_drag->pointerStart;
  const Vec2 correction = Correction(position);
  position += correction;
  if (m_movement == ScrollMovement::Elastic) {
    // The position is now on the end, and the correction points back inside. Subtracting the
    // damped correction lets the content follow the finger part of the way out.
    for (const int axis : {0, 1}) position[axis] -= RubberBand(correction[axis], Viewport()->Size()[axis]);
  }
  MoveContent(position);
}

void ScrollRect::OnEndDrag(PointerEvent& event) {
  if (m_drag && m_drag->pointerId == event.pointerId) m_drag.reset();
}

Handle<ScrollRect> ScrollRect::EnclosingVerticalView() const {
  for (Handle<Node> node = GetNode()->Parent(); node; node = node->Parent()) {
    const auto view = node->GetComponent<ScrollRect>();
    if (view && view->IsActiveAndEnabled() && view->Scrolls(Axis::Vertical)) return view;
  }
  return nullptr;
}

void ScrollRect::OnScroll(PointerEvent& event) {
  if (!IsActiveAndEnabled() || m_drag) return;
  Vec2 travel = -event.scrollDelta * m_wheelStep;
  if (!Scrolls(Axis::Vertical) && std::abs(travel.y) > std::abs(travel.x)) {
    // A strip that passes under the mouse must not stop the page it is on. Alone, it takes the wheel sideways.
    if (const auto page = EnclosingVerticalView()) return page->OnScroll(event);
    // A delta of (0, -1) with a step of 200 is a travel of (0, 200) and becomes (-200, 0): the
    // content goes left.
    travel = {-travel.y, 0};
  }
  m_velocity = {};
  m_wheelTravel += travel;
}

void ScrollRect::OnLateUpdate() {
  RebuildDirtyLayouts();
  const float seconds = Time::UnscaledDelta();
  if (!m_content || seconds <= 0) return;
  if (!m_drag) {
    Coast(seconds);
    FollowWheel(seconds);
  } else if (m_inertia) {
    // The last position dates from the previous late update, because ReportChange renews it after
    // this. Blending keeps one uneven frame from deciding the fling: at 60 frames a second, a
    // sixth of the difference is taken.
    const Vec2 measured = AdjustDragVelocity((m_content->AnchoredPosition() - m_lastPosition) / seconds);
    m_velocity = Lerp(m_velocity, measured, kVelocityResponse * seconds);
  }
  ReportChange();
}

void ScrollRect::Coast(float seconds) {
  Vec2 position = m_content->AnchoredPosition();
  const Vec2 correction = Correction(position);
  if (correction == Vec2(0) && m_velocity == Vec2(0)) return;
  for (const int axis : {0, 1}) {
    float& speed = m_velocity[axis];
    if (m_movement == ScrollMovement::Elastic && correction[axis] != 0) {
      const float end = position[axis] + correction[axis];
      position[axis] = SmoothDamp(position[axis], end, speed, m_elasticity, seconds);
      // The spring only ever nears its end, and a list that never rests keeps the screen drawing.
      constexpr float kSnapDistance = 0.1f;
      if (std::abs(position[axis] - end) < kSnapDistance) {
        position[axis] = end;
        speed = 0;
      }
    } else {
      // The rate is the share of speed left after one second, whatever the frame rate: at 0.135, a
      // speed of 1000 falls to 367 after half a second.
      speed = m_inertia ? speed * std::pow(m_decelerationRate, seconds) : 0;
      // Decay alone would never reach 0, which the early return above waits for.
      if (std::abs(speed) < kRestSpeed) speed = 0;
      position[axis] += speed * seconds;
    }
  }
  // Asked again, because the first correction was for the place before this step.
  if (m_movement == ScrollMovement::Clamped) position += Correction(position);
  MoveContent(position);
}

void ScrollRect::FollowWheel(float seconds) {
  if (m_wheelTravel == Vec2(0)) return;
  // A travel of 200 at 60 frames a second moves a third, about 67, then 44 and so on. The last bit
  // below one unit is taken whole, so the travel does end.
  const Vec2 step = glm::length(m_wheelTravel) < 1 ? m_wheelTravel : m_wheelTravel * Clamp01(kWheelResponse * seconds);
  const Vec2 position = m_content->AnchoredPosition() + step;
  const Vec2 correction = Correction(position);
  // At an end the rest is dropped, or turning the wheel back would first have to use it up.
  m_wheelTravel = correction == Vec2(0) ? m_wheelTravel - step : Vec2(0);
  MoveContent(position + correction);
}

void ScrollRect::UpdatePrevData() {
  m_lastPosition = m_content ? m_content->AnchoredPosition() : Vec2();
  m_lastBounds = m_content ? GetBounds() : Bounds();
}

void ScrollRect::ReportChange() {
  const Bounds before = m_lastBounds;
  // Renewed before the event is raised, so content that a handler moves counts as a change in the
  // next frame.
  UpdatePrevData();
  if (m_lastBounds != before) OnValueChanged.Raise(NormalizedPosition());
}

void ScrollRect::OnDisable() {
  m_drag.reset();
  StopMovement();
}

}  // namespace dotloom
