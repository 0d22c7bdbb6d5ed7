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

  int GetSavedImagesCountComplete() const {
    // PENDING: the number of completed works in the index.
    return 0;
  }
};

}  // namespace dotloom
