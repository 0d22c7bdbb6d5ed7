// Copies of the index of saved works for the thread that writes it, made on the main thread while the game goes on.
#pragma once

#include <memory>
#include <string>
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

// A picture whose rows are as they were at the last copy shares that copy's entry, so that a copy of a large index
// costs a walk over it and the copies of the few rows that changed.
class IndexCopier {
 public:
  std::shared_ptr<const IndexCopy> CopyOf(const SavedWorksDict& index);

 private:
  std::shared_ptr<const IndexCopy> m_last;
};

}  // namespace dotloom
