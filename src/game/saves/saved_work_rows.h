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

// A row made while its work was not open, as the start-up check makes them from the files, knows no cell counts. It
// takes those of another row of the same work that has them, so that the work is not listed as untouched. Returns
// whether it took them.
inline bool CanTakeCountsOf(const SavedWorkInfo& row, const SavedWorkInfo& other) {
  return row.PixelCount <= 0 && other.PixelCount > 0;
}
inline bool TakeCountsOf(SavedWorkInfo& row, const SavedWorkInfo& other) {
  if (!CanTakeCountsOf(row, other)) return false;
  row.PixelCount = other.PixelCount;
  row.PixelCurrentCount = other.PixelCurrentCount;
  return true;
}

}  // namespace dotloom
