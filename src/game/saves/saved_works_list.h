// The store of saved works.
#pragma once

#include <string>
#include <vector>

namespace dotloom {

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
  bool CheckAnySaveCompleted(const std::string& pictureId) const {
    // PENDING: whether any saved work of the picture is completed.
    return false;
  }
  bool SaveOfImageIdExists(const std::string& pictureId) const {
    // PENDING: look the picture up in the index.
    return false;
  }
};

}  // namespace dotloom
