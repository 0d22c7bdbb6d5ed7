// Copies of the index of saved works for the thread that writes it, made on the main thread while the game goes on.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "game/saves/cloud_info.h"

namespace dotloom {

// Stored as the index is, a dictionary of the same types in the same order, and shares nothing with it.
class IndexCopy {
 public:
  using key_type = std::string;
  using mapped_type = std::vector<std::shared_ptr<SavedWorkInfo>>;
  using value_type = std::pair<const key_type, mapped_type>;
  // One picture's rows, copied; never changed once made, so copies may share it.
  struct Entry {
    key_type first;
    mapped_type second;
  };

  class Iterator {
   public:
    explicit Iterator(std::vector<std::shared_ptr<const Entry>>::const_iterator at) : m_at(at) {}
    const Entry& operator*() const { return **m_at; }
    const Entry* operator->() const { return m_at->get(); }
    Iterator& operator++() {
      ++m_at;
      return *this;
    }
    bool operator==(const Iterator&) const = default;

   private:
    std::vector<std::shared_ptr<const Entry>>::const_iterator m_at;
  };

  Iterator begin() const { return Iterator(entries.begin()); }
  Iterator end() const { return Iterator(entries.end()); }
  size_t size() const { return entries.size(); }

  std::vector<std::shared_ptr<const Entry>> entries;
};

// Keeps a copy of the index up to date a few pictures at a time, so that a copy of the whole index costs the copies of
// the pictures named as changed and the shared entries of the rest. `Refresh`, called each frame, walks on over the
// index from where it stopped, comparing each picture's rows with its copy and copying those that differ; a change
// that nothing named is so found within a round of the walk. A picture that joins the index is copied as it is when
// the copier next looks, as a new work's first save adds one. Once the index loses a picture or is assigned, the walk
// begins again from its start, and until it has gone round a copy compares every picture as it goes; a copy that
// compares every picture leaves the walk caught up, since it has just compared them all.
class IndexCopier {
 public:
  static constexpr size_t kPicturesPerRefresh = 64;
  // Each place costs a hash of its key and a node, most of it in cache misses over an index of thousands: 2,048 a
  // frame made frames of up to 0.9 ms at 20,000 pictures, ten in a row, so the share is one that a still frame
  // hardly notices.
  static constexpr size_t kPlacesPerRefresh = 256;
  // Up to this many named pictures, a copy made before the places counts each along the index.
  static constexpr size_t kPlacesCounted = 4;

  void Refresh(const SavedWorksDict& index, size_t pictures = kPicturesPerRefresh);
  // The picture's rows may have changed: the next copy copies them afresh, unless a round of the walk that began
  // after this has ended first.
  void Changed(const std::string& picture) { m_named.insert(picture); }
  std::shared_ptr<const IndexCopy> CopyOf(const SavedWorksDict& index);
  // A copy that compares every picture with the last, for writes that may follow changes nothing named.
  std::shared_ptr<const IndexCopy> CopyComparingAll(const SavedWorksDict& index) { return CompareAll(index); }
  // The copy that the last CopyComparingAll made.
  std::shared_ptr<const IndexCopy> Last() const { return m_last; }
  // The index holds what the last CopyComparingAll copied, row for row and in the same order, such as the map it
  // copied moved into another: the walk takes that copy as its own, caught up.
  void Adopt(const SavedWorksDict& index);
  // Erases the picture at `at` from the index. Where the walk's copy holds every picture of the index, it loses that
  // picture's entry and keeps the rest, so that a deletion does not make the next copy compare every picture.
  SavedWorksDict::iterator Erase(SavedWorksDict& index, SavedWorksDict::const_iterator at);
  // Whether the walk has gone round, or every picture was compared, since the index last lost a picture.
  bool IsCaughtUp(const SavedWorksDict& index) {
    TakeAdded(index);
    return m_caughtUp && m_version == index.KeysVersion();
  }

 private:
  std::shared_ptr<const IndexCopy> CompareAll(const SavedWorksDict& index);
  // Where the index has only gained pictures since the walk's version, the walk takes them in.
  void TakeAdded(const SavedWorksDict& index);
  // The walk takes the last copy as its own, caught up.
  void TakeLast(const SavedWorksDict& index);
  // Places up to `count` more pictures, where the places are being made.
  void MakePlaces(const SavedWorksDict& index, size_t count);
  void Place(std::string_view key, size_t place);
  // The picture's place in the walk's copy; a place not yet made is counted along the index.
  std::optional<size_t> PlaceOf(const SavedWorksDict& index, const std::string& key) const;
  // The round has compared every picture since it began: the walk is caught up and begins its next round.
  void EndRound(const SavedWorksDict& index);

  std::shared_ptr<const IndexCopy> m_last;  // The last copy made,
  uint64_t m_lastVersion = 0;               // at this KeysVersion of the index.
  // The walk's copy, in the index's order while `m_version` is the index's.
  std::vector<std::shared_ptr<const IndexCopy::Entry>> m_entries;
  // Each picture's place in the walk's copy as it was made, by the index's own key, which stays where it is until its
  // picture goes (and a move of the whole map keeps it): the places are made again whenever the walk begins again.
  std::unordered_map<std::string_view, size_t> m_places;
  // The places as made of the pictures erased since, in order: a place as made less those erased before it is the
  // picture's place now.
  std::vector<size_t> m_erasedPlaces;
  // Whether they are being made, from `m_placeNext` on, as the walk goes.
  bool m_placesStale = false;
  SavedWorksDict::const_iterator m_placeNext;
  size_t m_placeCount = 0;
  uint64_t m_version = 0;
  uint64_t m_removals = 0;  // The index's RemovalsVersion at `m_version`,
  size_t m_size = 0;        // and its size.
  bool m_caughtUp = false;
  SavedWorksDict::const_iterator m_next;
  size_t m_nextPlace = 0;
  // The pictures named since the walk's round began, and those named in the round before it.
  std::unordered_set<std::string> m_named;
  std::unordered_set<std::string> m_namedBefore;
};

}  // namespace dotloom
