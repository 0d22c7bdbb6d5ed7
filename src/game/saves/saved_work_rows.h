// Small walks over the rows of the index, shared by the store's files.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/saves/saved_work_info.h"

namespace dotloom {

// An empty entry of a list is passed over.
inline std::shared_ptr<SavedWorkInfo> FindRow(const std::vector<std::shared_ptr<SavedWorkInfo>>& rows,
                                              const std::string& id) {
  for (const auto& row : rows) {
    if (row && row->Id == id) return row;
  }
  return nullptr;
}

}  // namespace dotloom
