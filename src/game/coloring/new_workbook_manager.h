// The 2D colouring session of the workbook scene: it opens the picture on the board, keeps its saved work and saves it.
#pragma once

#include <memory>
#include <vector>

#include "engine/scene/component.h"
#include "game/coloring/image_open_type.h"
#include "game/coloring/number_coloring.h"
#include "game/menu/main_menu_page.h"

namespace dotloom {

class ImageInfo;
class ISavedWorkData;

class NewWorkbookManager : public Component {
 public:
  static Handle<NewWorkbookManager> Instance() {
    // PENDING: the session of the loaded workbook scene.
    return nullptr;
  }

  void Init(std::shared_ptr<ImageInfo> imageInfo, ImageOpenType openType, std::shared_ptr<ISavedWorkData> savedWork,
            bool isStartFromStartScene) {
    // PENDING: fetch the picture, build the board and open the game screen.
  }
  void Exit(bool isNeedFadeIn, bool isShowInter, MainMenuPage page) {
    // PENDING: save the work and switch to the menu.
  }
  void SaveWork(bool force, bool onExit, bool isUpdatePush) {
    // PENDING: save the open work.
  }
  // The board of the session's scene.
  NumberColoring* GetNumberColoring() { return NumberColoring::Instance().Get(); }

  bool IsMeditateMode() const {
    // PENDING: the scene's meditate setting.
    return false;
  }
  bool IsBlockedZoomInput() const {
    // PENDING: whether a tutorial holds the zoom.
    return false;
  }
  // True when the double-tap tutorial took the zoom event (and zoomed itself).
  bool TryToZoomEventOnDoubleTapTutorial() {
    // PENDING: let the double-tap tutorial take the zoom.
    return false;
  }
  bool HasSavedWork() const {
    // PENDING: whether the work has been saved once.
    return false;
  }
  bool IsSavedWorkCompleted() const {
    // PENDING: whether the open work is completed.
    return false;
  }
  // The work, created when missing, counts one more bomb or lasso. True while such uses are still saved at once: when
  // the work was just created or the booster has been used at most 4 times on it.
  bool CountBoosterUse(bool bomb) {
    // PENDING: CountUsedBomb or CountUsedLasso of the saved work.
    return false;
  }
  // One more attempt at an event picture, saved at once.
  void AddEventAttempt() {
    // PENDING: AttemptsCount of the saved work, then a forced save as on exit without refreshing notifications.
  }
  // The board's figures for the completion report: bombs, lassos and seconds spent on the work.
  struct WorkFigures {
    int CountUsedBomb = 0, CountUsedLasso = 0, TimeToWork = 0;
  };
  WorkFigures GetWorkFigures() const {
    // PENDING: read them from the saved work.
    return {};
  }
  // The saved work's record of how far each colour was when the player switched away from it.
  std::vector<int> SavedColorUse() const {
    // PENDING: ColorUse of the saved work, empty when it has none.
    return {};
  }
  // The first right colouring of the session makes this work the last unfinished one.
  void CacheLastUncompletedSave() {
    // PENDING: register the work with the saved-works store.
  }

  bool DisableSaveOnPause = false;  // Leaving the app does not save the work while it is set.
  bool FilterChanged = false;       // The win window changed the work's filter.
};

}  // namespace dotloom
