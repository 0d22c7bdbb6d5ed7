/*
 * Runs the game's live-ops events, each as a state machine built from a stored or fetched config
 * and held in the active or the finished list. Start-up restores the stored events, then reads the
 * remote lists of active and unpublished names, fetches the configs and matches them to machines
 * by name. After that, config updates and a timer move machines from active to finished and create
 * new ones. A finished machine keeps its name taken until it reports its end and is dropped.
 */
#include "game/liveops/ops_core.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "base/clock.h"
#include "base/log.h"
#include "engine/scene/node.h"
#include "game/core/app_paths_config.h"
#include "game/liveops/banners/ops_banner.h"
#include "game/liveops/services/data_service.h"
#include "game/liveops/services/local_data_provider.h"
#include "game/liveops/services/services_container.h"
#include "game/liveops/services/update_service.h"
#include "game/liveops/states/state_machine.h"
#include "game/sdk/ab_tests.h"
#include "game/sdk/corva_lune_plugin_wrapper.h"
#include "game/sdk/tern_config.h"
#include "game/services/analytics_manager.h"

namespace dotloom {
namespace {

using Machines = std::vector<std::shared_ptr<IStateMachine>>;

const std::string& NameOf(const IStateMachine& machine) { return machine.GetOpsServerConfig()->NameEvent; }

bool Listed(const std::vector<std::string>& names, const std::string& name) {
  return std::ranges::find(names, name) != names.end();
}

std::shared_ptr<IStateMachine> FindByName(const Machines& machines, const std::string& name) {
  const auto found = std::ranges::find_if(machines, [&](const auto& machine) { return NameOf(*machine) == name; });
  return found == machines.end() ? nullptr : *found;
}

// The remote list as texts; throws JsonError for anything but a JSON list of texts.
std::vector<std::string> ReadNames(std::string_view key) {
  // A parameter with no value reads as an empty list, not as an error; an empty list of active
  // names makes CheckEvents() time machines out.
  const std::string text = CorvaLunePluginWrapper::Instance().GetConfigParamString(key, "[]").value_or("[]");
  const Json json = ParseJson(text);
  if (!json.is_array()) throw JsonError("The remote list \"" + std::string(key) + "\" is no list");
  std::vector<std::string> names;
  for (const Json& element : json) {
    const auto name = JsonAs<std::string>(element);
    if (!name) throw JsonError("The remote list \"" + std::string(key) + "\" holds a value that is no text");
    names.push_back(*name);
  }
  return names;
}

DateTime Now() { return Clock::Now().WithKind(DateTimeKind::Unspecified); }

}  // namespace

OpsCore::OpsCore() = default;
OpsCore::~OpsCore() {
  // The update service was handed a raw pointer to this timer, so it has to let go before the
  // unique_ptr frees it. The service may already be gone, hence the check.
  if (_checkEventTimingTimer) {
    if (const auto updates = ServicesContainer::Container().Single<UpdateService>()) {
      updates->TryRemove(_checkEventTimingTimer.get());
    }
  }
}

void OpsCore::Describe(Fields& fields) { fields("projectInstaller", projectInstaller); }

void OpsCore::InitOpsCore(ServerConnector* connector, Handle<Component> host) {
  GetNode()->MakePersistent();
  // The banner list is shared with the menu through a static, which would otherwise keep the banners of a game that
  // ran before in this process. Its listeners each have an owner and go with it.
  if (BannersModels) {
    BannersModels.reset();
    OnBannersUpdated.Raise();
  }
  _routineHost = host;
  _servicesContainer = &ServicesContainer::Container();
  // The order matters: services are registered before they are looked up, the fabric exists before
  // LoadLocalOps() builds machines with it, and stored events are loaded before any configs are
  // fetched, so that the sync finds their machines instead of making second ones.
  RegisterServices(connector, host);
  _dataService = _servicesContainer->Single<IDataService>();
  _localDataProvider = _servicesContainer->Single<ILocalDataProvider>();
  _opsFabric = std::make_unique<OpsFabric>(*_servicesContainer, host);
  LoadLocalOps();
  StartRoutine(InitAsync());
}

void OpsCore::RegisterServices(ServerConnector* connector, Handle<Component> host) {
  ServicesRegisterer::RegisterServices(ServicesContainer::Container(), projectInstaller, connector, std::move(host));
}

void OpsCore::LoadLocalOps() {
  LoadLocalPfhOps();
  // Runs before the starts, so an event whose window ended while the game was closed is already in
  // the finished list when its machine starts. With no configs fetched yet, this call starts
  // nothing itself, so both lists are started here.
  CheckEventsTiming();
  StartNewOps(_activeOpsEvents);
  StartNewOps(_finishedOpsEvents);
}

void OpsCore::LoadLocalPfhOps() {
  const std::filesystem::path folder =
      AppPathsConfig::DownloadsPath() + OpsConstants::OpsFolderName + "/" + OpsConstants::PfhOpsFolderName;
  // With the error code, a folder that is missing or cannot be queried means no stored events
  // rather than an exception.
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (!entry.is_directory(error)) continue;
    Json json;
    const std::string path = (entry.path() / OpsConstants::OpsLocalEventConfigFilename).string();
    if (!_localDataProvider->TryGetJson(path, json)) continue;
    // The stored name is checked as the server's is: it becomes folders that are deleted whole.
    if (auto config = OpsServerConfigConverter::Read(json)) InitOpsStateMachine(std::move(config), false);
  }
}

