/*
 * Drives cloud save slots through asynchronous native calls whose answers all come back through
 * OnMessage. A queued request moves through Open, then either Read or a commit, and finally its
 * bytes or its outcome go to CloudManager. Open answers are matched to requestsList by file name,
 * while read answers carry no name and are matched by their order in readRequests. Commits are
 * tracked the same way in m_commits and m_recordsSent, so an entry has to be pushed before its
 * native call and popped once per answer. Saves of the index, settings and boosters take a longer
 * path: the cloud's copy is read, CloudManager merges it, and a conflict sends the save round
 * again.
 */
#include "game/saves/google_play_connector.h"

#include <nlohmann/json.hpp>

#include "base/files.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/assets/image_codec.h"
#include "engine/native/native_bridge.h"
#include "engine/tasks/waits.h"
#include "game/core/app_data/app_data.h"
#include "game/core/app_data/settings_file.h"
#include "game/core/app_paths_config.h"
#include "game/core/storage/saves_in_order.h"
#include "game/core/storage/serializer.h"
#include "game/menu/main_menu.h"
#include "game/saves/cloud_manager.h"
#include "game/saves/saved_work_data.h"
#include "game/services/analytics_manager.h"
#include "game/ui/window_manager.h"

namespace dotloom {
namespace {

constexpr char kSettings[] = "settings.sav";
constexpr char kGameProgress[] = "gameProgress.sav";
constexpr char kBoosters[] = "boosters.sav";
constexpr char kPhotoExtension[] = ".ast";
constexpr char kUnknownName[] = "<unknown>";
constexpr char kConflict[] = "ConflictError";
constexpr char kBusy[] = "TimeoutError";
constexpr float kUpdatingIconSeconds = 5;

// The small records whose uploads read the cloud's copy first and merge it in, as the start does.
bool MergedBeforeUpload(const std::string& slot) { return slot == kSettings || slot == kBoosters; }

Handle<MainMenu> CurrentMainMenu() {
  const Handle<WindowManager> windows = WindowManager::Instance();
  return windows ? windows->GetMainMenu() : nullptr;
}

// The slot's name from an answer of the device, or none when it came without one.
std::optional<std::string> MetadataName(const nlohmann::json& answer) {
  const auto name = answer.find("name");
  if (name == answer.end() || !name->is_string()) return std::nullopt;
  return name->get<std::string>();
}

// Runs the action once the time has passed, unless the owner has gone.
Task<> DelayForAction(Action<> action, float seconds) {
  co_await WaitSeconds(seconds);
  action();
}

// Whether what a slot delivered for a work or photo file is one: anything else never replaces the local file.
bool LoadsAs(const std::string& slot, const std::string& bytes) {
  // The check decodes the whole content instead of looking at a header. The photo extension may
  // stand anywhere in the name, and every other name is held to the rules of a work record.
  const ByteView view(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  if (Contains(slot, kPhotoExtension)) return DecodeImage(view).has_value();
  // A record of another work under this name would take that work's place.
  const auto record = Serializer::LoadFromStream<ISavedWorkData>(view);
  return record && record->Id + CloudManager::extDat == slot;
}

}  // namespace

GooglePlayConnector::GooglePlayConnector() {
  NativeBridge::Messages(kListener).Add(this, &GooglePlayConnector::OnMessage);
}

bool GooglePlayConnector::IsSignedIn() {
  // HasMethod comes first so that a platform class without this method counts as signed out and
  // the call is not attempted.
  return NativeBridge::HasMethod(kNativeClass, "IsAuthenticated") &&
         NativeBridge::Call<bool>(kNativeClass, "IsAuthenticated");
}

// ---- Signing in

void GooglePlayConnector::Init(Action<bool> handler) {
  if (IsSignedIn()) return OnAuth();
  // The handler and the pending flag are set before the native calls, because OnMessage drops an
  // "Authenticated" answer that finds no sign-in pending.
  m_authHandler = std::move(handler);
  m_authPending = true;
  NativeBridge::Call(kNativeClass, "Activate");
  NativeBridge::Call(kNativeClass, "Authenticate", kListener);
}

void GooglePlayConnector::OnAuth() {
  if (const Handle<MainMenu> menu = CurrentMainMenu()) {
    menu->SetActiveUpdatingImage(true);
    // Five seconds is the longest this routine lets the icon show; the index answer or a failed
    // read turns it off sooner. The menu owns the routine, so the delay ends with it.
    Routine::Start(Owner(menu.Get()), DelayForAction(&GooglePlayConnector::DisableUpdatingIcon, kUpdatingIconSeconds));
  }
  const std::string saves = AppPathsConfig::SavesPath();
  for (const char* record : {kSettings, cloudInfoName.c_str(), kGameProgress, kBoosters}) {
    Read(RequestInfo(saves, record, false));
  }
}

int GooglePlayConnector::ChooseConflictCopy(const std::string& first, const std::string& second) {
  const auto a = ParseNumber<int64_t>(Trim(first)), b = ParseNumber<int64_t>(Trim(second));
  return a && b && *a < *b ? 1 : 0;
}

// ---- The queue

void GooglePlayConnector::Read(RequestInfo request) {
  // A second read of a queued file adds nothing, but a read and a save of one file can wait side
  // by side. Only fileName is compared, not the folder.
  for (const RequestInfo& queued : requestsList) {
    if (queued.fileName == request.fileName && !queued.isSaving) return;
  }
  request.isSaving = false;
  requestsList.push_back(std::move(request));
  // A size of one means the queue was empty, so this request has to start it. Otherwise
  // SaveGameOpened moves on to the next head when the open under way is answered.
  if (requestsList.size() == 1) OpenHead();
}

void GooglePlayConnector::Save(RequestInfo request) {
  request.isSaving = true;
  for (const RequestInfo& queued : requestsList) {
    // Dropping the repeat loses no change: the queued entry holds only a name, and the content is
    // fetched after the slot has opened.
    if (queued.fileName == request.fileName && queued.isSaving) return;
  }
  requestsList.push_back(std::move(request));
  if (requestsList.size() == 1) OpenHead();
}

void GooglePlayConnector::OpenHead() {
  if (!requestsList.empty()) OpenSave(requestsList.front().fileName);
}

void GooglePlayConnector::OpenSave(const std::string& fileName) {
  if (!IsSignedIn()) return;  // The request waits at the head.
  NativeBridge::Call(kNativeClass, "Open", fileName, kListener);
}

// Pausing moves requests to lostRequests, and resuming appends them behind whatever was queued
// meanwhile. An open answered during the pause finds requestsList empty and is ignored, so its
// request is still parked and is opened again on resume. Before the first sync is done, the queue
// stays as it is.
void GooglePlayConnector::ApplicationBackground(bool isPause) {
  CloudManager* cloud = CloudManager::Instance();
  if (!cloud || !cloud->IsSavesSynced()) return;
  if (isPause) {
    for (RequestInfo& request : requestsList) {
      // Guards against two pauses with no resume between them: the same file in the same direction
      // is parked once.
      const bool parked = std::ranges::any_of(lostRequests, [&](const RequestInfo& lost) {
        return lost.fileName == request.fileName && lost.isSaving == request.isSaving;
      });
      if (!parked) lostRequests.push_back(std::move(request));
    }
    requestsList.clear();
    return;
  }
  for (RequestInfo& request : lostRequests) requestsList.push_back(std::move(request));
  lostRequests.clear();
  OpenHead();
}

// ---- The device's answers

void GooglePlayConnector::OnMessage(const std::string& name, const std::string& data) {
  if (name == "Authenticated") {
    const bool success = data == "1";
    // The flag is cleared as it is tested, so one sign-in is handled once and a repeated or
    // unasked answer ends here.
    if (!std::exchange(m_authPending, false)) return;
    // Results are reported until the first success is stored; from then on neither successes nor
    // failures are.
    if (!AppData::GPServiceAuth.Get()) {
      if (success) AppData::GPServiceAuth.Set(true);
      AnalyticsManager::Instance().Backup_permission_action(success);
    }
    if (success) OnAuth();
    // Moved into a local first, so a handler that calls Init again does not replace itself while
    // it runs. It runs after OnAuth, when the start's reads have already been requested, and it
    // hears failures too.
    if (const Action<bool> handler = std::move(m_authHandler)) handler(success);
    return;
  }
  if (name == "Listed") return OnListed(data);
  if (name == "ReadSave") {
    // Only the first line break separates status from content, so breaks inside the saved bytes
    // survive: "Success\nab\ncd" gives "Success" and "ab\ncd". With no break at all, the whole
    // text is the status and the content is empty.
    const size_t line = data.find('\n');
    return ReadSave(data.substr(0, line), line == std::string::npos ? std::string() : data.substr(line + 1));
  }
  // Broken JSON does not throw here; it gives a value that is not an object, which leaves the
  // status empty and the slot unset.
  const nlohmann::json answer = nlohmann::json::parse(data, nullptr, /*allow_exceptions=*/false);
  const std::string status = answer.is_object() ? answer.value("status", std::string()) : std::string();
  const std::optional<std::string> slot = answer.is_object() ? MetadataName(answer) : std::nullopt;
  if (name == "SaveGameOpened") SaveGameOpened(status, slot);
  if (name == "UpdateSave") UpdateSave(status, slot);
}

void GooglePlayConnector::SaveGameOpened(const std::string& status, const std::optional<std::string>& metadataName) {
  if (requestsList.empty() || !metadataName) return;
  // Searched by name because the head may have changed since the open was sent. If a read and a
  // save of the file both wait, the one queued first takes this answer and the other gets its own
  // open later.
  const auto found = std::ranges::find(requestsList, *metadataName, &RequestInfo::fileName);
  if (found == requestsList.end()) return OpenHead();
  const RequestInfo request = *found;  // NOLINT(performance-unnecessary-copy-initialization): erased below
  // The request leaves the queue whatever the status, so a slot that fails to open cannot hold up
  // those behind it.
  requestsList.erase(found);
  const bool success = status == kSuccess;
  const bool merged = request.fileName == cloudInfoName || MergedBeforeUpload(request.fileName);
  // A read, and a save of a file merged with what the cloud holds now, read the cloud's copy first.
  if (success && (!request.isSaving || (merged && CloudManager::Instance()))) {
    readRequests.push_back(request);
    NativeBridge::Call(kNativeClass, "Read", request.fileName, kListener);
  } else if (request.isSaving && success) {
    // The file as it is now, so that one queued save carries every change made while it waited, once the saves of it
    // on their way have landed.
    try {
      const std::string path = request.shortPath + request.fileName;
      SavesInOrder::WaitFor(path);
      const Bytes content = ReadFile(path);
      // An empty result is not committed, so it cannot replace what the slot holds.
      if (!content.empty()) {
        if (request.fileName == kSettings) m_recordsSent[kSettings].push_back(content);
        NativeBridge::Call(kNativeClass, "Commit", request.fileName, content, kListener);
      }
    } catch (const std::exception& error) {
      Log::Error(error.what());
    }
  }
  // The next slot is opened without waiting for the read or commit just started. Several can
  // therefore be under way at once, which is why their answers are matched through queues.
  OpenHead();
}

void GooglePlayConnector::ReadSave(const std::string& status, const std::string& bytes) {
  std::optional<RequestInfo> request;
  // Popped before the status is looked at: a failed read uses up its entry too, or every later
  // answer would be paired with the wrong request.
  if (!readRequests.empty()) {
    request = std::move(readRequests.front());
    readRequests.pop_front();
  }
  if (request && request->isSaving && MergedBeforeUpload(request->fileName)) {
    return CommitMergedRecord(request->fileName, status, bytes);
  }
  // A saving request that gets this far is for the index, since SaveGameOpened reads ahead of a
  // save only for the index, settings and boosters.
  if (request && request->isSaving) return CommitMergedIndex(status, bytes);
  if (status != kSuccess || !request) return DisableUpdatingIcon();
  const std::string& slot = request->fileName;
  if (slot == cloudInfoName) return OnGetCloudInfo(slot, bytes);
  if (slot == kSettings) return OnGetSettings(slot, bytes);
  if (slot == kGameProgress) return OnGetGameProgress(slot, bytes);
  if (slot == kBoosters) return OnGetBoostersData(slot, bytes);
  OnGetSavedWork(slot, *request, bytes);
}

void GooglePlayConnector::CommitMergedIndex(const std::string& status, const std::string& cloudBytes) {
  CloudManager* cloud = CloudManager::Instance();
  if (status != kSuccess || !cloud) return;  // The next save of the index tries again.
  std::optional<CloudManager::SlotBatch> batch = cloud->PrepareIndexUpload(cloudBytes);
  if (!batch) return;
  // Names and contents are parallel lists, so the index must be appended to both at the same
  // position. The names are copied into m_commits before the call moves them away; UpdateSave
  // needs them to report every slot of the batch.
  batch->names.push_back(cloudInfoName);
  batch->contents.push_back(std::move(batch->index));
  m_commits.push_back(batch->names);
  NativeBridge::Call(kNativeClass, "CommitTogether", std::move(batch->names), std::move(batch->contents), cloudBytes,
                     kListener);
}

void GooglePlayConnector::CommitMergedRecord(const std::string& slot, const std::string& status,
                                             const std::string& cloudBytes) {
  CloudManager* cloud = CloudManager::Instance();
  // Nothing goes up blind: the change stays here, ahead of the synced copy, and the next upload sends it, the next
  // start's at the latest.
  if (status != kSuccess || !cloud) return;
  std::optional<std::string> record =
      slot == kSettings ? cloud->PrepareSettingsUpload(cloudBytes) : cloud->PrepareBoostersUpload(cloudBytes);
  if (!record || record->empty()) return;
  // The bytes are copied before the record is moved into the call. UpdateSave needs exactly what
  // was sent, as the local file may have changed by the time the answer comes.
  m_recordsSent[slot].emplace_back(record->begin(), record->end());
  NativeBridge::Call(kNativeClass, "CommitTogether", std::vector<std::string>{slot},
                     std::vector<std::string>{std::move(*record)}, cloudBytes, kListener);
}

// Settles the oldest commit recorded under the answered name. An index answer stands for its whole
// batch: two work files and the index give three OnRecordSaved calls with one status. A retried
// conflict returns early and reports nothing, so CloudManager hears only final outcomes.
void GooglePlayConnector::UpdateSave(const std::string& status, const std::optional<std::string>& metadataName) {
  CloudManager* cloud = CloudManager::Instance();
  std::vector<std::string> slots{metadataName.value_or(kUnknownName)};
  if (metadataName == cloudInfoName && !m_commits.empty()) {
    slots = std::move(m_commits.front());
    m_commits.pop_front();
    if (status == kConflict || status == kBusy) {
      // Another machine wrote the index since it was read: read it again and merge once more.
      if (++m_conflicts <= kMostConflicts) return Save(RequestInfo(AppPathsConfig::SavesPath(), cloudInfoName, true));
      Log::Warning("The cloud's index kept changing under this machine's saves; it goes up with the next one");
    }
    m_conflicts = 0;
  }
  // Slots that were never recorded as sent, such as game progress or an unnamed answer, skip this
  // block and go straight to the report.
  const auto sent = metadataName ? m_recordsSent.find(*metadataName) : m_recordsSent.end();
  if (sent != m_recordsSent.end() && !sent->second.empty()) {
    const std::string slot = sent->first;
    Bytes committed = std::move(sent->second.front());
    sent->second.pop_front();
    if (status == kConflict || status == kBusy) {
      // Another machine sent its copy since it was read: read it again and merge once more.
      if (++m_recordConflicts[slot] <= kMostConflicts)
        return Save(RequestInfo(AppPathsConfig::SavesPath(), slot, true));
      Log::Warning("The cloud's " + slot + " kept changing under this machine's uploads; it goes up with the next one");
    }
    m_recordConflicts[slot] = 0;
    if (slot == kSettings && status == kSuccess) {
      AppData::KeepSynced(std::move(committed));  // The next merge's base.
    } else if (slot == kBoosters && cloud) {
      // Boosters are told of failures as well, while the settings base moves only on success.
      cloud->OnBoostersCommitted(status == kSuccess, std::move(committed));
    }
  }
  if (!cloud) return;
  for (const std::string& slot : slots) cloud->OnRecordSaved(status == kSuccess, slot, status);
}

void GooglePlayConnector::OnListed(const std::string& data) {
  const nlohmann::json answer = nlohmann::json::parse(data, nullptr, /*allow_exceptions=*/false);
  CloudManager* cloud = CloudManager::Instance();
  if (!cloud || !answer.is_object() || answer.value("status", std::string()) != kSuccess) return;
  std::map<std::string, uint64_t> slots;
  for (const nlohmann::json& slot : answer.value("slots", nlohmann::json::array())) {
    // A missing field reads as null and fails its type test, so the entry is skipped rather than
    // throwing. Sizes such as -1 or 1.5 are skipped too, and if a name appears twice the later
    // size stands.
    if (slot.is_object() && slot.value("name", nlohmann::json()).is_string() &&
        slot.value("size", nlohmann::json()).is_number_unsigned()) {
      slots[slot["name"].get<std::string>()] = slot["size"].get<uint64_t>();
    }
  }
  cloud->CheckCloudFiles(slots);
}

// ---- Where a slot's bytes go

std::string GooglePlayConnector::StoreCloudCopy(const std::string& slot, const std::string& bytes) {
  if (bytes.empty()) return kEmpty;
  // The suffix follows the full name, so "settings.sav" is kept as "settings.savcloud" and the
  // live file stays untouched for the handler to compare.
  const std::string path = AppPathsConfig::SavesPath() + slot + kCloudSuffix;
  try {
    WriteFileAtomically(path, bytes);
  } catch (const std::exception& error) {
    Log::Error(std::string("The cloud's copy could not be kept: ") + error.what());
    return kEmpty;
  }
  return path;
}

std::string GooglePlayConnector::KeepIndexCopyInOrder(const std::string& slot, const std::string& bytes) {
  const std::string path = AppPathsConfig::SavesPath() + slot + kCloudSuffix;
  // The task captures its own copies because it may run after this call has returned. The path can
  // be handed back before the file is there, so OnGetCloudInfo passes the bytes along with it.
  SavesInOrder::Post(path, [path, bytes] {
    try {
      WriteFileAtomically(path, bytes);
    } catch (const std::exception& error) {
      Log::Error(std::string("The cloud's copy could not be kept: ") + error.what());
    }
  });
  return path;
}

void GooglePlayConnector::OnGetCloudInfo(const std::string& slot, const std::string& bytes) {
  CloudManager* cloud = CloudManager::Instance();
  if (cloud && bytes.empty()) {
    cloud->CheckCloudInfo(kEmpty);
  } else if (cloud) {
    const std::string path = KeepIndexCopyInOrder(slot, bytes);
    cloud->CheckCloudInfo(path, AsBytes(bytes));
  }
  DisableUpdatingIcon();
  // Then what the cloud holds beside its index: files that no row names, and damaged copies.
  if (NativeBridge::HasMethod(kNativeClass, "List")) NativeBridge::Call(kNativeClass, "List", kListener);
}

void GooglePlayConnector::OnGetSettings(const std::string& slot, const std::string& bytes) {
  if (CloudManager* cloud = CloudManager::Instance()) cloud->CheckSettings(StoreCloudCopy(slot, bytes));
}

void GooglePlayConnector::OnGetGameProgress(const std::string& slot, const std::string& bytes) {
  if (CloudManager* cloud = CloudManager::Instance()) cloud->OnGetGameProgress(StoreCloudCopy(slot, bytes));
}

void GooglePlayConnector::OnGetBoostersData(const std::string& slot, const std::string& bytes) {
  if (CloudManager* cloud = CloudManager::Instance()) cloud->OnGetBoostersData(StoreCloudCopy(slot, bytes));
}

// Ends in exactly one report to CloudManager: not found for an empty slot, refused for a bad name,
// bad content or a failed write, finished once the file is in place.
void GooglePlayConnector::OnGetSavedWork(const std::string& slot, const RequestInfo&, const std::string& bytes) {
  CloudManager* cloud = CloudManager::Instance();
  if (!cloud) return;
  if (bytes.empty()) return cloud->FileInCloudNotFound(slot);
  // The name came from the cloud's index: it must name one file in its folder, and what arrives must load.
  if (!IsSafeFileName(slot) || !LoadsAs(slot, bytes)) return cloud->DownloadRefused(slot);
  const std::string folder =
      Contains(slot, kPhotoExtension) ? AppPathsConfig::DownloadsPath() : AppPathsConfig::SavesPath();
  try {
    // A save of the work still on its way would land over the cloud's newer copy.
    SavesInOrder::WaitFor(folder + slot);
    WriteFileAtomically(folder + slot, bytes);
  } catch (const std::exception& error) {
    Log::Error(std::string("A file from the cloud could not be written: ") + error.what());
    return cloud->DownloadRefused(slot);
  }
  cloud->FinishDownload(slot);
}

void GooglePlayConnector::DisableUpdatingIcon() {
  if (const Handle<MainMenu> menu = CurrentMainMenu()) menu->SetActiveUpdatingImage(false);
}

}  // namespace dotloom
