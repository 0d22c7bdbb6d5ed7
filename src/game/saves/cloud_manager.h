// The cloud sync: copies the saved works and the small records of the game to the player's cloud save slots and
// merges what comes back. The one component that reaches the cloud; it lives on the start scene's lasting root.
// Callers test the instance for presence first. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/event.h"
#include "engine/scene/component.h"
#include "engine/scene/sole.h"
#include "game/saves/cloud_index_merge.h"
#include "game/saves/cloud_info.h"

namespace dotloom {

namespace AppData {
struct SettingsTable;
}
class BoostersData;
class GameProgress;
class GooglePlayConnector;
class ImageInfo;
class ISavedWorkData;
class SavedWorksList;

class CloudManager : public Component {
 public:
  static constexpr char extDat[] = ".dat";
  static constexpr char extHis[] = ".dat.his";
  static constexpr char extGlitter[] = ".dat.glitter";
  static constexpr char kSettingsFile[] = "settings.sav";
  // Seconds between looks for the internet before signing in.
  static constexpr float kInternetPollSeconds = 5;

  CloudManager();
  ~CloudManager() override;

  // The cloud's saves were applied locally.
  static inline Event<> OnUpdateSaves;

  // Null while there is none.
  static CloudManager* Instance() { return Sole<CloudManager>::Get().Get(); }

  // A record's upload succeeded, with its file name.
  Event<const std::string&> RecordSaved;
  // Raised after booster counts were merged from the cloud.
  Event<> BoostersDataUpdated;
  // For the glitter record, which does not travel.
  Event<> GlitterDataUpdated;
  // The cloud's settings, once merged.
  Event<const std::map<std::string, std::string>&> OnGetSettings;

  static bool IsSignedIn();
  // Once the current sync has dealt with a record's cloud copy, each local save of it is uploaded.
  bool IsSavesSynced() const { return m_isSavesSynced; }
  bool IsPhotosSynced() const { return m_isPhotosSynced; }
  bool IsSettingsSynced() const { return m_isSettingsSynced; }
  bool IsGameProgressSynced() const { return m_isGameProgressSynced; }
  bool IsBoostersDataSynced() const { return m_isBoostersDataSynced; }
  bool IsGlitterDataSynced() const { return m_isGlitterDataSynced; }

  // Starts a sync of the saves with the slots, when there is a cloud manager.
  static void Init();
  // Signs in now when the internet is there. With a handler, it alone hears the result; without one, a first failure
  // offers to try again once a device.
  void InitGP(Action<bool> handler = {});
  // False, uploading nothing, when the file's last save failed. A step log never leaves the device.
  bool SaveRecord(const std::string& shortPath, const std::string& fileName, const std::string& type);
  // As SaveRecord, for a file whose save may still be on its way in order: the upload is handed over once that save
  // has landed, so that one that failed keeps the file out of the cloud.
  static void SaveRecordOnceWritten(const std::string& shortPath, const std::string& fileName, const std::string& type);
  void GetOneRecordFromCloud(const std::string& shortPath, const std::string& fileName, bool isLast = false);
  void SaveSettings();
  void OnRecordSaved(bool success, const std::string& fileName, const std::string& error);
  // Nothing is ever deleted from the cloud, and these reads are asked for through the connector alone.
  void DeleteRecord(const std::string& fileName) {}
  void DeleteAllRecords() {}
  void GetAllRecords(const std::string& folder) {}
  void GetDictFromCloud() {}
  void GetCloudInfo() {}
  void GetSettingsFromCloud() {}
  void GetFileFromCloud() {}
  // Each makes its handler and drops it, so the record is never read this way.
  void GetGameProgressFromCloud();
  void GetBoostersDataFromCloud();
  void GetGlitterDataFromCloud();

  // ---- Merges of the small records, each with the cloud copy's path or "empty"
  void CheckSettings(const std::string& path);
  void OnGetGameProgress(const std::string& path);
  void OnGetBoostersData(const std::string& path);
  void OnGetGlitterData(const std::string& path);  // Nothing asks for the glitter record.
  static void MergeBoosters(BoostersData& local, const BoostersData& cloud);
  // Each count here with the cloud's change since `base` added: answers whether the counts here changed.
  static bool MergeBoostersSince(BoostersData& local, const BoostersData& cloud, const BoostersData& base);
  // Answers true once the counts are handed to the writer; the first merge counts as done once they have landed.
  bool SaveBoostersData();
  bool SaveGlitterData();

