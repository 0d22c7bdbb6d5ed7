#include "game/saves/index_copies.h"

#include <string_view>
#include <tuple>
#include <unordered_map>

#include "game/saves/saved_work_info.h"

namespace dotloom {
namespace {

auto Fields(const SavedWorkInfo& row) {
  return std::tie(row.Id, row.ImageInfoId, row.DateTime, row.Completed, row.IsPhoto, row.Is3D, row.FilterId,
                  row.IsCloudUpdated, row.IsBook, row.IndexInBook, row.BookId, row.IsEmptyProgress, row.PixelCount,
                  row.PixelCurrentCount, row.IsEventImage, row.IsWasCompleted, row.IsMeta, row.LastGameQuit,
                  row.BookListID);
}
// A field added to the row must be compared above too, or a change to it alone would not be written.
static_assert(sizeof(SavedWorkInfo) == 192, "compare every field of the row in Fields");

bool SameRows(const IndexCopy::mapped_type& live, const IndexCopy::mapped_type& copied) {
  if (live.size() != copied.size()) return false;
  for (size_t i = 0; i < live.size(); ++i) {
    if (!live[i] != !copied[i]) return false;
    if (live[i] && Fields(*live[i]) != Fields(*copied[i])) return false;
  }
  return true;
}

std::shared_ptr<const IndexCopy::Entry> Fresh(const std::string& key, const IndexCopy::mapped_type& rows) {
  auto entry = std::make_shared<IndexCopy::Entry>();
  entry->first = key;
  entry->second.reserve(rows.size());
  for (const auto& row : rows) entry->second.push_back(row ? std::make_shared<SavedWorkInfo>(*row) : nullptr);
  return entry;
}

}  // namespace

std::shared_ptr<const IndexCopy> IndexCopier::CopyOf(const SavedWorksDict& index) {
  auto copy = std::make_shared<IndexCopy>();
  copy->entries.reserve(index.size());
  const IndexCopy* last = m_last.get();
  // The last copy's entries by key, made only once a picture is found out of its place there.
  std::unordered_map<std::string_view, size_t> lastByKey;
  size_t place = 0;
  for (const auto& [key, rows] : index) {
    const std::shared_ptr<const IndexCopy::Entry>* earlier = nullptr;
    if (last && place < last->entries.size() && last->entries[place]->first == key) {
      earlier = &last->entries[place];
    } else if (last) {
      if (lastByKey.empty()) {
        for (size_t i = 0; i < last->entries.size(); ++i) lastByKey.emplace(last->entries[i]->first, i);
      }
      if (const auto found = lastByKey.find(key); found != lastByKey.end()) earlier = &last->entries[found->second];
    }
    ++place;
    copy->entries.push_back(earlier && SameRows(rows, (*earlier)->second) ? *earlier : Fresh(key, rows));
  }
  m_last = copy;
  return copy;
}

}  // namespace dotloom
