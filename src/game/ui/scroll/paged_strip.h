// What the paged and the looping scroll view share: a strip that is swiped, or turned by the wheel, one element at a
// time and always comes to rest on one.
//
// The content carries a horizontal or vertical layout group. Element 0 is at the left or at the top.
// Fields, beside a scroll view's: speed, distForScale, scale, dynamicSize, inverted, useCurveSpeed,
// scrollingSpeedCurve.
#pragma once

#include <optional>
#include <vector>

#include "engine/tween/curve.h"
#include "engine/ui/scroll_rect.h"

namespace dotloom {

class Camera;
class LinearLayoutGroup;

class PagedStrip : public ScrollRect {
 public:
  float Speed = 5000;        // Of every animated move, in units a second.
  float DistForScale = 100;  // How far from the aligned place an element's scale has fallen to 1.
  float Scale = 1;           // Of the aligned element. Scales are reported only when this is above 1.
  bool DynamicSize = false;  // The elements of a horizontal strip differ in width.

  Event<> OnDragStart;           // A drag, or a move by button or wheel, began.
  Event<int> OnSelectIndex;      // The current element, at every update while the strip rests.
  Event<int> OnDragSelectIndex;  // The same while it moves.
  // Index, scale and the largest scale. It is the listener that scales the element.
  Event<int, float, float> OnScaleElement;
  Event<int> OnSlideToIndex;  // A swipe turned the page; with the neighbour on that side.
  Event<> OnSwipe;            // A swipe ended and its snap began.
  Event<> OnNavigationButtonClick;

  // Takes the content's active children as the elements. The canvas is always measured, so `screenWidth` is not read.
  void Reinit(float screenWidth = 0, bool withoutPosCorrection = false);
  // Call it again after resizing elements.
  void SetContentSize();
  void PublicSetDirty() { MarkLayoutDirty(*GetNode()); }
  virtual void SetIndex(int index) = 0;

  bool Moving() const { return m_drag; }
  int CurrentElement() const { return m_currentElement; }  // -1 when there is none.
  bool NextAvailable() const { return m_currentElement < Count() - 1; }
  bool PrevAvailable() const { return m_currentElement > 0; }
  bool Inverted() const { return m_inverted; }  // The content moves against the finger.
  void SetInverted(bool inverted) { m_inverted = inverted; }

  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& event) override;
  void OnScroll(PointerEvent& event) override;
  void Describe(Fields& fields) override;

 protected:
  virtual bool TakesInput() const { return true; }
  // The elements have been taken and measured.
  virtual void OnElementsTaken() {}
  virtual void OnIndexChanged() {}
  virtual void StopMove();
  // Where on the screen an animated move changes anything, for a strip that knows: only that area is drawn again
  // while it moves. Absent for the whole screen.
  virtual std::optional<Rect> MovingArea() const { return std::nullopt; }
  // Whether a drag that ends where it began turns to the next element rather than springing back.
  virtual bool StillDragTurnsPage() const { return false; }

  void OnEnable() override;
  void OnDisable() override;
  void OnPause(bool paused) override;

  bool IsHorizontal() const { return Scrolls(Axis::Horizontal); }
  bool IsAnimating() const { return m_animating; }
  int Count() const { return m_list ? static_cast<int>(m_list->size()) : 0; }
  bool HasIndex(int index) const { return index >= 0 && index < Count(); }
  // How far the element's start lies from that of element 0.
  float OffsetOf(int index) const;
  float Position() const { return Content()->AnchoredPosition()[Along()]; }
  void SetPosition(float position);
  bool HasContentAhead() const;
  // Whether the strip is ready for use. When an element or the layout group is gone, that one's name.
  std::optional<std::string> MissingPart(const std::string& currentName) const;

  void JumpTo(int index);
  void SlideToNeighbour(int direction);
  // Only a horizontal strip moves, and not while another move runs.
  void SlideTo(int index, Action<> onFinish);
  void UpdateIndex();
  void UpdateScales(bool all);

  std::optional<std::vector<Handle<Node>>> m_list;  // Absent before the first Reinit.
  int m_currentElement = -1;

 private:
  int Along() const { return IsHorizontal() ? 0 : 1; }
  // The way that the content moves to reach higher indexes.
  float Forward() const { return IsHorizontal() ? -1.0f : 1.0f; }
  float Spacing() const;
  Vec2 SizeOf(int index) const;
  float StepOf(int index) const { return SizeOf(index)[Along()] + Spacing(); }
  // The length of the strip, were every element as long as this one.
  float UniformLength(int index) const { return StepOf(index) * Count() - Spacing(); }
  float ViewLength() const { return IsHorizontal() ? GetNode()->Size().x : m_rectHeight; }
  bool HasHardEnds() const { return Movement() == ScrollMovement::Elastic && Elasticity() <= 0; }
  bool IsPastEnd(float travel) const;
  int ElementInView() const;

  void FollowPointer(Vec2 movement);
  void TrackDirection(float movement);
  void Snap(float travel);
  void TurnPage(int direction);

  void SlideBy(float distance);
  void StartMove(Task<> move);
  Task<> MoveBy(float distance);
  Task<> MoveTo(int index, Action<> onFinish);
  void RefreshNextFrame();

  bool m_inverted = false;
  bool m_useCurveSpeed = false;
  Curve m_scrollingSpeedCurve = Curve::EaseInOut();

  Handle<LinearLayoutGroup> m_contentGroup;
  float m_slideLength = 0;  // Element 0 with its gap.
  float m_screenWidth = 0;  // The canvas's extent along the strip.
  float m_rectHeight = 0;

  bool m_drag = false;  // A drag or an animated move.
  bool m_animating = false;
  Routine m_move;
  int m_moveNumber = 0;
  bool m_refreshDue = false;

  int m_pointerId = -1;
  float m_startDragPos = 0;
  float m_dragDist = 0, m_dragDistNegative = 0, m_dragDistPositive = 0;
  float m_wheelNotches = 0;  // A touchpad sends fractions.
};

}  // namespace dotloom
