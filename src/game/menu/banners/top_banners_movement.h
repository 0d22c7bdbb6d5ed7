// Follows the library page's outer scroll, at whose top the banner strip sits: tells whether the strip is open or
// closed, fades a plane with it, drives a strip left half-way on to fully open or closed, opens or closes it on
// request, and reports when the page's content is pulled far enough down.
// Fields: pageContentParent, minDelta, pageScroll, blockPlane, minVelocity, velocityCurve, alfaCurve.
#pragma once

#include "base/color.h"
#include "engine/scene/node.h"
#include "engine/tween/curve.h"

namespace dotloom {

class Graphic;
class LibraryPageScroll;
class ScrollRect;

class TopBannersMovement : public Component {
 public:
  static constexpr float kPullDownDepth = -40;     // Content pulled below this shows the strip's pictures.
  static constexpr float kStillVelocity = 0.1f;    // A release slower than this is driven on.
  static constexpr float kHalfWayMargin = 0.001f;  // Of the outer position, at either end.
  static constexpr float kFlingVelocity = 5;       // The page's release speed above which nothing is driven.
  static constexpr Color TRANSPARENT_COLOR{1, 1, 1, 0};

  // The strip was open when a movement was last destroyed; the next menu scene starts so.
  static inline bool SavedIsOpenedState = true;

  Event<float> OnChanging;             // With the plane's alpha.
  Event<bool> VerticalVisibleChanged;  // Whether the content is pulled down.

  bool IsOpened() const;
  bool IsClosed() const;
  void ShowBanners(bool force);
  void HideBanners();
  void OnEndDragLibraryPage();
  Handle<LibraryPageScroll> PageScroll() const { return pageScroll; }

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  float OuterPosition() const;
  void SetOuterPosition(float position);
  void OnScrollLibraryValueChanged();
  // Raises the pull-down event when the content has crossed the depth either way.
  void CheckVerticalVisible();
  void UpdateAlpha();
  void UpdateVelocity();

  Handle<Node> m_pageContentParent;
  float m_minDelta = 0.0001f;
  Handle<LibraryPageScroll> pageScroll;
  Handle<ScrollRect> pageScrollRect;
  Handle<Graphic> m_blockPlane;
  float m_minVelocity = 800;
  Curve m_velocityCurve = Curve::EaseInOut();
  Curve m_alfaCurve = Curve::EaseInOut();
  bool prevVisibleValue = false;
  bool m_isBannerOpening = true;
  float m_lastPosition = 1;  // The outer position at the last change.
};

}  // namespace dotloom
