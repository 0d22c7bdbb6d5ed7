// The themed event's definition, the player's place in its stages, and the arithmetic both are read with. Knows no
// widget: a picture counts as completed through the function that the caller hands in.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "base/nrbf/codecs.h"

namespace dotloom {

class ImageInfo;

using ImageRefs = std::vector<std::shared_ptr<ImageInfo>>;
// How many of these pictures have a work that is or once was completed.
using CompletedCount = std::function<int(const std::vector<std::string>& ids)>;

enum class EventCore { Default = 0 };

// The definition's records keep their field names and order in the copy saved of it.
struct EventReward {
  static constexpr std::string_view kClassName = "EventReward";
  void Describe(Nrbf::Members& members);

  std::vector<std::string> RewardBonusPack;  // Picture ids opened by the reward.
  std::vector<int32_t> RewardBoosters;       // Bombs, wands, then cell finders when a third is given.

  int Bombs() const { return RewardBoosters.empty() ? 0 : RewardBoosters[0]; }
  int Wands() const { return RewardBoosters.size() < 2 ? 0 : RewardBoosters[1]; }
  int CellsFinders() const { return RewardBoosters.size() < 3 ? 0 : RewardBoosters[2]; }
};

struct EventTarget {
  static constexpr std::string_view kClassName = "EventTarget";
  void Describe(Nrbf::Members& members);

  ImageRefs TargetImagePack;  // Bound from the catalogue, never read from the definition.
  EventReward TargetRewards;
  std::string TargetBonusPack;
};

struct EventStage {
  static constexpr std::string_view kClassName = "EventStage";
  void Describe(Nrbf::Members& members);

  std::vector<EventTarget> Targets;
};

// The bar and the rewards popup have a box for each target, so a stage holds this many.
inline constexpr int kTargetsInStage = 3;
// A reward names at least bombs and wands.
inline constexpr size_t kLeastBoosterCounts = 2;

struct EventInfo {
  static constexpr std::string_view kClassName = "EventInfo";
  void Describe(Nrbf::Members& members);

  std::vector<EventStage> Stages;
  std::string TimeToStart;  // Local time as "MM/dd/yyyy HH:mm:ss".
  std::string TimeToFinish;
  std::string NameEvent;  // Begins every stored key of the event, and so is a safe file name.
  std::string TimeToBanner;
  EventCore EventType = EventCore::Default;
  std::string AnalyticsEvents;  // The event's id in analytics.
  std::string IconId;
  std::string RewardPack;
  std::string ColorPanel;
  std::string ColorBack;  // The event's backgrounds, as "#RRGGBB".
  std::string ColorGradientTop;
  std::string ColorGradientBottom;
  std::string TitleStartEventKey;
  std::string TitleCompletePanelEventKey;
  // The text keys of the five reminders, a title and a message each.
  std::string eventPush1Title, eventPush1Message, eventPush2Title, eventPush2Message, eventPush3Title,
      eventPush3Message, eventPush4Title, eventPush4Message, eventPush5Title, eventPush5Message;

  const std::vector<EventTarget>& GetTargets(int stage) const { return Stages.at(stage).Targets; }
  const EventTarget& GetTarget(int stage, int target) const { return GetTargets(stage).at(target); }
  const EventReward& GetRewards(int stage, int target) const { return GetTarget(stage, target).TargetRewards; }
  // Every picture of the stage, target by target.
  ImageRefs GetImageInStage(int stage) const;
  int GetCountImageInStage(int stage) const;

  // Throws std::invalid_argument for a definition that the event could not be played with: no stages, a stage
  // without its three targets, a reward without its booster counts, or a name that is no safe file name.
  static std::shared_ptr<EventInfo> FromJson(const Json& json);
  Json ToJson() const;
};

std::vector<std::string> IdsOf(const ImageRefs& pictures);
// Event pictures' ids begin with fourteen digits, their day and time: the largest number comes first. An id that
// does not begin so goes last, and ties keep their order.
void SortNewestEventIdFirst(ImageRefs& pictures);

// Where the player stands in the stages.
class EventProgress {
 public:
  EventProgress(std::shared_ptr<const EventInfo> info, CompletedCount completed, bool isForceUpdate);

  // The pictures open to play: every stage up to the first that is not complete. With `forceUpdate` false the last
  // answer stands. None while a target has no pictures bound.
  std::optional<ImageRefs> UpdateProgress(bool forceUpdate);

  int CurrentStage = 0;
  int CurrentTarget = 0;  // Targets passed over every stage.
  int CurrentTargetInStage = 0;
  // The pictures of every target up to the current one, by stage and target.
  std::map<int, std::map<int, ImageRefs>> DicImages;

 private:
  bool IsEventComplete() const;

  std::shared_ptr<const EventInfo> _eventInfo;
  CompletedCount m_completed;
  std::optional<ImageRefs> _listImages;
};

namespace EventHelper {
// The filled share, 0 to 1, of the current target of the current stage; `before` leaves out the newest picture.
float GetPercentCompleteByTarget(const EventInfo& info, const EventProgress& progress, const CompletedCount& completed,
                                 bool before);
}  // namespace EventHelper

}  // namespace dotloom
