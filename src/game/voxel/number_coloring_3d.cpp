/*
 * Turns touches on the screen into coloured cubes. TryTouchCube finds the cube under a point
 * through HitTest and, by the booster mode in force, passes it to TouchCube, Bomb or Lasso; the
 * last two call TouchCube for the cubes they reach. TouchCube applies the result and tells the
 * controller, the save and the listeners of OnColorPixel. Flags gather what happened during a
 * gesture, and OnPointerUp reads and clears them to choose between a booster offer and the events
 * that can bring an interstitial.
 */
#include "game/voxel/number_coloring_3d.h"

#include <algorithm>
#include <deque>

#include "engine/render/camera.h"
#include "engine/scene/fields.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/tasks/waits.h"
#include "engine/ui/animator.h"
#include "game/catalogue/records/image_info.h"
#include "game/coloring/booster_offer.h"
#include "game/coloring/workbook_model.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/core/main_manager.h"
#include "game/economy/unlocking_controller_window.h"
#include "game/economy/unlocking_window_mode.h"
#include "game/saves/saved_work_data.h"
#include "game/saves/saved_works_list.h"
#include "game/sdk/ads_wrapper.h"
#include "game/services/analytics_manager.h"
#include "game/services/vibro_wrapper.h"
#include "game/ui/settings/audio_manager.h"
#include "game/ui/window_manager.h"
#include "game/voxel/game_controller.h"
#include "game/voxel/import/loader_3d.h"
#include "game/voxel/new_workbook_3d.h"
#include "game/voxel/progress_manager.h"
#include "game/voxel/vox_cube_renderers.h"
#include "game/voxel/voxel_pick.h"

