// A recovery run, its markers and configuration, and the pure steps over the recovery list.
#include "game/saves/saves_recovery_from_server_manager.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <regex>
#include <set>

#include "base/clock.h"
#include "base/files.h"
#include "base/format.h"
#include "base/log.h"
#include "base/random.h"
#include "engine/net/network.h"
#include "engine/scene/time.h"
#include "engine/tasks/workers.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/image_info_helper.h"
#include "game/catalogue/records/images_info.h"
#include "game/core/app_data/player_prefs_wrapper.h"
#include "game/core/app_paths_config.h"
#include "game/core/internet_reachability_controller.h"
#include "game/saves/migration_manager.h"
#include "game/saves/saved_works_list.h"
#include "game/saves/saves_generator.h"
#include "game/sdk/corva_lune_plugin_wrapper.h"
#include "game/services/analytics_manager.h"
#include "game/ui/coroutine_controller.h"

namespace dotloom {
namespace {

using Manager = SavesRecoveryFromServerManager;

constexpr float kLibraryWaitSeconds = 30;
constexpr size_t kDebugFinished = 14800;
constexpr size_t kDebugStarted = 200;
constexpr int kDebugDays = 30;
constexpr char kRecoveryFileObject[] = "[SavesRecovery] Recovery file";
constexpr char kParsedFileObject[] = "[SavesRecovery] Recovery file: ";
constexpr char kAdditionalLibraryObject[] = "[SavesRecovery] data/library_5.json";
constexpr char kFetchFailed[] = "Can't fetch recovery file. Attempt {0}/{1}. Exception: {2}";
constexpr char kParseFailed[] = "Parsing failed! Attempt {0}/{1}. File \"{2}\". Exception: {3}";
constexpr char kNoLibrary[] = "Can't download file from any server. Cache not found. Exception: {0}";
constexpr char kImageInfoObject[] = "[SavesRecovery] ImageInfo";
// A live-ops pack's pictures carry their stage and target in the pack's name.
const std::regex kLiveOpsPack(R"(^.*?_s\d+_t\d+$)");

void ReportError(GDE_ErrorType kind, const std::string& object, const std::string& message) {
  AnalyticsManager::Instance().GameDataError(GDE_Type::ContentFile, GDE_Mode::Main, kind, object, message, true);
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

int FromHex(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

std::string PercentDecoded(std::string_view text) {
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i) {
    // Both digits must be there and be hex, otherwise the percent sign is copied as text: "%41b"
    // gives "Ab", while "%4" at the end stays "%4".
    if (text[i] == '%' && i + 2 < text.size() && FromHex(text[i + 1]) >= 0 && FromHex(text[i + 2]) >= 0) {
      decoded.push_back(static_cast<char>(FromHex(text[i + 1]) * 16 + FromHex(text[i + 2])));
      i += 2;
    } else {
      decoded.push_back(text[i]);
    }
  }
  return decoded;
}

// The local path of an absolute address ("scheme://authority/path"); none for any other text.
std::optional<std::string> LocalPathOf(std::string_view url) {
  const size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos || schemeEnd == 0) return std::nullopt;
  for (const char letter : url.substr(0, schemeEnd)) {
    if (!std::isalnum(static_cast<unsigned char>(letter)) && letter != '+' && letter != '-' && letter != '.') {
      return std::nullopt;
    }
  }
  const std::string_view rest = url.substr(schemeEnd + 3);
  // With "host/a/my%20list.json?v=2" after the scheme, pathStart is 4 and the result is "/a/my
  // list.json".
  const size_t pathStart = rest.find_first_of("/?#");
  // An address without an authority is refused; one without a path counts as the root, whose file
  // name is empty and so fails the validity check in GetConfigValues.
  if (rest.substr(0, pathStart).empty()) return std::nullopt;
  if (pathStart == std::string_view::npos || rest[pathStart] != '/') return "/";
  const std::string_view path = rest.substr(pathStart);
  // The query and fragment are cut before decoding, so an encoded question mark or hash stays part
  // of the path.
  return PercentDecoded(path.substr(0, path.find_first_of("?#")));
}

// Only the last extension goes: "list.v2.json" becomes "list.v2", and ".json" becomes an empty
// name, which GetConfigValues marks as invalid.
std::string WithoutExtension(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// regex_match needs the whole name to fit: "cats_s1_t20" does, "cats_s1_t20_b" does not.
bool IsLiveOpsPicture(const ImageInfo& picture) { return std::regex_match(picture.GetBonusPack(), kLiveOpsPack); }

// A missing pid stays empty and a missing dt stays 0, but a value of the wrong type throws and
// fails the whole list. A missing member throws with the given message.
std::vector<Manager::Record> ParseRecords(const Json& tree, std::string_view member, const char* missing) {
  const Json* list = FindMember(tree, member);
  if (!list) throw std::runtime_error(missing);
  if (!list->is_array()) throw JsonError(std::string(member) + " is no list");
  std::vector<Manager::Record> records;
  for (const Json& entry : *list) {
    if (!entry.is_object()) throw JsonError(std::string(member) + " holds a record that is no object");
    Manager::Record record;
    if (const Json* pid = FindMember(entry, "pid")) {
      if (!pid->is_string()) throw JsonError("a pid is no text");
      record.pid = pid->get<std::string>();
    }
    if (const Json* dt = FindMember(entry, "dt")) {
      const auto seconds = JsonAs<int>(*dt);
      if (!seconds) throw JsonError("a dt is no 32-bit number");
      record.dt = *seconds;
    }
    records.push_back(std::move(record));
  }
  return records;
}

// Pids that the index lacks are dropped here without a report; FilterRecords has already reported
// them and taken them out of the lists that a run passes in.
std::vector<SavesGenerator::Item> ItemsOf(const std::vector<Manager::Record>& records,
                                          const Manager::ImageIndex& index) {
  std::vector<SavesGenerator::Item> items;
  for (const Manager::Record& record : records) {
    const auto found = index.find(record.pid);
    if (found == index.end()) continue;
    items.emplace_back(found->second, DateTime::FromUnixSeconds(record.dt).WithKind(DateTimeKind::Utc));
  }
  return items;
}

// With a controller, the routine is owned by it; without one it gets its owner from Forever, so
// the wait can still start.
Owner RoutineHostOwner() {
  const auto host = CoroutineController::Instance();
  return host ? Owner(host) : Owner::Forever();
}

}  // namespace

// ---- Markers and folders

bool Manager::RecoveryCompleted() { return PlayerPrefsWrapper::GetInt(RecoveryCompletedKey, 0) != 0; }

void Manager::SetRecoveryCompleted(bool value) {
  PlayerPrefsWrapper::SetInt(RecoveryCompletedKey, value ? 1 : 0);
  PlayerPrefsWrapper::Flush();
}

std::string Manager::LastUsedFile() { return PlayerPrefsWrapper::GetString(LastUsedFileKey); }

void Manager::SetLastUsedFile(const std::string& name) {
  PlayerPrefsWrapper::SetString(LastUsedFileKey, name);
  PlayerPrefsWrapper::Flush();
}

std::string Manager::CacheDirBase() { return AppPathsConfig::GetPersistantPath() + "/" + CacheDirName; }
std::string Manager::RecoveryFileCacheDir() { return CacheDirBase() + "/" + RecoveryFileDirName; }
std::string Manager::AdditionalLibraryCacheDir() { return CacheDirBase() + "/" + AdditionalLibraryDirName; }

std::shared_ptr<SavedWorksList> Manager::Store() { return SavesGenerator::Store(); }

// ---- Whether a run is due

Manager::ConfigValues Manager::GetConfigValues() {
  // A missing setting gives all defaults. One without a usable address keeps its url but stays
  // invalid, so FetchRecoveryFile turns to the cache. A path ending in "/saves/u42.json" gives the
  // name "u42".
  ConfigValues values;
  const auto url = CorvaLunePluginWrapper::Instance().GetConfigParamString(ConfigParamName, std::nullopt);
  if (!url) return values;
  values.url = *url;
  const auto path = LocalPathOf(*url);
  if (!path) return values;
  values.fileName = WithoutExtension(std::filesystem::path(*path).filename().string());
  // The name becomes a file of the cache folder, so it must be a plain file name.
  values.valid = !values.fileName.empty() && IsSafeFileName(values.fileName);
  return values;
}

bool Manager::IsNeedToRecover() {
  // After a completed run, only a valid setting that names another file starts a new one, so the
  // same file isn't restored twice.
  if (RecoveryCompleted()) {
    const ConfigValues config = GetConfigValues();
    return config.valid && config.fileName != LastUsedFile();
  }
  // An unfinished run needs just a non-empty setting, valid or not, or the cached copy of the last
  // parsed file, so it can go on after the setting is gone.
  const auto url = CorvaLunePluginWrapper::Instance().GetConfigParamString(ConfigParamName, std::nullopt);
  if (url && !url->empty()) return true;
  const std::string last = LastUsedFile();
  std::error_code error;
  return !last.empty() && IsSafeFileName(last) &&
         std::filesystem::is_regular_file(RecoveryFileCacheDir() + "/" + last, error);
}

void Manager::AssertInternetConnection() {
  if (!InternetReachabilityController::IsAvailable()) throw RecoveryNoInternetException();
}

bool Manager::AssertInternetConnection(const Completion<>& completion) {
  if (InternetReachabilityController::IsAvailable()) return true;
  completion.Fail(std::make_exception_ptr(RecoveryNoInternetException()));
  return false;
}

// ---- A run

Task<> Manager::StartRecovery() {
  // Results of the previous run go first, so that a run failing before it has a list leaves no old
  // counts behind.
  s_journal.reset();
  s_progressOnFail.reset();
  std::exception_ptr failure;
  try {
    co_await StartRecoveryInternal();
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) co_return;
  // The counts are taken from the journal, so this must come before the reset.
  s_progressOnFail = CalculateProgressFromJournal();
  s_journal.reset();
  std::rethrow_exception(failure);
}

Task<> Manager::StartRecoveryInternal() {
  if (!IsNeedToRecover()) {
    ClearDownloadCache(CacheClearMode::All);
    co_return;
  }
  // Cleared before any work: GetSavesListFromServer stores the file as last used, and with the
  // marker still set an interrupted run would then look finished at the next start.
  if (RecoveryCompleted()) SetRecoveryCompleted(false);
  // Leaves before any download, with the completed marker unset, so a later start checks again.
  if (MigrationManager::IsNeedMigration()) co_return;

  co_await WaitLibraryUpdate();
  ServerJsonStruct list = co_await GetSavesListFromServer();

  auto index = std::make_shared<ImageIndex>();
  if (const auto catalogue = DataManager::Instance().GetLoadedImages()) {
    *index = IndexationExtensions::IndexAllImages(catalogue);
  }
  if (const auto additional = co_await GetAdditionalLibraryIfNeed(*index, list)) {
    // try_emplace leaves alone an id that the catalogue already has, so the additional library
    // only fills gaps.
    for (const auto& [id, picture] : *additional) index->try_emplace(id, picture);
  }
  // Stored before the filter and with the full list, because a recount after a failure compares
  // each record with the store again.
  s_journal = JournalData{index, list};

  RecoveryProgress counts;
  ServerJsonStruct toRebuild = FilterRecords(list, *index, counts);
  SendContentRecovery(counts, false);
  const bool skipped = co_await StartRecoverProcess(std::move(toRebuild), counts);
  if (skipped) co_return;  // The marker and the cache stay, so the next start runs again.
  // Reached also when there was nothing to rebuild. The marker is stored before the cache is
  // deleted, so an interruption in between leaves only surplus files, which the next start clears
  // when no new file is configured.
  SetRecoveryCompleted(true);
  SendContentRecovery(counts, true);
  ClearDownloadCache(CacheClearMode::All);
}

// The first outcome holds: the catalogue refreshed, the network lost, or the time limit.
Task<> Manager::WaitLibraryUpdate() {
  AssertInternetConnection();
  DataManager& data = DataManager::Instance();
  if (!data.ImagesInfoUpdated) data.GetImages(true, {}, false);
  Completion<> decided;
  // The completion is a parameter, not a capture: a coroutine copies its parameters into its
  // frame, while captures would die with the temporary lambda.
  Routine::Start(RoutineHostOwner(), [](Completion<> decided) -> Task<> {
    // The first check happens before any frame passes. The catalogue is looked at before the
    // connection and the limit, so it wins when several are true in one frame.
    for (float waited = 0; !decided.IsDone(); waited += Time::UnscaledDelta()) {
      if (DataManager::Instance().ImagesInfoUpdated) {
        decided.Set();
      } else if (!AssertInternetConnection(decided)) {
        break;
      } else if (waited >= kLibraryWaitSeconds) {
        decided.Fail(std::make_exception_ptr(RecoveryTimedOutException()));
      }
      if (!decided.IsDone()) co_await NextFrame();
    }
  }(decided));
  co_await decided;
}

Task<Manager::ServerJsonStruct> Manager::GetSavesListFromServer() {
  std::exception_ptr last;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    // Outside the try block, so a lost connection leaves the loop rather than counting as a failed
    // attempt.
    AssertInternetConnection();
    std::string name;
    try {
      name = co_await FetchRecoveryFile();
    } catch (const std::exception&) {
      // Also a connection lost during the download: it is reported, and the next attempt's check ends the step.
      ReportError(GDE_ErrorType::no_data, kRecoveryFileObject,
                  Format(kFetchFailed, attempt, kAttempts, RecoveryErrors::Text(std::current_exception())));
      last = std::current_exception();
      continue;
    }
    const std::string path = RecoveryFileCacheDir() + "/" + name;
    try {
      ServerJsonStruct list = co_await RunOnWorker([path] { return ParseServerJson(ReadTextFile(path)); });
      RemoveDuplicatesIfNeed(list);
      // Only a file that was parsed becomes the last used one, which IsNeedToRecover compares and
      // FetchRecoveryFile falls back on.
      SetLastUsedFile(name);
      co_return list;
    } catch (const std::exception&) {
      const std::string message =
          Format(kParseFailed, attempt, kAttempts, name, RecoveryErrors::Text(std::current_exception()));
      std::error_code ignored;
      // FetchRecoveryFile returns an existing file without downloading, so the bad copy has to go
      // or the next attempt would read it again.
      std::filesystem::remove(path, ignored);
      ReportError(GDE_ErrorType::parse_error, kParsedFileObject + Quoted(name), message);
      last = std::current_exception();
    }
  }
  // Every failed attempt sets last, so this covers only a loop that made none.
  if (!last) last = std::make_exception_ptr(std::runtime_error("Unknown exception"));
  std::rethrow_exception(last);
}

Task<std::string> Manager::FetchRecoveryFile() {
  const ConfigValues config = GetConfigValues();
  const std::string folder = RecoveryFileCacheDir();
  std::error_code error;
  if (config.valid) {
    const std::string path = folder + "/" + config.fileName;
    // A cached copy under the configured name is taken as it is, which lets an interrupted run go
    // on without a new download.
    if (std::filesystem::is_regular_file(path, error)) co_return config.fileName;
    std::filesystem::create_directories(folder, error);
    AssertInternetConnection();
    co_await DownloadFile(config.url, path, Timeout);  // A failed download leaves no file behind.
    co_return config.fileName;
  }
  // From here on there is no valid setting, and only the cache can help: first the last used file,
  // then the newest one.
  if (!std::filesystem::is_directory(folder, error)) throw std::runtime_error("File url and cache not found");
  const std::string last = LastUsedFile();
  if (!last.empty() && IsSafeFileName(last) && std::filesystem::is_regular_file(folder + "/" + last, error)) {
    co_return last;
  }
  std::optional<std::filesystem::directory_entry> newest;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (!entry.is_regular_file(error)) continue;
    if (!newest || entry.last_write_time(error) > newest->last_write_time(error)) newest = entry;
  }
  if (!newest) throw std::runtime_error("File url and cache not found");
  co_return newest->path().filename().string();
}

