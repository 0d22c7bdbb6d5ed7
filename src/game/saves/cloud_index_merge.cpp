/*
 * Builds the index to upload from the cloud's and this machine's, with the ids of the works whose
 * files must go along. Deletions are gathered first and shut those works out; the cloud's rows are
 * then laid down, and each local row is judged against the one in place. Photo lists are joined in
 * the same way, deletions first. A null cloud counts as empty, and unchanged rows are shared with
 * the inputs, not copied.
 */
#include "game/saves/cloud_index_merge.h"

#include <algorithm>
#include <map>
#include <set>

#include "game/saves/saved_work_rows.h"

namespace dotloom {
namespace {

using Row = std::shared_ptr<SavedWorkInfo>;

// Picture id and row of each work of `dict`, the first listing of a work winning.
struct Placed {
  std::string imageId;
  Row row;
};

// Deleted rows of both sides, each work once, the cloud's first.
SavedWorksDict Deleted(const CloudInfo* cloud, const CloudInfo& local, std::set<std::string>& ids) {
  SavedWorksDict deleted;
  for (const CloudInfo* side : {cloud, &local}) {
    if (!side) continue;
    for (const auto& [imageId, rows] : *side->m_deleteDict) {
      for (const Row& row : rows) {
        // The insert both drops repeats and fills the caller's set, which keeps deleted works out
        // of the later passes.
        if (row && ids.insert(row->Id).second) deleted[imageId].push_back(row);
      }
    }
  }
  return deleted;
}

// Where both lists hold an id, the copy from `first` stays. Null entries are dropped, so callers
// can read the result without testing.
PhotoInfoList Union(const std::shared_ptr<PhotoInfoList>& first, const std::shared_ptr<PhotoInfoList>& second,
                    const std::set<std::string>& leaveOut) {
  PhotoInfoList photos;
  std::set<std::string> seen;
  for (const auto* list : {first.get(), second.get()}) {
    if (!list) continue;
    for (const auto& photo : *list) {
      if (photo && !leaveOut.contains(photo->Id) && seen.insert(photo->Id).second) photos.push_back(photo);
    }
  }
  return photos;
}

// Whether this machine's row takes the place of the cloud's, and whether its file goes with it.
struct Verdict {
  bool wins = false;
  bool sendsFile = false;
};

// For rows with a file a tie keeps the cloud's, which spares an upload: local 100 against cloud
// 100 loses, 101 wins. A finished picture wins the tie, as it sends no file.
Verdict Judge(const SavedWorkInfo& local, const SavedWorkInfo* cloud,
              const std::function<bool(const std::string&)>& fileReady, const BadCloudCopies& bad) {
  // A finished picture travels as its row alone.
  if (local.Completed && !local.IsPhoto) return {!cloud || local.DateTime >= cloud->DateTime, false};
  const auto badCopy = bad.find(local.Id);
  // The bad mark counts only while the cloud still holds that very copy: marked at 100, a cloud
  // row of 100 is replaced even by an older local row, but one of 120 is judged as usual.
  const bool replacesBadCopy = cloud && badCopy != bad.end() && badCopy->second == cloud->DateTime;
  // fileReady is asked last, only for a row that would otherwise win. If it says no, the row stays
  // out too, so the index does not announce a file that is not being sent.
  const bool sends = (!cloud || local.DateTime > cloud->DateTime || replacesBadCopy) && fileReady(local.Id);
  return {sends, sends};
}

}  // namespace

IndexUpload MergeIndexForUpload(const CloudInfo* cloud, const CloudInfo& local,
                                const std::function<bool(const std::string&)>& fileReady, const BadCloudCopies& bad) {
  IndexUpload upload;
  std::set<std::string> deletedIds;
  *upload.index.m_deleteDict = Deleted(cloud, local, deletedIds);

  SavedWorksDict& rows = *upload.index.m_dict;
  std::map<std::string, Placed> placed;
  if (cloud) {
    for (const auto& [imageId, list] : *cloud->m_dict) {
      for (const Row& row : list) {
        if (!row || deletedIds.contains(row->Id) || placed.contains(row->Id)) continue;
        rows[imageId].push_back(row);
        placed[row->Id] = {imageId, row};
      }
    }
  }
  std::set<std::string> judged;
  for (const auto& [imageId, list] : *local.m_dict) {
    for (const Row& row : list) {
      // Only the first local listing of a work is judged, even if it loses.
      if (!row || deletedIds.contains(row->Id) || !judged.insert(row->Id).second) continue;
      const auto there = placed.find(row->Id);
      const SavedWorkInfo* cloudRow = there != placed.end() ? there->second.row.get() : nullptr;
      const Verdict verdict = Judge(*row, cloudRow, fileReady, bad);
      if (!verdict.wins) continue;
      if (verdict.sendsFile) upload.workIds.push_back(row->Id);
      Row winner = row;
      if (cloudRow && CanTakeCountsOf(*row, *cloudRow)) {
        winner = std::make_shared<SavedWorkInfo>(*row);  // A copy: this machine's rows are not the upload's to change.
        TakeCountsOf(*winner, *cloudRow);
      }
      // Under the same picture the row is swapped in place and keeps its position; under another
      // it leaves the old list and joins the end of the new one, so the work is never listed
      // twice.
      if (cloudRow && there->second.imageId == imageId) {
        std::ranges::replace(rows.at(imageId), there->second.row, winner);
      } else {
        if (cloudRow) std::erase(rows.at(there->second.imageId), there->second.row);
        rows[imageId].push_back(winner);
      }
      // Comes last because `there` and cloudRow still read the old entry above.
      placed[row->Id] = {imageId, winner};
    }
  }
  // A work that moved to another picture can leave an empty list behind, and such pictures are
  // dropped.
  for (auto entry = rows.begin(); entry != rows.end();) {
    entry = entry->second.empty() ? rows.erase(entry) : std::next(entry);
  }

  std::set<std::string> deletedPhotos;
  *upload.index.m_photoDeleteList = Union(cloud ? cloud->m_photoDeleteList : nullptr, local.m_photoDeleteList, {});
  // Must be complete before the photo lists are joined, so that a photo deleted on one side does
  // not return from the other.
  for (const auto& photo : *upload.index.m_photoDeleteList) deletedPhotos.insert(photo->Id);
  *upload.index.m_photoList = Union(cloud ? cloud->m_photoList : nullptr, local.m_photoList, deletedPhotos);
  return upload;
}

}  // namespace dotloom
