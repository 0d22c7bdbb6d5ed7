/*
 * Brings files from the content server and keeps the list of event configurations, with a copy on
 * disk to fall back to. Requests that answer through callbacks become awaitable tasks: the
 * callbacks fill a shared report, and a wait polls it. The list is asked for with the date of the
 * stored copy, so no newer answer means the copy is read; if that gives nothing, a second request
 * goes out with the minimum date. A fresh list is returned while a separate routine writes it.
 * Stored date and stored file belong together: when the file is missing or dropped, the date is
 * reset too.
 */
#include "game/liveops/services/data_service.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "base/log.h"
#include "base/strings.h"
#include "engine/assets/preferences.h"
#include "engine/tasks/waits.h"
#include "game/catalogue/content_failure_log.h"
#include "game/catalogue/server_connector.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/core/app_paths_config.h"
#include "game/liveops/services/local_data_provider.h"

namespace dotloom {
namespace {

// Whitespace alone counts as blank, so an answer of just a line break is treated like no answer.
bool IsBlank(const std::optional<std::string>& text) {
  return !text || text->find_first_not_of(" \t\r\n") == std::string::npos;
}

std::string LocalConfigPath() { return AppPathsConfig::DownloadsPath() + OpsConstants::OpsConfigPath; }

// Runs a request on the host, or on its own when there is none; answers the routine so that a wait can see it end.
Routine StartOn(const Handle<Component>& host, Task<> request) {
  if (host) return host->StartRoutine(std::move(request));
  return Routine::Start(Owner::Forever(), std::move(request));
}

// What one request reported; the wait also ends when the request's routine ended without a report.
template <class T>
struct Report {
  // Set with `data` still empty, this means the request reported without a payload, which ends the
  // wait as well.
  bool done = false;
  std::optional<T> data;
  DateTime date;
};

// Stores the copy while the caller already works with the list.
Task<> SaveServerConfigAsync(std::shared_ptr<ILocalDataProvider> local, Json list) {
  // The provider is held by value, so this detached routine can finish after the DataService that
  // started it is gone.
  const std::string path = LocalConfigPath();
  if (co_await local->SaveJsonAsync(path, std::move(list))) co_return;
  Log::Error("Server config saving is failed");
  // GetEventsConfig has already stored the new date by now. If the file and date stayed, the next
  // request would carry the new date while the disk held an older list, and the server would have
  // nothing newer to send.
  local->CheckAndDeleteFile(path);
  Preferences::DeleteKey(OpsConstants::OpsEventsConfigsDateKey);
}

}  // namespace

Task<TextReceiveContainer> ServerInteractionService::GetText(std::string serverPath, DateTime currentFileTime,
                                                             CancellationToken token) {
  // Shared with the callbacks, since one may still run after a cancelled wait has destroyed this
  // coroutine.
  auto report = std::make_shared<Report<std::string>>();
  const auto handler = ServerConnector::MakeHandler([report](const Json& response, DateTime date) {
    report->done = true;
    report->data = JsonAs<std::string>(response);
    report->date = date;
    return true;
  });
  const auto nothing = ServerConnector::MakeCallback([report] { report->done = true; });
  const Routine request =
      StartOn(_routineHost, _serverConnector->GetRequestForTextResponseEnumerator(
                                serverPath, currentFileTime, handler, nothing, false, nothing, kRequestTimeout));
  // A request for a file already under way ends at once and is answered with the first one.
  ServerConnector* connector = _serverConnector;
  co_await WaitUntil(
      [report, request, connector, alive = Owner(connector), serverPath] {
        // While the routine runs, only a report ends the wait. Once it has ended without one, the
        // wait goes on as long as the connector lists the path as in progress.
        if (report->done || request.IsRunning()) return report->done;
        // The owner is asked first: the raw connector pointer may be used only while the connector
        // lives.
        return !alive.IsAlive() || !connector->IsRequestInProgress(serverPath);
      },
      std::move(token));
  // A blank answer loses its date too, so a caller can't take the date without the text.
  if (IsBlank(report->data)) co_return TextReceiveContainer{};
  co_return TextReceiveContainer{report->data, report->date};
}

Task<BytesReceiveContainer> ServerInteractionService::GetBytes(std::string serverPath, DateTime currentFileTime,
                                                               CancellationToken token) {
  auto report = std::make_shared<Report<Bytes>>();
  const auto handler = [report](std::optional<Bytes> bytes, DateTime date) {
    report->done = true;
    report->data = std::move(bytes);
    report->date = date;
  };
  const auto nothing = [report] { report->done = true; };
  const Routine request =
      StartOn(_routineHost, _serverConnector->GetRequestForBytesResponseEnumerator(
                                serverPath, currentFileTime, handler, nothing, true, nothing, kRequestTimeout));
  co_await WaitUntil([report, request] { return report->done || !request.IsRunning(); }, std::move(token));
  if (!report->data || report->data->empty()) co_return BytesReceiveContainer{};
  co_return BytesReceiveContainer{report->data, report->date};
}

DataService::DataService(std::shared_ptr<IServerInteractionService> server, std::shared_ptr<ILocalDataProvider> local)
    : _serverInteractionService(std::move(server)), _localDataProvider(std::move(local)) {
  // With the error code, a folder that can't be made doesn't throw here; writing the list fails
  // later instead.
  std::error_code error;
  std::filesystem::create_directories(AppPathsConfig::DownloadsPath() + OpsConstants::OpsFolderName, error);
}

Task<std::optional<OpsConfigList>> DataService::GetEventsConfig(CancellationToken token) {
  const std::string localPath = LocalConfigPath();
  if (!ILocalDataProvider::FileExists(localPath)) AppData::OpsEventsConfigsDate.Set(DateTime::Min());
  const DateTime stored = AppData::OpsEventsConfigsDate.Get();
  TextReceiveContainer received =
      co_await _serverInteractionService->GetText(OpsConstants::OpsConfigPath, stored, token);
  // An answer dated before the stored copy is passed over: with 12:00 stored, one from 11:00 leads
  // to the local list.
  if (IsBlank(received.Data) || received.DateTime < stored) {
    if (auto local = GetLocalConfigs(localPath)) co_return local;
    // Reset before asking again, so if this request brings nothing either, the next call still
    // asks for the file whatever its age.
    AppData::OpsEventsConfigsDate.Set(DateTime::Min());
    received = co_await _serverInteractionService->GetText(OpsConstants::OpsConfigPath, DateTime::Min(), token);
  }
  if (IsBlank(received.Data)) co_return std::nullopt;
  auto list = OpsServerConfigConverter::DeserializeEventsConfig(*received.Data);
  if (!list) ContentFailureLog::Report(OpsConstants::OpsConfigPath, "json", "the list of events is no JSON list");
  // An empty list is returned but neither saved nor dated, so the copy on disk stays as it was.
  if (list && !list->empty()) {
    AppData::OpsEventsConfigsDate.Set(received.DateTime);
    // The list is turned into JSON before the routine starts, so the routine shares no config
    // objects with the caller. The date set above is taken back by the routine if the write fails.
    Routine::Start(Owner::Forever(),
                   SaveServerConfigAsync(_localDataProvider, OpsServerConfigConverter::WriteList(*list)));
  }
  co_return list;
}

std::optional<OpsConfigList> DataService::GetLocalConfigs(const std::string& path) {
  std::string text;
  if (!_localDataProvider->TryGetTextFile(path, text) || IsBlank(text)) return std::nullopt;
  auto list = OpsServerConfigConverter::DeserializeEventsConfig(text);
  // Text that can't be read would fail each time, so file and date go together and the next
  // request starts from the minimum date.
  if (!list) ClearLocalConfig();
  return list;
}

void DataService::ClearLocalConfig() {
  _localDataProvider->CheckAndDeleteFile(LocalConfigPath());
  Preferences::DeleteKey(OpsConstants::OpsEventsConfigsDateKey);
}

}  // namespace dotloom
