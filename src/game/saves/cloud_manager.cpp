/*
 * Starts the cloud sync, signs in, and decides which files may travel to and from the slots. Init
 * clears the synced flags and waits for the internet; InitGP then creates the connector, which
 * uploads and reads need before they do anything. The merges raise the flags again, and
 * SaveSettings stays idle until its own flag is up. Uploads pass through SaveRecord, or through
 * SaveRecordOnceWritten when a write may still be queued, and OnRecordSaved handles the answer.
 */
#include "game/saves/cloud_manager.h"

#include <filesystem>

#include "base/strings.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "game/core/app_data/app_data.h"
#include "game/core/app_paths_config.h"
#include "game/core/internet_reachability_controller.h"
#include "game/core/storage/saves_in_order.h"
#include "game/core/storage/serializer.h"
#include "game/economy/game_progress.h"
#include "game/saves/google_play_connector.h"
#include "game/services/analytics_manager.h"
#include "game/services/dialog_tool_wrapper.h"

namespace dotloom {
namespace {

// Looked for anywhere in a name, so 17.dat.his is held back while 17.dat may travel.
constexpr char kStepLogMark[] = ".his";
constexpr char kLogPrefix[] = "[Cloud] ";

}  // namespace

// Both are defined here, where the connector's full type is included: the header only declares it,
// and the unique_ptr member needs the whole type to destroy it.
CloudManager::CloudManager() = default;
CloudManager::~CloudManager() = default;

void CloudManager::OnCreate() { Sole<CloudManager>::Register(this, IfOneLives::Replace); }

void CloudManager::OnDestroy() { Sole<CloudManager>::Forget(this); }

void CloudManager::OnPause(bool paused) {
  if (gpConnector) gpConnector->ApplicationBackground(paused);
}

bool CloudManager::IsSignedIn() { return GooglePlayConnector::IsSignedIn(); }

// ---- Starting a sync

void CloudManager::Init() {
  CloudManager* cloud = Instance();
  if (!cloud) return;
  // With the flags down, a local settings change is not sent by SaveSettings until the new sync
  // has dealt with the cloud's table.
  cloud->m_isBoostersDataSynced = cloud->m_isSavesSynced = cloud->m_isPhotosSynced = false;
  cloud->m_isSettingsSynced = cloud->m_isGameProgressSynced = false;
  cloud->StartRoutine(cloud->WaitForInternet());
}

Task<> CloudManager::WaitForInternet() {
  if (!AppData::GPServiceEnable.Get()) co_return;
  while (!InternetReachabilityController::IsAvailable()) co_await WaitSeconds(kInternetPollSeconds);
  // Asked again because the wait has no time limit, and the service may have been turned off
  // meanwhile.
  if (!AppData::GPServiceEnable.Get()) co_return;
  InitGP();
  GetGlitterDataFromCloud();
}

void CloudManager::GetGameProgressFromCloud() {
  [[maybe_unused]] const Action<const std::string&> handler = Bind(this, &CloudManager::OnGetGameProgress);
}

void CloudManager::GetBoostersDataFromCloud() {
  [[maybe_unused]] const Action<const std::string&> handler = Bind(this, &CloudManager::OnGetBoostersData);
}

void CloudManager::GetGlitterDataFromCloud() {
  [[maybe_unused]] const Action<const std::string&> handler = Bind(this, &CloudManager::OnGetGlitterData);
}

void CloudManager::InitGP(Action<bool> handler) {
  // Offline, this returns without calling the handler, so a caller must not count on an answer.
  if (!InternetReachabilityController::IsAvailable()) return;
  if (!gpConnector) gpConnector = std::make_unique<GooglePlayConnector>();
  gpConnector->Init(Bind(this, [this, handler = std::move(handler)](bool success) mutable {
    OnSignInResult(std::move(handler), success);
  }));
}

void CloudManager::OnSignInResult(Action<bool> handler, bool success) {
  // A caller with its own handler also takes over failures: the dialog below is not shown for it.
  if (handler) return handler(success);
  if (success || AppData::GPServiceShowAlert.Get() || !AppData::GPServiceEnable.Get() || IsSignedIn()) return;
  // Set before the dialog opens, so a retry that fails too ends at the test above instead of
  // asking again. Answering no turns the service off, which also stops uploads and reads.
  AppData::GPServiceShowAlert.Set(true);
  DialogToolWrapper::ShowGPServiceErrorDialog(Bind(this,
                                                   [this](bool yes) {
                                                     if (yes) return InitGP();
                                                     AppData::GPServiceEnable.Set(false);
                                                   }),
                                              "gp_autorization_error_body3", "gp_autorization_alert_yes",
                                              "gp_autorization_alert_no");
}

// ---- Uploads and downloads

bool CloudManager::SaveRecord(const std::string& shortPath, const std::string& fileName, const std::string&) {
  if (Serializer::Errors(shortPath + fileName)) return false;  // A damaged file never replaces the cloud's copy.
  if (gpConnector && AppData::GPServiceEnable.Get() && IsSignedIn() && !Contains(fileName, kStepLogMark)) {
    // A work's file goes up with its row, in the index's turn at the cloud, so that the two never disagree there.
    const bool work = fileName.ends_with(extDat) && shortPath == AppPathsConfig::SavesPath();
    // Saving 17.dat in the saves folder therefore asks for the index by name; PrepareIndexUpload
    // then picks the work files whose rows win the merge. The same name under another folder goes
    // up as itself.
    gpConnector->Save(RequestInfo(shortPath, work ? gpConnector->cloudInfoName : fileName, true));
  }
  // True does not mean that anything was sent: being signed out or having the service off ends
  // here as well.
  return true;
}

void CloudManager::SaveRecordOnceWritten(const std::string& shortPath, const std::string& fileName,
                                         const std::string& type) {
  // Captures copies and looks the manager up when it runs, since the caller's strings and the
  // manager itself may be gone by then.
  const auto upload = [shortPath, fileName, type] {
    if (CloudManager* cloud = Instance()) cloud->SaveRecord(shortPath, fileName, type);
  };
  if (!SavesInOrder::Pending(shortPath + fileName)) return upload();
  // SaveRecord tests for a failed write only when this runs, after the queued write has had its
  // result.
  SavesInOrder::AfterAll(upload);
}

void CloudManager::GetOneRecordFromCloud(const std::string& shortPath, const std::string& fileName, bool) {
  if (gpConnector && AppData::GPServiceEnable.Get() && IsSignedIn() && !Contains(fileName, kStepLogMark)) {
    gpConnector->Read(RequestInfo(shortPath, fileName, false));
  }
}

void CloudManager::SaveSettings() {
  // CheckSettings does not come through here; it asks for its upload directly, so the flag cannot
  // hold that one back.
  if (m_isSettingsSynced) SaveRecordOnceWritten(AppPathsConfig::SavesPath(), kSettingsFile, "Saves");
}

void CloudManager::OnRecordSaved(bool success, const std::string& fileName, const std::string&) {
  if (!success) return;  // The file goes again with its next upload.
  // 17.dat gives the id 17, as the string_view length leaves out the terminating zero. The mark
  // goes only on success; while it stays, the next index merge can still put this machine's copy
  // in place of the bad one.
  if (fileName.ends_with(extDat)) m_resend.erase(fileName.substr(0, fileName.size() - std::string_view(extDat).size()));
  AppData::ChangeSavedWorkId.Set("");
  RecordSaved.Raise(fileName);
}

// ---- The folder stand-in

Routine CloudManager::VirtualCloudCopy(std::string from, std::string to, Action<const std::string&> result) {
  return StartRoutine(CopyLater(std::move(from), std::move(to), std::move(result)));
}

// The strings are taken by value because the coroutine goes on after its caller has returned;
// references could dangle across the wait.
Task<> CloudManager::CopyLater(std::string from, std::string to, Action<const std::string&> result) {
  co_await WaitSeconds(kVirtualCloudDelay);
  const std::string name = std::filesystem::path(to).filename().string();
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(to).parent_path(), error);
  // The error_code overloads report failure as false instead of throwing, so a copy that fails for
  // another reason gives the same answer as an absent source.
  const bool copied = std::filesystem::exists(from, error) &&
                      std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
  if (result) result(copied ? "1;" + name : "0;" + name + ";File not found");
}