// Its one caller awaits it at once, so the index and the list outlive it; both are read before it waits.
// NOLINTBEGIN(cppcoreguidelines-avoid-reference-coroutine-parameters)
Task<std::shared_ptr<const Manager::ImageIndex>> Manager::GetAdditionalLibraryIfNeed(const ImageIndex& index,
                                                                                     const ServerJsonStruct& list) {
  // NOLINTEND(cppcoreguidelines-avoid-reference-coroutine-parameters)
  const auto known = [&index](const Record& record) { return index.contains(record.pid); };
  // Empty lists count as known, so they need no library either; the caller takes null as nothing
  // to add.
  if (std::ranges::all_of(list.completed, known) && std::ranges::all_of(list.started, known)) co_return nullptr;
  co_return co_await GetAdditionalLibraryIndex();
}

Task<std::shared_ptr<const Manager::ImageIndex>> Manager::GetAdditionalLibraryIndex() {
  std::vector<std::exception_ptr> errors;
  std::optional<std::string> file;
  for (int attempt = 1; attempt <= kAttempts && !file; ++attempt) {
    AssertInternetConnection();
    try {
      auto [hostError, path] = co_await FetchAdditionalLibrary();
      // An error can come along with a usable path: it is noted, but no longer matters once a file
      // is there.
      if (hostError) errors.push_back(hostError);
      file = std::move(path);
    } catch (...) {
      // A lost connection too: what the attempt left goes, and the check that follows ends the step.
      errors.push_back(std::current_exception());
      ClearDownloadCache(CacheClearMode::AdditionalLibrary);
      // Throws out of the handler, so the caller sees a lost connection as such and not as part of
      // an aggregate.
      AssertInternetConnection();
    }
  }
  const std::string object = kAdditionalLibraryObject;
  if (!file) {
    const AggregateException aggregate(errors);
    ReportError(GDE_ErrorType::no_data, object, Format(kNoLibrary, aggregate.what()));
    throw aggregate;
  }
  const Json tree = co_await RunOnWorker([path = *file] { return ParseJson(ReadTextFile(path)); });
  if (!tree.is_array()) {
    ReportError(GDE_ErrorType::parse_error, object, "Invalid format");
    throw SavesRecoveryFromServerManagerException("Invalid format");
  }
  if (tree.empty()) {
    ReportError(GDE_ErrorType::no_data, object, "List is empty");
    throw SavesRecoveryFromServerManagerException("List is empty");
  }
  auto library = std::make_shared<ImageIndex>();
  for (const Json& entry : tree) {
    if (!entry.is_object()) throw std::runtime_error("The additional library holds an entry that is no object");
    std::shared_ptr<ImageInfo> picture;
    try {
      picture = ImageInfoHelper::CreateImageInfo(entry);
    } catch (const std::exception& error) {
      // As in the catalogue, a record that the game refuses is dropped alone.
      Log::Error(std::string("The additional library holds a record that is refused: ") + error.what());
    }
    // Refused records arrive here as null. Pictures whose id is no plain file name are left out
    // too.
    if (!picture || !IsSafeFileName(picture->Id)) continue;
    // Copied because the picture is moved away before the error text needs the id.
    const std::string id = picture->Id;
    // A repeated id fails the whole library, unlike a refused record.
    if (!library->emplace(id, std::move(picture)).second) {
      throw std::runtime_error("The additional library lists " + Quoted(id) + " twice");
    }
  }
  co_return library;
}

