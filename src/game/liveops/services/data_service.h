// The live-ops layer's access to the content server, and the service that keeps the list of event configurations
// fresh, with a copy on the device to fall back to.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/date_time.h"
#include "engine/tasks/cancellation.h"
#include "game/liveops/services/ops_server_config.h"
#include "game/liveops/services/services_container.h"

namespace dotloom {

class ILocalDataProvider;

// No data, and the default time, when nothing newer was received.
struct TextReceiveContainer {
  std::optional<std::string> Data;
  DateTime DateTime;
};
struct BytesReceiveContainer {
  std::optional<Bytes> Data;
  dotloom::DateTime DateTime;
};

class IServerInteractionService : public IService {
 public:
  // The server answers only when its file is newer than `currentFileTime`.
  virtual Task<TextReceiveContainer> GetText(std::string serverPath, DateTime currentFileTime,
                                             CancellationToken token = {}) = 0;
  virtual Task<BytesReceiveContainer> GetBytes(std::string serverPath, DateTime currentFileTime,
                                               CancellationToken token = {}) = 0;
};

class ServerInteractionService : public IServerInteractionService {
 public:
  static constexpr char LastModifiedKey[] = "LAST-MODIFIED";
  static constexpr float kRequestTimeout = 120;

  ServerInteractionService(ServerConnector* serverConnector, Handle<Component> routineHost)
      : _serverConnector(serverConnector), _routineHost(std::move(routineHost)) {}

  Task<TextReceiveContainer> GetText(std::string serverPath, DateTime currentFileTime,
                                     CancellationToken token = {}) override;
  Task<BytesReceiveContainer> GetBytes(std::string serverPath, DateTime currentFileTime,
                                       CancellationToken token = {}) override;

 private:
  ServerConnector* _serverConnector;
  Handle<Component> _routineHost;
};

using OpsConfigList = std::vector<std::shared_ptr<OpsServerConfig>>;

class IDataService : public IService {
 public:
  // None when no list can be had.
  virtual Task<std::optional<OpsConfigList>> GetEventsConfig(CancellationToken token = {}) = 0;
};

class DataService : public IDataService {
 public:
  DataService(std::shared_ptr<IServerInteractionService> server, std::shared_ptr<ILocalDataProvider> local);

  Task<std::optional<OpsConfigList>> GetEventsConfig(CancellationToken token = {}) override;

 private:
  std::optional<OpsConfigList> GetLocalConfigs(const std::string& path);
  void ClearLocalConfig();

  std::shared_ptr<IServerInteractionService> _serverInteractionService;
  std::shared_ptr<ILocalDataProvider> _localDataProvider;
};

}  // namespace dotloom
