// What the rate-us prompt reports: each decision, the reasons it was held back, and the player's answer.
#pragma once

#include <string>
#include <vector>

#include "base/enum_names.h"
#include "game/sdk/rate_us/rate_us_logic_controller.h"
#include "game/services/corva_lune_analytics.h"

namespace dotloom {

class RateUsAnalytics {
 public:
  enum class Events { rate_us_display, rate_us_failed, rate_us_action };
  enum class Type { custom, standart };
  enum class Placement { core, dc, liveops, custom_1, custom_2, custom_3 };
  enum class Action { yes, no };

  // The events as they are sent, parameters in order and all as text.
  static CorvaLuneAnalytics DisplayEvent(int successCounter, Type type, Placement placement);
  static CorvaLuneAnalytics FailedEvent(int successCounter, Type type, Placement placement,
                                        std::vector<RateFailedReason> reasons);
  static CorvaLuneAnalytics ActionEvent(int successCounter, Type type, Placement placement, Action action);

  static void SendDisplayEvent(int successCounter, Type type, Placement placement);
  static void SendFailedEvent(int successCounter, Type type, Placement placement,
                              std::vector<RateFailedReason> reasons);
  static void SendActionEvent(int successCounter, Type type, Placement placement, Action action);

  // "[anr,crash]": sorted by number, and "[]" for none.
  static std::string ReasonsText(std::vector<RateFailedReason> reasons);
};

DOTLOOM_ENUM_NAMES(RateUsAnalytics::Events, rate_us_display, rate_us_failed, rate_us_action)
DOTLOOM_ENUM_NAMES(RateUsAnalytics::Type, custom, standart)
DOTLOOM_ENUM_NAMES(RateUsAnalytics::Placement, core, dc, liveops, custom_1, custom_2, custom_3)
DOTLOOM_ENUM_NAMES(RateUsAnalytics::Action, yes, no)

}  // namespace dotloom
