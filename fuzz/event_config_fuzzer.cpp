// The events are configured from outside: the live-ops list of events, the themed event's definition, and the
// holiday event's bundles with their balance, items, looks and banner, and its progress record. Whatever does not
// read is refused (none, or an exception its reader catches); whatever is taken is stored and read back the same,
// and the event's arithmetic runs on it.
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "base/nrbf/nrbf.h"
#include "engine/assets/bundle.h"
#include "game/catalogue/records/image_info.h"
#include "game/liveops/holiday/pfh_balance.h"
#include "game/liveops/holiday/pfh_bundle_reader.h"
#include "game/liveops/holiday/pfh_event_progress.h"
#include "game/liveops/holiday/pfh_localization_keys.h"
#include "game/liveops/services/ops_server_config.h"
#include "game/liveops/themed_event.h"
#include "game_setup.h"

namespace dotloom {
namespace {

constexpr BundleLimits kBundleLimits{.entries = 64, .fileBytes = 64 << 10, .totalBytes = 256 << 10};

void Require(bool holds) {
  if (!holds) std::abort();
}

void ReadEventList(std::string_view text) {
  const auto configs = OpsServerConfigConverter::DeserializeEventsConfig(text);
  if (!configs) return;
  for (const auto& config : *configs) Require(IsSafeEventName(config->NameEvent));
  // The list is kept on the device as it was written; once written it reads back the same.
  const std::string stored = ToJsonText(OpsServerConfigConverter::WriteList(*configs));
  const auto again = OpsServerConfigConverter::DeserializeEventsConfig(stored);
  Require(again && ToJsonText(OpsServerConfigConverter::WriteList(*again)) == stored);
}

// Each target gets one picture more than the one before; the player has completed `done` of them.
void PlayThemedEvent(const std::shared_ptr<EventInfo>& event, int done) {
  int pictures = 0;
  for (EventStage& stage : event->Stages) {
    for (EventTarget& target : stage.Targets) {
      target.TargetImagePack.clear();
      for (int i = 0; i <= pictures % 3; ++i) {
        auto picture = std::make_shared<ImageInfo>();
        picture->Id = "2030010100000" + std::to_string(pictures) + "_" + std::to_string(i);
        target.TargetImagePack.push_back(std::move(picture));
      }
      ++pictures;
    }
  }
  const CompletedCount completed = [done](const std::vector<std::string>& ids) {
    return std::min(done, static_cast<int>(ids.size()));
  };
  EventProgress progress(event, completed, true);
  Require(progress.UpdateProgress(true).has_value());
  const float share = EventHelper::GetPercentCompleteByTarget(*event, progress, completed, false);
  Require(share >= 0 && share <= 1);
  event->GetRewards(progress.CurrentStage, progress.CurrentTargetInStage);
}

void ReadThemedEvent(const Json& json, int done) {
  std::shared_ptr<EventInfo> event;
  try {
    event = EventInfo::FromJson(json);
  } catch (const std::exception&) {
    return;
  }
  const std::string stored = ToJsonText(event->ToJson());
  Require(ToJsonText(EventInfo::FromJson(ParseJson(stored))->ToJson()) == stored);
  PlayThemedEvent(event, done);
}

void ReadHolidayConfigs(const Json& json) {
  try {
    BalanceConfig::FromJson(json);
  } catch (const std::exception&) {
  }
  try {
    PfhBannerConfig::FromJson(json);
  } catch (const std::exception&) {
  }
}

void ReadHolidayBundle(const std::shared_ptr<const Bundle>& bundle) {
  if (!bundle) return;
  const PfhBundleReader reader;
  reader.GetBalanceConfig(bundle);
  reader.GetUiResources(bundle);
  reader.GetSettings(bundle);
  reader.GetOneLanguageLockit("en-US", bundle);
}

void ReadProgress(ByteView file) {
  std::optional<PfhEventProgress> progress;
  try {
    progress = Nrbf::Read<std::optional<PfhEventProgress>>(file);
  } catch (const Nrbf::Error&) {
    return;
  }
  if (!progress) return;
  const Bytes stored = Nrbf::Write(*progress);
  Require(Nrbf::Write(*Nrbf::Read<std::optional<PfhEventProgress>>(stored)) == stored);
}

void ReadText(std::string_view text, int done) {
  ReadEventList(text);
  const auto json = TryParseJson(text);
  if (!json) return;
  ReadThemedEvent(*json, done);
  ReadHolidayConfigs(*json);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetup::Game();
  const ByteView input(data, size);
  const int done = size == 0 ? 0 : data[0] % 16;
  ReadText(AsText(input), done);
  ReadHolidayBundle(Bundle::FromBytes(input, kBundleLimits));
  // A zip's checksums keep edits out, so the text is also read as each of a bundle's settings files.
  auto bundle = std::make_shared<Bundle>();
  for (const char* file : {PfhBundleReader::kConfigFile, PfhConstants::BalanceFileName,
                           PfhConstants::UiContainerFileName, "atlas/sled.png"}) {
    bundle->Add(file, Bytes(input.begin(), input.end()));
  }
  ReadHolidayBundle(bundle);
  ReadProgress(input);
  return 0;
}

}  // namespace dotloom
