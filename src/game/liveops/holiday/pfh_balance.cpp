/*
 * Turns parsed JSON into the holiday event's balance and banner records, and looks up sprites by
 * name for the event's screens. Both FromJson functions reject a root that is not an object by
 * throwing JsonError, so their callers must be ready to catch it. Below the root, absent keys fall
 * back to defaults through the small helpers.
 */
#include "game/liveops/holiday/pfh_balance.h"

#include "engine/render/sprite.h"

namespace dotloom {
namespace {

template <class T>
T Value(const Json& json, std::string_view key, T fallback = {}) {
  return GetMember<T>(json, key).value_or(std::move(fallback));
}

std::vector<std::string> Texts(const Json& json, std::string_view key) {
  const Json* list = FindMember(json, key);
  if (list == nullptr || list->is_null()) return {};
  return list->get<std::vector<std::string>>();
}

Rewards RewardsFromJson(const Json& json) {
  // A missing picture count reads as 0, and PfhRewards::IsEmpty asks for a negative one, so a
  // reward counts as empty only when its picture count is authored below 0.
  return {.picture = Value<int>(json, "picture"),
          .bomb = Value<int>(json, "bomb"),
          .wand = Value<int>(json, "wand"),
          .cellsFinder = Value<int>(json, "cellsFinder")};
}

}  // namespace

BalanceConfig BalanceConfig::FromJson(const Json& json) {
  if (!json.is_object()) throw JsonError("a balance is an object");
  BalanceConfig config;
  config.startItemIds = Texts(json, "startItemIds");
  config.bonusPackKey = Value<std::string>(json, "bonusPackKey");
  if (const Json* milestones = FindMember(json, "milestones"); milestones && milestones->is_array()) {
    for (const Json& entry : *milestones) {
      Milestone milestone{.milestoneNumber = Value<int>(entry, "milestoneNumber"),
                          .hideItemIds = Texts(entry, "hideItemIds"),
                          .showItemIds = Texts(entry, "showItemIds")};
      // Without a rewards object the optional stays unset, and CompleteMilestone then passes a
      // null reward to ApplyReward.
      if (const Json* rewards = FindMember(entry, "rewards"); rewards && rewards->is_object()) {
        milestone.rewards = RewardsFromJson(*rewards);
      }
      if (const Json* levels = FindMember(entry, "difficulties"); levels && levels->is_array()) {
        // The number of entries decides the milestone's length: a list of 1, 1, 2 makes three
        // levels, so the third CompleteImage finishes it.
        for (const Json& level : *levels) milestone.difficulties.push_back(RequireAs<int>(level));
      }
      config.milestones.push_back(std::move(milestone));
    }
  }
  return config;
}

std::shared_ptr<Sprite> UiContainer::GetSprite(const std::string& name) const {
  const auto found = spritesAtlas.find(name);
  return found == spritesAtlas.end() ? nullptr : found->second;
}

PfhBannerConfig PfhBannerConfig::FromJson(const Json& json) {
  if (!json.is_object()) throw JsonError("a banner's settings are an object");
  return {.colorTop = Value<std::string>(json, "colorTop"),
          .colorBottom = Value<std::string>(json, "colorBottom"),
          .analyticsName = Value<std::string>(json, "analyticsName"),
          .headerKey = Value<std::string>(json, "headerKey"),
          .iconName = Value<std::string>(json, "iconName"),
          .backgroundName = Value<std::string>(json, "backgroundName")};
}

}  // namespace dotloom
