// The holiday event's configuration as its bundles carry it: the milestones that cut the levels into runs and what
// each grants, the scene's items, the event screen's pictures and colours, and the banner's settings. Plain records,
// with no widget; a missing key leaves 0, false or none.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/color.h"
#include "base/json.h"
#include "base/math.h"
#include "game/liveops/popups/reward_popup.h"

namespace dotloom {

class Bundle;
struct Sprite;

namespace PfhRewards {
// No picture (a negative count) and no booster. A picture count of 0 opens nothing but is not empty.
inline bool IsEmpty(const Rewards& rewards) {
  return rewards.picture < 0 && rewards.bomb == 0 && rewards.wand == 0 && rewards.cellsFinder == 0;
}
}  // namespace PfhRewards

struct Milestone {
  int milestoneNumber = 0;  // As authored; carried, not read.
  std::optional<Rewards> rewards;
  std::vector<int> difficulties;  // One entry a level: its length is the milestone's level count.
  std::vector<std::string> hideItemIds;
  std::vector<std::string> showItemIds;

  int LevelCount() const { return static_cast<int>(difficulties.size()); }
};

struct BalanceConfig {
  std::vector<Milestone> milestones;  // In play order.
  std::vector<std::string> startItemIds;
  std::string bonusPackKey;

  // Throws JsonError for a shape that is no balance.
  static BalanceConfig FromJson(const Json& json);
};

struct PfhItem {
  std::string id;
  std::shared_ptr<Sprite> sprite;
  Vec2 position;  // Scene units, from the background's centre.
  int sortingIndex = 0;
};

struct EventPreparationItemsSettings {
  std::vector<PfhItem> items;
  std::shared_ptr<Sprite> background;
};

struct UiContainer {
  std::map<std::string, std::shared_ptr<dotloom::Sprite>> spritesAtlas;
  std::string tutorialSlide2Icon, tutorialSlide3Icon, checkmarkIcon, lockIcon, presentIcon, endEventPopupIconName;
  Color inactiveColor = Color::White();
  Color activeColor = Color::White();
  bool isWhiteStatusBar = false;

  // None for a name the atlas lacks.
  std::shared_ptr<dotloom::Sprite> GetSprite(const std::string& name) const;
};

struct PfhBannerConfig {
  std::string colorTop, colorBottom;  // HTML colours.
  std::string analyticsName;
  std::string headerKey;
  std::string iconName, backgroundName;

  static PfhBannerConfig FromJson(const Json& json);
};

}  // namespace dotloom
