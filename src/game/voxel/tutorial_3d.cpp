/*
 * Turns the camera to a cube before the booster hint shows, centres it before the zoom hint, and
 * dresses and displays the numbered cubes of a how-to model. The booster hint runs as a chain:
 * StartFromAlpha hides the hands, MoveCameraToCube picks a cube through FindTeachingCube,
 * MoveRoutine moves the camera over several frames, and its callback shows and places the hint.
 * The how-to cubes are set up on their first frame, while their view is matched to its image on
 * late updates. NumberUvs and HowToCube share one order of 24 corners, so changing one means
 * changing the other.
 */
#include "game/voxel/tutorial_3d.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/renderers.h"
#include "engine/render/texture.h"
#include "engine/scene/fields.h"
#include "engine/scene/time.h"
#include "engine/tasks/waits.h"
#include "engine/ui/canvas.h"
#include "engine/ui/raw_image.h"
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
DOTLOOM_COMPONENT(Tutorial3DModelView)

namespace {

constexpr float kAtlasCell = 0.2f;
constexpr int kAtlasSide = 5;

// Falls back to the position within the model while the game has no renderers whose node could
// transform it.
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
  // The squared distance from the world's origin orders the cubes as well as the distance would.
  // The sort is stable, so cubes equally far away stay in list order.
  const auto distance = [&](int i) {
    const Vec3 p = WorldOf(game, game.voxCubeItems[i]);
    return glm::dot(p, p);
  };
  std::ranges::stable_sort(candidates, {}, distance);
  // Without a model the size is zero, so the ray loop below never runs and the nearest candidate
  // is taken with the first direction.
  const Vec3i size =
      game.Model() ? Vec3i(game.Model()->chunk.sizeX, game.Model()->chunk.sizeY, game.Model()->chunk.sizeZ) : Vec3i(0);
  for (const int index : candidates) {
    const Vec3i from = game.voxCubeItems[index].GridPosition();
    // With several open sides, the first one in the order of _vector3s wins.
    for (const Vec3i& direction : _vector3s) {
      // A ray of unbounded length: free when it meets no cube before it leaves the grid.
      bool free = true;
      for (Vec3i cell = from + direction;
           glm::all(glm::greaterThanEqual(cell, Vec3i(0))) && glm::all(glm::lessThan(cell, size)); cell += direction) {
        // Coloured cubes stop the ray too, but cubes with IsCubeBlocked set do not. In a grid 5
        // long in z, a cube at z 3 looking along +z tests z 4 alone before the ray leaves the
        // grid.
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

// Expects a direction along a single axis. A cube at (3, 2, -4) with its open side along y gives
// (3, 0, -4).
Vec3 Tutorial3dBooster::EndPosition(Vec3 cube, Vec3i direction) {
  if (direction.y != 0) return {cube.x, 0, cube.z};
  if (direction.x != 0) return {0, cube.y, cube.z};
  return {cube.x, cube.y, 0};
}

void Tutorial3dBooster::StartFromAlpha() {
  // Nothing shows until the camera faces a cube, and nothing at all when every cube left is closed in.
  HideHands();
  // The callback runs after the camera move, when the hint may be gone, so it keeps a handle and
  // checks it first.
  MoveCameraToCube([hint = Handle<Tutorial3dBooster>(this)](Vec3 position) {
    if (!hint) return;
    hint->StartFromAlpha(true);
    hint->GetNode()->SetLocalPosition(position);
  });
}

// The action is not called when the game, the camera manager or a teaching cube is missing. For
// StartFromAlpha this means the hands stay hidden.
void Tutorial3dBooster::MoveCameraToCube(Action<Vec3> action) {
  const Handle<GameController> game = GameController::Instance();
  if (!m_cameraManager) m_cameraManager = CameraManager3D::Instance();
  if (!game || !m_cameraManager) return;
  const std::optional<TeachingCube> found = FindTeachingCube(*game);
  if (!found) return;
  const Vec3 end = EndPosition(WorldOf(*game, game->voxCubeItems[found->cube]), found->direction);
  // The camera looks against the open side's direction, towards the cube from outside: an open
  // side of (0, 0, 1) gives a forward of (0, 0, -1).
  StartRoutine(MoveRoutine(end, -Vec3(found->direction), std::move(action)));
}

// The parameters are taken by value because the coroutine outlives the call that starts it.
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
    // Opposite directions cancel out half way: (0, 0, 1) and (0, 0, -1) give a zero vector at k
    // 0.5. That cannot be normalized, so the rotation of the step before is kept.
    if (glm::length(look) > 0) {
      // An up parallel to the look leaves the roll undefined, so a look almost straight along y
      // takes z as its up.
      const Vec3 up = std::abs(glm::normalize(look).y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
      node->SetRotation(glm::quatLookAtLH(glm::normalize(look), up));
    }
    m_cameraManager->ChangeOrtoSize(startSize + (static_cast<float>(ORTO) - startSize) * k);
  };
  while (Time::Now() <= finish) {
    // With 0.3 of the 0.5 seconds left, k is 1 - 0.3 / 0.5 = 0.4.
    step(Clamp01(static_cast<float>(1 - (finish - Time::Now()) / kMoveSeconds)));
    co_await NextFrame();
  }
  // The last step in the loop can fall short of 1, so this one lands on the end values. It has to
  // come before WorldToScreen, whose result depends on where the camera stands.
  step(1);
  const Handle<WindowManager> windows = WindowManager::Instance();
  const Handle<Canvas> canvas = windows ? windows->GetCanvas() : nullptr;
  const Vec2 screen(camera->WorldToScreen(end));
  // Without a canvas, or when the conversion gives no value, the action gets the raw screen point.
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
  // The callback goes to the camera manager here instead of being called below, so it is not run
  // twice.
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
      // A component added here keeps its colour index of -1, so its cube gets a mesh if it has
      // none but no number or colour.
      renderer->GetNode()->AddComponent<Tutorial3DMoveVoxCube>();
    }
  }
  GetNode()->SetLocalScale(Vec3(1));
}

void Tutorial3DMoveVoxCube::Describe(Fields& fields) { fields("colorIndex", m_colorIndex); }

// Number 7 lies in column 7 / 5 = 1 and row 7 % 5 = 2, so its cell starts at (0.2, 0.4).
std::array<Vec2, 24> Tutorial3DMoveVoxCube::NumberUvs(int number) {
  const float uLow = static_cast<float>(number / kAtlasSide) * kAtlasCell;
  const float vLow = static_cast<float>(number % kAtlasSide) * kAtlasCell;
  const Vec2 LL{uLow, vLow}, HL{uLow + kAtlasCell, vLow}, LH{uLow, vLow + kAtlasCell},
      HH{uLow + kAtlasCell, vLow + kAtlasCell};
  return {LL, HL, LH, HH, HL, LL, HL, LL, HH, LH, HH, LH, HH, HL, LL, LH, LL, LH, HH, HL, LL, LH, HH, HL};
}

std::shared_ptr<Mesh> Tutorial3DMoveVoxCube::HowToCube() {
  struct Face {
    Vec3 normal, up;
    std::array<int, 4> corners;  // The vertices that take the number cell's corners LL, HL, LH and HH.
  };
  // Grouped as the number cells of NumberUvs fall: each face's four vertices take the four corners once.
  static constexpr std::array<Face, 6> kFaces{{
      {{0, 1, 0}, {0, 0, 1}, {0, 1, 2, 3}},       // front
      {{0, 0, 1}, {0, -1, 0}, {5, 4, 9, 8}},      // top
      {{0, -1, 0}, {0, 0, 1}, {7, 6, 11, 10}},    // back
      {{0, 0, -1}, {0, 1, 0}, {14, 13, 15, 12}},  // bottom
      {{-1, 0, 0}, {0, 0, 1}, {16, 19, 17, 18}},  // left
      {{1, 0, 0}, {0, 0, 1}, {20, 23, 21, 22}},   // right
  }};
  std::vector<MeshVertex> vertices(24);
  std::vector<uint32_t> indices;
  for (const Face& face : kFaces) {
    // Seen from outside, with the face's up at the top of the view.
    const Vec3 right = glm::cross(face.up, -face.normal);
    for (int corner = 0; corner < 4; ++corner) {
      const float u = static_cast<float>(corner % 2), v = static_cast<float>(corner / 2);
      MeshVertex& vertex = vertices[face.corners[corner]];
      vertex.position = face.normal * 0.5f + right * (u - 0.5f) + face.up * (v - 0.5f);
      vertex.normal = face.normal;
      vertex.uv = {u, v};
    }
    const auto [ll, hl, lh, hh] = face.corners;
    // The two triangles share the diagonal from LL to HH and wind the same way, clockwise in the
    // view described above. Turning one round would make it face inwards.
    for (const int index : {ll, hh, hl, lh, hh, ll}) indices.push_back(static_cast<uint32_t>(index));
  }
  auto mesh = std::make_shared<Mesh>();
  mesh->Set(std::move(vertices), std::move(indices));
  return mesh;
}

void Tutorial3DMoveVoxCube::OnFirstFrame() {
  s_materials.clear();
  Handle<MeshRenderer> renderer = GetNode()->GetComponent<MeshRenderer>();
  if (!renderer) {
    const auto below = GetNode()->GetComponentsInChildren<MeshRenderer>(true);
    if (!below.empty()) renderer = below.front();
  }
  if (!renderer) return;
  if (!renderer->GetMesh()) renderer->SetMesh(HowToCube());
  // A number outside the six authored colours has nothing to show: the cube keeps its look.
  if (m_colorIndex < 1 || m_colorIndex > static_cast<int>(colorsList.size())) return;
  // The mesh is held through a shared pointer and may serve other cubes, so the number and colour
  // go into a copy.
  m_mesh = std::make_shared<Mesh>(*renderer->GetMesh());
  const std::array<Vec2, 24> uvs = NumberUvs(m_colorIndex);
  const Color32 color = colorsList[m_colorIndex - 1].WithAlpha(0).ToBytes();
  for (size_t i = 0; i < m_mesh->Vertices().size(); ++i) {
    MeshVertex vertex = m_mesh->Vertices()[i];
    // Vertices past the 24 corners keep their own uvs but still take the colour.
    if (i < uvs.size()) vertex.uv = uvs[i];
    vertex.color = color;
    m_mesh->SetVertex(i, vertex);
  }
  renderer->SetMesh(m_mesh);
  if (const auto material = renderer->SharedMaterial(); material && !material->GetTexture())
    renderer->OwnMaterial()->SetTexture(VoxCubeRenderers::NumberAtlas());
}

// ---- The how-to model's view

void Tutorial3DModelView::Describe(Fields& fields) { fields("camera", m_camera)("image", m_image); }

void Tutorial3DModelView::OnLateUpdate() {
  if (!m_camera || !m_image) return;
  const Handle<Node> view = m_image->GetNode();
  const Vec3 scale = view->WorldScale();
  const Vec2 world = view->Size() * Vec2(scale);
  // Rounded up so that the texture is not smaller than the image: a height of 300.6 gives 301
  // pixels.
  const Vec2i pixels(static_cast<int>(std::ceil(world.x)), static_cast<int>(std::ceil(world.y)));
  if (pixels.x <= 0 || pixels.y <= 0) return;
  const std::shared_ptr<RenderTexture>& target = m_camera->Target();
  // Once the window has let the texture go as it closes, the view stays without one.
  if (m_made && !target) return;
  // A new texture is made on the first pass, when the image's size in pixels changes, or when the
  // image shows something other than the camera's target.
  if (!target || target->Size() != pixels || m_image->GetTexture() != target) {
    m_made = true;
    auto texture = RenderTexture::Create(pixels.x, pixels.y, kSamples);
    m_camera->SetTarget(texture);
    m_image->SetTexture(std::move(texture));
  }
  // Follows the unrounded height on each update that gets this far, even when the texture is kept.
  m_camera->SetOrthographicSize(world.y / 2);
}

}  // namespace dotloom
