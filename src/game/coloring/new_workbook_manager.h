// The 2D colouring session of the workbook scene.
#pragma once

#include <memory>

#include "base/bytes.h"
#include "engine/scene/component.h"
#include "game/coloring/image_open_type.h"
#include "game/menu/main_menu_page.h"

namespace dotloom {

class History;
class ImageInfo;
class ISavedWorkData;

// The board's run-time textures.
class NumberColoring {
 public:
  void ClearTextures() {
    // PENDING: destroy the highlight, result, grey and glitter textures.
  }
  // Cells to colour and cells coloured, as the last count of the progress found them.
  int ColoredPixCount() const {
    // PENDING: the board's count.
    return 0;
  }
  int AllPixelsCount() const {
    // PENDING: the board's count.
    return 0;
  }
  bool IsEmpty() {
    // PENDING: whether no cell of the board is coloured.
    return true;
  }
  // Takes a saved work's colour state, completion and step log.
  void ApplyFromSwd(ByteView preview, bool completed, History* history) {
    // PENDING: let the deferred start show the preview and take the step log.
  }
};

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
  NumberColoring* GetNumberColoring() {
    // PENDING: the board.
    return nullptr;
  }
};

}  // namespace dotloom
