// An older camera control that orbits the node it sits on around a target with one finger and tells a pinch from a
// two-finger move by the directions the fingers took. Nothing in the game places it; it acts only in a scene that
// carries it, and only on touches that are not over the interface.
#pragma once

#include <vector>

#include "base/math.h"
#include "engine/scene/node.h"

namespace dotloom {

class Camera;

class MouseOrbit final : public Component {
 public:
  enum class Directional { up = 0, down = 1, right = 2, left = 3 };
  enum class SwipeType { undefined = 0, zoom = 1, move = 2 };

  static constexpr float kLongClickSeconds = 1;
  static constexpr float kStartMovePixels = 10;
  static constexpr float kZoomDivisor = 50;
  static constexpr float kAxisScale = 0.02f;
  static constexpr float kFieldOfViewStep = 2;

  // Zoom when the two fingers went opposite ways on both axes, move when they shared a way on either.
  static SwipeType CheckDirectional(const std::vector<Directional>& directions);
  // The depth value of a zoom between its limits, for the 3D controller.
  static float DepthOf(float value, float min, float max) { return Clamp01(1 - (value - min) / (max - min)); }

  // target, selectedCamera
  void Describe(Fields& fields) override;

 private:
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OneTouch();
  void TwoTouches();
  void AppendDirections(Vec2 start, Vec2 now);
  void ZommOrMove(float koef);
  void Zoom(bool out, float koef);

  Handle<Node> target;
  float distance = 20;
  float xSpeedRotate = 40, ySpeedRotate = 40, xSpeedMove = 1, ySpeedMove = 1, ySpeedZoom = 50;
  int speedToZeroMove = 2;
  float yMinLimit = -20, yMaxLimit = 80;
  float distanceMinOrto = 15, distanceMaxOrto = 30, distanceMinPersp = 110, distanceMaxPersp = 150;
  float scrollSpeedOrto = 0.5f, scrollSpeedPerspect = 2;
  float intensTouchForMoveAndZoom = 5;
  bool isRotate = false, isZoom = false, isMove = false;
  Handle<Camera> selectedCamera;
  float minPinchSpeed = 5;
  float touchDelta = 0, speedTouch0 = 0, speedTouch1 = 0;
  Vec2 startPos1{0}, startPos2{0};
  float x = 0, y = 0;
  std::vector<Directional> touchDirectional;
  double startClickTime = 0;
  bool isClick = false;
};

}  // namespace dotloom
