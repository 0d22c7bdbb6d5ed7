// The live-ops core: admits the events that the server configures and the remote switches name, runs one state
// machine for each, and collects their banners, notifications and pictures.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace dotloom {

class IDataService;
class ILocalDataProvider;
class IStateMachine;
class OpsBannerModel;
class OpsFabric;
class OpsServerConfig;
class ProjectInstaller;
class ServerConnector;
class ServicesContainer;
class Timer;
class UpdateService;
namespace LocalNotification {
struct NotificationData;
}

class OpsCore : public Component {
 public:
  static constexpr char ActiveEventsConfigKey[] = "active_events";
  static constexpr char UnpublishedEventsConfigKey[] = "unpublished_events";
  static constexpr float kCheckInterval = 1;

  OpsCore();
  ~OpsCore() override;

  // The banners of the running events; null until the first of this game's run.
  static inline std::shared_ptr<std::vector<std::shared_ptr<OpsBannerModel>>> BannersModels;
  static inline Event<> OnBannersUpdated;
  static int BannersModelsCount() { return BannersModels ? static_cast<int>(BannersModels->size()) : 0; }

  void Describe(Fields& fields) override;
  // Once. The host runs the routines of the server requests.
  void InitOpsCore(ServerConnector* connector, Handle<Component> host);
  void RegisterServices(ServerConnector* connector, Handle<Component> host);
  // Without a name, the running event that finishes last. Answers whether a window opened.
  bool TryOpenOpsWindow(const std::optional<std::string>& eventName, bool checkTiming);
  void GetAllNotificationsData(std::vector<LocalNotification::NotificationData>& output);
  bool IsOpsLevel(const std::string& imageId) const;

  // Every second, and on demand.
  void CheckEventsTiming();
  // On every update of the remote configuration; a list that is no JSON list of texts leaves both as they were.
  void OnAdsConfigUpdated();

  const std::vector<std::shared_ptr<IStateMachine>>& ActiveOpsEvents() const { return _activeOpsEvents; }
  const std::vector<std::shared_ptr<IStateMachine>>& FinishedOpsEvents() const { return _finishedOpsEvents; }
  const std::optional<std::vector<std::shared_ptr<OpsServerConfig>>>& Configs() const { return configs; }
  const std::vector<std::string>& ActiveEvents() const { return activeEvents; }
  bool IsCheckTimerRunning() const { return _checkEventTimingTimer != nullptr; }

 private:
  void LoadLocalOps();
  void LoadLocalPfhOps();
  Task<> InitAsync();
  void HandleOpsAfterConfigUpdated(std::vector<std::string> active, std::vector<std::string> unpublished);
  Task<> GetConfigs();
  void SyncServerConfigsWithLocalOpsStateMachines();
  void CheckEvents();
  void ProcessTimeOutOps();
  void ProcessUnpublishedOps();
  void CreateNewOpsIfItsTimeTo();
  static void StartNewOps(const std::vector<std::shared_ptr<IStateMachine>>& machines);
  void InitOpsStateMachine(std::shared_ptr<OpsServerConfig> config, bool save);
  void OnOpsStateMachineFinished(IStateMachine* machine);
  void StartCheckEventTimer(Handle<UpdateService> updateService);
  bool IsAdmitted(const OpsServerConfig& config) const;
  bool HasMachine(const std::string& name) const;

  void OnBannerWasLoaded(std::shared_ptr<OpsBannerModel> model);
  void OnBannerShouldBeRemoved(std::string eventName);

  Handle<ProjectInstaller> projectInstaller;
  ServicesContainer* _servicesContainer = nullptr;
  std::unique_ptr<OpsFabric> _opsFabric;
  std::unique_ptr<Timer> _checkEventTimingTimer;
  std::shared_ptr<IDataService> _dataService;
  std::shared_ptr<ILocalDataProvider> _localDataProvider;
  std::vector<std::shared_ptr<IStateMachine>> _activeOpsEvents;
  std::vector<std::shared_ptr<IStateMachine>> _opsToTimeOut;
  std::vector<std::shared_ptr<IStateMachine>> _opsToUnpublish;
  std::vector<std::shared_ptr<IStateMachine>> _finishedOpsEvents;
  std::vector<std::string> activeEvents;
  std::vector<std::string> unpublishedEvents;
  std::optional<std::vector<std::shared_ptr<OpsServerConfig>>> configs;
  Handle<Component> _routineHost;
};

}  // namespace dotloom