// "0;17.dat;File not found" gives a failure, the name 17.dat and the error text. Only an exact "1"
// in front counts as success; absent parts stay empty, so an empty text reads as a failure without
// a name.
CloudManager::RecordResult CloudManager::ParseRecordResult(const std::string& text) {
  const std::vector<std::string> parts = Split(text, ';');
  RecordResult parsed;
  parsed.success = !parts.empty() && parts[0] == "1";
  if (parts.size() > 1) parsed.fileName = parts[1];
  if (parts.size() > 2) parsed.error = parts[2];
  return parsed;
}

// ---- Log lines

void CloudManager::LogSyncState(const std::string& title, bool before, const std::string& message) {
  AnalyticsManager::Instance().GameLog("info", "cloud",
                                       kLogPrefix + title + "; " + (before ? "before" : "after") + " sync: " + message);
}

// Takes both sides as finished text, so a caller passes a word such as "null" for a side that has
// no record.
void CloudManager::LogSyncStateBefore(const std::string& title, const std::string& cloudJson,
                                      const std::string& localJson) {
  AnalyticsManager::Instance().GameLog(
      "info", "cloud", kLogPrefix + title + "; before sync:\nCloud: " + cloudJson + "\n\nLocal: " + localJson);
}

void CloudManager::LogSyncStateAfter(const std::string& title, const std::string& json) {
  AnalyticsManager::Instance().GameLog("info", "cloud", kLogPrefix + title + "; after sync, Merged:\n" + json);
}

DOTLOOM_COMPONENT(CloudManager)

}  // namespace dotloom
