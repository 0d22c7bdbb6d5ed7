/*
 * Reads and writes the themed event's definition, and works out from counts of completed pictures
 * where the player stands in it. FromJson checks the definition but fills in no pictures; these
 * must be bound to each target before EventProgress can give an answer. EventProgress walks the
 * stages and leaves the current stage, the current target and the pictures up to it in its public
 * fields. GetPercentCompleteByTarget reads those fields beside a fresh count, so the progress has
 * to be updated first.
 */
#include "game/liveops/themed_event.h"

#include <algorithm>
#include <stdexcept>

#include "base/files.h"
#include "base/nrbf/record.h"
#include "game/catalogue/records/image_info.h"

namespace dotloom {
namespace {

constexpr size_t kEventIdDigits = 14;

// The definition's text fields by their keys, in the order they are written.
using TextField = std::string EventInfo::*;
struct NamedText {
  const char* key;
  TextField field;
};
// Describe, FromJson and ToJson all run over this table, so a new text needs only an entry here.
// Its place matters to Describe, which puts EventType before the entry at index 4,
// AnalyticsEvents.
constexpr NamedText kTexts[] = {
    {"TimeToStart", &EventInfo::TimeToStart},
    {"TimeToFinish", &EventInfo::TimeToFinish},
    {"NameEvent", &EventInfo::NameEvent},
    {"TimeToBanner", &EventInfo::TimeToBanner},
    {"AnalyticsEvents", &EventInfo::AnalyticsEvents},
    {"IconId", &EventInfo::IconId},
    {"RewardPack", &EventInfo::RewardPack},
    {"ColorPanel", &EventInfo::ColorPanel},
    {"ColorBack", &EventInfo::ColorBack},
    {"ColorGradientTop", &EventInfo::ColorGradientTop},
    {"ColorGradientBottom", &EventInfo::ColorGradientBottom},
    {"TitleStartEventKey", &EventInfo::TitleStartEventKey},
    {"TitleCompletePanelEventKey", &EventInfo::TitleCompletePanelEventKey},
    {"eventPush1Title", &EventInfo::eventPush1Title},
    {"eventPush1Message", &EventInfo::eventPush1Message},
    {"eventPush2Title", &EventInfo::eventPush2Title},
    {"eventPush2Message", &EventInfo::eventPush2Message},
    {"eventPush3Title", &EventInfo::eventPush3Title},
    {"eventPush3Message", &EventInfo::eventPush3Message},
    {"eventPush4Title", &EventInfo::eventPush4Title},
    {"eventPush4Message", &EventInfo::eventPush4Message},
    {"eventPush5Title", &EventInfo::eventPush5Title},
    {"eventPush5Message", &EventInfo::eventPush5Message},
};

// A missing member and a null one both come back as a shared null value. Looping over it runs zero
// times, so an absent array reads as empty, while taking a string from it throws, which makes that
// string required. The result refers into the object passed in and must not outlive it.
const Json& Member(const Json& object, const char* key, Json::value_t type) {
  static const Json kNone;
  const Json* member = FindMember(object, key);
  if (!member || member->is_null()) return kNone;
  if (member->type() != type) throw std::invalid_argument(std::string("the event's \"") + key + "\" has a wrong type");
  return *member;
}

// Bonus pictures may be left out, booster counts may not: [3, 1] gives three bombs and one wand,
// [3] is refused.
EventReward ReadReward(const Json& json) {
  EventReward reward;
  for (const Json& id : Member(json, "RewardBonusPack", Json::value_t::array)) {
    reward.RewardBonusPack.push_back(id.get<std::string>());
  }
  for (const Json& count : Member(json, "RewardBoosters", Json::value_t::array)) {
    reward.RewardBoosters.push_back(RequireAs<int>(count));
  }
  // Granting would read past a short list after the target had already been marked as rewarded.
  if (reward.RewardBoosters.size() < kLeastBoosterCounts) {
    throw std::invalid_argument("an event reward needs its counts of bombs and wands");
  }
  return reward;
}

EventStage ReadStage(const Json& json) {
  EventStage stage;
  for (const Json& item : Member(json, "Targets", Json::value_t::array)) {
    EventTarget target;
    // A missing name already throws in this read; the check below is for an empty one.
    target.TargetBonusPack = Member(item, "TargetBonusPack", Json::value_t::string).get<std::string>();
    if (target.TargetBonusPack.empty()) throw std::invalid_argument("an event target names no pack");
    target.TargetRewards = ReadReward(Member(item, "TargetRewards", Json::value_t::object));
    stage.Targets.push_back(std::move(target));
  }
  if (stage.Targets.size() != kTargetsInStage) throw std::invalid_argument("an event stage needs three targets");
  return stage;
}

}  // namespace

void EventReward::Describe(Nrbf::Members& members) {
  members.Field("RewardBonusPack", RewardBonusPack);
  members.Field("RewardBoosters", RewardBoosters);
}

// The bound pictures are part of this record, although ToJson leaves them out.
void EventTarget::Describe(Nrbf::Members& members) {
  members.Field("TargetImagePack", TargetImagePack);
  members.Field("TargetRewards", TargetRewards);
  members.Field("TargetBonusPack", TargetBonusPack);
}

void EventStage::Describe(Nrbf::Members& members) { members.Field("Targets", Targets); }

void EventInfo::Describe(Nrbf::Members& members) {
  constexpr size_t kTextsBeforeType = 4;  // The kind of event follows the name and the banner's time.
  members.Field("Stages", Stages);
  for (size_t i = 0; i < std::size(kTexts); ++i) {
    if (i == kTextsBeforeType) members.Field("EventType", EventType);
    members.Field(kTexts[i].key, this->*kTexts[i].field);
  }
}

// A stage index out of range, -1 included, throws std::out_of_range from GetTargets.
ImageRefs EventInfo::GetImageInStage(int stage) const {
  ImageRefs pictures;
  for (const EventTarget& target : GetTargets(stage)) {
    pictures.insert(pictures.end(), target.TargetImagePack.begin(), target.TargetImagePack.end());
  }
  return pictures;
}

int EventInfo::GetCountImageInStage(int stage) const {
  int count = 0;
  for (const EventTarget& target : GetTargets(stage)) count += static_cast<int>(target.TargetImagePack.size());
  return count;
}

std::shared_ptr<EventInfo> EventInfo::FromJson(const Json& json) {
  if (!json.is_object()) throw std::invalid_argument("an event is a JSON object");
  auto info = std::make_shared<EventInfo>();
  try {
    for (const NamedText& text : kTexts) {
      const Json& value = Member(json, text.key, Json::value_t::string);
      // An absent text keeps its empty default; one of another type has thrown in Member.
      if (!value.is_null()) (*info).*text.field = value.get<std::string>();
    }
    // Unlike the texts, an EventType that is missing or no integer raises no error and stays
    // Default.
    if (const Json* type = FindMember(json, "EventType"); type && type->is_number_integer()) {
      info->EventType = static_cast<EventCore>(type->get<int>());
    }
    for (const Json& stage : Member(json, "Stages", Json::value_t::array)) info->Stages.push_back(ReadStage(stage));
  } catch (const nlohmann::json::exception& error) {
    throw std::invalid_argument(std::string("the event does not read: ") + error.what());
  } catch (const JsonError& error) {
    throw std::invalid_argument(std::string("the event does not read: ") + error.what());
  }
  if (info->Stages.empty()) throw std::invalid_argument("an event needs a stage");
  // The name begins stored keys and names the event's files: a path in it could reach the player's saves.
  if (!IsSafeFileName(info->NameEvent)) throw std::invalid_argument("an event's name must be a safe file name");
  return info;
}

// Texts are written even when empty, so every key of the table is present in the result.
Json EventInfo::ToJson() const {
  Json json = Json::object();
  Json stages = Json::array();
  for (const EventStage& stage : Stages) {
    Json targets = Json::array();
    for (const EventTarget& target : stage.Targets) {
      targets.push_back({{"TargetRewards",
                          {{"RewardBonusPack", target.TargetRewards.RewardBonusPack},
                           {"RewardBoosters", target.TargetRewards.RewardBoosters}}},
                         {"TargetBonusPack", target.TargetBonusPack}});
    }
    stages.push_back({{"Targets", std::move(targets)}});
  }
  json["Stages"] = std::move(stages);
  for (const NamedText& text : kTexts) json[text.key] = (*this).*text.field;
  json["EventType"] = static_cast<int>(EventType);
  return json;
}

std::vector<std::string> IdsOf(const ImageRefs& pictures) {
  std::vector<std::string> ids;
  ids.reserve(pictures.size());
  for (const auto& picture : pictures) ids.push_back(picture->Id);
  return ids;
}

void SortNewestEventIdFirst(ImageRefs& pictures) {
  const auto number = [](const std::shared_ptr<ImageInfo>& picture) -> int64_t {
    const std::string_view id = picture->Id;
    // -1 lies below any number read from digits, which puts such ids last in the descending sort.
    // Only the first fourteen characters count: "00000000000042_x" gives 42. Fourteen digits fit
    // easily in 64 bits.
    if (id.size() < kEventIdDigits) return -1;
    int64_t value = 0;
    for (const char c : id.substr(0, kEventIdDigits)) {
      if (c < '0' || c > '9') return -1;
      value = value * 10 + (c - '0');
    }
    return value;
  };
  std::ranges::stable_sort(pictures, std::greater<>(), number);
}

EventProgress::EventProgress(std::shared_ptr<const EventInfo> info, CompletedCount completed, bool isForceUpdate)
    : _eventInfo(std::move(info)), m_completed(std::move(completed)) {
  // Nothing is cached yet, so this first call does the full work whatever the flag says.
  UpdateProgress(isForceUpdate);
}

// Counts the pictures of all stages in one call. Without any pictures this would be true (0 >= 0),
// but UpdateProgress returns at an empty target before it asks.
bool EventProgress::IsEventComplete() const {
  ImageRefs all;
  for (size_t stage = 0; stage < _eventInfo->Stages.size(); ++stage) {
    const ImageRefs pictures = _eventInfo->GetImageInStage(static_cast<int>(stage));
    all.insert(all.end(), pictures.begin(), pictures.end());
  }
  return m_completed(IdsOf(all)) >= static_cast<int>(all.size());
}

std::optional<ImageRefs> EventProgress::UpdateProgress(bool forceUpdate) {
  if (_listImages && !forceUpdate) return _listImages;
  const auto& stages = _eventInfo->Stages;
  // Built aside and stored only after the walk, so an early return leaves DicImages and the cached
  // list from the last full pass.
  std::map<int, std::map<int, ImageRefs>> stageMap;
  // Starts at -1 because the loop steps it on entering each stage.
  CurrentStage = -1;
  CurrentTarget = 0;
  CurrentTargetInStage = 0;
  bool found = false;
  for (const EventStage& stage : stages) {
    ++CurrentStage;
    std::map<int, ImageRefs> targetMap;
    // The count is for the whole stage and is set against a running sum, so it doesn't matter in
    // which target a picture was completed. With targets of 10, 10 and 10 pictures and 14 done,
    // the first sum, 10, is passed and the second, 20, is not: CurrentTargetInStage is 1, and the
    // map holds targets 0 and 1.
    const int done = m_completed(IdsOf(_eventInfo->GetImageInStage(CurrentStage)));
    int sum = 0;
    for (const EventTarget& target : stage.Targets) {
      if (target.TargetImagePack.empty()) return std::nullopt;
      sum += static_cast<int>(target.TargetImagePack.size());
      targetMap[CurrentTargetInStage] = target.TargetImagePack;
      if (done < sum) {
        found = true;
        break;
      }
      ++CurrentTarget;
      ++CurrentTargetInStage;
    }
    stageMap[CurrentStage] = std::move(targetMap);
    if (found) break;
    CurrentTargetInStage = 0;
  }
  DicImages = std::move(stageMap);

  ImageRefs open;
  // A stage opens as a whole, with the targets after the current one too. If the first stage is
  // complete and the second is not, the list holds both and nothing of a third. Here each target
  // is counted by itself, and one unfinished target is enough to stop after its stage.
  for (const EventStage& stage : stages) {
    bool stageOpen = false;
    for (const EventTarget& target : stage.Targets) {
      // Targets are bound newest first; the catalogue's order comes back reversed.
      open.insert(open.end(), target.TargetImagePack.rbegin(), target.TargetImagePack.rend());
      if (m_completed(IdsOf(target.TargetImagePack)) < static_cast<int>(target.TargetImagePack.size())) {
        stageOpen = true;
      }
    }
    if (stageOpen) break;
  }
  // After a complete walk CurrentTargetInStage has been reset to 0. This moves it to the last
  // target, 2 in a stage of three, while CurrentTarget stays at the number of all targets, 6 for
  // two stages.
  if (IsEventComplete()) {
    CurrentStage = static_cast<int>(stages.size()) - 1;
    CurrentTargetInStage = static_cast<int>(stages.back().Targets.size()) - 1;
  }
  _listImages = std::move(open);
  return _listImages;
}

float EventHelper::GetPercentCompleteByTarget(const EventInfo& info, const EventProgress& progress,
                                              const CompletedCount& completed, bool before) {
  const int stage = progress.CurrentStage;
  const int done = completed(IdsOf(info.GetImageInStage(stage)));
  const auto stageImages = progress.DicImages.find(stage);
  const int targets = static_cast<int>(info.GetTargets(stage).size());
  size_t passed = 0;
  size_t current = 0;
  int share = 0;
  bool left = false;
  for (int k = 0; k < targets; ++k) {
    if (stageImages != progress.DicImages.end()) {
      if (const auto target = stageImages->second.find(k); target != stageImages->second.end()) {
        current = target->second.size();
      }
    }
    // Equality stops here too, so a target just filled is still the one measured: 10 done of a
    // first target of 10 gives 1, or 0.9 with `before`.
    if (static_cast<int>(passed + current) >= done) {
      share = done - static_cast<int>(passed);
      if (before && share > 0) --share;
      left = true;
      break;
    }
    passed += current;
  }
  if (!left) share = 0;
  // No size was found for any target, and dividing by it must be avoided.
  if (current == 0) return 0;
  return std::min(1.0f, static_cast<float>(share) / static_cast<float>(current));
}

}  // namespace dotloom
