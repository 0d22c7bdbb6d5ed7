#include "game/voxel/progress_manager.h"

#include <algorithm>

#include "base/log.h"
#include "engine/render/camera.h"
#include "engine/render/renderers.h"
#include "engine/scene/fields.h"
#include "engine/scene/time.h"
#include "engine/tasks/waits.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/image_info.h"
#include "game/core/main_manager.h"
#include "game/core/storage/saves_in_order.h"
#include "game/core/storage/serializer.h"
#include "game/saves/saved_work_data.h"
#include "game/saves/saved_works_list.h"
#include "game/voxel/camera_manager_3d.h"
#include "game/voxel/game_controller.h"
#include "game/voxel/vox_cube_renderers.h"
#include "game/winscreen/free_image_saver.h"

namespace dotloom {

DOTLOOM_COMPONENT(CamShot)
DOTLOOM_COMPONENT(ProgressManager)

namespace {

std::shared_ptr<SavedWorksList> Store() {
  const Handle<MainManager> main = MainManager::Instance();
  return main ? main->GetSavedWorksList() : nullptr;
}

}  // namespace

void CamShot::Describe(Fields& fields) { fields("cam", cam); }

void CamShot::TakeHiResShot() {
  DropShotInParts();
  const Handle<FreeImageSaver> saver = FreeImageSaver::Instance();
  Bytes bytes;
  if (saver) bytes = saver->MakePngFromOurVirtualThingy(kShotSize, kShotSize, kShotSize, cam, true);
  ColorPalleteComplete.Raise(bytes);
}

std::function<Bytes()> CamShot::TakeShotToEncode() {
  DropShotInParts();
  const Handle<FreeImageSaver> saver = FreeImageSaver::Instance();
  if (!saver) return [] { return Bytes{}; };
  return [pixels = std::make_shared<const Bitmap>(saver->ShotPixels(kShotSize, cam, true))] {
    return FreeImageSaver::EncodeShot(*pixels);
  };
}

// The save camera sees only the model's save view. Its copies are drawn a share at a time, in their order, into the
// kept target, which keeps the depth between them: each cube's pixels come out as in one draw of them all.
bool CamShot::BeginShotInParts() {
  DropShotInParts();
  const Handle<FreeImageSaver> saver = FreeImageSaver::Instance();
  const Handle<GameController> game = GameController::Instance();
  const Handle<VoxCubeRenderers> view = game ? game->Renderers() : nullptr;
  const Handle<MeshRenderer> save = view ? view->SaveRenderer() : nullptr;
  if (!saver || !save || !cam) return false;
  m_copies = save->InstanceCount();
  if (m_copies <= m_mostCubesAPart) return false;
  const size_t parts = (m_copies + m_mostCubesAPart - 1) / m_mostCubesAPart;
  m_copiesAPart = (m_copies + parts - 1) / parts;
  view->HoldSaveView(true);
  m_heldView = view;
  m_drawnCopies = 0;
  m_underWay = true;
  return true;
}

std::function<Bytes()> CamShot::NextShotPart() {
  if (!m_underWay) return {};
  const Handle<FreeImageSaver> saver = FreeImageSaver::Instance();
  const Handle<MeshRenderer> save = m_heldView ? m_heldView->SaveRenderer() : nullptr;
  if (!saver || !save || save->InstanceCount() != m_copies) {
    DropShotInParts();
    return {};
  }
  const auto toEncode = [](Bitmap pixels) -> std::function<Bytes()> {
    return [shown = std::make_shared<const Bitmap>(std::move(pixels))] { return FreeImageSaver::EncodeShot(*shown); };
  };
  if (m_drawnCopies < m_copies) {
    const size_t end = std::min(m_drawnCopies + m_copiesAPart, m_copies);
    save->DrawOnlyCopies(DrawPass::CopyRange{m_drawnCopies, end});
    const bool first = m_drawnCopies == 0;
    if (first) m_partsShot = saver->FirstShotPart(kShotSize, cam, true);
    const bool drawn = first ? m_partsShot != 0 : saver->NextShotPart(m_partsShot, cam);
    save->DrawOnlyCopies(std::nullopt);
    m_drawnCopies = end;
    if (drawn) return {};
    if (!first) {
      DropShotInParts();  // Another shot took the target over.
      return {};
    }
    // A target that cannot be kept: the shot is drawn whole, from the copies held.
    std::function<Bytes()> encode = toEncode(saver->ShotPixels(kShotSize, cam, true));
    DropShotInParts();
    return encode;
  }
  // Read back a call after the last part, by when the renderer has mostly filled its pixels: reading them waits
  // for that.
  std::optional<Bitmap> pixels = saver->ShotPartsPixels(m_partsShot);
  DropShotInParts();
  return pixels ? toEncode(std::move(*pixels)) : std::function<Bytes()>();
}

void CamShot::DropShotInParts() {
  m_underWay = false;
  m_partsShot = 0;
  if (const Handle<VoxCubeRenderers> view = std::exchange(m_heldView, nullptr)) view->HoldSaveView(false);
}

void ProgressManager::LateAwake() { Sole<ProgressManager>::Register(this, IfOneLives::Replace); }

void ProgressManager::OnDestroy() {
  StopSaveProcess();
  // The shots' target is kept only while the model is open.
  if (const Handle<FreeImageSaver> saver = FreeImageSaver::Instance()) saver->ForgetShotTarget();
  Sole<ProgressManager>::Forget(this);
  OrrinSingleton::OnDestroy();
}

void ProgressManager::OnUpdate() { m_timer += Time::Delta(); }

void ProgressManager::Init(std::shared_ptr<ImageInfo> picture, Handle<Node> saveCamera,
                           std::shared_ptr<SavedWorkData3D> record, ImageOpenType openType) {
  info = std::move(picture);
  m_imageOpenType = openType;
  if (!saveCamera) {
    Log::Error("Save Camera not found!!!");
  } else {
    camShot = saveCamera->GetComponent<CamShot>();
    if (!camShot) Log::Error("CamShot not found!!!");
  }
  m_savedWorkData = std::move(record);
  completed = m_savedWorkData && m_savedWorkData->Completed;
  if (camShot) camShot->ColorPalleteComplete.AddUnique(this, &ProgressManager::OnShot);
  m_timer = 0;
}

bool ProgressManager::IsNeedToSave() const {
  const Handle<GameController> game = GameController::Instance();
  return game && (game->CubeCountInSession > 0 || game->BustersCountInSession > 0);
}

float ProgressManager::Percent() const {
  const Handle<GameController> game = GameController::Instance();
  if (!game || !game->VoxCubeProgress || game->VoxCubeProgress->empty()) return 0;
  const auto& progress = *game->VoxCubeProgress;
  return static_cast<float>(std::ranges::count(progress, true)) / static_cast<float>(progress.size());
}

void ProgressManager::SaveShot(ShotPreview preview) {
  const Handle<GameController> game = GameController::Instance();
  if (!game || !game->VoxCubeProgress) return;
  const std::shared_ptr<SavedWorksList> store = Store();
  if (!store || !info) return;
  if (m_savedWorkData) {
    m_savedWorkData->ColorUse = game->m_colorUse;
  } else if (m_imageOpenType == ImageOpenType::Restart && !isSendRestartEvent) {
    // The restarted work replaces the picture's newest save.
    isSendRestartEvent = true;
    m_replacedSave = store->LastSaveOfImageIdWithCompleted(info->Id);
  }
  m_savedWorkData = store->Save3D(info, std::move(preview), m_timer, m_savedWorkData, completed, nullptr,
                                  *game->VoxCubeProgress, onExit);
  isStartSaveWork = false;
  m_timer = 0;
  onExit = false;
  // The save it replaces goes only once the restarted work is written, so that a failed write loses nothing.
  if (m_replacedSave && m_savedWorkData) {
    const std::string replaced = *std::exchange(m_replacedSave, std::nullopt);
    if (replaced != m_savedWorkData->Id) {
      store->DeleteReplaced(replaced, info, m_savedWorkData->FullFileName(),
                            [owner = Owner(this), this](const std::string& kept) {
                              if (owner.IsAlive() && !m_replacedSave) m_replacedSave = kept;
                            });
    }
  }
}

void ProgressManager::SaveWork(SaveHandler callback, bool force) {
  saveWaiter = std::move(callback);
  const Handle<GameController> game = GameController::Instance();
  if (!game) return;
  if (game->VoxCubeProgress && (IsNeedToSave() || force)) {
    if (camShot) {
      camShot->TakeHiResShot();
    } else {
      OnShot({});
    }
  }
  if (saveWaiter) std::exchange(saveWaiter, {})(m_savedWorkData);
}

void ProgressManager::SaveShown(SaveHandler callback, bool force) {
  {
    const SavesInOrder::Unwaited unwaited;
    SaveWork({}, force);
  }
  if (callback) callback(m_savedWorkData);
}

void ProgressManager::SaveUnwaited(SaveHandler callback) {
  const Handle<GameController> game = GameController::Instance();
  if (game && game->VoxCubeProgress && IsNeedToSave()) {
    // The shot is read back here, from the device; its encoding and the writes are nobody's wait.
    const SavesInOrder::Unwaited unwaited;
    SaveShot(camShot ? ShotPreview(camShot->TakeShotToEncode()) : ShotPreview(Bytes{}));
  }
  if (callback) callback(m_savedWorkData);
}

void ProgressManager::GetSave(SaveHandler callback) {
  if (m_savedWorkData) {
    if (callback) callback(m_savedWorkData);
    return;
  }
  SaveUnwaited(std::move(callback));
}

void ProgressManager::SaveWorkWithoutShot(bool force) {
  if (!m_savedWorkData || !(IsNeedToSave() || force)) return;
  const std::shared_ptr<SavedWorksList> store = Store();
  if (!store || !info) return;
  m_savedWorkData = store->Save3D(info, m_savedWorkData->Preview, m_timer, m_savedWorkData, completed, nullptr,
                                  m_savedWorkData->Progress, onExit);
  onExit = false;
}

void ProgressManager::Autosave() {
  if (!camShot) return;
  // The shot is read back here, from the device; its encoding and the writes are nobody's wait.
  const SavesInOrder::Unwaited unwaited;
  m_shotInParts.Stop();
  if (m_savedWorkData && camShot->BeginShotInParts()) {
    // The colours are not to wait for the shot's frames: they go now, with the preview the work has.
    SaveShot(Bytes(m_savedWorkData->Preview));
    m_shotInParts = StartRoutine(FinishShotInParts());
    return;
  }
  SaveShot(camShot->TakeShotToEncode());
}

Task<> ProgressManager::FinishShotInParts() {
  while (camShot && camShot->ShotInPartsUnderWay()) {
    co_await NextFrame();
    if (!camShot) co_return;
    if (std::function<Bytes()> encode = camShot->NextShotPart()) {
      // The colours and the row went with the save the shot shows: only the work's preview is new.
      const std::shared_ptr<SavedWorksList> store = Store();
      if (store && info && m_savedWorkData) store->SavePreview3D(info, m_savedWorkData, std::move(encode));
    }
  }
  // A shot in parts that another save's shot ended is not saved: that save holds the newer colours and preview.
}

void ProgressManager::StartSaveProcess() {
  StopSaveProcess();
  m_periodic = StartRoutine(PeriodicSave());
  m_indexCopy = StartRoutine(KeepIndexCopy());
}

void ProgressManager::StopSaveProcess() {
  m_periodic.Stop();
  m_indexCopy.Stop();
  m_shotInParts.Stop();
  if (camShot) camShot->DropShotInParts();
}

// The autosave's copy of the index is kept up to date over the frames between autosaves.
Task<> ProgressManager::KeepIndexCopy() {
  while (true) {
    co_await NextFrame();
    if (const std::shared_ptr<SavedWorksList> store = Store()) store->RefreshIndexCopy();
  }
}

Task<> ProgressManager::PeriodicSave() {
  while (true) {
    co_await WaitSeconds(kAutosaveSeconds);
    const double due = Time::Now();
    const auto turning = [] {
      const Handle<CameraManager3D> camera = CameraManager3D::Instance();
      return camera && Time::Now() - camera->LastMoved() < kAutosaveRestSeconds;
    };
    while (turning() && Time::Now() - due < kAutosaveLongestWait) co_await NextFrame();
    if (isStartSaveWork) {
      isStartSaveWork = false;  // The last shot never saved: try again next time.
      continue;
    }
    const Handle<GameController> game = GameController::Instance();
    if (game && game->colorsCounter > 0 && camShot) {
      isStartSaveWork = true;
      Autosave();
    }
  }
}

}  // namespace dotloom
