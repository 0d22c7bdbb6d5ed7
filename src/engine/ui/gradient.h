// Shades the image on its node from one colour to another. The image's own colour multiplies both.
#pragma once

#include "base/color.h"
#include "engine/scene/node.h"

namespace dotloom {

class Gradient : public Component {
 public:
  Color From() const { return m_from; }
  Color To() const { return m_to; }
  void SetColors(Color from, Color to);
  // Degrees anticlockwise: 0 runs from left to right, -90 from top to bottom.
  void SetAngle(float degrees);

  Color ColorAt(Vec2 local) const;

  // from, to, angle
  void Describe(Fields& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Color m_from = Color::White();
  Color m_to = Color::White();
  float m_angle = 0;
};

}  // namespace dotloom
