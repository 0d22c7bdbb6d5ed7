// The magnifier that shows the cells under the finger while a stroke paints: a small view above the finger with a
// camera of its own, which the board camera places, sizes and switches.
#pragma once

#include "base/math.h"
#include "engine/scene/node.h"

namespace dotloom {

class Camera;
class Canvas;

class Loupe : public Component {
 public:
  static constexpr float kPrecisionShare = 0.9f;
  static constexpr float kMaliMinimumSize = 0.032f;
  // How far above the board area's top the magnifier may rise: the height of the top panel, so that the limit is the
  // screen's top and the cell under a finger at the top of the board still shows, a third of the magnifier below it.
  static constexpr float kTopAllowance = 168;
  static constexpr int kViewPixels = 512;  // Of the texture the magnifier's camera draws into.

  // The view size the board camera computed for the magnifier, and the magnifier's camera.
  void SetLoupePrecision(float camSize, Handle<Camera> loupeCamera);
  void SetLoupePrecision(Handle<Camera> mainCamera, float koef);
  void SetLoupeCamera(Handle<Camera> loupeCamera) { m_loupeCamera = std::move(loupeCamera); }
  float Precision() const { return m_precision; }
  virtual bool IsLoopEnabled() const;
  virtual void SwitchOnOff(bool on);
  // Screen pixels from the bottom left, and the board's world point under them.
  virtual void UpdatePosition(Vec2 screenPosition, Vec2 worldPosition);
  bool IsShown() const { return GetNode()->IsActiveSelf(); }

  // loupeRect, boardRect
  void Describe(Fields& fields) override;

 private:
  float m_precision = 0;
  Handle<Camera> m_loupeCamera;
  Handle<Canvas> m_canvas;
  Handle<Node> m_loupeRect;
  Handle<Node> m_boardRect;  // The board's camera-space rectangle, which bounds the view from above.
};

}  // namespace dotloom
