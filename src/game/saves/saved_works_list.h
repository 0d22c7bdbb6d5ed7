// The store of saved works.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/event.h"

namespace dotloom {

class ISavedWorkData;

class SavedWorksList {
 public:
  using LoadHandler = Action<std::shared_ptr<ISavedWorkData>>;

  // The newest work of a picture, by date; none when it has none.
  std::optional<std::string> LastSaveOfImageId(const std::string& imageId) const {
    // PENDING: look the picture's works up in the index.
    return std::nullopt;
  }
  // Without a callback, the work or none.
  std::shared_ptr<ISavedWorkData> LoadById(const std::string& saveId, LoadHandler endCallBack = {}) {
    // PENDING: read the work's file.
    return nullptr;
  }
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
};

}  // namespace dotloom