  // ---- The merge of saved works and photos
  // `bytes`: the record as it came, read in place of its copy at `path`, which may still be on its way to the disk.
  void CheckCloudInfo(const std::string& path, std::optional<ByteView> bytes = std::nullopt);
  void FinishDownload(const std::string& fileName);
  void FileInCloudNotFound(const std::string& fileName);
  // A file came that is no work or photo, or has no safe name: the local one stays, and the count goes down.
  void DownloadRefused(const std::string& fileName);
  // Fetches or rebuilds works and photos whose files are missing here; the main menu runs it.
  void CheckExistFiles();
  // After a merge, with the cloud's slots and their sizes: fetches a work file that no row names, so that it is
  // listed again, and puts back the cloud's copy of a work that differs from the same save here.
  void CheckCloudFiles(const std::map<std::string, uint64_t>& slots);

  // What goes up in one turn when the index is saved: the work files whose rows change, then the index.
  struct SlotBatch {
    std::vector<std::string> names;
    std::vector<std::string> contents;
    std::string index;
  };
  // The index as the cloud holds it (its bytes; none for no index) with this machine's news merged in. None when
  // there is no store.
  std::optional<SlotBatch> PrepareIndexUpload(const std::string& cloudBytes);
  // The settings to commit over the cloud's table as it is now (its bytes; none for no table): that table merged in
  // as at the start, and then this machine's. None, committing nothing, while the settings file's last write failed,
  // or while a write of it is on its way: the upload then goes again once that write has landed.
  std::optional<std::string> PrepareSettingsUpload(const std::string& cloudBytes);
  // The same for the booster counts: the cloud's merged in, then saved here, and the record to commit. None, committing
  // nothing, while there is none, a write of the file is on its way or its last write failed.
  std::optional<std::string> PrepareBoostersUpload(const std::string& cloudBytes);
  // The answer to a commit of the counts: once landed, they are the synced ones.
  void OnBoostersCommitted(bool landed, Bytes sent);
  // Nothing calls these: they rewrite the rows' kinds from the catalogue, mark a sent work or photo, and drop a row.
  Task<> RewriteDictionary();
  void SaveWorkUpdated(const std::string& workId);
  void PhotoUpdated(const std::string& photoId);
  void RemoveHidenCompletedContent(const std::string& imageId, const std::string& workId);
  void GenerateOneWorkWithWaiterLocal(std::shared_ptr<SavedWorkInfo> row, std::string imageId);
  // Marks a row as a photo work when its picture id looks like a photo's. Answers whether it changed the row.
  static bool TryToFixSwiFromCloud(SavedWorkInfo& row, const std::string& imageId);

  // ---- A stand-in of the slots in a local folder, which nothing uses: copies answer later, as texts
  // "1;" + name, or "0;" + name + ";File not found".
  struct RecordResult {
    bool success = false;
    std::string fileName;
    std::string error;
  };
  static constexpr char kVirtualCloudFolder[] = "VirtualCloud";
  static constexpr float kVirtualCloudDelay = 1;
  Routine VirtualCloudCopy(std::string from, std::string to, Action<const std::string&> result);
  static RecordResult ParseRecordResult(const std::string& text);

  // ---- Log lines, as game-log analytics events
  static void LogSyncState(const std::string& title, bool before, const std::string& message);
  static void LogSyncStateBefore(const std::string& title, const std::string& cloudJson, const std::string& localJson);
  static void LogSyncStateAfter(const std::string& title, const std::string& json);

  // Work files asked for by the last merge that have not arrived.
  int PendingDownloads() const { return m_coutReqeuests; }

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnPause(bool paused) override;

