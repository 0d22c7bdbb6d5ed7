// Where the game's own links and the taps on its notifications come in.
#pragma once

#include <map>
#include <string>

#include "base/enum_names.h"
#include "base/event.h"

namespace dotloom {

enum class EntryPoint { Default = 0, Meta = 1, Liveops = 2, MetaOrLiveops = 3, Library = 4, Ops = 5 };
DOTLOOM_ENUM_NAMES(EntryPoint, Default, Meta, Liveops, MetaOrLiveops, Library, Ops)

class NotificationsAndDeepLinksReceiver {
 public:
  // PENDING: set from the deep link or notification that opened the game.
  static inline dotloom::EntryPoint EntryPoint = dotloom::EntryPoint::Default;
  // The last deep link's parameters.
  static inline std::map<std::string, std::string> LastDeeplinkData;
  // A pack and a picture id.
  static inline Event<const std::string&, const std::string&> OnNewBonusOpened;

  // Runs the bonus link's handler as if the link had opened the game.
  static void DebugGetBonus(const std::string& link) {
    // PENDING: hand the link to the bonus handler.
  }
};

}  // namespace dotloom
