// The store of saved works.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dotloom {

struct SavedWorkInfo;

class SavedWorksList {
 public:
  int GetSavedImagesCountFromList(const std::vector<std::string>& pictureIds) const {
    // PENDING: count the pictures that have a completed work.
    return 0;
  }

  void Init() {
    // PENDING: load the index, with its backup when the main file is damaged.
  }
  int InProgressSavesCount() const {
    // PENDING: count the works that are neither completed nor empty.
    return 0;
  }
  void Save(bool raiseSaved) {
    // PENDING: write the index, then raise its saved event when asked.
  }
  bool SaveOfImageIdExists(const std::string& pictureId) const {
    // PENDING: look the picture up in the index.
    return false;
  }
  // The distinct pictures among kept and deleted works that pass the filter.
  int GetSavedImagesCountWithDeleteDistinct(const std::function<bool(const SavedWorkInfo&)>& filter) const {
    // PENDING: count the distinct picture ids of both indexes that pass the filter.
    return 0;
  }
  // The rows of the picture's works; empty when it has none.
  std::vector<std::shared_ptr<SavedWorkInfo>> GetSavedWorkInfoById(const std::string& pictureId) const {
    // PENDING: the picture's rows of the index.
    return {};
  }
  bool CheckAnySaveCompleted(const std::string& pictureId) const {
    // PENDING: whether a work of the picture is completed.
    return false;
  }
  // The count of works of each type, as the support desk is told it.
  std::string m_savedWorksByType;
};

}  // namespace dotloom
