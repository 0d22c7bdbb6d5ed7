#include "game/voxel/tutorial_3d.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/renderers.h"
#include "engine/scene/fields.h"
#include "engine/scene/time.h"
#include "engine/tasks/waits.h"
#include "engine/ui/canvas.h"
#include "game/ui/window_manager.h"
#include "game/voxel/camera_manager_3d.h"
#include "game/voxel/game_controller.h"
#include "game/voxel/import/loader_3d.h"
#include "game/voxel/vox_cube_renderers.h"

namespace dotloom {

DOTLOOM_COMPONENT(Tutorial3dBooster)
DOTLOOM_COMPONENT(TutorialZoom3D)
DOTLOOM_COMPONENT(Tutorial3DMoveVox)
DOTLOOM_COMPONENT(Tutorial3DMoveVoxCube)

namespace {

constexpr float kAtlasCell = 0.2f;
constexpr int kAtlasSide = 5;

Vec3 WorldOf(const GameController& game, const VoxCubeItem& cube) {
  const Handle<VoxCubeRenderers> renderers = game.Renderers();
  return renderers ? renderers->GetNode()->TransformPoint(cube.LocalPosition()) : cube.LocalPosition();
}

}  // namespace

// ---- The booster hint

void Tutorial3dBooster::Describe(Fields& fields) {
  TutorialBooster::Describe(fields);
  fields("cameraManager", m_cameraManager);
}

std::optional<Tutorial3dBooster::TeachingCube> Tutorial3dBooster::FindTeachingCube(GameController& game) {
  std::vector<int> candidates;
  for (int i = 0; i < game.GetCubesCount(); ++i) {
    const VoxCubeItem& cube = game.voxCubeItems[i];
    if (!cube.isColored && !cube.IsCubeBlocked) candidates.push_back(i);
  }
  const auto distance = [&](int i) {
    const Vec3 p = WorldOf(game, game.voxCubeItems[i]);
    return glm::dot(p, p);
  };
  std::ranges::stable_sort(candidates, {}, distance);
  const Vec3i size =
      game.Model() ? Vec3i(game.Model()->chunk.sizeX, game.Model()->chunk.sizeY, game.Model()->chunk.sizeZ) : Vec3i(0);
  for (const int index : candidates) {
    const Vec3i from = game.voxCubeItems[index].GridPosition();
    for (const Vec3i& direction : _vector3s) {
      // A ray of unbounded length: free when it meets no cube before it leaves the grid.
      bool free = true;
      for (Vec3i cell = from + direction;
           glm::all(glm::greaterThanEqual(cell, Vec3i(0))) && glm::all(glm::lessThan(cell, size)); cell += direction) {
        if (const VoxCubeItem* other = game.CubeAt(cell); other && !other->IsCubeBlocked) {
          free = false;
          break;
        }
      }
      if (free) return TeachingCube{index, direction};
    }
  }
  return std::nullopt;
}

Vec3 Tutorial3dBooster::EndPosition(Vec3 cube, Vec3i direction) {
  if (direction.y != 0) return {cube.x, 0, cube.z};
  if (direction.x != 0) return {0, cube.y, cube.z};
  return {cube.x, cube.y, 0};
}

void Tutorial3dBooster::StartFromAlpha() {
  MoveCameraToCube([hint = Handle<Tutorial3dBooster>(this)](Vec3 position) {
    if (!hint) return;
    hint->StartFromAlpha(true);
    hint->GetNode()->SetLocalPosition(position);
  });
}

void Tutorial3dBooster::MoveCameraToCube(Action<Vec3> action) {
  const Handle<GameController> game = GameController::Instance();
  if (!m_cameraManager) m_cameraManager = CameraManager3D::Instance();
  if (!game || !m_cameraManager) return;
  const std::optional<TeachingCube> found = FindTeachingCube(*game);
  if (!found) return;
  const Vec3 end = EndPosition(WorldOf(*game, game->voxCubeItems[found->cube]), found->direction);
  StartRoutine(MoveRoutine(end, -Vec3(found->direction), std::move(action)));
}

Task<> Tutorial3dBooster::MoveRoutine(Vec3 end, Vec3 forward, Action<Vec3> action) {
  const Handle<Camera> camera = m_cameraManager ? m_cameraManager->MainCamera() : nullptr;
  if (!camera) co_return;
  const Handle<Node> node = camera->GetNode();
  const Vec3 startPosition = node->Position(), startForward = node->Rotation() * Vec3(0, 0, 1);
  const float startSize = camera->OrthographicSize();
  const double finish = Time::Now() + kMoveSeconds;
  const auto step = [&](float k) {
    node->SetPosition(startPosition + (end - startPosition) * k);
    const Vec3 look = startForward + (forward - startForward) * k;
    if (glm::length(look) > 0) {
      const Vec3 up = std::abs(glm::normalize(look).y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
      node->SetRotation(glm::quatLookAtLH(glm::normalize(look), up));
    }
    m_cameraManager->ChangeOrtoSize(startSize + (static_cast<float>(ORTO) - startSize) * k);
  };
  while (Time::Now() <= finish) {
    step(Clamp01(static_cast<float>(1 - (finish - Time::Now()) / kMoveSeconds)));
    co_await NextFrame();
  }
  step(1);
  const Handle<WindowManager> windows = WindowManager::Instance();
  const Handle<Canvas> canvas = windows ? windows->GetCanvas() : nullptr;
  const Vec2 screen(camera->WorldToScreen(end));
  const Vec2 local = canvas ? ScreenToLocal(*canvas->GetNode(), screen).value_or(screen) : screen;
  if (action) action(Vec3(local, 0));
}

// ---- The zoom hint

void TutorialZoom3D::Describe(Fields& fields) {
  TutorialZoom::Describe(fields);
  fields("cameraManager", _cameraManager);
}

void TutorialZoom3D::ZoomOut(Action<> onComplete) {
  if (!_cameraManager) _cameraManager = CameraManager3D::Instance();
  if (_cameraManager && !_cameraManager->isInCenter()) return _cameraManager->CenterateCamera(std::move(onComplete));
  if (onComplete) onComplete();
}

// ---- The how-to model

const std::array<Color, 6> Tutorial3DMoveVoxCube::colorsList{
    Color(Color32{240, 116, 28, 1}),  Color(Color32{236, 144, 24, 1}), Color(Color32{240, 240, 240, 1}),
    Color(Color32{187, 187, 187, 1}), Color(Color32{34, 34, 34, 1}),   Color(Color32{220, 77, 110, 1})};

void Tutorial3DMoveVox::OnFirstFrame() {
  for (const Handle<MeshRenderer>& renderer : GetNode()->GetComponentsInChildren<MeshRenderer>(true)) {
    if (!renderer->GetNode()->GetComponent<Tutorial3DMoveVoxCube>()) {
      renderer->GetNode()->AddComponent<Tutorial3DMoveVoxCube>();
    }
  }
  GetNode()->SetLocalScale(Vec3(1));
}

void Tutorial3DMoveVoxCube::Describe(Fields& fields) { fields("colorIndex", m_colorIndex); }

std::array<Vec2, 24> Tutorial3DMoveVoxCube::NumberUvs(int number) {
  const float uLow = static_cast<float>(number / kAtlasSide) * kAtlasCell;
  const float vLow = static_cast<float>(number % kAtlasSide) * kAtlasCell;
  const Vec2 LL{uLow, vLow}, HL{uLow + kAtlasCell, vLow}, LH{uLow, vLow + kAtlasCell},
      HH{uLow + kAtlasCell, vLow + kAtlasCell};
  return {LL, HL, LH, HH, HL, LL, HL, LL, HH, LH, HH, LH, HH, HL, LL, LH, LL, LH, HH, HL, LL, LH, HH, HL};
}

void Tutorial3DMoveVoxCube::OnFirstFrame() {
  s_materials.clear();
  Handle<MeshRenderer> renderer = GetNode()->GetComponent<MeshRenderer>();
  if (!renderer) {
    const auto below = GetNode()->GetComponentsInChildren<MeshRenderer>(true);
    if (!below.empty()) renderer = below.front();
  }
  if (!renderer || !renderer->GetMesh()) return;
  // A number outside the six authored colours has nothing to show: the cube keeps its look.
  if (m_colorIndex < 1 || m_colorIndex > static_cast<int>(colorsList.size())) return;
  m_mesh = std::make_shared<Mesh>(*renderer->GetMesh());
  const std::array<Vec2, 24> uvs = NumberUvs(m_colorIndex);
  const Color32 color = colorsList[m_colorIndex - 1].WithAlpha(0).ToBytes();
  for (size_t i = 0; i < m_mesh->Vertices().size(); ++i) {
    MeshVertex vertex = m_mesh->Vertices()[i];
    if (i < uvs.size()) vertex.uv = uvs[i];
    vertex.color = color;
    m_mesh->SetVertex(i, vertex);
  }
  renderer->SetMesh(m_mesh);
}

}  // namespace dotloom
