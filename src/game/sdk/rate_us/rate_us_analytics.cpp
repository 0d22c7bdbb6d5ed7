/*
 * Turns each outcome of the rate-us prompt into an analytics event. Every Send method builds its
 * event with the matching event method, so an event can also be built without being sent. All
 * three kinds start in Begin, which adds the success counter first. Events, types, placements,
 * actions and reasons are written by their enumerator names, so renaming an enumerator changes
 * what is reported.
 */
#include "game/sdk/rate_us/rate_us_analytics.h"

#include <algorithm>

#include "base/strings.h"

namespace dotloom {

namespace {

CorvaLuneAnalytics Begin(RateUsAnalytics::Events event, int successCounter) {
  // The event is moved into the return value, since the object the chain works on does not outlive
  // this statement.
  return std::move(
      CorvaLuneAnalytics::Create(EnumName(event)).AddParam("game_number_complete", std::to_string(successCounter)));
}

}  // namespace

// Takes the list by value, so sorting leaves the caller's order alone. Duplicates stay: two crash
// reasons give "[crash,crash]".
std::string RateUsAnalytics::ReasonsText(std::vector<RateFailedReason> reasons) {
  std::ranges::stable_sort(reasons);
  std::vector<std::string> names;
  for (const RateFailedReason reason : reasons) names.push_back(EnumName(reason));
  return "[" + Join(names, ",") + "]";
}

CorvaLuneAnalytics RateUsAnalytics::DisplayEvent(int successCounter, Type type, Placement placement) {
  CorvaLuneAnalytics event = Begin(Events::rate_us_display, successCounter);
  event.AddParam("type", EnumName(type))
      .AddParam("placement", EnumName(placement))
      .AddParam("module_ver", RateUsConstants::ModuleVersion);
  return event;
}

CorvaLuneAnalytics RateUsAnalytics::FailedEvent(int successCounter, Type type, Placement placement,
                                                std::vector<RateFailedReason> reasons) {
  // The reasons go in right after the counter, ahead of the type.
  CorvaLuneAnalytics event = Begin(Events::rate_us_failed, successCounter);
  event.AddParam("reason", ReasonsText(std::move(reasons)))
      .AddParam("type", EnumName(type))
      .AddParam("placement", EnumName(placement))
      .AddParam("module_ver", RateUsConstants::ModuleVersion);
  return event;
}

CorvaLuneAnalytics RateUsAnalytics::ActionEvent(int successCounter, Type type, Placement placement, Action action) {
  CorvaLuneAnalytics event = Begin(Events::rate_us_action, successCounter);
  // Here the action stands between the type and the placement.
  event.AddParam("type", EnumName(type))
      .AddParam("action", EnumName(action))
      .AddParam("placement", EnumName(placement))
      .AddParam("module_ver", RateUsConstants::ModuleVersion);
  return event;
}

void RateUsAnalytics::SendDisplayEvent(int successCounter, Type type, Placement placement) {
  DisplayEvent(successCounter, type, placement).Send(false);
}

void RateUsAnalytics::SendFailedEvent(int successCounter, Type type, Placement placement,
                                      std::vector<RateFailedReason> reasons) {
  FailedEvent(successCounter, type, placement, std::move(reasons)).Send(false);
}

void RateUsAnalytics::SendActionEvent(int successCounter, Type type, Placement placement, Action action) {
  ActionEvent(successCounter, type, placement, action).Send(false);
}

}  // namespace dotloom
