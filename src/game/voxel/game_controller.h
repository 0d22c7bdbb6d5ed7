// The 3D colouring game of one model.
#pragma once

#include <cstdint>

#include "engine/scene/component.h"

namespace dotloom {

class Camera;

class GameController : public Component {
 public:
  // Null while no 3D model is being coloured.
  static Handle<GameController> Instance() {
    // PENDING: the controller of the 3D scene.
    return nullptr;
  }

  // The model's cubes in list order, for the replays.
  int GetCubesCount() const {
    // PENDING: the number of cubes.
    return 0;
  }
  int ColorsCount() const {
    // PENDING: the number of colours in the model's colour settings.
    return 0;
  }
  int CubeColorIndex(int cube) const {
    // PENDING: the colour number of a cube, from 1.
    return 0;
  }
  void SetCubeVisible(int cube, bool visible) {
    // PENDING: its renderer, loupe, save and video renderers.
  }
  // The video layer: hidden for a completed model, grey for an unfinished one.
  void DisableVideoCubes(bool completed) {
    // PENDING: reset the video cubes.
  }
  void EnableVideoCube(int cube, bool completed) {
    // PENDING: show the cube in its colour on the video layer.
  }
  Handle<Camera> VideoCamera() const {
    // PENDING: the camera of the video layer.
    return nullptr;
  }

  bool LongTapIndicatorEnable = true;
  int32_t colorsCounter = 0;  // Cubes coloured.
  int32_t MaxVoxCount = 0;    // Cubes to colour.
};

}  // namespace dotloom