Task<bool> Manager::StartRecoverProcess(ServerJsonStruct list, RecoveryProgress counts) {
  // The lists hold what is left, so adding the recovered counts gives the whole amount. With 8
  // started left and 2 there, and 12 finished left and 18 there, the totals are 10, 30 and 40.
  const int started = static_cast<int>(list.started.size()) + counts.StartedRecovered;
  const int completed = static_cast<int>(list.completed.size()) + counts.CompletedRecovered;
  const int total = started + completed;
  // Nothing to restore counts as done, and the divisions below need a total above 0.
  if (total == 0) co_return false;

  // In that example progress starts at 20 / 40 = 0.5.
  const float actualPercent = static_cast<float>(counts.StartedRecovered + counts.CompletedRecovered) / total;
  ReportProgress(actualPercent);
  const float startedShare = static_cast<float>(started) / total;
  const float completedShare = static_cast<float>(completed) / total;
  // The part of each group still to do: 1 - 2 / 10 = 0.8 of the started and 1 - 18 / 30 = 0.4 of
  // the finished. An empty group gets 0, which avoids 0 / 0.
  const float revStarted = startedShare > 0 ? 1 - static_cast<float>(counts.StartedRecovered) / started : 0;
  const float revCompleted = completedShare > 0 ? 1 - static_cast<float>(counts.CompletedRecovered) / completed : 0;

  // The reference stays valid through the waits because the journal is reset only at the start of
  // a run or after this one has failed.
  const ImageIndex& index = *s_journal->IndexedImages;
  bool skipped = false;
  if (!list.started.empty()) {
    skipped |= co_await SavesGenerator::GenerateFor_7_1_1(0, ItemsOf(list.started, index), [=](float p) {
      // Started pictures move it from 0.5 to 0.5 + 0.25 * 0.8 = 0.7.
      ReportProgress(startedShare * p * revStarted + actualPercent);
    });
  }
  if (!list.completed.empty()) {
    const float completedOffset = startedShare * revStarted;
    skipped |= co_await SavesGenerator::GenerateFor_7_1_1(1, ItemsOf(list.completed, index), [=](float p) {
      // Finished ones go on from there: 0.5 + 0.2 + 0.75 * 0.4 = 1.
      ReportProgress(actualPercent + (completedOffset + completedShare * p * revCompleted));
    });
  }
  co_return skipped;
}

