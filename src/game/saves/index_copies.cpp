#include "game/saves/index_copies.h"

#include <algorithm>
#include <iterator>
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

void IndexCopier::TakeAdded(const SavedWorksDict& index) {
  if (m_version == index.KeysVersion() || m_version == 0) return;
  if (m_removals != index.RemovalsVersion() || index.size() < m_size) return;
  // The index is the walk's pictures in the same order, followed by those added since. Where the walk's copy has
  // every picture it had, the new ones are copied now; otherwise the walk, still on its first round, comes to them.
  if (m_entries.size() == m_size) {
    auto added = index.end();
    std::advance(added, -static_cast<std::ptrdiff_t>(index.size() - m_size));
    // A walk over an index that was empty stands at its end: it goes on from the first picture added.
    if (m_next == index.end()) {
      m_next = added;
      m_nextPlace = m_size;
    }
    for (; added != index.end(); ++added) {
      if (!m_placesStale) Place(added->first, m_entries.size());
      m_entries.push_back(Fresh(added->first, added->second));
    }
  }
  m_version = index.KeysVersion();
  m_size = index.size();
}

void IndexCopier::Adopt(const SavedWorksDict& index) {
  if (!m_last || m_last->entries.size() != index.size()) return;
  m_lastVersion = index.KeysVersion();
  TakeLast(index);
}

// A round begins from the last copy, which compared every picture: the names made since are kept, and a change that
// nothing named is found by the round, as by any other.
void IndexCopier::TakeLast(const SavedWorksDict& index) {
  m_entries = m_last->entries;
  m_version = index.KeysVersion();
  m_removals = index.RemovalsVersion();
  m_size = index.size();
  m_caughtUp = true;
  m_next = index.begin();
  m_nextPlace = 0;
  // The places are made a share a frame, as the walk goes, or at once by a copy that needs them first. Room for all
  // of them is made now, so that no share of them waits for the map to grow.
  m_places.clear();
  m_places.reserve(index.size());
  m_erasedPlaces.clear();
  m_placesStale = !index.empty();
  m_placeNext = index.begin();
  m_placeCount = 0;
}

void IndexCopier::MakePlaces(const SavedWorksDict& index, size_t count) {
  for (; m_placesStale && count > 0; --count) {
    if (m_placeNext == index.end()) {
      m_placesStale = false;
      break;
    }
    Place(m_placeNext->first, m_placeCount++);
    ++m_placeNext;
  }
  if (m_placeNext == index.end()) m_placesStale = false;
}

void IndexCopier::Refresh(const SavedWorksDict& index, size_t pictures) {
  TakeAdded(index);
  if (m_version != index.KeysVersion() && m_last && m_lastVersion == index.KeysVersion()) {
    // The index is as the last copy that compared every picture found it, but for what was named since.
    m_namedBefore.merge(m_named);
    m_named.clear();
    TakeLast(index);
  } else if (m_version != index.KeysVersion()) {
    // A new round begins: what was named before it stays named until the round ends.
    m_namedBefore.merge(m_named);
    m_named.clear();
    m_version = index.KeysVersion();
    m_removals = index.RemovalsVersion();
    m_size = index.size();
    m_entries.clear();
    m_places.clear();
    m_places.reserve(index.size());  // The round places each picture as it copies it.
    m_erasedPlaces.clear();
    m_placesStale = false;
    m_caughtUp = false;
    m_next = index.begin();
    m_nextPlace = 0;
  }
  // The round ends as soon as it has compared the last picture, so that the walk never waits at the index's end,
  // where a picture added would come after it.
  if (index.empty()) return EndRound(index);
  MakePlaces(index, kPlacesPerRefresh);
  for (; pictures > 0; --pictures) {
    const auto& [key, rows] = *m_next;
    if (m_nextPlace == m_entries.size()) {
      m_entries.push_back(Fresh(key, rows));
      Place(key, m_nextPlace);
    } else if (!SameRows(rows, m_entries[m_nextPlace]->second)) {
      m_entries[m_nextPlace] = Fresh(key, rows);
    }
    ++m_next;
    ++m_nextPlace;
    if (m_next == index.end()) EndRound(index);
  }
}

// The round compared every picture after the names made before it began.
void IndexCopier::EndRound(const SavedWorksDict& index) {
  m_caughtUp = true;
  m_namedBefore = std::exchange(m_named, {});
  m_next = index.begin();
  m_nextPlace = 0;
}

