// Components that are drawn while they are active and enabled.
//
// A camera draws those on its layers: opaque queues first, then the rest; each group by sorting order, then render
// queue, then depth (opaque from near to far, the rest from far to near). Overlays follow all cameras, by sorting
// order.
#pragma once

#include <vector>

#include "engine/render/shader.h"
#include "engine/scene/node.h"

namespace dotloom {

class Camera;
class DrawPass;
class UiBatch;

class Drawable : public Component {
 public:
  // In the order they were enabled.
  static std::vector<Handle<Drawable>> AllEnabled();

  int SortingOrder() const { return m_sortingOrder; }
  void SetSortingOrder(int order);

  virtual int RenderQueue() const { return RenderQueues::kTransparent; }
  // An overlay is drawn by no camera. Its world space is screen pixels.
  virtual bool IsOverlay() const { return false; }
  // By default, when the camera's culling mask has the node's layer.
  virtual bool IsSeenBy(const Camera& camera) const;
  // Called before a camera sorts what it sees: the place to fit a canvas to the camera's present view and target.
  virtual void PrepareFor(Camera& camera) {}
  virtual void Draw(DrawPass& pass) = 0;

  void Describe(Fields& fields) override;  // sortingOrder

 protected:
  // Overrides must call these.
  void OnEnable() override;
  void OnDisable() override;

 private:
  int m_sortingOrder = 0;
};

// The base of a canvas.
class UiDrawable : public Drawable {
 public:
  virtual void FillBatch(UiBatch& batch) = 0;
  void Draw(DrawPass& pass) final;
};

}  // namespace dotloom
