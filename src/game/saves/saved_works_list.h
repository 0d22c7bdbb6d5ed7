// The single store of the player's saved works: the index of works by picture, the deleted works, the photo lists,
// the work files and their step logs. The main manager owns it for the whole run. Main thread only.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <variant>
#include <vector>

#include "base/bytes.h"
#include "base/date_time.h"
#include "base/event.h"
#include "engine/assets/image_codec.h"
#include "engine/tasks/task.h"
#include "game/saves/cloud_info.h"
#include "game/saves/saved_work_data.h"

namespace dotloom {

class BookImageInfo;
class ImageInfo;
class IndexCopier;
class IndexCopy;
class NumberColoring;

// A work's picture as coloured so far: its PNG, or its pixels, which an autosave encodes on the thread that writes.
using WorkPreview = std::variant<Bytes, Bitmap>;
// A model's shot: its encoded bytes, or what encodes the pixels already read back, which a 3D autosave runs on the
// thread that writes.
using ShotPreview = std::variant<Bytes, std::function<Bytes()>>;

class SavedWorksList : public Object {
 public:
  static constexpr char kIndexFile[] = "swl.swl";
  static constexpr char kBackupFile[] = "swlBackup.swl";
  static constexpr char kDeleteFile[] = "delete.swl";
  static constexpr char kCloudInfoFile[] = "cloudInfo.swl";
  static constexpr char kDeletePhotoFile[] = "deletePhoto.phl";
  static constexpr char kSaveExtension[] = ".dat";
  static constexpr char kHistoryExtension[] = ".dat.his";
  static constexpr char kGlitterExtension[] = ".dat.glitter";

  using Filter = std::function<bool(const SavedWorkInfo&)>;
  using Rows = std::vector<std::shared_ptr<SavedWorkInfo>>;
  using LoadHandler = Action<std::shared_ptr<ISavedWorkData>>;

  SavedWorksList();

  // Raised after an index write that asks for it.
  Event<> OnWorksSaved;
  // A work was completed for the first time.
  Event<> WorkCompleted;
  Event<std::shared_ptr<ImageInfo>> OnWorkDeleted;
  int32_t PolyViewSavesCount = 0;  // Nothing advances it.
  // The rows counted by kind, for the support desk.
  std::string m_savedWorksByType;

  // The cloud merge changes these in place.
  SavedWorksDict& Dict() { return *m_dict; }
  SavedWorksDict& DeleteDict() { return *m_deleteDict; }
  PhotoInfoList& PhotoList() { return *m_photoList; }
  PhotoInfoList& DeletePhotoList() { return *m_photoDeleteList; }
  void SetDict(SavedWorksDict dict) { *m_dict = std::move(dict); }
  void SetDeleteDict(SavedWorksDict dict) { *m_deleteDict = std::move(dict); }

  // ---- Start-up and files

