// Checks the themed event against the catalogue and ships it dated to the bake's month.
#include <fmt/format.h>
#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "bake/bake.h"
#include "bake/sources.h"
#include "base/calendar_month.h"
#include "game/core/app_paths_config.h"
#include "game/liveops/themed_event.h"

namespace dotloom::bake {
namespace {

constexpr char kSource[] = "content/events/themed.json";

// One missing pack or picture leaves the event unbound in the game, so every name it gives must be published.
void CheckAgainstCatalogue(const EventInfo& event, const Catalogue& catalogue) {
  std::set<std::string> packs;
  std::set<std::string> bonusIds;
  for (const PictureFacts& picture : catalogue.pictures) {
    if (picture.kind != PictureKind::Bonus) continue;
    packs.insert(picture.pack);
    bonusIds.insert(picture.id);
  }
  const auto require = [](bool holds, const std::string& what) {
    if (!holds) throw std::runtime_error(fmt::format("{}: {}", kSource, what));
  };
  require(packs.contains(event.RewardPack), "no bonus pack " + event.RewardPack);
  require(bonusIds.contains(event.IconId), "no bonus picture " + event.IconId);
  for (const EventStage& stage : event.Stages) {
    for (const EventTarget& target : stage.Targets) {
      require(packs.contains(target.TargetBonusPack), "no bonus pack " + target.TargetBonusPack);
      // Despite its name, RewardBonusPack holds picture ids, so it is checked against the ids and
      // not the packs.
      for (const std::string& id : target.TargetRewards.RewardBonusPack) {
        require(bonusIds.contains(id), "no bonus picture " + id);
      }
    }
  }
}

}  // namespace

void PlanThemedEvent(Bake& bake) {
  Json definition = ParseJson(ReadSource(bake.source / kSource));
  try {
    CheckAgainstCatalogue(*EventInfo::FromJson(definition), bake.catalogue);
  } catch (const std::invalid_argument& error) {
    throw std::runtime_error(fmt::format("{}: {}", kSource, error.what()));
  }
  // Changes the definition in place, so it has to come before the writing below. The day is turned
  // into seconds first: day 19723 since 1970 becomes 1704067200, which falls in January 2024.
  DateThemedEvent(
      definition,
      CalendarMonth::Of(DateTime::FromUnixSeconds(std::chrono::sys_seconds(bake.today).time_since_epoch().count())));
  bake.outputs.AddBytes(std::string("data/") + AppPathsConfig::EventFile, ToBytes(ToJsonText(definition, true)));
}

}  // namespace dotloom::bake
