// An arc that goes round while the player waits.
#pragma once

#include "engine/ui/graphic.h"

namespace dotloom {

class Spinner : public Graphic {
 public:
  Spinner() : Graphic(false) {}

  void Draw(const DrawContext& context) override;

  // thickness, trackColor
  void Describe(Fields& fields) override;

 protected:
  void OnUpdate() override;

 private:
  float m_thickness = 10;
  Color m_trackColor;
  bool m_seen = false;
};

}  // namespace dotloom
