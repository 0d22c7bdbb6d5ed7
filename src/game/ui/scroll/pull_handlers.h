// What happens at the top of a list: the pull-down gesture, and a banner that joins the list once it is scrolled.
#pragma once

#include "engine/input/pointer_event.h"
#include "engine/scene/node.h"

namespace dotloom {

// Lets a panel that rests at its top be pulled down, and springs it back. Field: target, the panel.
class PullHandler : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
 public:
  Event<> PullAction;  // A pull was let go.

  void LerpBackPosition();

  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& event) override;
  void Describe(Fields& fields) override;

 private:
  float PulledPixels() const;
  Task<> SpringBack();

  Handle<Node> m_target;
  bool m_isPulling = false;
  Vec2 m_startDragMousePos;
};

// Keeps a banner outside a list while that is at its top, and inside it while it is scrolled.
// Fields: isInside, content, banner, bannerOutPlace, bannerInPlace, insideSiblingIndex, outsideSiblingIndex.
class CornerPullHandler : public Component {
 public:
  void Describe(Fields& fields) override;

 protected:
  void OnUpdate() override;

 private:
  void AddBannerToContent();
  void RemoveBannerToContent();
  void PlaceBanner(const Handle<Node>& parent, int siblingIndex);

  bool m_isInside = true;
  Handle<Node> m_content, m_banner, m_bannerOutPlace, m_bannerInPlace;
  int m_insideSiblingIndex = 0, m_outsideSiblingIndex = 0;
};

}  // namespace dotloom
