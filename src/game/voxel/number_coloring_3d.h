// What a tap, a brush stroke, a bomb or a lasso does to the cubes of a 3D model: it finds the cube under a screen
// point, asks it to take the chosen colour and turns its answer into progress, saving, vibration, a short scale
// animation, analytics counters and the events behind the game screen's interstitials. A bomb colours a fixed
// pattern of up to 33 cubes around the one hit, a lasso the connected cubes of the hit cube's number.
#pragma once

#include <array>

#include "base/event.h"
#include "base/math.h"
#include "engine/scene/node.h"
#include "engine/scene/sole.h"
#include "engine/tasks/task.h"
#include "game/coloring/boosters/booster_buttons.h"

namespace dotloom {

class Animator;
class Camera;
class VoxCubeItem;

// The 3D game screen's booster buttons are the board's.
using BombButton3D = BombButton;
using LassoButton3D = LassoButton;

class NumberColoring3D : public Component {
 public:
  static constexpr int kBombSide = 5;
  static constexpr float m_animTouchTimeStart = 0.065f;
  static constexpr float m_animTouchTimeFinish = 0.2f;
  static constexpr float m_animTouchScaleDelta = 1.13f;
  static constexpr char kMainCameraName[] = "Main Camera";

  struct LongTapsUsedEventData {
    int Amount = 0;  // Long taps started.
    int Cells = 0;   // Cubes coloured by strokes, and by boosters used in strokes.
    int BombsUsed = 0;
    int WandsUsed = 0;
    void Reset() { *this = {}; }
  };

  // The colouring of the 3D scene, or null.
  static Handle<NumberColoring3D> Instance() { return Sole<NumberColoring3D>::Get(); }

  Event<bool> OnColorPixel;  // True for a cube coloured right; false for one refused or emptied.

  // The cube under a screen point that takes touches, or null: also when that cube is coloured right while a colour
  // is chosen.
  VoxCubeItem* HitTest(Vec2 screenPosition) const;
  // A cube of the chosen colour, or any cube while a bomb or a lasso is armed.
  bool IsCorrectVoxel(Vec2 screenPosition) const;
  void TryTouchCube(Vec2 screenPosition, bool isLongTap, bool isVibro);
  bool TouchCube(VoxCubeItem& cube, bool isVibro, bool isAnimate);
  int Bomb(VoxCubeItem& center, bool isLongTap);
  int Lasso(VoxCubeItem& start, bool isLongTap);
  void OnPointerUp();
  void ActivateLongTap(Vec2 screenPosition);
  void MoveLongTapCircle(Vec2 screenPosition);
  // Sends the long-tap figures, when there are any, and forgets them.
  void SendLongtapsUsedEvent(bool isFinished);

  LongTapsUsedEventData& LongTapsUsed() { return _longTapsUsedEventData; }
  // Whether the bomb reaches a cube at an offset from the one hit, each axis -2 to 2.
  static bool BombPattern(Vec3i offset);
  void SetCamera(Handle<Camera> camera) { cam = std::move(camera); }

  // camera, longtapCircle
  void Describe(Fields& fields) override;

 private:
  void OnCreate() override;
  void OnDestroy() override;
  bool TryBooster(bool bomb);
  void OpenBoosterOffer(bool bomb);
  Task<> TouchAnimation(int cube);

  using BombMatrix = std::array<std::array<std::array<uint8_t, kBombSide>, kBombSide>, kBombSide>;
  static BombMatrix MakeBombMatrix();
  // Indexed [dx + 2][dy + 2][dz + 2]: the inner 3 x 3 x 3 block and the six cubes two steps away along an axis.
  static const BombMatrix m_bombMatrix;

  Handle<Camera> cam;
  bool _isColoredRightPixel = false;
  bool _isTryToShowLassoPopup = false;
  bool _isTryToShowBombPopup = false;
  LongTapsUsedEventData _longTapsUsedEventData;
  Handle<Animator> m_longtapCircle;
  Handle<Node> m_longtapCircleTransfrom;
  bool m_swdIsCached = false;
  bool isAbWindow = false;
};

}  // namespace dotloom