Task<> OpsCore::InitAsync() {
  co_await WaitWhile([] { return !ABGroups::IsInit(); });
  TernConfig* config = CorvaLunePluginWrapper::Instance().GetTernConfig();
  Event<>& updated = config ? config->ConfigUpdated : TernConfig::AnyConfigUpdated();
  // Subscribing comes before the direct call below, which picks up lists that arrived before
  // anyone was listening.
  updated.Add(this, &OpsCore::OnAdsConfigUpdated);
  // A list that cannot be read must not keep the clock from running.
  Guard([this] { OnAdsConfigUpdated(); }, "the remote event lists");
  StartCheckEventTimer(_servicesContainer->Single<UpdateService>());
}

void OpsCore::OnAdsConfigUpdated() {
  // Both lists are read into locals first, so a failure in the second leaves the old pair
  // untouched, not one new list beside one old.
  std::vector<std::string> active;
  std::vector<std::string> unpublished;
  try {
    active = ReadNames(ActiveEventsConfigKey);
    unpublished = ReadNames(UnpublishedEventsConfigKey);
  } catch (const std::exception& error) {
    Log::Error(std::string("The remote event lists cannot be read: ") + error.what());
    return;
  }
  HandleOpsAfterConfigUpdated(std::move(active), std::move(unpublished));
}

void OpsCore::HandleOpsAfterConfigUpdated(std::vector<std::string> active, std::vector<std::string> unpublished) {
  activeEvents = std::move(active);
  unpublishedEvents = std::move(unpublished);
  StartRoutine(GetConfigs());
}

Task<> OpsCore::GetConfigs() {
  auto fetched = co_await _dataService->GetEventsConfig();
  // A failed fetch keeps the list we had.
  if (!fetched) co_return;
  configs = std::move(fetched);
  SyncServerConfigsWithLocalOpsStateMachines();
  if (!_activeOpsEvents.empty()) {
    CheckEvents();
    StartNewOps(_activeOpsEvents);
  }
}

void OpsCore::SyncServerConfigsWithLocalOpsStateMachines() {
  for (const auto& config : *configs) {
    if (!config) continue;
    auto machine = FindByName(_activeOpsEvents, config->NameEvent);
    // Finished machines take part as well: their names are still in use, so a config for one
    // updates it and does not build a second machine.
    if (!machine) machine = FindByName(_finishedOpsEvents, config->NameEvent);
    if (machine) {
      if (!machine->GetOpsServerConfig()->Equals(config.get())) {
        machine->SetConfig(config);
        machine->SaveConfig();
        machine->OnConfigUpdated();
      }
    } else if (IsAdmitted(*config)) {
      InitOpsStateMachine(config, true);
    }
  }
}