  // The index and the work files as the start reads them, read and decoded on a worker so that the frames go on
  // meanwhile. Null where any of them failed to read: Init then reads them itself, and reports what it finds.
  struct ReadAhead {
    std::shared_ptr<SavedWorksDict> index;  // Null where there is no index.
    std::vector<std::string> workFiles;
    std::vector<std::shared_ptr<ISavedWorkData>> works;  // The files' records, null where a file has gone.
    // The places of the files whose records may change that index, in the files' order: the check passes over the
    // others, which the index already holds as they are. None where the store's index is not that one.
    std::optional<std::vector<size_t>> toCheck;
    // By file, whether it was written after the index, and its step log too; empty where the index's time is unknown.
    std::vector<uint8_t> writtenAfterIndex;
    std::chrono::steady_clock::duration matching{};  // The worker's part of the check, for its report.
    // Whether the backup of that index that the start asked for was tried, and why it could not be made.
    bool backupTried = false;
    std::optional<std::string> backupFailure;
    // Holds a copy of that index as read, for the start's write of the cloud's record where the check changes
    // nothing; so is the counts text.
    std::shared_ptr<IndexCopier> copier;
    std::string countsText;
  };
  static Task<std::shared_ptr<ReadAhead>> ReadFilesAhead();
  // Loads everything, repairs the index from the work files, and writes the side lists back. Once a run.
  void Init(std::shared_ptr<ReadAhead> ahead = nullptr);
  bool Save(bool isSendEvent);
  void SaveDeleteDict(bool saveCloudInfo);
  void SaveDeletePhotoList(bool saveCloudInfo);
  void SavePhotos(bool onlyLocal);
  void SaveCloudInfo();
  // The index, the cloud's record or both, written on the thread of in-order writes from copies taken now: for the
  // writes at start that nobody waits for, which would hold a frame for a large index.
  // asIs: a copy known to hold the index as it is now, taken in place of a new one.
  void SaveInOrder(bool index, bool cloudInfo, std::shared_ptr<const IndexCopy> asIs = nullptr);
  // The lists that a deletion changes, written in order from copies as SaveInOrder writes the index, for deletions
  // that nobody waits for; the index and the cloud's record come last.
  struct Lists {
    bool deletedPhotos = false;
    bool deleteDict = false;
    bool photos = false;
    bool index = false;
    bool cloudInfo = false;
  };
  void SaveListsInOrder(const Lists& lists);
  // Over the store's own collections.
  std::shared_ptr<CloudInfo> ToCloudInfo() const;
  void InitCloudInfo() { m_cloudInfo = ToCloudInfo(); }

  // ---- Saving works

  // timer: seconds coloured since the last save. didntSaveSwl: change the row in memory only, and raise nothing.
  std::shared_ptr<SavedWorkData> Save(std::shared_ptr<ImageInfo> imageInfo, WorkPreview preview, float timer,
                                      std::shared_ptr<SavedWorkData> savedWorkData, bool completed, bool onExit,
                                      bool emptyProgress, std::optional<DateTime> dateTime = std::nullopt,
                                      bool didntSaveSwl = false);
  // The same with the flags named, for the calls that set only some of them.
  struct WorkState {
    bool completed = false;
    bool onExit = false;
    bool emptyProgress = false;
    std::optional<DateTime> dateTime;
    bool didntSaveSwl = false;
  };
  std::shared_ptr<SavedWorkData> Save(std::shared_ptr<ImageInfo> imageInfo, WorkPreview preview, float timer,
                                      std::shared_ptr<SavedWorkData> savedWorkData, const WorkState& state) {
    return Save(std::move(imageInfo), std::move(preview), timer, std::move(savedWorkData), state.completed,
                state.onExit, state.emptyProgress, state.dateTime, state.didntSaveSwl);
  }
  // history is not used; progress has a flag a cube.
  std::shared_ptr<SavedWorkData3D> Save3D(std::shared_ptr<ImageInfo> imageInfo, ShotPreview preview, float timer,
                                          std::shared_ptr<SavedWorkData3D> savedWorkData, bool completed,
                                          const std::vector<HistoryStep>* history, std::vector<bool> progress,
                                          bool onExit, std::optional<DateTime> dateTime = std::nullopt,
                                          bool didntSaveSwl = false);
  // A saved model's new preview, which `encode` makes on the writer: the work's file is written again in order with
  // it and nothing else changed, so its row and the index stay as that save left them. For a shot drawn over the
  // frames after the save it shows.
  void SavePreview3D(const std::shared_ptr<ImageInfo>& imageInfo, const std::shared_ptr<SavedWorkData3D>& record,
                     std::function<Bytes()> encode);
  // Brings the autosave's copy of the index up to date, a few pictures at a time: once a frame while a picture is
  // open, so that an autosave copies only what changed.
  void RefreshIndexCopy();
  // A new 2D work, flagged as a meta or event picture.
  std::shared_ptr<SavedWorkData> CreateNewSwdBeforeSave(const std::shared_ptr<ImageInfo>& imageInfo);
  // A completed work rebuilt from an index row, for the cloud merge.
  std::shared_ptr<SavedWorkData> CreateNewSwd(std::shared_ptr<ImageInfo> imageInfo, Bytes preview,
                                              const SavedWorkInfo& row);
  std::shared_ptr<SavedWorkData3D> CreateNewSwd3d(std::shared_ptr<ImageInfo> imageInfo, Bytes preview,
                                                  const SavedWorkInfo& row);
  // The row of a newly saved work, dated now.
  std::shared_ptr<SavedWorkInfo> CreateNewSwi(const ISavedWorkData& record);
  // The row of a work found on disk, with no reports.
  std::shared_ptr<SavedWorkInfo> CreateNewSwi(const ISavedWorkData& record, DateTime savedTime);
  void SetLastUncomplitedSave(const ISavedWorkData* record);