void Manager::ReportProgress(float progress) { ProgressChanged.Raise(progress); }

// Sent twice in a full run, with the same counts: before the rebuilding and, with finished set,
// after it.
void Manager::SendContentRecovery(const RecoveryProgress& counts, bool finished) {
  AnalyticsManager::Instance().ContentRecovery(counts.CompletedRecovered, counts.CompletedToRecover,
                                               counts.StartedRecovered, counts.StartedToRecover, finished);
}

// ---- The list

Manager::ServerJsonStruct Manager::ParseServerJson(std::string_view text) {
  const Json tree = ParseJson(text);
  if (tree.is_null()) throw std::runtime_error("result is null");
  if (!tree.is_object()) throw JsonError("The recovery file is no object");
  ServerJsonStruct list;
  list.started = ParseRecords(tree, "started", "result.started is null");
  list.completed = ParseRecords(tree, "completed", "result.completed is null");
  return list;
}

void Manager::RemoveDuplicatesIfNeed(ServerJsonStruct& list) {
  std::unordered_map<std::string, int32_t> newest;
  bool completedRepeats = false;
  bool startedRepeats = false;
  for (const Record& record : list.completed) {
    const auto [place, added] = newest.try_emplace(record.pid, record.dt);
    if (!added) {
      completedRepeats = true;
      place->second = std::max(place->second, record.dt);
    }
  }
  for (const Record& record : list.started) {
    // The map already holds the finished records, so a pid in both lists also counts as a repeat
    // here.
    const auto [place, added] = newest.try_emplace(record.pid, record.dt);
    if (!added) {
      startedRepeats = true;
      place->second = std::max(place->second, record.dt);
    }
  }
  if (!completedRepeats && !startedRepeats) return;

  const auto older = [&newest](const Record& record) { return record.dt < newest.at(record.pid); };
  if (completedRepeats) std::erase_if(list.completed, older);
  if (startedRepeats) std::erase_if(list.started, older);

  // From the end, so that the record nearest the end of the finished list wins, and a finished one over a started.
  std::set<std::string> seen;
  // Walking backwards and then reversing keeps the original order: pids A, B, A give A, B from the
  // end and are stored as B, A.
  const auto keepLast = [&seen](std::vector<Record>& records) {
    std::vector<Record> kept;
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
      if (seen.insert(record->pid).second) kept.push_back(*record);
    }
    records.assign(kept.rbegin(), kept.rend());
  };
  keepLast(list.completed);
  keepLast(list.started);
}

