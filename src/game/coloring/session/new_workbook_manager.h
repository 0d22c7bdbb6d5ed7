// The colouring session of a 2D picture: from the moment the main manager hands the picture over until the workbook
// scene is left, it fetches the picture, has the board built and the saved work applied, queues the start popups,
// opens the game screen, saves every 30 s, on pause and on exit, and leaves for the menu or the meta game.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/event.h"
#include "engine/scene/node.h"
#include "engine/tasks/task.h"
#include "game/coloring/image_open_type.h"
#include "game/coloring/number_coloring.h"
#include "game/menu/main_menu_page.h"

namespace dotloom {

class CameraManager;
class ColorsPanel;
class CurrentColorModel;
class ImageInfo;
class ISavedWorkData;
class SavedWorkData;
class Texture;
class TutorialDoubleTap;

// What a save of the session's work does: force saves a work that has no change since the last save, onExit marks
// the save made on leaving, isUpdatePush refreshes the reminders that show the work, previewNow is as SaveWork says.
struct WorkSave {
  bool force = false;
  bool onExit = false;
  bool isUpdatePush = true;
  bool previewNow = false;
};
// The save in play and on leaving the scene: only when something changed, with the reminders refreshed.
inline constexpr WorkSave kSaveIfChanged{};

class NewWorkbookManager final : public Component {
 public:
  enum class ExitStatus { None = 0, Error = 1 };

  static constexpr float kAutosaveSeconds = 30;
  static constexpr float kPictureTimeLimit = 10;
  static constexpr float kStartInterDelay = 0.1f;
  static constexpr float kAfterStartInter = 1;

  // Null while no workbook scene runs.
  static Handle<NewWorkbookManager> Instance();

  bool DisableSaveOnPause = false;
  bool IsMeditateMode_ = false;
  bool isPalette_scroll = false;
  bool isBoosters_show = false;
  bool IsBlockedInput = false;
  bool IsBlockedZoomInput_ = false;
  bool IsBlockedDoubleTapInput = false;
  bool FilterChanged = false;
  // Handlers replace the way out to the menu or the meta game, and the meta game after a completion.
  Event<ExitStatus> ExitOverrideAction;
  Event<> ShowWinScreenOverrideAction;

  void Init(std::shared_ptr<ImageInfo> imageInfo, ImageOpenType imageOpenType,
            std::shared_ptr<ISavedWorkData> savedWorkData, bool isStartFromStartScene);
  // Saves when there is something to save; answers the session's work, none before the first save.
  // previewNow: encode the preview at the call, also for a save written in order.
  std::shared_ptr<ISavedWorkData> SaveWork(bool force, bool onExit, bool isUpdatePush, bool previewNow = false);
  std::shared_ptr<ISavedWorkData> SaveWork(const WorkSave& save) {
    return SaveWork(save.force, save.onExit, save.isUpdatePush, save.previewNow);
  }
  // The same, for a save made in play that the player does not wait for (the autosave, the first coloured cell, the
  // first booster uses): the work and the index are written in order on the thread of in-order writes, as they were
  // at the call. The session's work and rows are as after a save made at once.
  std::shared_ptr<ISavedWorkData> SaveUnwaited(bool force);
  // The same for the saves on leaving the picture (onExit) and on completing it, whose preview is shown straight
  // after, by the menu's cells and the win window: it is encoded here, and the work's record is current at once.
  // On leaving, the cloud hears of the work once its files are written.
  std::shared_ptr<ISavedWorkData> SaveShown(bool force, bool onExit);
  // `saved` is true when the session had no work yet; with `isNeedSave` it saves first then.
  std::shared_ptr<ISavedWorkData> GetSavedWork(bool& saved, bool isNeedSave);
  std::shared_ptr<ISavedWorkData> GetSavedWork() const { return m_savedWorkData; }
  void Exit(bool isNeedFadeIn, bool isShowInter, MainMenuPage forcePage = MainMenuPage::None);
  void ForceOpenBoost();
  // True when the double-tap tutorial took the zoom gesture over.
  bool TryToZoomEventOnDoubleTapTutorial();
  bool IsShowWinScreenActionOverriden() const { return ShowWinScreenOverrideAction.ListenerCount() > 0; }
  void RaiseShowWinScrenOverrideAction() { ShowWinScreenOverrideAction.Raise(); }
  void OnWorkbookWindowOpened();

