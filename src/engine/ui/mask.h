// Hides whatever is below its node and outside the node's rectangle, from the eye and from pointers.
#pragma once

#include "engine/scene/node.h"

namespace dotloom {

// The node's own graphics are not clipped. A turned mask clips to its upright bounds.
class RectMask : public Component {
 public:
  float Radius() const { return m_radius; }
  void SetRadius(float radius);

  bool Contains(Vec2 local) const;

  void Describe(Fields& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float m_radius = 0;
};

}  // namespace dotloom