Manager::ServerJsonStruct Manager::FilterRecords(const ServerJsonStruct& list, const ImageIndex& index,
                                                 RecoveryProgress& counts) {
  counts = {};
  const auto store = Store();
  ServerJsonStruct kept;
  const auto filter = [&](const std::vector<Record>& records, bool finished, int32_t& recovered, int32_t& toRecover,
                          std::vector<Record>& into) {
    for (const Record& record : records) {
      // For a started record SaveOfImageIdExists is enough; a finished one asks for a completed
      // save, so a picture that is only begun on the device is still rebuilt. Without a store
      // everything counts as lacking.
      const bool present =
          store && (finished ? store->CheckAnySaveCompleted(record.pid) : store->SaveOfImageIdExists(record.pid));
      if (present) {
        ++recovered;
        continue;
      }
      const auto found = index.find(record.pid);
      if (found == index.end() || !found->second) {
        // Reported but not counted, so it doesn't hold back the progress.
        ReportError(GDE_ErrorType::no_data, kImageInfoObject,
                    "Image with id " + Quoted(record.pid) + " not found in any library");
        continue;
      }
      // Such pictures are left out silently and enter no count. Of five records with two on the
      // device, one unknown and one meta, recovered is 2 and toRecover is 1.
      if (found->second->IsMeta() || IsLiveOpsPicture(*found->second)) continue;
      ++toRecover;
      into.push_back(record);
    }
  };
  filter(list.started, false, counts.StartedRecovered, counts.StartedToRecover, kept.started);
  filter(list.completed, true, counts.CompletedRecovered, counts.CompletedToRecover, kept.completed);
  return kept;
}