  // ---- Loading works

  static std::string GetPathToSave(const std::string& id);
  bool CheckById(const std::string& saveId) const;
  // Without a callback, the work or none. With one, none at once: while the menu is shown, the callback gets the work
  // once its file exists.
  std::shared_ptr<ISavedWorkData> LoadById(const std::string& saveId, LoadHandler endCallBack = {});
  std::shared_ptr<ISavedWorkData> Load(const std::string& fileName) const;
  std::shared_ptr<ISavedWorkData> Load(NumberColoring& board, const std::string& fileName) const;
  // Each file as Load reads it, several at once; in the files' order. Safe on any thread.
  static std::vector<std::shared_ptr<ISavedWorkData>> LoadAll(const std::vector<std::string>& files);

  // ---- Deleting works and photos

  // The work's row goes to the deleted works; the index's copy for the write takes only its picture's change.
  void Delete(const std::string& saveId);
  // A restarted work's first save replaces the picture's save `replaced` once its own `file` is on the disk: at once
  // after a save made at once, and on a later frame, once the writes before have landed, after one made in order.
  // Where the write failed the old save stays, and `kept` is told, for the next save to try again.
  void DeleteReplaced(const std::string& replaced, std::shared_ptr<ImageInfo> picture, const std::string& file,
                      std::function<void(const std::string&)> kept);
  // True also after a logged failure.
  bool DeleteInvalidSave(const std::string& imageId, const std::string& saveId, bool saveToDisk);
  bool DeleteInvalidSave(const std::string& saveId, bool saveToDisk);
  // Loaded once; never none.
  PhotoInfoList& GetPhotos();
  void AddPhoto(std::shared_ptr<PhotoInfo> photo);
  // The photo's picture file, its record and all its works.
  void DeletePhoto(const std::string& photoId);
  // All works of the photo; the photo stays.
  void DeletePhotoSavedWork(const std::string& photoId);

  // ---- Validation and maintenance

  // Adds rows for work files the index lacks and mends stale completion flags; returns how many it changed.
  int32_t CheckSavedWorks(bool saveCloudInfo, const ReadAhead* ahead = nullptr);
  // The same check as the end of a cloud sync makes it, with the cloud's record written after the index: the work
  // files are read and decoded on a worker, and the rows are mended from them on a later frame, so that no frame
  // waits for thousands of files. A work saved or deleted here between the read and the mend keeps its row as that
  // left it, since its file as read is older. A call while one reads makes one more after it, which reads anew.
  void CheckSavedWorksAfterSync();
  // Whether that check is reading or has one more to make.
  bool IsCheckingAfterSync() const { return m_changedWhileChecking.has_value(); }
  void CountSavesByType();
  const std::string& GetSavedWorksCountMessage() const { return m_savedWorksByType; }
  // Once a player: gives the rows of book pictures their book fields.
  void RewriteBooksSaves(bool afterSync);
  void ForceUpdateList();
  void UpdateList(const std::string& saveId, DateTime dateTime);
  void CopyAllFilesToInternalStorage();

  // ---- Queries and counts: all from the index in memory. Newest first is by date, stable.

