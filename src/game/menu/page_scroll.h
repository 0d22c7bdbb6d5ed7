// The scroll of a menu page that carries the banner strip, as the strip's movement reads it.
#pragma once

#include "engine/scene/component.h"

namespace dotloom {

class PageScroll : public Component {
 public:
  virtual bool IsDragging() const = 0;
  // The drag's last vertical delta when the finger let go.
  virtual float LastActiveScrollVelocity() const = 0;
  virtual void SetLastActiveScrollVelocity(float velocity) = 0;
};

}  // namespace dotloom
