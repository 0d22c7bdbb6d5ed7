// The magnifier that shows the cells under the finger while a stroke paints.
#pragma once

#include "base/math.h"
#include "engine/scene/node.h"

namespace dotloom {

class Camera;

class Loupe : public Component {
 public:
  // The width of the magnified area in world units, and the magnifier's camera.
  void SetLoupePrecision(float precision, Handle<Camera> loupeCamera) {
    m_precision = precision;
    m_loupeCamera = loupeCamera;
  }
  float Precision() const { return m_precision; }
  bool IsLoopEnabled() const {
    // PENDING: the magnifier setting.
    return false;
  }
  virtual void SwitchOnOff(bool on) {
    if (!IsLoopEnabled()) return;
    // PENDING: show or hide the magnifier panel and its camera.
  }
  void UpdatePosition(Vec2 screenPosition, Vec2 worldPosition) {
    // PENDING: place the magnifier panel beside the finger and its camera over the world position.
  }

 private:
  float m_precision = 0;
  Handle<Camera> m_loupeCamera;
};

}  // namespace dotloom