  Rows GetSavedWorkInfos(const Filter& filter = {}) const;
  Rows GetSavedWorkInfosWithId();
  // The picture's own list, not a copy.
  Rows* GetSavedWorkInfoById(const std::string& id);
  // The same list for reading only: nothing is marked as changed, so neither the writer's copy of the index nor what
  // is kept over all rows has to look at it again.
  const Rows* FindSavedWorkInfos(const std::string& id) const;
  std::shared_ptr<SavedWorkInfo> GetSwi(const std::string& imageInfoId, const std::string& savedWorkId) const;
  std::vector<std::string> GetSavesRaw() const;
  std::vector<std::string> GetSaves() const;
  std::optional<std::string> GetImageIdBySwdId(const std::string& swdId) const;
  std::optional<std::string> LastSaveOfImageId(const std::string& imageId) const;
  std::optional<std::string> LastSaveOfImageIdWithCompleted(const std::string& imageId) const {
    return LastSaveOfImageId(imageId);
  }
  std::shared_ptr<SavedWorkInfo> GetLastUncompletedSavedWorkInfo() const;
  std::shared_ptr<ISavedWorkData> GetLastUncompletedSave();
  std::shared_ptr<ISavedWorkData> GetLastUncompletedSaveInCache();
  DateTime GetDateTime(const std::string& id) const;

  bool SaveOfImageIdExists(const std::string& id) const;
  bool DeletedSaveOfImageIdExists(const std::string& id) const;
  bool CheckSaveOfImageId(const std::string& id) const;
  bool CheckAnySaveCompleted(const std::string& id) const;
  bool GetWasImageCompletedBefore(const std::string& id) const;

  // Kept between changes of the rows, as is GetLastUncompletedSavedWorkInfo: neither walks the index in a frame
  // that only saved a work.
  int GetSavedImagesCountComplete() const;
  bool GetCompletedImagesCountAtLeast(int count, bool deletedToo) const;
  int GetSavedImagesCount(const Filter& filter = {}) const;
  int GetSavedImagesCountWithDelete(const Filter& filter = {}) const;
  int GetSavedImagesCountWithDeleteDistinct(const Filter& filter = {}) const;
  int GetSavedImagesInfoOld() const;
  int GetSavedImagesCountByPercent(float percentComplete) const;
  int GetSavedImagesCountFromList(const std::vector<std::string>& imageIds) const;
  int GetWasSavedImagesCountFromList(const std::vector<std::string>& imageIds) const;
  int GetWasNotSavedImagesCountFromList(const std::vector<std::string>& imageIds) const;
  int CompletedImagesInBookCount(const std::vector<std::shared_ptr<BookImageInfo>>& book) const;
  int InProgressSavesCount() const;
  int InProgressAllSavesCount() const;
  bool InProgressSavesCount(const std::vector<std::shared_ptr<ImageInfo>>& imagesInfo, bool withCreatePhoto) const;
  int LocalPicturesCount();
  // How often those kept answers were found stale and walked for.
  uint64_t KeptAnswersWalks() const { return m_kept.walks; }