bool OpsCore::IsAdmitted(const OpsServerConfig& config) const {
  // A name on both lists is turned away, and so is an event outside its window;
  // CreateNewOpsIfItsTimeTo() asks again later.
  return Listed(activeEvents, config.NameEvent) && !Listed(unpublishedEvents, config.NameEvent) &&
         config.Contains(Now());
}

bool OpsCore::HasMachine(const std::string& name) const {
  return FindByName(_activeOpsEvents, name) || FindByName(_finishedOpsEvents, name);
}

void OpsCore::CheckEvents() {
  const DateTime now = Now();
  for (const auto& machine : _activeOpsEvents) {
    const auto& config = *machine->GetOpsServerConfig();
    // The unpublished list is tested first, so a name on both lists is unpublished and not timed
    // out, and a machine lands in one queue only. The queues are worked off after the loop because
    // that work erases from the list being walked.
    if (Listed(unpublishedEvents, config.NameEvent)) {
      _opsToUnpublish.push_back(machine);
    } else if (!Listed(activeEvents, config.NameEvent) || !config.Contains(now)) {
      _opsToTimeOut.push_back(machine);
    }
  }
  ProcessTimeOutOps();
  ProcessUnpublishedOps();
}

void OpsCore::CheckEventsTiming() {
  const DateTime now = Now();
  for (const auto& machine : _activeOpsEvents) {
    if (!machine->GetOpsServerConfig()->Contains(now)) _opsToTimeOut.push_back(machine);
  }
  ProcessTimeOutOps();
  CreateNewOpsIfItsTimeTo();
}

void OpsCore::ProcessTimeOutOps() {
  // Emptying the queue first keeps a nested call from handling the same machines twice. Each
  // machine moves to the finished list before OnTimedOut(), because OnOpsStateMachineFinished()
  // searches only that list and would ignore a finish raised during the call.
  const Machines work = std::exchange(_opsToTimeOut, {});
  for (const auto& machine : work) {
    std::erase(_activeOpsEvents, machine);
    _finishedOpsEvents.push_back(machine);
    machine->OnTimedOut();
  }
}

void OpsCore::ProcessUnpublishedOps() {
  const Machines work = std::exchange(_opsToUnpublish, {});
  for (const auto& machine : work) {
    std::erase(_activeOpsEvents, machine);
    _finishedOpsEvents.push_back(machine);
    machine->Unpublish();
  }
}

void OpsCore::CreateNewOpsIfItsTimeTo() {
  if (!configs) return;
  for (const auto& config : *configs) {
    // Covers events fetched before their window opened: a listed event fetched at 11:50 for a
    // 12:00 start is refused by the sync, and a tick after 12:00 creates its machine here.
    if (config && IsAdmitted(*config) && !HasMachine(config->NameEvent)) InitOpsStateMachine(config, true);
  }
  StartNewOps(_activeOpsEvents);
}

void OpsCore::StartNewOps(const Machines& machines) {
  // A start may move machines between the lists.
  const Machines snapshot = machines;  // NOLINT(performance-unnecessary-copy-initialization)
  for (const auto& machine : snapshot) {
    if (!machine->ActiveState()) machine->Start();
  }
}

void OpsCore::InitOpsStateMachine(std::shared_ptr<OpsServerConfig> config, bool save) {
  const auto machine = _opsFabric->GetEvent(config);
  if (!machine) return;
  machine->OnBannerLoaded.Add(this, &OpsCore::OnBannerWasLoaded);
  machine->OnBannerShouldBeRemoved.Add(this, &OpsCore::OnBannerShouldBeRemoved);
  // The listeners capture a raw pointer: a shared_ptr held by the machine's own event would keep
  // the machine alive for good.
  IStateMachine* raw = machine.get();
  machine->OnEventFinished.Add(this, [this, raw] { OnOpsStateMachineFinished(raw); });
  // The end of the machine's clean-up lets the core drop it, so that its config may get a new one.
  machine->Finished().Add(this, [this, raw] { OnOpsStateMachineFinished(raw); });
  _activeOpsEvents.push_back(machine);
  if (save) machine->SaveConfig();
}