// Every place erased so far lies before a place made now.
void IndexCopier::Place(std::string_view key, size_t place) { m_places.emplace(key, place + m_erasedPlaces.size()); }

std::optional<size_t> IndexCopier::PlaceOf(const SavedWorksDict& index, const std::string& key) const {
  if (const auto place = m_places.find(key); place != m_places.end()) {
    const auto erasedBefore = std::ranges::lower_bound(m_erasedPlaces, place->second) - m_erasedPlaces.begin();
    return place->second - static_cast<size_t>(erasedBefore);
  }
  if (!m_placesStale) return std::nullopt;
  const auto rows = index.find(key);
  if (rows == index.end()) return std::nullopt;
  return static_cast<size_t>(std::distance(index.begin(), rows));
}

SavedWorksDict::iterator IndexCopier::Erase(SavedWorksDict& index, SavedWorksDict::const_iterator at) {
  TakeAdded(index);
  if (m_version != index.KeysVersion() || m_entries.size() != index.size()) return index.erase(at);
  const std::string key = at->first;
  const std::optional<size_t> place = PlaceOf(index, key);
  if (!place || m_entries[*place]->first != key) return index.erase(at);
  // The places after it move up by one: its place as made is kept among the erased, which the places after it count.
  if (const auto placed = m_places.find(key); placed != m_places.end()) {
    m_erasedPlaces.insert(std::ranges::upper_bound(m_erasedPlaces, placed->second), placed->second);
    m_places.erase(placed);
    m_placeCount -= m_placesStale;
  } else if (m_placesStale && m_placeNext == at) {
    ++m_placeNext;
  }
  if (m_next == at) ++m_next;
  m_nextPlace -= *place < m_nextPlace;
  m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(*place));
  m_named.erase(key);
  m_namedBefore.erase(key);
  const auto next = index.erase(at);
  m_version = index.KeysVersion();
  m_removals = index.RemovalsVersion();
  m_size = index.size();
  if (m_placesStale && m_placeNext == index.end()) m_placesStale = false;
  // Where the walk was to compare the erased picture last, its round has compared all the others.
  if (m_next == index.end() && !index.empty()) EndRound(index);
  return next;
}

std::shared_ptr<const IndexCopy> IndexCopier::CopyOf(const SavedWorksDict& index) {
  if (!IsCaughtUp(index)) return CompareAll(index);
  // A few named pictures are found along the index; more make every place at once.
  if (m_named.size() + m_namedBefore.size() > kPlacesCounted) MakePlaces(index, index.size());
  for (const auto* named : {&m_namedBefore, &m_named}) {
    for (const std::string& key : *named) {
      const auto place = PlaceOf(index, key);
      const auto rows = index.find(key);
      // The index has the same pictures in the same order as the walk's copy, so both are found.
      if (!place || rows == index.end() || *place >= m_entries.size()) return CompareAll(index);
      m_entries[*place] = Fresh(key, rows->second);
    }
  }
  m_named.clear();
  m_namedBefore.clear();
  auto copy = std::make_shared<IndexCopy>();
  copy->entries = m_entries;
  m_last = copy;
  m_lastVersion = index.KeysVersion();
  return copy;
}

// Every picture compared with the last copy; a picture whose rows are as they were there shares its entry.
std::shared_ptr<const IndexCopy> IndexCopier::CompareAll(const SavedWorksDict& index) {
  // Pictures added since the walk's version are the walk's first, so that the changes found here reach its copy.
  TakeAdded(index);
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
  m_lastVersion = index.KeysVersion();
  // A change made in place without a name is written here; the walk's copy takes it too, or the next copy made from
  // the walk's would write the rows as they were before it. With the same keys the copy is in the walk's order, and
  // the walk's covers the pictures from the first up to where it has reached. With other keys the next frame's walk
  // takes this copy as its own.
  if (m_version == index.KeysVersion()) {
    for (size_t i = 0; i < m_entries.size() && i < copy->entries.size(); ++i) m_entries[i] = copy->entries[i];
  }
  // What was named is in this copy, and so in the walk's, or in the copy that the walk takes next as its own.
  m_named.clear();
  m_namedBefore.clear();
  return copy;
}

}  // namespace dotloom