 private:
  // The one copy of the index as the first start of this version found it, broken or not: written whole or not at
  // all, where there is none already. Throws where it cannot be written. Safe on any thread.
  static void BackUpIndex(const std::string& backup, ByteView index);
  static std::string CountsText(const SavedWorksDict& index);
  void UpdateRow(const ISavedWorkData& record, std::optional<DateTime> dateTime, bool allFields);
  // How a save of a work ends, once its file is written or on its way there.
  struct SaveEnd {
    bool completed = false;
    bool firstCompletion = false;
    bool onExit = false;
    bool unwaited = false;  // Written in order, from copies: the file went that way.
    bool is3D = false;      // Only some fields of the row; OnWorksSaved is raised once the index is written.
    std::optional<DateTime> dateTime;
    bool didntSaveSwl = false;
  };
  // The row, the index and on leaving the cloud's record, then those told of a first completion. tellCloud gives the
  // cloud the work's file on leaving: at once for a save made at once, after all the in-order writes otherwise.
  void EndWorkSave(const ISavedWorkData& record, const SaveEnd& end, Action<> tellCloud);
  void RecordBoardCounts(SavedWorkInfo& row, const ISavedWorkData& record) const;
  void DeleteWorkFiles(const std::string& id) const;
  void ForgetCloudCopies(const std::string& id, bool is3D) const;
  // The photo's works go from the index; the lists are not written. Gives the works, whose files the caller removes
  // once it has written the lists.
  std::vector<std::string> ForgetPhotoSavedWorks(const std::string& photoId);
  Task<> WaitForWork(std::string saveId, LoadHandler endCallBack);
  Task<> RewriteBooks(bool afterSync);
  Task<> CheckAfterSync();
  Task<> KeepIndexCopyInMenu();
  // Mends the rows from the records read of `files`, at the places `only` names or at all; passes over the works in
  // `passed`. A row whose file was written after the index (`written`, by file) takes all that its file tells. Gives
  // how many rows it changed.
  int32_t MendRows(const std::vector<std::string>& files, const std::vector<std::shared_ptr<ISavedWorkData>>& records,
                   const std::vector<size_t>* only, const std::unordered_set<std::string>* passed,
                   const std::vector<uint8_t>* written = nullptr);
  // A work was saved or deleted: a check that read its file before does not take its row from it.
  void WorkChanged(const std::string& id) {
    if (m_changedWhileChecking) m_changedWhileChecking->insert(id);
  }
  Owner RoutineHost() const;
  IndexCopier& IndexCopierOf();
  // The index as the queries read it: a use of it that is not const counts as a write of it (see Kept).
  const SavedWorksDict& Index() const { return *m_dict; }
  // The answers kept over all rows, brought up to date by a walk of the index where they may be stale.
  struct Kept;
  const Kept& KeptAnswers() const;
  bool KeptIsCurrent() const;
  // A save changed or added `row` in the picture's list, or completed it, right after the kept answers were
  // current: they take that change without a walk where it tells them enough, and are left stale where it does not.
  void KeepSavedRow(const std::string& pictureId, const std::shared_ptr<SavedWorkInfo>& row,
                    std::optional<DateTime> dateBefore, bool completedBefore, bool newPicture);
  int CountRows(const Filter& filter, bool deletedToo) const;
  int CountFromList(const std::vector<std::string>& imageIds, const Filter& filter) const;

  std::string m_indexPath = kIndexFile;
  std::optional<std::string> lastUncomplitedSaveId;
  std::shared_ptr<SavedWorksDict> m_dict;
  std::shared_ptr<SavedWorksDict> m_deleteDict;
  std::shared_ptr<PhotoInfoList> m_photoList;
  std::shared_ptr<PhotoInfoList> m_photoDeleteList;
  bool m_photosLoaded = false;
  std::shared_ptr<CloudInfo> m_cloudInfo;
  std::shared_ptr<IndexCopier> m_indexCopier;   // For the autosave's writes of the index.
  std::shared_ptr<IndexCopier> m_deleteCopier;  // For the writes of the cloud's record in order.
  uint64_t m_worksSaved = 0;    // 2D saves, so that an autosave's preview reaches its work only while it is the latest.
  uint64_t m_works3DSaved = 0;  // The same for 3D saves.
  // While the check after a sync reads: the works saved or deleted since it began to.
  std::optional<std::unordered_set<std::string>> m_changedWhileChecking;
  bool m_checkAgain = false;
  bool m_walksInMenu = false;
  // What the reminders, the event and the adverts ask of all rows, kept between changes: the newest row (the walk's
  // answer, the last of equal dates in the index's order) and the number of completed rows. They hold while the index
  // has not been written (any use of it that is not const, `WriteVersion`) and no row's date or completion has
  // changed anywhere (`RowEdits`); a save of a work keeps them without a walk, any other change has the next query
  // walk the index once. A list or row taken for changing is changed before the store is asked again.
  struct Kept {
    bool taken = false;
    uint64_t writes = 0;
    uint64_t edits = 0;
    std::shared_ptr<SavedWorkInfo> newest;
    std::string newestPicture;
    int completed = 0;
    uint64_t walks = 0;
  };
  mutable Kept m_kept;
};

}  // namespace dotloom