void OpsCore::OnOpsStateMachineFinished(IStateMachine* machine) {
  // Machines are freed at the end of a frame, never in the middle of their own call.
  const auto found = std::ranges::find_if(_finishedOpsEvents, [&](const auto& held) { return held.get() == machine; });
  // Both finish events lead here, so a second report finds nothing and ends; so does one from a
  // machine still in the active list.
  if (found == _finishedOpsEvents.end()) return;
  std::shared_ptr<IStateMachine> held = *found;
  _finishedOpsEvents.erase(found);
  // The machine travels as a parameter, which the coroutine itself keeps alive; a capture would
  // die with the temporary lambda.
  StartRoutine([](std::shared_ptr<IStateMachine> keep) -> Task<> { co_await EndOfFrame(); }(std::move(held)));
}

void OpsCore::StartCheckEventTimer(Handle<UpdateService> updateService) {
  _checkEventTimingTimer = std::make_unique<Timer>(kCheckInterval, true);
  Timer* timer = _checkEventTimingTimer.get();
  if (updateService) {
    updateService->Add(timer);
    updateService->OnApplicationPaused.Add(this, [timer] { timer->Pause(); });
    updateService->OnApplicationContinued.Add(this, [timer] { timer->Resume(); });
  }
  timer->OnTick.Add(this, &OpsCore::CheckEventsTiming);
  timer->Start();
}

// Without a name, the active event that finishes last is picked; on a tie the earlier in the list
// wins, as the comparison is strict. With ends on the 3rd, 9th and 9th, that is the second.
// Returns false when no active event fits or its machine does not open the window.
bool OpsCore::TryOpenOpsWindow(const std::optional<std::string>& eventName, bool checkTiming) {
  if (checkTiming) CheckEventsTiming();
  std::shared_ptr<IStateMachine> machine;
  if (!eventName || eventName->empty()) {
    for (const auto& candidate : _activeOpsEvents) {
      if (!machine || candidate->GetOpsServerConfig()->TimeToFinish > machine->GetOpsServerConfig()->TimeToFinish) {
        machine = candidate;
      }
    }
  } else {
    machine = FindByName(_activeOpsEvents, *eventName);
  }
  return machine && machine->TryOpenOpsWindow();
}

void OpsCore::GetAllNotificationsData(std::vector<LocalNotification::NotificationData>& output) {
  for (const auto& machine : _activeOpsEvents) machine->GetNotificationsData(output);
}

bool OpsCore::IsOpsLevel(const std::string& imageId) const {
  return std::ranges::any_of(_activeOpsEvents, [&](const auto& machine) { return machine->HasLevel(imageId); });
}

void OpsCore::OnBannerWasLoaded(std::shared_ptr<OpsBannerModel> model) {
  if (!model) return;
  if (!BannersModels) BannersModels = std::make_shared<std::vector<std::shared_ptr<OpsBannerModel>>>();
  // Compared by pointer: the same model is neither listed nor counted twice, but two models of one
  // event may both be in the list.
  if (std::ranges::find(*BannersModels, model) != BannersModels->end()) return;
  AnalyticsManager::Instance().PreparationShowBanner();
  BannersModels->push_back(std::move(model));
  OnBannersUpdated.Raise();
}

void OpsCore::OnBannerShouldBeRemoved(std::string eventName) {
  if (!BannersModels) return;
  // An event may have loaded its banner more than once, as a new bundle replaces the stored one; none may stay.
  if (std::erase_if(*BannersModels, [&](const auto& model) { return model->AnalyticName == eventName; }) == 0) return;
  OnBannersUpdated.Raise();
}

DOTLOOM_COMPONENT(OpsCore)

}  // namespace dotloom
