// A scroll view for long vertical lists, whose flicks travel further the faster they are. Field: fastSpeed.
#pragma once

#include "engine/ui/scroll_rect.h"

namespace dotloom {

class FastScrollRect : public ScrollRect {
 public:
  float FastSpeed = 8000;  // Units a second above which a vertical flick is amplified.

  void Describe(Fields& fields) override;

 protected:
  Vec2 AdjustDragVelocity(Vec2 measured) const override;
};

}  // namespace dotloom
