// The progress keeper of a 3D work: it holds the work's saved record, measures the time worked, saves the work with a
// fresh 400 x 400 preview when asked and every 30 seconds while the model has coloured cubes (after a turn of the
// model that is under way then), and knows whether the work is complete. CamShot, on the save camera, renders that
// preview.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/bytes.h"
#include "base/event.h"
#include "engine/scene/node.h"
#include "engine/tasks/task.h"
#include "game/coloring/image_open_type.h"
#include "game/core/orrin_singleton.h"
#include "game/saves/saved_works_list.h"

namespace dotloom {

class Camera;
class ImageInfo;
class SavedWorkData3D;

class CamShot : public Component {
 public:
  static constexpr int kShotSize = 400;

  Event<const Bytes&> ColorPalleteComplete;

  void TakeHiResShot();
  // The shot's pixels, read back now, and what makes of them the bytes TakeHiResShot hands over, on any thread.
  std::function<Bytes()> TakeShotToEncode();
  void OnColorPalleteComplete(const Bytes& bytes) { ColorPalleteComplete.Raise(bytes); }
  Handle<Camera> Cam() const { return cam; }

  void Describe(Fields& fields) override;  // cam

 private:
  Handle<Camera> cam;
};

class ProgressManager : public OrrinSingleton<ProgressManager> {
 public:
  static constexpr float kAutosaveSeconds = 30;
  // An autosave due while the player turns the model waits for the camera to rest this long, for at most the
  // longest wait: its shot, read back from the device, holds up the frame it is taken in.
  static constexpr float kAutosaveRestSeconds = 0.5f, kAutosaveLongestWait = 10;
  using SaveHandler = Action<std::shared_ptr<SavedWorkData3D>>;

  // Null while no 3D scene runs; unlike Instance it makes none.
  static Handle<ProgressManager> Existing() { return s_live; }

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
  // The clock's save: the shot is read back now; its encoding and the writes are made in order, unwaited.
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
  Task<> KeepIndexCopy();

  static inline Handle<ProgressManager> s_live;

  std::shared_ptr<ImageInfo> info;
  Handle<CamShot> camShot;
  bool isStartSaveWork = false;
  std::shared_ptr<SavedWorkData3D> m_savedWorkData;
  float m_timer = 0;
  SaveHandler saveWaiter;
  bool completed = false;
  Routine m_periodic;
  Routine m_indexCopy;
  ImageOpenType m_imageOpenType = ImageOpenType::New;
  std::optional<std::string> m_replacedSave;  // Of a restart: the save to delete once the new one is written.
};

}  // namespace dotloom
