/*
 * Keeps the state of one 3D colouring game and turns each cube coloured or uncoloured into counts,
 * events and saves. SetCustomData supplies the counts, Initilized the colours and SetVoxCubeItems
 * the cubes; the restore in SetProgressOnCubes relies on all three. After that OnCubeColored and
 * OnCubeUncolored move the remaining count of a number and colorsCounter in opposite directions,
 * and completion is read off those two. A cube's index is the same in the model, voxCubeItems and
 * VoxCubeProgress, so the three must stay in step.
 */
#include "game/voxel/game_controller.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/render/camera.h"
#include "engine/scene/fields.h"
#include "engine/tasks/waits.h"
#include "game/catalogue/records/image_info.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/core/app_data/daily_milestones.h"
#include "game/core/main_manager.h"
#include "game/menu/main_menu.h"
#include "game/saves/saved_work_data.h"
#include "game/saves/saved_works_list.h"
#include "game/services/analytics_manager.h"
#include "game/services/vibro_wrapper.h"
#include "game/voxel/camera_manager_3d.h"
#include "game/voxel/custom_vox.h"
#include "game/voxel/import/loader_3d.h"
#include "game/voxel/progress_manager.h"
#include "game/voxel/vox_cube_renderers.h"

namespace dotloom {

DOTLOOM_COMPONENT(GameController)

namespace {

constexpr float kFullPercent = 100;

}  // namespace

void GameController::Describe(Fields& fields) {
  fields("cameraManager", m_cameraManager)("videoCamera", m_videoCamera)("renderers", m_renderers)(
      "longTapIndicatorEnable", LongTapIndicatorEnable);
}

void GameController::LateAwake() { Sole<GameController>::Register(this, IfOneLives::Replace); }

void GameController::OnDestroy() {
  Sole<GameController>::Forget(this);
  // The cubes were given a pointer to m_colorSettings, so they go before this object does.
  voxCubeItems.clear();
  OrrinSingleton::OnDestroy();
}

void GameController::Initilized(const VoxPalette& palette, bool startFromStartScene) {
  CountUseBomb = CountUseLasso = 0;
  // Assigned in place, so pointers that cubes hold to m_colorSettings stay valid.
  m_colorSettings = ColorSettings(palette);
  colors = m_colorSettings.colors;
  VoxLoadComplete.Raise(colors);
  StartRoutine(CheckColorsRoutine());
  isStartFromStartScene = startFromStartScene;
}

// Waits a frame before raising the first counts, after VoxLoadComplete has gone out with the
// colours. SetCustomData has to have run by then, or there is nothing to report.
Task<> GameController::CheckColorsRoutine() {
  co_await NextFrame();
  if (vox) MaxVoxCount = static_cast<int32_t>(vox->CubesCount());
  for (int number = 1; number < static_cast<int>(maxColorCount.size()); ++number) CheckColor(number, true);
}

// Index is the colour number, so there is one slot more than there are counts: {1: 5, 2: 3}
// becomes [0, 5, 3]. This relies on the numbers running from 1 without gaps. A null record leaves
// a single 0 and no counts.
void GameController::SetCustomData(std::shared_ptr<CustomVox> record) {
  maxColorCount.assign(record ? record->ColorsCount().size() + 1 : 1, 0);
  if (record) {
    for (size_t i = 0; i < maxColorCount.size(); ++i) {
      if (const auto found = record->ColorsCount().find(static_cast<int32_t>(i));
          found != record->ColorsCount().end()) {
        maxColorCount[i] = found->second;
      }
    }
  }
  // The counts go down and up in place while the player colours: a copy keeps the catalogue's record as it came.
  vox = record ? std::make_shared<CustomVox>(*record) : nullptr;
}

void GameController::SetVoxCubeItems(const VoxModelData& model) {
  if (!voxCubeItems.empty()) return;
  m_model = std::make_shared<VoxModelData>(model);
  // Sized once before Init and Build, because CubeAt hands out pointers into this vector and
  // IndexOf measures from its start; growing it later would break both.
  voxCubeItems.resize(model.cubes.size());
  for (size_t i = 0; i < model.cubes.size(); ++i) voxCubeItems[i].Init(&m_colorSettings, model.cubes[i]);
  if (m_renderers) m_renderers->Build(voxCubeItems);
}

// Asks of each colour that an unblocked cube uses whether the counts have an entry for it, since
// OnCubeColored throws without one. The amounts are not compared, and a colour used by blocked
// cubes alone may be absent.
bool GameController::IsModelUsable() const {
  if (!vox) return false;
  for (int number = 1; number <= static_cast<int>(colors.size()); ++number) {
    const bool used = std::ranges::any_of(
        voxCubeItems, [&](const VoxCubeItem& cube) { return cube.ColorIndex == number && !cube.IsCubeBlocked; });
    if (used && !vox->ColorsCount().contains(number)) return false;
  }
  return true;
}

// The pointer leads into the controller's own copy of the record, so callers count by writing
// through it. SetCustomData replaces that copy, so don't keep the pointer across it.
int32_t* GameController::Remaining(int number) {
  if (!vox) return nullptr;
  const auto found = vox->ColorsCount().find(number);
  return found == vox->ColorsCount().end() ? nullptr : &found->second;
}

int GameController::CubesCount() const { return vox ? static_cast<int>(vox->CubesCount()) : 0; }

float GameController::Progress() const {
  const int cubes = CubesCount();
  // With no record or a count of 0 the result is 0 rather than a division by zero.
  return cubes > 0 ? static_cast<float>(colorsCounter) / static_cast<float>(cubes) : 0;
}

// Notes how far the colour being left had come before switching to the new one. Choosing the
// current number again records nothing but still refreshes the highlight.
void GameController::SetCurrentIndexCollorPallete(int number, bool isFirstInitColor) {
  const int current = Loader3D::CurrentIndex;
  if (number != current) {
    if (const int32_t* remaining = Remaining(current);
        remaining && current < static_cast<int>(maxColorCount.size()) && maxColorCount[current] > 0) {
      const float total = static_cast<float>(maxColorCount[current]);
      // With 8 cubes and 3 left, (8 - 3) / 8 * 100 is 62.5 and 62 is stored. The test for a total
      // above 0 keeps this from dividing by zero.
      m_colorUse.push_back(static_cast<int32_t>(std::floor((total - *remaining) / total * kFullPercent)));
      if (!isFirstInitColor) OnChangeColor.Raise();
    }
  }
  Loader3D::CurrentIndex = number;
  SetHighLightColorInCubeItems();
}

// Counts one cube, so the caller must make sure that a cube is passed once per colouring. Number 0
// is ignored, and a number the counts lack throws before anything has changed. `onStart` marks a
// restore and holds back IsCompletedColor; the events and counts go on as in play.
void GameController::OnCubeColored(int number, bool onStart) {
  if (number <= 0) return;
  int32_t* remaining = Remaining(number);
  if (!remaining) throw std::out_of_range(fmt::format("The model counts no cubes of colour {}", number));
  --*remaining;
  // Colour numbers start at 1 and `colors` at 0, so the upper bound keeps colors[number - 1]
  // inside the list.
  if (*remaining <= 0 && number <= static_cast<int>(colors.size())) {
    m_completedColors[number] = true;
    OnColorComplete.Raise(colors[number - 1]);
    VibroWrapper::PlayVibro(VibroType::Complete);
    if (!onStart) IsCompletedColor = true;
    UpdateSequence(number);
  }
  ++colorsCounter;
  CheckColor(number, false);
  // Tested for equality, so completion comes on the very cube that reaches the total.
  if (vox && colorsCounter == vox->CubesCount()) OnModelComplete();
}

// Measures runs of colours finished in ascending order. If the last was 3, finishing 4 and then 5
// raises the level by two; finishing 7 next sets it to 0, and 8 would start counting again from
// there. The highest level reached is kept separately.
void GameController::UpdateSequence(int number) {
  const Handle<ProgressManager> progress = ProgressManager::Existing();
  const std::shared_ptr<SavedWorkData3D> work = progress ? progress->GetSaveWorkData() : nullptr;
  if (!work) return;
  if (number - work->LastSequenceIndex == 1) {
    ++work->SequenceLevel;
    work->MaxSequenceLevel = std::max(work->MaxSequenceLevel, work->SequenceLevel);
  } else {
    work->SequenceLevel = 0;
  }
  work->LastSequenceIndex = number;
}

void GameController::OnModelComplete() {
  const Handle<ProgressManager> progress = ProgressManager::Existing();
  // Marked complete before SaveShown is asked for, so that the save is requested with the work
  // already in its finished state.
  if (progress) progress->SetComplete(true);
  OnComplete.Raise();
  AnalyticsManager::Instance().CompleteImageCount();
  AppData::PolyLastImageIndex.Set(MainMenu::LastCompletedPosition);
  if (!progress) return;
  // The callback may run when this controller is gone, so it holds a handle and tests it before
  // touching any member.
  const Handle<GameController> self(this);
  progress->SaveShown(
      [self](std::shared_ptr<SavedWorkData3D> work) {
        if (!self || !work || !self->m_imageInfo) return;
        AppData::CheckDailyPicEvents(*self->m_imageInfo);
        const Handle<MainManager> main = MainManager::Instance();
        const auto store = main ? main->GetSavedWorksList() : nullptr;
        // Without a list of saved works the completion is reported as the first.
        const bool first = !store || !store->GetWasImageCompletedBefore(self->m_imageInfo->Id);
        AnalyticsManager::Instance().ImageDone(*self->m_imageInfo, self->colorsCounter, self->ColorsCount(),
                                               work->CountUsedBomb, work->CountUsedLasso, work->TimeToWork,
                                               work->MaxSequenceLevel, first, std::nullopt, std::nullopt, "3D");
      },
      true);
}

void GameController::OnCubeUncolored(int number) {
  if (number <= 0) return;
  int32_t* remaining = Remaining(number);
  if (!remaining) throw std::out_of_range(fmt::format("The model counts no cubes of colour {}", number));
  ++*remaining;
  --colorsCounter;
  // The event goes out for the first cube taken from a finished colour; clearing the flag keeps
  // the following ones silent until the colour is finished again.
  if (auto completed = m_completedColors.find(number); completed != m_completedColors.end() && completed->second) {
    completed->second = false;
    if (number <= static_cast<int>(colors.size())) OnColorUncomplete.Raise(colors[number - 1]);
  }
}

void GameController::SetCubeItemProgress(const VoxCubeItem& cube) {
  // The index comes from the cube's address, so `cube` must be an element of voxCubeItems and not
  // a copy. Before a restore has made the list, nothing is recorded.
  if (VoxCubeProgress && IndexOf(cube) < static_cast<int>(VoxCubeProgress->size()))
    (*VoxCubeProgress)[IndexOf(cube)] = true;
}

void GameController::SetCubeItemNoProgress(const VoxCubeItem& cube) {
  if (VoxCubeProgress && IndexOf(cube) < static_cast<int>(VoxCubeProgress->size()))
    (*VoxCubeProgress)[IndexOf(cube)] = false;
}

void GameController::CheckColor(int number, bool) {
  const int32_t* remaining = Remaining(number);
  if (!remaining) throw std::out_of_range(fmt::format("The model counts no cubes of colour {}", number));
  const int32_t total = number < static_cast<int>(maxColorCount.size()) ? maxColorCount[number] : 0;
  // For number 2 with 8 cubes and 3 left this raises (1, 5, 8).
  OnCheckColor.Raise(number - 1, total - *remaining, total);
}

// Brings the saved list to the model's size, replays its done cubes through OnCubeColored, then
// settles the completion flag and starts saving. Without a saved list the current one is kept, or
// a blank one made.
void GameController::SetProgressOnCubes() {
  const Handle<ProgressManager> progress = ProgressManager::Existing();
  const std::shared_ptr<SavedWorkData3D> work = progress ? progress->GetSaveWorkData() : nullptr;
  const size_t cubes = voxCubeItems.size();
  bool someNotDone = false;
  std::vector<bool> saved;
  if (work) {
    m_colorUse = work->ColorUse.value_or(std::vector<int32_t>{});
    saved = work->Progress;
    // A completed work with no per-cube list counts as fully coloured.
    if (work->Completed && saved.empty()) saved.assign(cubes, true);
  }
  if (!saved.empty()) {
    // A list from another build of the model may be short or long: what is missing is not done, what is over is
    // dropped.
    if (saved.size() < cubes) someNotDone = true;
    saved.resize(cubes, false);
    VoxCubeProgress = std::make_shared<std::vector<bool>>(std::move(saved));
    for (size_t i = 0; i < cubes; ++i) {
      VoxCubeItem& cube = voxCubeItems[i];
      if (cube.IsCubeBlocked) (*VoxCubeProgress)[i] = false;  // Buried cubes never count.
      if ((*VoxCubeProgress)[i]) {
        // A cube counts once, however often the palette asks for the restore.
        if (cube.SetProgressForCube() == 1) OnCubeColored(cube.ColorIndex, true);
      } else if (!cube.IsCubeBlocked && cube.ColorIndex != 0) {
        someNotDone = true;
      }
    }
  } else {
    if (!VoxCubeProgress) VoxCubeProgress = std::make_shared<std::vector<bool>>(cubes, false);
    someNotDone = true;
  }
  for (size_t i = 0; i < cubes; ++i) {
    // Cubes of number 0 have nothing to colour, so they are marked done. This follows the replay,
    // so the marks made here colour and count nothing.
    if (voxCubeItems[i].ColorIndex == 0) (*VoxCubeProgress)[i] = true;
  }
  // The flag is withdrawn before saving starts, so a work that was complete but now has open cubes
  // is not saved as finished.
  if (someNotDone && progress) progress->SetComplete(false);
  if (progress) progress->StartSaveProcess();
  if (m_imageInfo) {
    std::optional<std::string> placement;
    if (isStartFromStartScene) {
      placement = "launch";
      // Cleared once used, so a later restore reports no placement.
      isStartFromStartScene = false;
    }
    AnalyticsManager::Instance().ImageOpened(*m_imageInfo, CubesCount(), ColorsCount(), colorsCounter, "3D", placement);
  }
}

// An empty list means that all cubes are done. Counts are changed directly instead of through
// OnCubeColored, which would raise completion events and save again.
void GameController::ShowCompletedWork(const std::vector<bool>& progress) {
  for (size_t i = 0; i < voxCubeItems.size(); ++i) {
    VoxCubeItem& cube = voxCubeItems[i];
    const bool done = progress.empty() || (i < progress.size() && progress[i]);
    // The order matters: SetProgressForCube changes the cube, so it is reached just for done,
    // unblocked ones. Cubes of number 0 are coloured here but not counted.
    if (!done || cube.IsCubeBlocked || cube.SetProgressForCube() != 1 || cube.ColorIndex <= 0) continue;
    if (int32_t* remaining = Remaining(cube.ColorIndex)) --*remaining;
    ++colorsCounter;
  }
  VoxCubeProgress =
      std::make_shared<std::vector<bool>>(progress.empty() ? std::vector<bool>(voxCubeItems.size(), true) : progress);
  VoxCubeProgress->resize(voxCubeItems.size(), false);
}

void GameController::SetHighLightColorInCubeItems() {
  const bool bulb = AppData::BulbMode.Get();
  for (VoxCubeItem& cube : voxCubeItems) cube.SetHighLightColorByFaceCube(bulb);
}

void GameController::ChangeCamDepthPosition(float z) {
  SetTransparentColorByOffsetZ(z);
  DepthCameraChange.Raise(z);
}

void GameController::SetTransparentColorByOffsetZ(float z) {
  if (m_renderers) m_renderers->SetGray(z);
}

bool GameController::TryGetAnalyticsData(AnalyticsData& data) const {
  // Reset first, so a false result leaves zeros and not the caller's old values.
  data = {};
  if (colors.empty() || !vox) return false;
  // Filled by position, so the order must match the fields of AnalyticsData.
  data = {colorsCounter, GetDoneColorCount(), CubesCount(), ColorsCount()};
  return true;
}

// Expects the numbers to run from 1 to the size of the table. With 1, 2 and 4 the size is 3, and
// the search for 3 throws.
int GameController::GetDoneColorCount() const {
  if (!vox) return 0;
  int done = 0;
  const int count = static_cast<int>(vox->ColorsCount().size());
  for (int number = 1; number <= count; ++number) {
    const auto found = vox->ColorsCount().find(number);
    if (found == vox->ColorsCount().end())
      throw std::out_of_range("ImageInfo: " + (m_imageInfo ? m_imageInfo->Id : std::string()));
    if (found->second <= 0) ++done;
  }
  return done;
}

void GameController::DisableVideoCubes(bool completed) {
  for (VoxCubeItem& cube : voxCubeItems) cube.EnableVideoCube(false, completed);
}

void GameController::EnableVideoCube(int cube, bool completed) {
  // An index outside the model is ignored, as it is in SetCubeVisible.
  if (cube >= 0 && cube < GetCubesCount()) voxCubeItems[cube].EnableVideoCube(true, completed);
}

int GameController::CubeColorIndex(int cube) const {
  // Outside the model the answer is 0, the same as for a cube with nothing to colour.
  return cube >= 0 && cube < GetCubesCount() ? voxCubeItems[cube].ColorIndex : 0;
}

void GameController::SetCubeVisible(int cube, bool visible) {
  if (cube >= 0 && cube < GetCubesCount()) voxCubeItems[cube].SetVisible(visible);
}

VoxCubeItem* GameController::CubeAt(Vec3i position) {
  if (!m_model) return nullptr;
  const int index = m_model->CubeAt(position.x, position.y, position.z);
  // A negative index from the model, or one beyond the cubes built, gives null, so callers must
  // test the result.
  return index >= 0 && index < GetCubesCount() ? &voxCubeItems[index] : nullptr;
}

}  // namespace dotloom