  Handle<CameraManager> GetCameraManager() const { return m_cameraManager; }
  Handle<NumberColoring> GetNumberColoringHandle() const { return m_numberColoring; }
  // Null until the scene's board exists.
  NumberColoring* GetNumberColoring() const { return m_numberColoring.Get(); }
  const std::shared_ptr<ImageInfo>& GetImageInfo() const { return m_imageInfo; }
  const std::string& StartedFromScreen() const { return m_startedFromScreen; }
  const std::shared_ptr<Texture>& MTex() const { return m_tex; }
  Handle<dotloom::TutorialDoubleTap> TutorialDoubleTap() const { return _tutorialDoubleTap; }
  bool IsNeedToSave() const;

  bool IsMeditateMode() const { return IsMeditateMode_; }
  bool IsBlockedZoomInput() const { return IsBlockedZoomInput_; }
  bool HasSavedWork() const { return m_savedWorkData != nullptr; }
  bool IsSavedWorkCompleted() const;

  static constexpr int kBoosterUsesSavedAtOnce = 4;
  // The work, created when missing, counts one more bomb or lasso. True while such uses are still saved each time:
  // when the work was just created or the booster has been used at most four times on it.
  bool CountBoosterUse(bool bomb);
  // One more attempt at an event picture, saved at once.
  void AddEventAttempt();
  // The work's figures for the completion report.
  struct WorkFigures {
    int CountUsedBomb = 0, CountUsedLasso = 0, TimeToWork = 0;
  };
  WorkFigures GetWorkFigures() const;
  // The saved work's record of how far each colour was when the player switched away from it; empty without one.
  std::vector<int> SavedColorUse() const;
  // The first right colouring of the session makes this work the last unfinished one.
  void CacheLastUncompletedSave();

  // numberColoring, cameraManager, meditate
  void Describe(Fields& fields) override;

 private:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnPause(bool paused) override;
  void OnDestroy() override;

  Task<> StartInterRoutine();
  Task<> PictureRequestRoutine();
  void OnPictureAnswer(std::shared_ptr<Texture> texture);
  Task<> BoardRoutine();
  void OpenImage();
  void EnqueueStartPopups();
  void OnDoubleTapTutorialOpened(Handle<dotloom::TutorialDoubleTap> window);
  Task<> AutosaveRoutine();
  Task<> KeepIndexCopyRoutine();
  Task<> LeaveRoutine(bool isNeedFadeIn, bool isShowInter, MainMenuPage forcePage);
  void OnCurrentColorChangedHandler(CurrentColorModel& model, bool changed);
  void OnColorPageIndexOpened(int index);
  void RemoveHandlers();

  bool _isShowedTutorialDoubleTap = false;
  Handle<ColorsPanel> _colorPanel;
  bool _isStartFromStartScene = false;
  Handle<dotloom::TutorialDoubleTap> _tutorialDoubleTap;
  bool isSendRestartEvent = false;
  std::optional<std::string> m_replacedSave;  // The picture's save that the restart replaces, once written.
  bool m_doubleTapQueued = false;             // The palette then starts with no colour selected.
  bool m_newBoosterPopupShown = false;        // The palette then starts on its booster page.
  std::shared_ptr<ImageInfo> m_imageInfo;
  ImageOpenType m_imageOpenType = ImageOpenType::New;
  std::shared_ptr<ISavedWorkData> m_savedWorkData;
  std::shared_ptr<Texture> m_tex;
  bool m_stopInit = true;
  float m_timer = 0;
  bool m_enableSave = false;
  std::string m_startedFromScreen;
  Handle<NumberColoring> m_numberColoring;
  Handle<CameraManager> m_cameraManager;
};

}  // namespace dotloom
