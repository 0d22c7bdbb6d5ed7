// What the screens, events and rules ask of the saved works. Everything is answered from the indexes in memory;
// only the operations that return a work read a file.
#include <algorithm>
#include <set>
#include <utility>

#include "game/catalogue/records/image_kinds.h"
#include "game/saves/index_copies.h"
#include "game/saves/saved_work_rows.h"
#include "game/saves/saved_works_list.h"

namespace dotloom {
namespace {

using Rows = SavedWorksList::Rows;

// Every row of every list, in the index's order; empty entries are passed over.
template <class Visit>
void ForEachRow(const SavedWorksDict& dict, const Visit& visit) {
  for (const auto& [imageId, rows] : dict) {
    for (const auto& row : rows) {
      if (row) visit(imageId, row);
    }
  }
}

// The rows are shared, not cloned: what a caller changes through one of these pointers changes the
// row in the index.
Rows AllRows(const SavedWorksDict& dict) {
  Rows all;
  ForEachRow(dict, [&](const std::string&, const auto& row) { all.push_back(row); });
  return all;
}

// Reads the date of every entry, so the list must hold no empty ones; the lists built through
// ForEachRow meet that. The sort is stable, so rows of equal dates stay in the index's order.
void SortNewestFirst(Rows& rows) {
  std::ranges::stable_sort(rows, std::greater<>(), [](const auto& row) { return row->DateTime.Ticks(); });
}

// An unset filter lets every row through, which is how a caller asks for all of them.
bool Matches(const SavedWorksList::Filter& filter, const SavedWorkInfo& row) { return !filter || filter(row); }

bool IsInProgress(const SavedWorkInfo& row) { return !row.Completed && !row.IsEventImage && !row.IsMeta; }

}  // namespace

Rows SavedWorksList::GetSavedWorkInfos(const Filter& filter) const {
  Rows rows;
  ForEachRow(Index(), [&](const std::string&, const auto& row) {
    if (Matches(filter, *row)) rows.push_back(row);
  });
  SortNewestFirst(rows);
  return rows;
}

// Writes each picture's key into its rows first, then gathers the list. Both steps work on the
// same shared rows, so the returned ones carry the id, and it stays in the index's rows
// afterwards.
Rows SavedWorksList::GetSavedWorkInfosWithId() {
  ForEachRow(Index(), [](const std::string& imageId, const auto& row) { row->ImageInfoId = imageId; });
  return GetSavedWorkInfos();
}

// Null when the picture has no entry; an entry whose list is empty still gives a pointer. It
// points into the index itself, so it must not be kept past the removal of that entry.
Rows* SavedWorksList::GetSavedWorkInfoById(const std::string& id) {
  const auto found = m_dict->find(id);
  if (found == m_dict->end()) return nullptr;
  IndexCopierOf().Changed(id);  // The list is handed out for changing.
  return &found->second;
}

// The read-only counterpart of GetSavedWorkInfoById: the copier is not told, so nothing may be
// added to or taken from the list through this pointer.
const SavedWorksList::Rows* SavedWorksList::FindSavedWorkInfos(const std::string& id) const {
  const auto found = Index().find(id);
  return found == Index().end() ? nullptr : &found->second;
}

std::shared_ptr<SavedWorkInfo> SavedWorksList::GetSwi(const std::string& imageInfoId,
                                                      const std::string& savedWorkId) const {
  const auto found = Index().find(imageInfoId);
  return found == Index().end() ? nullptr : FindRow(found->second, savedWorkId);
}

// The ids come in the index's order, without the sort by date that GetSaves pays for.
std::vector<std::string> SavedWorksList::GetSavesRaw() const {
  std::vector<std::string> ids;
  for (const auto& row : AllRows(Index())) ids.push_back(row->Id);
  return ids;
}

std::vector<std::string> SavedWorksList::GetSaves() const {
  std::vector<std::string> ids;
  for (const auto& row : GetSavedWorkInfos()) ids.push_back(row->Id);
  return ids;
}

// The index is keyed by picture, so finding a work by its own id alone walks the lists until one
// holds it. Where the picture is known, GetSwi looks in just one list.
std::optional<std::string> SavedWorksList::GetImageIdBySwdId(const std::string& swdId) const {
  for (const auto& [imageId, rows] : Index()) {
    if (FindRow(rows, swdId)) return imageId;
  }
  return std::nullopt;
}

std::optional<std::string> SavedWorksList::LastSaveOfImageId(const std::string& imageId) const {
  const auto found = Index().find(imageId);
  if (found == Index().end()) return std::nullopt;
  std::shared_ptr<SavedWorkInfo> newest;
  for (const auto& row : found->second) {
    if (row && (!newest || row->DateTime > newest->DateTime)) newest = row;  // The first of equal dates.
  }
  return newest ? std::optional(newest->Id) : std::nullopt;
}

// The walk behind this does not look at completion, so the row given may be a completed one. Null
// when the index holds no rows.
std::shared_ptr<SavedWorkInfo> SavedWorksList::GetLastUncompletedSavedWorkInfo() const { return KeptAnswers().newest; }

// Rows are shared, so one can change without a write to the index itself. That is why the count of
// row edits is compared as well as the index's write version; a difference in either makes the
// kept answers stale.
bool SavedWorksList::KeptIsCurrent() const {
  return m_kept.taken && m_kept.writes == m_dict->WriteVersion() && m_kept.edits == RowEdits::Count();
}

// One walk answers both the newest row and the number of completed ones, and the answers stand
// until KeptIsCurrent says otherwise. The result refers to the kept state itself, so a later walk
// or KeepSavedRow changes what the caller sees.
const SavedWorksList::Kept& SavedWorksList::KeptAnswers() const {
  if (KeptIsCurrent()) return m_kept;
  m_kept.newest = nullptr;
  m_kept.completed = 0;
  ForEachRow(Index(), [&](const std::string& imageId, const auto& row) {
    m_kept.completed += row->Completed;
    if (m_kept.newest && row->DateTime < m_kept.newest->DateTime) return;
    m_kept.newest = row;  // The last of equal dates.
    m_kept.newestPicture = imageId;
  });
  m_kept.taken = true;
  m_kept.writes = m_dict->WriteVersion();
  m_kept.edits = RowEdits::Count();
  ++m_kept.walks;
  return m_kept;
}

// Brings the kept answers up to date after a single row was saved, sparing the next question a
// full walk. It builds on the values already kept, so they must have been current just before that
// save. The date before must be given when the row is the kept newest one, as it is read without a
// check.
void SavedWorksList::KeepSavedRow(const std::string& pictureId, const std::shared_ptr<SavedWorkInfo>& row,
                                  std::optional<DateTime> dateBefore, bool completedBefore, bool newPicture) {
  // The change is +1 for a work that has just become completed, -1 for one reopened and 0
  // otherwise.
  m_kept.completed += static_cast<int>(static_cast<bool>(row->Completed)) - static_cast<int>(completedBefore);
  const auto& newest = m_kept.newest;
  bool known = true;
  if (row == newest) {
    // If the newest row moves from 10:00 to 10:05 it stays the newest. If it moves back to 09:00,
    // another row at 09:30 may now lead, and only a walk can tell.
    known = row->DateTime >= *dateBefore;  // Newer still than every other row; an earlier date may not be.
  } else if (!newest || row->DateTime > newest->DateTime) {
    m_kept.newest = row;
    m_kept.newestPicture = pictureId;
  } else if (row->DateTime == newest->DateTime) {
    // Of equal dates the walk takes the last: a picture that has just joined the index comes after every other, and
    // within one picture's list the order is at hand; across two pictures it takes a walk to tell.
    bool later = newPicture;
    if (!later && pictureId == m_kept.newestPicture) {
      const Rows& rows = Index().at(pictureId);
      const auto before = std::ranges::find(rows, newest);
      // If the kept newest row is no longer in its picture's list, the places cannot be compared,
      // and the answer is left to a walk.
      known = before != rows.end();
      later = known && before < std::ranges::find(rows, row);
    } else if (!later) {
      known = false;
    }
    if (later) {
      m_kept.newest = row;
      m_kept.newestPicture = pictureId;
    }
  }
  // When the newest row is in doubt this stays false, and the next call of KeptAnswers walks the
  // index again. Otherwise the two stamps below take in the save's own writes, which would make
  // the answers look stale.
  m_kept.taken = known;
  m_kept.writes = m_dict->WriteVersion();
  m_kept.edits = RowEdits::Count();
}

std::shared_ptr<ISavedWorkData> SavedWorksList::GetLastUncompletedSave() {
  const auto row = GetLastUncompletedSavedWorkInfo();
  return row ? LoadById(row->Id) : nullptr;
}

// Falls back to the newest row's work both when no id is remembered and when the remembered one
// gives no record.
std::shared_ptr<ISavedWorkData> SavedWorksList::GetLastUncompletedSaveInCache() {
  if (lastUncomplitedSaveId) {
    if (auto record = LoadById(*lastUncomplitedSaveId)) return record;
  }
  return GetLastUncompletedSave();
}

// Takes the date of the first row in the list, which need not be the newest. The minimum date
// stands for no answer, as for an unknown picture or an empty list.
DateTime SavedWorksList::GetDateTime(const std::string& id) const {
  const auto found = Index().find(id);
  if (found == Index().end() || found->second.empty() || !found->second.front()) return DateTime::Min();
  return found->second.front()->DateTime;
}

// ---- Flags of a picture

bool SavedWorksList::SaveOfImageIdExists(const std::string& id) const {
  const auto found = Index().find(id);
  return found != Index().end() && !found->second.empty();
}

bool SavedWorksList::DeletedSaveOfImageIdExists(const std::string& id) const {
  const auto found = std::as_const(*m_deleteDict).find(id);
  return found != std::as_const(*m_deleteDict).end() && !found->second.empty();
}

// A picture whose list is empty passes, since no row in it is open; CheckAnySaveCompleted says no
// to the same picture. One completed and one open row fail here and pass there.
bool SavedWorksList::CheckSaveOfImageId(const std::string& id) const {
  const auto found = Index().find(id);
  return found != Index().end() &&
         std::ranges::all_of(found->second, [](const auto& row) { return !row || row->Completed; });
}

bool SavedWorksList::CheckAnySaveCompleted(const std::string& id) const {
  const auto found = Index().find(id);
  return found != Index().end() &&
         std::ranges::any_of(found->second, [](const auto& row) { return row && row->Completed; });
}

bool SavedWorksList::GetWasImageCompletedBefore(const std::string& id) const {
  const auto found = Index().find(id);
  return found != Index().end() && !found->second.empty() && found->second.front() &&
         found->second.front()->IsWasCompleted;
}

// ---- Counts

int SavedWorksList::CountRows(const Filter& filter, bool deletedToo) const {
  int count = 0;
  const auto visit = [&](const std::string&, const auto& row) { count += Matches(filter, *row); };
  ForEachRow(Index(), visit);
  if (deletedToo) ForEachRow(*m_deleteDict, visit);
  return count;
}

int SavedWorksList::GetSavedImagesCountComplete() const { return KeptAnswers().completed; }

// The deleted rows are walked only when the listed ones fall short. For a count of 5, three listed
// and two deleted completed works are enough; five listed ones settle it without that walk.
bool SavedWorksList::GetCompletedImagesCountAtLeast(int count, bool deletedToo) const {
  if (count <= 0) return true;
  const int listed = GetSavedImagesCountComplete();
  if (listed >= count || !deletedToo) return listed >= count;
  int deleted = 0;
  ForEachRow(*m_deleteDict, [&](const std::string&, const auto& row) { deleted += row->Completed; });
  return listed + deleted >= count;
}

int SavedWorksList::GetSavedImagesCount(const Filter& filter) const { return CountRows(filter, false); }

int SavedWorksList::GetSavedImagesCountWithDelete(const Filter& filter) const { return CountRows(filter, true); }

// Pictures are told apart by the id held in the row, not by the index's key, so rows without one
// all fall together.
int SavedWorksList::GetSavedImagesCountWithDeleteDistinct(const Filter& filter) const {
  std::set<std::optional<std::string>> pictures;  // An absent id counts as one value.
  const auto visit = [&](const std::string&, const auto& row) {
    if (Matches(filter, *row)) pictures.insert(row->ImageInfoId);
  };
  ForEachRow(Index(), visit);
  ForEachRow(*m_deleteDict, visit);
  return static_cast<int>(pictures.size());
}

int SavedWorksList::GetSavedImagesInfoOld() const {
  return CountRows([](const SavedWorkInfo& row) { return row.PixelCurrentCount == 0 && row.PixelCount == 0; }, false);
}

// The threshold is a fraction, not a number up to 100, and must be exceeded: at 0.5, a row with 60
// of 100 cells counts and one with 50 of 100 does not.
int SavedWorksList::GetSavedImagesCountByPercent(float percentComplete) const {
  return CountRows(
      [&](const SavedWorkInfo& row) {
        // A row without a cell count divides to infinity, and so counts.
        return row.PixelCurrentCount != 0 &&
               percentComplete < static_cast<float>(row.PixelCurrentCount) / static_cast<float>(row.PixelCount);
      },
      false);
}

// Each entry of the list adds at most one however many of its rows match, but an id listed twice
// is counted twice. The filter is called directly, so unlike in CountRows it must be set.
int SavedWorksList::CountFromList(const std::vector<std::string>& imageIds, const Filter& filter) const {
  int count = 0;
  for (const auto& id : imageIds) {
    const auto found = Index().find(id);
    if (found == Index().end()) continue;
    count += std::ranges::any_of(found->second, [&](const auto& row) { return row && filter(*row); });
  }
  return count;
}

int SavedWorksList::GetSavedImagesCountFromList(const std::vector<std::string>& imageIds) const {
  return CountFromList(imageIds, [](const SavedWorkInfo& row) { return row.Completed; });
}

int SavedWorksList::GetWasSavedImagesCountFromList(const std::vector<std::string>& imageIds) const {
  return CountFromList(imageIds, [](const SavedWorkInfo& row) { return row.Completed || row.IsWasCompleted; });
}

// Not the complement of GetWasSavedImagesCountFromList: pictures without rows are left out, and a
// picture can count in both, as with a completed row whose IsWasCompleted is unset.
int SavedWorksList::GetWasNotSavedImagesCountFromList(const std::vector<std::string>& imageIds) const {
  return CountFromList(imageIds, [](const SavedWorkInfo& row) { return !row.IsWasCompleted; });
}

int SavedWorksList::CompletedImagesInBookCount(const std::vector<std::shared_ptr<BookImageInfo>>& book) const {
  return static_cast<int>(
      std::ranges::count_if(book, [&](const auto& picture) { return picture && CheckAnySaveCompleted(picture->Id); }));
}

int SavedWorksList::InProgressSavesCount() const {
  return CountRows([](const SavedWorkInfo& row) { return IsInProgress(row); }, false);
}

int SavedWorksList::InProgressAllSavesCount() const {
  return CountRows([](const SavedWorkInfo& row) { return !row.Completed; }, false);
}

// Tells whether there is any such work, not how many. Works with empty progress are passed over,
// and with withCreatePhoto a photo's row is enough even if its picture is not in the list.
bool SavedWorksList::InProgressSavesCount(const std::vector<std::shared_ptr<ImageInfo>>& imagesInfo,
                                          bool withCreatePhoto) const {
  bool found = false;
  ForEachRow(Index(), [&](const std::string& imageId, const auto& row) {
    // The walk cannot be stopped early, so once a match is found the remaining rows are skipped
    // here.
    if (found || !IsInProgress(*row) || row->IsEmptyProgress) return;
    found = (withCreatePhoto && row->IsPhoto) ||
            std::ranges::any_of(imagesInfo, [&](const auto& picture) { return picture && picture->Id == imageId; });
  });
  return found;
}

int SavedWorksList::LocalPicturesCount() {
  const auto photos = std::ranges::count_if(GetPhotos(), [](const auto& photo) { return photo && !photo->Id.empty(); });
  return CountRows({}, false) + static_cast<int>(photos);
}

}  // namespace dotloom
