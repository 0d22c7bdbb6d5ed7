// Restores lost works from the server's list of a player's saves: the pictures the player finished and those the
// player started. A run downloads the list named by the remote configuration, keeps it in a cache folder between
// interrupted runs, drops what the device already has, and rebuilds the rest as saved works. All static; main
// thread only, one run at a time (the recovery popup sees to that).
#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "base/event.h"
#include "engine/tasks/task.h"
#include "engine/tasks/waits.h"
#include "game/saves/saves_recovery_errors.h"

namespace dotloom {

class CustomVox;
class ImageInfo;
class SavedWorksList;
class Texture;

class SavesRecoveryFromServerManager {
 public:
  static constexpr char ConfigParamName[] = "progress_file";
  static constexpr char AdditionalLibRelativeUrl[] = "data/library_5.json";
  static constexpr char LastUsedFileKey[] = "SavesRecoveryFromServer_last_used_file";
  static constexpr char RecoveryCompletedKey[] = "SavesRecoveryFromServer_recovery_completed";
  static constexpr int Timeout = 30;  // Seconds, for every download of the recovery.
  static constexpr char CacheDirName[] = "SavesRecoveryFromServer_cache";
  static constexpr char RecoveryFileDirName[] = "recovery_file";
  static constexpr char AdditionalLibraryDirName[] = "additional_library";
  static constexpr int kAttempts = 3;
  static constexpr float kHostListWaitSeconds = 2;

  // ---- The recovery file and what a run counts

  struct Record {
    std::string pid;
    int32_t dt = 0;  // Seconds since 1970 in UTC: when the server recorded the picture.
    bool operator==(const Record&) const = default;
  };
  struct ServerJsonStruct {
    std::vector<Record> completed;
    std::vector<Record> started;
    bool operator==(const ServerJsonStruct&) const = default;
  };
  struct RecoveryProgress {
    int32_t StartedRecovered = 0;
    int32_t CompletedRecovered = 0;
    int32_t StartedToRecover = 0;
    int32_t CompletedToRecover = 0;
    bool operator==(const RecoveryProgress&) const = default;
  };
  static constexpr RecoveryProgress NotAvailable{-1, -1, -1, -1};
  using ImageIndex = std::unordered_map<std::string, std::shared_ptr<ImageInfo>>;
  // What a run started from, so that a failed run can count what it restored.
  struct JournalData {
    std::shared_ptr<const ImageIndex> IndexedImages;
    ServerJsonStruct ServerJsonStruct;
  };

  enum class CacheClearMode { RecoveryFile = 1, AllRecoveryFiles = 2, AdditionalLibrary = 4, All = 6 };

  // The remote value: the address, and its file name without extension, which names the cached copy.
  struct ConfigValues {
    bool valid = false;
    std::string url;
    std::string fileName;
  };

  // ---- Stored markers. Every write reaches storage at once.

  // The configured recovery file has been used up completely.
  static bool RecoveryCompleted();
  static void SetRecoveryCompleted(bool value);
  // The name of the recovery file that was last parsed; empty when none ever was.
  static std::string LastUsedFile();
  static void SetLastUsedFile(const std::string& name);

  // ---- Folders, in the data folder

  static std::string CacheDirBase();
  static std::string RecoveryFileCacheDir();
  static std::string AdditionalLibraryCacheDir();

  // ---- A run

  // The overall progress, 0 to 1.
  static inline Event<float> ProgressChanged;
  // The counts of the last run that failed; none after a success, or when it failed before it had a list.
  static const std::optional<RecoveryProgress>& ProgressOnFail() { return s_progressOnFail; }

  static bool IsNeedToRecover();
  static ConfigValues GetConfigValues();
  // Ends normally also when nothing was needed or pictures were skipped; throws the run's failure otherwise.
  static Task<> StartRecovery();
  static void AssertInternetConnection();
  // Fails the completion instead; answers whether there is a connection.
  static bool AssertInternetConnection(const Completion<>& completion);

  // ---- The list

  // Throws for a text that is no recovery file.
  static ServerJsonStruct ParseServerJson(std::string_view text);
  // Keeps one record a picture: the newest, and a finished one over a started one of the same time.
  static void RemoveDuplicatesIfNeed(ServerJsonStruct& list);
  // What is left to rebuild, with the counts of what the device has and what it lacks.
  static ServerJsonStruct FilterRecords(const ServerJsonStruct& list, const ImageIndex& index,
                                        RecoveryProgress& counts);
  // A list for trying the recovery out: the catalogue's first pictures as finished, the next ones as started, each
  // dated at random within the last days.
  static ServerJsonStruct DebugList();
  // Recounts the journal's list against the works as they are now; none without a journal.
  static std::optional<RecoveryProgress> CalculateProgressFromJournal();

  // ---- Downloads

  struct FetchResult {
    bool downloaded = false;  // A host delivered a newer file, and it was written.
    std::exception_ptr lastHostError;
  };
  // Walks the hosts and downloads the file when a host's copy is newer than the cached one. Throws when the file is
  // neither downloaded nor cached.
  static Task<FetchResult> FetchFileFromHosts(std::optional<std::string> relativeUrl,
                                              std::optional<std::string> cacheFilePath, int timeout);
  // A HEAD: the server's Last-Modified, or the earliest date without one.
  static Task<DateTime> GetLastModifiedTime(std::string url, int timeout);
  // A GET straight into the file; the file is removed when the request fails.
  static Task<> DownloadFile(std::string url, std::string filePath, int timeout);
  // The additional picture library's cache file, and the last host error met.
  static Task<std::pair<std::exception_ptr, std::string>> FetchAdditionalLibrary();
  // The picture's decoded image, or null for a file that is no usable picture (its cache file is then deleted).
  static Task<std::shared_ptr<Texture>> FetchImage(std::shared_ptr<ImageInfo> imageInfo, int timeout);
  // The model, or null when the file holds none.
  static Task<std::shared_ptr<CustomVox>> Fetch3DImage(std::shared_ptr<ImageInfo> imageInfo, int timeout);
  // Answers whether a file or folder was deleted.
  static bool ClearDownloadCache(CacheClearMode mode);

  // The works of the main manager's store, or of the one the generator was given.
  static std::shared_ptr<SavedWorksList> Store();

 private:
  static Task<> StartRecoveryInternal();
  static Task<> WaitLibraryUpdate();
  static Task<ServerJsonStruct> GetSavesListFromServer();
  static Task<std::string> FetchRecoveryFile();
  static Task<std::shared_ptr<const ImageIndex>> GetAdditionalLibraryIfNeed(const ImageIndex& index,
                                                                            const ServerJsonStruct& list);
  static Task<std::shared_ptr<const ImageIndex>> GetAdditionalLibraryIndex();
  // Whether a picture was skipped.
  static Task<bool> StartRecoverProcess(ServerJsonStruct list, RecoveryProgress counts);
  static void ReportProgress(float progress);
  static void SendContentRecovery(const RecoveryProgress& counts, bool finished);

  static inline std::optional<JournalData> s_journal;
  static inline std::optional<RecoveryProgress> s_progressOnFail;
};

}  // namespace dotloom
