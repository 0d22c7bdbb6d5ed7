// The 3D game's variants of the in-game hints and the numbered cubes of the how-to model: the booster hint turns the
// camera to face an uncoloured cube before its hand shows, the zoom hint centres the camera first, and a model's
// cubes take the number and colour they were authored with.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>

#include "base/color.h"
#include "base/math.h"
#include "engine/tasks/task.h"
#include "game/coloring/tutorial/tutorial_manager.h"

namespace dotloom {

class Camera;
class CameraManager3D;
class GameController;
class Material;
class Mesh;
class RawImage;

class Tutorial3dBooster final : public TutorialBooster {
 public:
  static constexpr int ORTO = 8;  // The zoom the camera move ends at.
  static constexpr float kMoveSeconds = 0.5f;
  // Back, down, forward, left, right, up.
  static constexpr std::array<Vec3i, 6> _vector3s{
      {{0, 0, -1}, {0, -1, 0}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}}};

  struct TeachingCube {
    int cube = -1;
    Vec3i direction{0};
  };
  // The nearest cube to the model's middle that is left to colour and has a side open to the outside, with that
  // side; none when every such cube is closed in.
  static std::optional<TeachingCube> FindTeachingCube(GameController& game);
  // Where the camera ends: the cube's position with the axis of the open side set to 0.
  static Vec3 EndPosition(Vec3 cube, Vec3i direction);

  using TutorialBooster::StartFromAlpha;
  void StartFromAlpha() override;
  void MoveCameraToCube(Action<Vec3> action);

  void Describe(Fields& fields) override;  // and cameraManager

 private:
  Task<> MoveRoutine(Vec3 end, Vec3 forward, Action<Vec3> action);

  Handle<CameraManager3D> m_cameraManager;
};

class TutorialZoom3D final : public TutorialZoom {
 public:
  // Centres the camera first, unless it already is.
  void ZoomOut(Action<> onComplete) override;

  void Describe(Fields& fields) override;  // and cameraManager

 private:
  Handle<CameraManager3D> _cameraManager;
};

// Gives each cube below it its number and colour on the first frame.
class Tutorial3DMoveVox final : public Component {
 private:
  void OnFirstFrame() override;
};

class Tutorial3DMoveVoxCube final : public Component {
 public:
  static const std::array<Color, 6> colorsList;
  // The atlas cell of a number on each of the cube's 24 corners, four to a face.
  static std::array<Vec2, 24> NumberUvs(int number);
  // The how-to model's cube, for a cube authored without a mesh of its own: its corners lie in the order the number
  // cells follow, so each face shows its number upright, with the model's up along z and its front along y.
  static std::shared_ptr<Mesh> HowToCube();

  void Describe(Fields& fields) override;  // colorIndex

 private:
  void OnFirstFrame() override;

  static inline std::map<int, std::shared_ptr<Material>> s_materials;
  int m_colorIndex = -1;
  std::shared_ptr<Mesh> m_mesh;
};

// Shows what the camera of a how-to page sees of its model: the camera, aimed at the image's middle, draws into a
// texture of the image's size on the screen, which the image shows.
class Tutorial3DModelView final : public Component {
 public:
  static constexpr int kSamples = 4;

  void Describe(Fields& fields) override;  // camera, image

 private:
  void OnLateUpdate() override;

  Handle<Camera> m_camera;
  Handle<RawImage> m_image;
  bool m_made = false;
};

}  // namespace dotloom
