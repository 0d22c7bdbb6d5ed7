// The meta game: the world whose zones finished pictures fill.
#pragma once

#include <string>

#include "base/event.h"
#include "game/economy/game_progress.h"

namespace dotloom {

class MetaGameService {
 public:
  static inline Event<> OnActivateMeta;  // A season started.
  static inline Event<> Finished;        // The season is over.
  // Every second while a season runs, with the time it has left. PENDING: raised by the season's clock.
  static inline Event<const std::string&> TimeUpdated;

  static std::string GetTimeFormat() {
    // PENDING: the season's remaining time as text.
    return {};
  }
  static void Init() {
    // PENDING: load the season and the world.
  }
  static bool Initialized() {
    // PENDING: true once the season is loaded.
    return false;
  }
  static bool IsMetaGameActive() {
    // PENDING: whether a season is running.
    return false;
  }
  static bool TryActivateMeta(bool showPopup = true, bool skipSessionCheck = false) {
    // PENDING: start a season when one is due.
    return false;
  }
  static void OnMenuLoaded() {
    // PENDING: try to activate the season 2.05 s later.
  }
};

}  // namespace dotloom
