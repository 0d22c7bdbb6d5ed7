// The progress keeper of a 3D work: it holds the work's saved record, measures the time worked, saves the work with a
// fresh 400 x 400 preview when asked and every 30 seconds while the model has coloured cubes (after a turn of the
// model that is under way then), and knows whether the work is complete. CamShot, on the save camera, renders that
// preview.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/bytes.h"
#include "base/event.h"
#include "engine/scene/node.h"
#include "engine/scene/sole.h"
#include "engine/tasks/task.h"
#include "game/coloring/image_open_type.h"
#include "game/core/orrin_singleton.h"
#include "game/saves/saved_works_list.h"

namespace dotloom {

class Camera;
class ImageInfo;
class SavedWorkData3D;

class VoxCubeRenderers;

class CamShot : public Component {
 public:
  static constexpr int kShotSize = 400;
  // A shot in parts draws at most this many of the model's cubes a frame: the software renderer spends about a
  // microsecond and a half on each cube's three faces in view.
  static constexpr size_t kMostCubesAPart = 3000;

  Event<const Bytes&> ColorPalleteComplete;

  // Each ends a shot in parts under way first, the model's copies then taking the colours they have now.
  void TakeHiResShot();
  // The shot's pixels, read back now, and what makes of them the bytes TakeHiResShot hands over, on any thread.
  std::function<Bytes()> TakeShotToEncode();
  void OnColorPalleteComplete(const Bytes& bytes) { ColorPalleteComplete.Raise(bytes); }
  Handle<Camera> Cam() const { return cam; }

  // The same shot in parts, for a model too large to draw in one frame: a share of its cubes a call, from the cubes
  // as they stand at Begin, for the same pixels. Begin keeps the cubes as they are, and answers false where the shot
  // is not to be drawn in parts (a small model, no model): TakeShotToEncode then. Each NextShotPart draws the next
  // share; the call after the last reads the pixels back and answers what makes the bytes, on any thread, and the
  // shot is over.
  bool BeginShotInParts();
  std::function<Bytes()> NextShotPart();
  bool ShotInPartsUnderWay() const { return m_underWay; }
  // At most this many cubes a part, from the next shot on; a model of no more is shot whole.
  void SetMostCubesAPart(size_t cubes) { m_mostCubesAPart = std::max<size_t>(cubes, 1); }
  // Ends it undrawn: the save view takes the colours it was kept from.
  void DropShotInParts();

  void Describe(Fields& fields) override;  // cam

 protected:
  void OnDestroy() override { DropShotInParts(); }

 private:
  Handle<Camera> cam;
  bool m_underWay = false;
  uint64_t m_partsShot = 0;  // The saver's number of the shot in parts, once its first part is drawn.
  Handle<VoxCubeRenderers> m_heldView;
  size_t m_mostCubesAPart = kMostCubesAPart;
  size_t m_copies = 0, m_drawnCopies = 0, m_copiesAPart = 0;
};

class ProgressManager : public OrrinSingleton<ProgressManager> {
 public:
  static constexpr float kAutosaveSeconds = 30;
  // An autosave due while the player turns the model waits for the camera to rest this long, for at most the
  // longest wait: its shot, read back from the device, holds up the frame it is taken in.
  static constexpr float kAutosaveRestSeconds = 0.5f, kAutosaveLongestWait = 10;
  using SaveHandler = Action<std::shared_ptr<SavedWorkData3D>>;

  // Null while no 3D scene runs; unlike Instance it makes none.
  static Handle<ProgressManager> Existing() { return Sole<ProgressManager>::Get(); }

  using OrrinSingleton::Init;
  void Init(std::shared_ptr<ImageInfo> picture, Handle<Node> saveCamera, std::shared_ptr<SavedWorkData3D> record,
            ImageOpenType openType);
  void StartSaveProcess();
  void StopSaveProcess();
  // Saves with a new shot when there is something to save or `force`, then calls back with the record.
  void SaveWork(SaveHandler callback, bool force);
  void SaveWork(bool force) { SaveWork({}, force); }
  // As SaveWork, for the saves the player does not wait for (leaving, completing): the shot and the record are current
  // at once, for the win window and the menu; the files are written in order on the writer.
  void SaveShown(SaveHandler callback, bool force);
  // A save in play that nobody waits for, as the first cube's: the shot is read back now, and its encoding and the
  // writes are made in order; the record is current when `callback` is called.
  void SaveUnwaited(SaveHandler callback);
  // The record at once when there is one, else after a first save, written in order.
  void GetSave(SaveHandler callback);
  // The clock's save: the colours and the rest are saved now, and its encoding and the writes are made in order,
  // unwaited. The shot of a large model is drawn over the next frames, and the preview saved again once it is read
  // back: till then the work keeps its last preview. A save with a shot in between takes its place.
  void Autosave();
  // Saves the record's own preview and progress again.
  void SaveWorkWithoutShot(bool force);

  void SetComplete(bool value) { completed = value; }
  bool IsCompleted() const { return completed; }
  const std::shared_ptr<SavedWorkData3D>& GetSaveWorkData() const { return m_savedWorkData; }
  const std::shared_ptr<SavedWorkData3D>& LoadProgressTest() const { return m_savedWorkData; }
  const std::shared_ptr<ImageInfo>& GetImageInfo() const { return info; }
  ImageOpenType GetImageOpenType() const { return m_imageOpenType; }
  bool IsNeedToSave() const;
  float Percent() const;
  float Timer() const { return m_timer; }

  bool onExit = false;  // The next save is made on leaving the work.
  bool isSendRestartEvent = false;

 protected:
  void LateAwake() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void OnShot(const Bytes& bytes) { SaveShot(bytes); }
  void SaveShot(ShotPreview preview);
  Task<> PeriodicSave();
  Task<> FinishShotInParts();
  Task<> KeepIndexCopy();

  std::shared_ptr<ImageInfo> info;
  Handle<CamShot> camShot;
  bool isStartSaveWork = false;
  std::shared_ptr<SavedWorkData3D> m_savedWorkData;
  float m_timer = 0;
  SaveHandler saveWaiter;
  bool completed = false;
  Routine m_periodic;
  Routine m_indexCopy;
  Routine m_shotInParts;
  ImageOpenType m_imageOpenType = ImageOpenType::New;
  std::optional<std::string> m_replacedSave;  // Of a restart: the save to delete once the new one is written.
};

}  // namespace dotloom
