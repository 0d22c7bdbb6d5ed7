// The outer scroll of a page whose content begins with the banner strip. It tracks how far the strip is open, fades a
// plane with it, drives the strip on to fully open or closed when a finger lets go midway, and lets the open page be
// pulled down a little with a rubber-band return.
//
// The content is centre-pivoted and taller than the viewport by the strip's height, so it travels from minus half
// that height (strip open) to plus half (closed).
//
// Fields: scrollRect, blockPlane, minVelocity, velocityCurve, alfaCurve, targetRect, content.
#pragma once

#include "base/color.h"
#include "engine/input/pointer_event.h"
#include "engine/tween/curve.h"
#include "engine/ui/scroll_rect.h"
#include "game/menu/page_scroll.h"

namespace dotloom {

class Image;

class FullPageScroll : public PageScroll, public BeginDragHandler, public DragHandler, public EndDragHandler {
 public:
  static constexpr float kOpenedAbove = 0.9999f;
  static constexpr float kClosedBelow = 0.0001f;
  // A release this slow leaves the strip to be pushed on in its last direction.
  static constexpr float kRestingVelocity = 0.1f;
  static constexpr float kPushFrom = 0.001f, kPushTo = 0.999f;
  // An upward release faster than this carries the page by itself.
  static constexpr float kFlingDelta = 5;
  static constexpr float kPullShare = 0.5f, kPullLimit = 400, kPullReturnSeconds = 0.1f, kPullMinDistance = 1;
  static constexpr float kOverTop = 1.0001f;

  // The strip's state when an outer scroll was last disabled, and last destroyed; for the next menu scene.
  static constexpr Color WHITE_COLOR{1, 1, 1, 1};
  static constexpr Color TRANSPARENT_COLOR{1, 1, 1, 0};

  static inline bool SavedState = true;
  static inline bool SavedIsOpenedState = true;

  Event<bool> ContentActiveStateChanged;
  Event<float> OnChanging;  // With the alpha of the blocking plane.

  bool IsClosed() const;
  bool IsOpened() const;
  bool IsDragging() const override { return isDragging; }
  float LastActiveScrollVelocity() const override { return m_lastActiveScrollVelocity; }
  void SetLastActiveScrollVelocity(float velocity) override { m_lastActiveScrollVelocity = velocity; }

  Handle<ScrollRect> ScrollRectPtr() const { return m_scrollRect; }
  Handle<ScrollRect> GetScrollRect() const { return m_scrollRect; }
  void SetScrollRect(Handle<ScrollRect> scroll) { m_scrollRect = std::move(scroll); }
  bool IsContentActive() const { return _isContentActive; }
  void SetIsContentActive(bool active);

  void Init(float height);
  void ShowBanners(bool force);
  void HideBanners();

  // A finger on the strip itself drags the page's scroll directly; the lists hand their drags on through these too.
  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& event) override;
  void OnBeginPull(Handle<Node> target, Vec2 pointer);
  void OnPull(Vec2 pointer);
  void OnEndPull(Vec2 pointer);

  void UpdateAlfa();
  void UpdateVelocity();

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnValueChanged(Vec2 position);
  void OnScrollLibraryValueChanged();
  void OnEndDragLibraryPage();
  Task<> ReturnPull(Vec2 start);
  // Whether the event is one the page's scroll hears by itself, being the node dragged.
  bool HeardByScroll(const PointerEvent& event) const;

  float m_lastActiveScrollVelocity = 0;
  bool m_isBannerOpening = true;
  Handle<Image> m_blockPlane;
  float m_minVelocity = 800;
  Curve m_velocityCurve = Curve::EaseInOut();
  Curve m_alfaCurve = Curve::EaseInOut();
  bool isDragging = false;
  Handle<ScrollRect> m_scrollRect;
  Handle<Node> m_TargetRectTransform;
  Handle<Node> m_content;
  bool m_isPulling = false;
  Vec2 m_startDragMousePos;
  bool _isContentActive = false;
};

}  // namespace dotloom