 private:
  using Rows = std::vector<std::shared_ptr<SavedWorkInfo>>;
  using RowsById = std::map<std::string, std::shared_ptr<SavedWorkInfo>>;
  struct FinishedRow {
    std::shared_ptr<SavedWorkInfo> row;
    std::string imageId;
  };
  // A local row that the cloud's took the place of, until the cloud's file arrives. Null for a row that was new here.
  struct ReplacedRow {
    std::string imageId;
    std::shared_ptr<SavedWorkInfo> previous;
  };

  Task<> WaitForInternet();
  static Task<> CopyLater(std::string from, std::string to, Action<const std::string&> result);
  void OnSignInResult(Action<bool> handler, bool success);

  // The cloud's table into this machine's settings, key by key against the synced table, then the preferences.
  void TakeCloudSettings(const AppData::SettingsTable& cloud);
  void KeepBoostersSynced(const Bytes& cloud);
  void MergeMetaProgress();
  void MergeMetaTime();
  void MergeCoins();
  // Of the two copies, the one that changed the field last; the field by its stored number.
  std::shared_ptr<GameProgress> LaterCopy(int32_t fieldType) const;

  std::shared_ptr<SavedWorksList> Store() const;
  void TakeCloudCollections(const CloudInfo& cloud);
  void FillEmptyCloud();
  void UploadLocalToCloudAll();
  void CheckSaves();
  void ToAddDeleteDict();
  // Local rows that know no cell counts take those of the cloud's row of the same work.
  void KeepCloudCounts();
  void UploadLocalToCloud();
  void DownloadCloudToLocal();
  void CheckPhotos();
  void ToAddDeletePhotoList();
  void UploadWork(const SavedWorkInfo& row);
  void CountDownDownload(const std::string& fileName);
  // The index, and the cloud's record when asked, written in order once the merge's last fetched file has come or
  // failed: once a merge rather than once a file. A file fetched outside a merge has it written at once.
  void WriteIndexOnceFetched(bool cloudInfo);
  bool Adopt(const ISavedWorkData& record);
  // Puts back the local row that a file which did not come had replaced, when it can still be opened here; drops a
  // row that has no file here.
  void KeepLocal(const std::string& fileName);
  Task<> GenerateCompletedWorks(std::vector<FinishedRow> rows);
  Task<> GenerateOneWorkWithWaiter(std::shared_ptr<SavedWorkInfo> row, std::string imageId);
  Task<> GenerateOneWorkWhenCatalogueIsReady(std::shared_ptr<SavedWorkInfo> row, std::string imageId);
  // Answers through `done`, also when there is no picture.
  void GenerateOneWork(std::shared_ptr<SavedWorkInfo> row, std::string imageId, Action<> done = {});
  static RowsById IndexById(const SavedWorksDict& dict);

  bool m_isSavesSynced = false;
  bool m_isPhotosSynced = false;
  bool m_isSettingsSynced = false;
  bool m_isGameProgressSynced = false;
  bool m_isBoostersDataSynced = false;
  bool m_isGlitterDataSynced = false;

  std::unique_ptr<GooglePlayConnector> gpConnector;
  bool isGotSettings = false;
  std::shared_ptr<GameProgress> m_localProgress;
  std::shared_ptr<GameProgress> m_cloudProgress;
  int m_coutReqeuests = 0;
  std::shared_ptr<CloudInfo> m_cloudInfo = std::make_shared<CloudInfo>();
  // The local side of a merge is the store's own collections, the cloud side the downloaded index.
  std::shared_ptr<SavedWorksDict> m_localDict;
  std::shared_ptr<PhotoInfoList> m_localPhotoList;
  SavedWorksDict m_cloudDict;
  SavedWorksDict m_cloudDeleteDict;
  PhotoInfoList m_cloudPhotoList;
  PhotoInfoList m_cloudDeleteList;
  std::map<std::string, ReplacedRow> m_replacedRows;  // By file name.
  // Works whose cloud copy is damaged or missing, with the date of the cloud's row that names it: this machine's row
  // and file take their place.
  BadCloudCopies m_resend;
  std::set<std::string> m_adopting;  // Work files fetched because no row names them.
  bool m_indexToWrite = false;       // For WriteIndexOnceFetched.
  bool m_cloudInfoToWrite = false;
  bool finished = false;
};

}  // namespace dotloom
