// The colouring session of a 2D picture: it opens the picture on the board, keeps its saved work and saves it.
#pragma once

#include "engine/scene/node.h"

namespace dotloom {

class NewWorkbookManager : public Component {
 public:
  // The session of the loaded workbook scene, or null.
  static NewWorkbookManager* Instance() {
    // PENDING: the session of the workbook scene.
    return nullptr;
  }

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
  // Saves the open work; see the session for when it writes.
  void SaveWork(bool force, bool onExit, bool isUpdatePush) {
    // PENDING: write the work with the board's preview and steps.
  }
  // Leaves the picture for the menu.
  void Exit(bool isNeedFadeIn, bool isShowInter) {
    // PENDING: save, then switch to the menu.
  }
};

}  // namespace dotloom