namespace dotloom {

DOTLOOM_COMPONENT(NumberColoring3D)

namespace {

constexpr char kLongTapTrigger[] = "Play";
constexpr int kBombPasses = 2;

// Null while there is no workbook model, which the callers treat as no booster mode being on. The
// pointer leads into the model, so it is fetched anew for each use.
SpecBoostersModel* Boosters() {
  WorkbookModel* model = WorkbookModel::Instance();
  return model ? &model->specBoostersModel : nullptr;
}

}  // namespace

void NumberColoring3D::Describe(Fields& fields) { fields("camera", cam)("longtapCircle", m_longtapCircle); }

void NumberColoring3D::OnCreate() {
  Sole<NumberColoring3D>::Register(this, IfOneLives::Replace);
  // A camera given by the scene is kept; otherwise the main camera is looked up by its node name.
  // If neither is found, HitTest finds no cube.
  if (!cam) {
    if (const Handle<Node> node = World::Find(kMainCameraName)) cam = node->GetComponent<Camera>();
  }
}

void NumberColoring3D::OnDestroy() { Sole<NumberColoring3D>::Forget(this); }

// Marks the 3 x 3 x 3 block around the centre and, on each axis, the two cells at full reach. If
// kBombSide is 5, the reach is 2: (2, 0, 0) has sum and maximum 2 and is a tip, (2, 1, 0) has sum
// 3 and is left out, and 27 + 6 = 33 cells are set.
NumberColoring3D::BombMatrix NumberColoring3D::MakeBombMatrix() {
  BombMatrix matrix{};
  constexpr int kReach = kBombSide / 2;
  for (int x = 0; x < kBombSide; ++x)
    for (int y = 0; y < kBombSide; ++y)
      for (int z = 0; z < kBombSide; ++z) {
        const Vec3i a = glm::abs(Vec3i(x, y, z) - kReach);
        const bool inner = a.x <= 1 && a.y <= 1 && a.z <= 1;
        const bool axisTip = a.x + a.y + a.z == kReach && std::max({a.x, a.y, a.z}) == kReach;
        matrix[x][y][z] = inner || axisTip;
      }
  return matrix;
}

const NumberColoring3D::BombMatrix NumberColoring3D::m_bombMatrix = MakeBombMatrix();

bool NumberColoring3D::BombPattern(Vec3i offset) {
  const Vec3i at = offset + kBombSide / 2;
  // Offsets count from the centre, so they are shifted into array indices first; one outside the
  // matrix is no part of the pattern and must not reach the lookup.
  if (glm::any(glm::lessThan(at, Vec3i(0))) || glm::any(glm::greaterThanEqual(at, Vec3i(kBombSide)))) return false;
  return m_bombMatrix[at.x][at.y][at.z] != 0;
}

VoxCubeItem* NumberColoring3D::HitTest(Vec2 screenPosition) const {
  const Handle<GameController> game = GameController::Instance();
  if (!game || !cam || !game->Model()) return nullptr;
  const MVMainChunk& chunk = game->Model()->chunk;
  const Vec3i size{chunk.sizeX, chunk.sizeY, chunk.sizeZ};
  Ray ray = cam->ScreenPointToRay(screenPosition);
  // Into the model root's space, then into grid units: cube (x, y, z) is centred on (x - size / 2 + 0.5) * edge.
  if (const Handle<Node> root = game->Renderers() ? game->Renderers()->GetNode() : nullptr) {
    // The direction is rebuilt from two transformed points because a point transform also applies
    // the root's position, which would spoil a bare direction. This point has to be taken before
    // the origin is overwritten on the next line.
    const Vec3 far = root->InverseTransformPoint(ray.At(1));
    ray.origin = root->InverseTransformPoint(ray.origin);
    ray.direction = far - ray.origin;
  }
  const Vec3 origin(MVImporter::CubeOrigin(chunk.voxelChunk));
  ray.origin += origin;
  VoxCubeItem* found = nullptr;
  VoxelPick::WalkGrid(ray, size, [&](Vec3i cell) {
    VoxCubeItem* cube = game->CubeAt(cell);
    // Returning false lets the walk go on, so the ray passes through empty cells and blocked cubes
    // to whatever lies behind them.
    if (!cube || cube->IsCubeBlocked) return false;
    // The ray stops at the first cube; one coloured right takes no touch while a colour is chosen.
    if (!(cube->isColored && Loader3D::CurrentIndex >= 0)) found = cube;
    return true;
  });
  return found;
}

bool NumberColoring3D::IsCorrectVoxel(Vec2 screenPosition) const {
  const VoxCubeItem* cube = HitTest(screenPosition);
  if (!cube) return false;
  const SpecBoostersModel* boosters = Boosters();
  // In a booster mode any cube that HitTest returns will do, whatever colour is chosen; otherwise
  // its number has to match the chosen colour.
  return (boosters && (boosters->LassoMode() || boosters->BombMode())) || cube->ColorIndex == Loader3D::CurrentIndex;
}

// Counts the attempt even when none is left. An empty stock only sets a flag, and the offer waits
// for OnPointerUp, so a stroke over many cubes does not open it again and again. The booster
// itself is spent later, in Bomb or Lasso.
bool NumberColoring3D::TryBooster(bool bomb) {
  const Handle<GameController> game = GameController::Instance();
  SpecBoostersModel* boosters = Boosters();
  if (!game || !boosters) return false;
  ++game->BustersCountInSession;
  if ((bomb ? boosters->BombCount() : boosters->LassoCount()) <= 0) {
    (bomb ? _isTryToShowBombPopup : _isTryToShowLassoPopup) = true;
    return false;
  }
  if (const Handle<ProgressManager> progress = ProgressManager::Existing()) {
    progress->GetSave([bomb](std::shared_ptr<SavedWorkData3D> work) {
      if (work) ++(bomb ? work->CountUsedBomb : work->CountUsedLasso);
    });
  }
  return true;
}

void NumberColoring3D::TryTouchCube(Vec2 screenPosition, bool isLongTap, bool isVibro) {
  VoxCubeItem* cube = HitTest(screenPosition);
  if (!cube) return;
  const SpecBoostersModel* boosters = Boosters();
  // A brush stroke reaches the cube under it at every point it passes: as on a flat picture, a booster goes off only
  // on a cube that is not coloured yet, rather than once a point over the cubes it has just coloured. One that is
  // missing still brings the offer.
  const bool alreadyColoured = isLongTap && cube->isColored;
  if (boosters && boosters->BombMode()) {
    if (alreadyColoured && boosters->BombCount() > 0) return;
    if (TryBooster(true)) Bomb(*cube, isLongTap);
    return;
  }
  if (boosters && boosters->LassoMode()) {
    if (alreadyColoured && boosters->LassoCount() > 0) return;
    if (TryBooster(false)) Lasso(*cube, isLongTap);
    return;
  }
  // Bomb and Lasso add their own cells to the long-tap tally, so only a cube coloured directly is
  // counted here, and only if TouchCube reports success.
  if (TouchCube(*cube, isVibro, true) && isLongTap) ++_longTapsUsedEventData.Cells;
}

bool NumberColoring3D::TouchCube(VoxCubeItem& cube, bool isVibro, bool isAnimate) {
  const Handle<GameController> game = GameController::Instance();
  if (!game) return false;
  const SpecBoostersModel* boosters = Boosters();
  const bool forced = boosters && (boosters->BombMode() || boosters->LassoMode());
  // Only the outcome that falls to the default goes on as progress and returns true. kEmptiedRight
  // takes back both the colour count and the cube's progress, while kEmptied clears the progress
  // alone.
  switch (cube.TouchCubeItem(forced)) {
    case VoxCubeItem::kUnchanged: return false;
    case VoxCubeItem::kRefused:
      if (isVibro) VibroWrapper::PlayVibro(VibroType::Wrong);
      OnColorPixel.Raise(false);
      return false;
    case VoxCubeItem::kEmptiedRight:
      game->OnCubeUncolored(cube.ColorIndex);
      game->SetCubeItemNoProgress(cube);
      OnColorPixel.Raise(false);
      return false;
    case VoxCubeItem::kEmptied:
      game->SetCubeItemNoProgress(cube);
      OnColorPixel.Raise(false);
      return false;
    default: break;
  }
  ++game->CubeCountInSession;
  // The cube's progress is set first, so that the completion save that the last cube brings includes it.
  game->SetCubeItemProgress(cube);
  game->OnCubeColored(cube.ColorIndex, false);
  const Handle<ProgressManager> progress = ProgressManager::Existing();
  // The first coloured cube of a work without a record asks for one. If it is not there straight
  // after the call, m_swdIsCached stays false and the next coloured cube tries again; once the
  // list has been told, it is not told again.
  if (progress && !progress->GetSaveWorkData()) progress->SaveUnwaited({});
  if (!m_swdIsCached && progress && progress->GetSaveWorkData()) {
    if (const Handle<MainManager> main = MainManager::Instance(); main && main->GetSavedWorksList()) {
      main->GetSavedWorksList()->SetLastUncomplitedSave(progress->GetSaveWorkData().get());
    }
    m_swdIsCached = true;
  }
  // Passes an index instead of the cube itself, because the animation outlives this call.
  if (isAnimate && AppData::AnimationEnabled.Get()) StartRoutine(TouchAnimation(game->IndexOf(cube)));
  if (isVibro) VibroWrapper::PlayVibro(VibroType::Right);
  OnColorPixel.Raise(true);
  _isColoredRightPixel = true;
  return true;
}

Task<> NumberColoring3D::TouchAnimation(int index) {
  co_await NextFrame();
  // The cube is looked up again after each wait, since the controller or its items may have gone
  // in the meantime and a pointer kept across a wait could dangle.
  const auto cube = [index]() -> VoxCubeItem* {
    const Handle<GameController> game = GameController::Instance();
    return game && index >= 0 && index < game->GetCubesCount() ? &game->voxCubeItems[index] : nullptr;
  };
  if (!cube()) co_return;
  const float s0 = cube()->Scale(), s1 = s0 * m_animTouchScaleDelta;
  for (const auto& [from, to, seconds] :
       {std::tuple{s0, s1, m_animTouchTimeStart}, std::tuple{s1, s0, m_animTouchTimeFinish}}) {
    const double end = Time::Now() + seconds;
    while (Time::Now() < end) {
      // Progress is one minus the share of time left: with 0.05 s left of 0.2 s, t is 0.75. A
      // duration of 0 never enters the loop, so it is not divided by.
      const float t = Clamp01(static_cast<float>(1 - (end - Time::Now()) / seconds));
      if (VoxCubeItem* item = cube()) item->SetScale(from + (to - from) * t);
      co_await NextFrame();
    }
  }
  // The loop ends without necessarily reaching t = 1, so the starting scale is restored exactly.
  if (VoxCubeItem* item = cube()) item->SetScale(s0);
}

int NumberColoring3D::Bomb(VoxCubeItem& center, bool isLongTap) {
  const Handle<GameController> game = GameController::Instance();
  if (const auto audio = AudioManager::Instance()) audio->PlayBomb();
  int count = 0;
  // The first pass takes the inner block and the second adds the tips, so colouring spreads
  // outwards. The second pass meets the inner cells again and skips those the first has coloured.
  for (int r = 1; r <= kBombPasses; ++r) {
    for (int dx = -r; dx <= r; ++dx) {
      for (int dy = -r; dy <= r; ++dy) {
        for (int dz = -r; dz <= r; ++dz) {
          if (!BombPattern({dx, dy, dz})) continue;
          VoxCubeItem* cube = game ? game->CubeAt(center.GridPosition() + Vec3i(dx, dy, dz)) : nullptr;
          if (!cube || cube->isColored || cube->IsCubeBlocked) continue;
          TouchCube(*cube, false, true);
          ++count;
        }
      }
    }
  }
  // Spent only after the touches: TouchCube asks for the booster mode at each cube and has to find
  // it still on. Lasso keeps the same order.
  if (SpecBoostersModel* boosters = Boosters()) boosters->SpendBomb();
  // A single tap is reported at once, while long-tap use is added up and goes out with
  // SendLongtapsUsedEvent.
  if (!isLongTap) {
    AnalyticsManager::Instance().BombUsed(1);
  } else {
    ++AnalyticsManager::Instance().LastInfo.LongTapBombCount;
    _longTapsUsedEventData.Cells += count;
    ++_longTapsUsedEventData.BombsUsed;
  }
  return count;
}

int NumberColoring3D::Lasso(VoxCubeItem& start, bool isLongTap) {
  const Handle<GameController> game = GameController::Instance();
  if (const auto audio = AudioManager::Instance()) audio->PlayWand();
  int count = 0;
  if (game) {
    const int number = start.ColorIndex;
    // listed keeps a cube from entering toVisit twice, and visited keeps later passes from
    // touching it again. Together they bound the fill, even where neighbours lead back to each
    // other.
    std::vector<bool> listed(game->voxCubeItems.size(), false), visited(game->voxCubeItems.size(), false);
    std::vector<int> toVisit{game->IndexOf(start)};
    listed[toVisit.front()] = true;
    // Passes over the list as it stands at each pass's start, until a pass touches nothing.
    for (bool touched = true; touched;) {
      touched = false;
      // Cubes found during a pass wait for the next one. In a row of three, the passes touch the
      // first, second and third cube in turn, and a fourth touches nothing and ends the loop.
      const size_t end = toVisit.size();
      for (size_t i = 0; i < end; ++i) {
        const int index = toVisit[i];
        if (visited[index]) continue;
        VoxCubeItem& cube = game->voxCubeItems[index];
        TouchCube(cube, false, true);
        visited[index] = true;
        touched = true;
        for (const VoxCubeNeighbor& neighbor : cube.Neighbors()) {
          if (neighbor.Item < 0 || neighbor.Item >= game->GetCubesCount() || listed[neighbor.Item]) continue;
          const VoxCubeItem& next = game->voxCubeItems[neighbor.Item];
          if (next.ColorIndex != number || next.IsCubeBlocked) continue;
          listed[neighbor.Item] = true;
          toVisit.push_back(neighbor.Item);
        }
        ++count;
      }
    }
  }
  if (SpecBoostersModel* boosters = Boosters()) boosters->SpendLasso();
  if (!isLongTap) {
    AnalyticsManager::Instance().LassoUsed(1);
  } else {
    ++AnalyticsManager::Instance().LastInfo.LongTapWandCount;
    ++_longTapsUsedEventData.WandsUsed;
    _longTapsUsedEventData.Cells += count;
  }
  return count;
}

void NumberColoring3D::OnPointerUp() {
  const Handle<GameController> game = GameController::Instance();
  if (_isTryToShowBombPopup || _isTryToShowLassoPopup) {
    const Handle<NewWorkbook3D> screen = NewWorkbook3D::Current();
    const bool interstitialDue = screen && (screen->CheckInterReady(InterstitialPlacementType::GameScreenCell) ||
                                            screen->CheckInterReady(InterstitialPlacementType::GameScreenProgress));
    // The offer opens unless the gesture also coloured a cube and an interstitial is ready. In
    // that case the events below are raised instead, and the request for the offer is dropped with
    // the flags.
    if (!_isColoredRightPixel || !interstitialDue) {
      OpenBoosterOffer(_isTryToShowBombPopup);
      // A colour completed in this gesture keeps its mark: the next lift raises its interstitial.
      _isColoredRightPixel = _isTryToShowBombPopup = _isTryToShowLassoPopup = false;
      return;
    }
  }
  if (_isColoredRightPixel && game) game->OnRightColor.Raise();
  if (game && game->IsCompletedColor) game->OnColorCompleteInterstitial.Raise();
  _isColoredRightPixel = _isTryToShowBombPopup = _isTryToShowLassoPopup = false;
  if (game) game->IsCompletedColor = false;
}

void NumberColoring3D::OpenBoosterOffer(bool bomb) {
  if (bomb) {
    // Holds back a second bomb offer until the first has been answered; the wand's offer has no
    // such guard.
    if (isAbWindow) return;
    isAbWindow = true;
  }
  const Handle<NumberColoring3D> self(this);
  // The answer is taken even when this screen has gone.
  OfferBoosters(bomb, nullptr, [self] {
    if (self) self->isAbWindow = false;
  });
}

void NumberColoring3D::ActivateLongTap(Vec2 screenPosition) {
  const Handle<GameController> game = GameController::Instance();
  if (!game || !game->LongTapIndicatorEnable || !m_longtapCircle) return;
  // The node is kept from the first activation on, so MoveLongTapCircle does nothing before then.
  // The circle is moved before its trigger is set, so the animation does not start at the previous
  // touch.
  if (!m_longtapCircleTransfrom) m_longtapCircleTransfrom = m_longtapCircle->GetNode();
  MoveLongTapCircle(screenPosition);
  m_longtapCircle->SetTrigger(kLongTapTrigger);
}

void NumberColoring3D::MoveLongTapCircle(Vec2 screenPosition) {
  const Handle<GameController> game = GameController::Instance();
  if (!game || !game->LongTapIndicatorEnable || !m_longtapCircleTransfrom) return;
  m_longtapCircleTransfrom->SetPosition({screenPosition.x, screenPosition.y, 0});
}

void NumberColoring3D::SendLongtapsUsedEvent(bool isFinished) {
  LongTapsUsedEventData& data = _longTapsUsedEventData;
  // Nothing is sent when there was no long tap and no cell. data refers to the member, so the
  // reset at the end clears the tally, and reports on pause, completion and leaving do not repeat
  // each other.
  if (data.Amount == 0 && data.Cells == 0) return;
  const Handle<GameController> game = GameController::Instance();
  const std::shared_ptr<ImageInfo> picture = game ? game->GetImageInfo() : nullptr;
  AnalyticsManager::Instance().LongtapsUsed(data.Amount, data.Cells, picture ? picture->Id : std::string(), isFinished,
                                            game ? game->MaxVoxCount : 0, game ? game->ColorsCount() : 0,
                                            data.BombsUsed, data.WandsUsed);
  data.Reset();
}

}  // namespace dotloom
