// Turns the back key into the top popup's back handler or, with no popup, into the scene's back actions.
#pragma once

#include "game/core/orrin_singleton.h"

namespace dotloom {

class BackButtonManager : public OrrinSingleton<BackButtonManager> {
 public:
  void SetPause(bool pause) { _pause = pause; }
  bool IsPaused() const { return _pause; }
  void OnPopupBackButtonAction() { BackButtonAction.Raise(); }

  // Every handler runs, in the order in which they were added.
  Event<> BackButtonAction;

 protected:
  void OnUpdate() override;
  void OnDestroy() override { BackButtonAction.Clear(); }

 private:
  bool _pause = false;
};

}  // namespace dotloom
