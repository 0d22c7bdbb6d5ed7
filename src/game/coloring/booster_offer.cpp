/*
 * Opens the unlocking window for bombs or lassos and deals with its answer in one callback, which
 * either adds the purchase to the workbook's boosters or closes the window.
 */
#include "game/coloring/booster_offer.h"

#include <string>
#include <utility>

#include "game/coloring/workbook_model.h"
#include "game/economy/unlocking_controller_window.h"
#include "game/ui/window_manager.h"

namespace dotloom {

void OfferBoosters(bool bomb, std::function<bool()> wanted, std::function<void()> ended) {
  const Handle<WindowManager> windows = WindowManager::Instance();
  const Handle<UnlockingControllerWindow> window = windows ? windows->OpenUnlockingWindow() : nullptr;
  if (!window) {
    if (ended) ended();
    return;
  }
  window->Init(
      [bomb, window, wanted = std::move(wanted), ended = std::move(ended)](bool success, int count,
                                                                           const std::string& reason) {
        // Asked before anything else: when the screen no longer takes the answer, no booster is
        // added, the window is not closed from here and ended does not run.
        if (wanted && !wanted()) return;
        WorkbookModel* model = WorkbookModel::Instance();
        if (!success) {
          if (const Handle<WindowManager> manager = WindowManager::Instance()) manager->CloseMe(window);
        } else if (model) {
          model->specBoostersModel.AddOffered(bomb, count, reason);
        }
        if (ended) ended();
      },
      bomb ? UnlockingWindowMode::BombAuto : UnlockingWindowMode::LassoAuto);
}

}  // namespace dotloom