Manager::ServerJsonStruct Manager::DebugList() {
  ServerJsonStruct list;
  const auto catalogue = DataManager::Instance().GetLoadedImages();
  if (!catalogue) return list;
  const int64_t now = Clock::UtcNow().ToUnixSeconds();
  // 30 days are 2,592,000 seconds, the span over which the dates are spread.
  const int64_t earliest = now - int64_t{kDebugDays} * 24 * 60 * 60;
  const auto& pictures = catalogue->GetAllImages();
  for (size_t i = 0; i < pictures.size() && i < kDebugFinished + kDebugStarted; ++i) {
    const auto seconds =
        static_cast<int32_t>(earliest + Random::Range(0.0f, 1.0f) * static_cast<float>(now - earliest));
    (i < kDebugFinished ? list.completed : list.started).push_back({pictures[i]->Id, seconds});
  }
  return list;
}

std::optional<Manager::RecoveryProgress> Manager::CalculateProgressFromJournal() {
  if (!s_journal) return std::nullopt;
  // Errors end here as a log line and no counts, because StartRecovery calls this while it holds
  // the run's real failure, which must be the one thrown.
  try {
    const auto store = Store();
    if (!store) throw std::runtime_error("There is no store of saved works");
    const ImageIndex& index = *s_journal->IndexedImages;
    RecoveryProgress counts;
    for (const Record& record : s_journal->ServerJsonStruct.started) {
      // A picture already there counts as recovered even when the index lacks it; one found in
      // neither enters no count.
      if (store->SaveOfImageIdExists(record.pid)) {
        ++counts.StartedRecovered;
      } else if (index.contains(record.pid)) {
        ++counts.StartedToRecover;
      }
    }
    for (const Record& record : s_journal->ServerJsonStruct.completed) {
      if (store->CheckAnySaveCompleted(record.pid)) {
        ++counts.CompletedRecovered;
      } else if (index.contains(record.pid)) {
        ++counts.CompletedToRecover;
      }
    }
    return counts;
  } catch (const std::exception& error) {
    Log::Error(std::string("The recovery could not count what it restored: ") + error.what());
    return std::nullopt;
  }
}

}  // namespace dotloom
