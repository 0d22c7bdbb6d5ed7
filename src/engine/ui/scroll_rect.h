// A view that scrolls its content by drag, fling and wheel. It does not clip: put a mask on the viewport.
//
// Fields: content, viewport (the own node when none), horizontal (false), vertical (true), movement, elasticity,
// inertia, decelerationRate, wheelStep.
#pragma once

#include "engine/input/pointer_event.h"
#include "engine/ui/layout/layout_element.h"

namespace dotloom {

// What happens at the content's ends.
enum class ScrollMovement { Unrestricted, Elastic, Clamped };
DOTLOOM_ENUM_NAMES(ScrollMovement, Unrestricted, Elastic, Clamped)

class ScrollRect : public Component,
                   public PotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
 public:
  Handle<Node> Content() const { return m_content; }
  void SetContent(Handle<Node> content) { m_content = std::move(content); }
  Handle<Node> Viewport() const { return m_viewport ? m_viewport : GetNode(); }
  void SetViewport(Handle<Node> viewport) { m_viewport = std::move(viewport); }

  bool Scrolls(Axis axis) const { return m_scrolls[Index(axis)]; }
  void SetScrolls(Axis axis, bool scrolls) { m_scrolls[Index(axis)] = scrolls; }
  ScrollMovement Movement() const { return m_movement; }
  // About how many seconds the way back from beyond an end takes.
  float Elasticity() const { return m_elasticity; }

  // Of the content, in units a second. It is not cleared by running into a clamped end, so it can be handed on.
  Vec2 Velocity() const { return m_velocity; }
  void SetVelocity(Vec2 velocity) { m_velocity = velocity; }
  void StopMovement() { m_velocity = m_wheelTravel = {}; }
  bool IsDragging() const { return m_drag.has_value(); }

  // (0, 0) shows the content's bottom left and (1, 1) its top right; beyond an end it leaves that range. Content that
  // fits the view reads 0. Pending layout is done first. Setting a new place stops the movement on that axis.
  Vec2 NormalizedPosition();
  float NormalizedPosition(Axis axis) { return NormalizedPosition()[Index(axis)]; }
  void SetNormalizedPosition(Vec2 position);
  void SetNormalizedPosition(Axis axis, float position);

  // With the normalized position, late in each frame in which the content or the view moved or changed size.
  Event<Vec2> OnValueChanged;

  // Code may call these too, to hand a drag from one view to another.
  void OnPotentialDrag(PointerEvent& event) override;
  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& event) override;
  void OnScroll(PointerEvent& event) override;

  void Describe(Fields& fields) override;

 protected:
  // Lets a subclass change the speed that was measured over one frame of a drag.
  virtual Vec2 AdjustDragVelocity(Vec2 measured) const { return measured; }
  Handle<ScrollRect> EnclosingVerticalView() const;
  // Takes the present place as the last frame's, so that a jump counts neither as speed nor as a change.
  void UpdatePrevData();

  void OnLateUpdate() override;
  void OnDisable() override;

 private:
  // Both in the viewport's space. Content smaller than the view is grown to the view's size around its pivot.
  struct Bounds {
    Rect view, content;
    bool operator==(const Bounds&) const = default;
  };
  struct Drag {
    int pointerId;
    Vec2 pointerStart, contentStart;
  };

  Bounds GetBounds() const;
  // The move that would bring the content back within its ends, were it at that position.
  Vec2 Correction(Vec2 position) const;
  void MoveContent(Vec2 position);
  void Coast(float seconds);
  void FollowWheel(float seconds);
  void ReportChange();

  Handle<Node> m_content;
  Handle<Node> m_viewport;
  std::array<bool, 2> m_scrolls{false, true};
  ScrollMovement m_movement = ScrollMovement::Elastic;
  float m_elasticity = 0.1f;
  bool m_inertia = true;
  float m_decelerationRate = 0.135f;
  float m_wheelStep = 200;

  Vec2 m_velocity;
  Vec2 m_wheelTravel;  // What the wheel has asked for and the content has not yet moved.
  std::optional<Drag> m_drag;
  Vec2 m_lastPosition;
  Bounds m_lastBounds;
};

}  // namespace dotloom
