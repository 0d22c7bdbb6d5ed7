// A map that is walked in the order its keys were first inserted.
#pragma once

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <list>
#include <map>
#include <tuple>
#include <utility>

namespace dotloom {

// Reads like a standard map. References and iterators stay valid until their own entry is erased.
// `KeysVersion` changes whenever a key comes, goes or the map is assigned, and no two maps share one: a reader that
// walks the map over several frames knows from it whether its place is still good. `RemovalsVersion` changes only
// when a key goes or the map is assigned: while it stays, the map holds the keys it held then, in the same order,
// followed by those added since. `WriteVersion` changes at every access that could change the map or hand out one of
// its values for changing, that is at every use of it that is not const: while it stays, the map and its values are
// as they were, so far as they were changed through it.
template <class Key, class Value>
class OrderedMap {
 public:
  using key_type = Key;
  using mapped_type = Value;
  using value_type = std::pair<const Key, Value>;
  using iterator = std::list<value_type>::iterator;
  using const_iterator = std::list<value_type>::const_iterator;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<value_type> entries) {
    for (const auto& [key, value] : entries) try_emplace(key, value);
  }
  OrderedMap(const OrderedMap& other) {
    for (const auto& [key, value] : other) try_emplace(key, value);
  }
  OrderedMap(OrderedMap&& other) noexcept : m_entries(std::move(other.m_entries)), m_index(std::move(other.m_index)) {
    other.Changed();
  }
  OrderedMap& operator=(OrderedMap other) noexcept {
    m_entries.swap(other.m_entries);
    m_index.swap(other.m_index);
    Changed();
    return *this;
  }

  uint64_t KeysVersion() const { return m_version; }
  uint64_t RemovalsVersion() const { return m_removals; }
  uint64_t WriteVersion() const { return m_writes; }

  iterator begin() { return Written(m_entries.begin()); }
  iterator end() { return Written(m_entries.end()); }
  const_iterator begin() const { return m_entries.begin(); }
  const_iterator end() const { return m_entries.end(); }
  size_t size() const { return m_entries.size(); }
  bool empty() const { return m_entries.empty(); }

  bool contains(const Key& key) const { return m_index.contains(key); }
  iterator find(const Key& key) { return Written(Find(key)); }
  const_iterator find(const Key& key) const { return Find(key); }
  Value& at(const Key& key) { return Written(m_index.at(key))->second; }
  const Value& at(const Key& key) const { return m_index.at(key)->second; }
  Value& operator[](const Key& key) { return try_emplace(key).first->second; }

  template <class... Args>
  std::pair<iterator, bool> try_emplace(const Key& key, Args&&... args) {
    ++m_writes;
    if (const auto found = Find(key); found != m_entries.end()) return {found, false};
    const auto added = m_entries.emplace(end(), std::piecewise_construct, std::forward_as_tuple(key),
                                         std::forward_as_tuple(std::forward<Args>(args)...));
    m_index.emplace(key, added);
    m_version = NextVersion();
    return {added, true};
  }

  // A key that is already there keeps its place.
  void insert_or_assign(const Key& key, Value value) {
    if (contains(key)) {
      at(key) = std::move(value);
    } else {
      try_emplace(key, std::move(value));
    }
  }

  iterator erase(const_iterator entry) {
    m_index.erase(entry->first);
    Changed();
    return m_entries.erase(entry);
  }
  size_t erase(const Key& key) {
    const auto found = Find(key);
    if (found == m_entries.end()) return 0;
    erase(found);
    return 1;
  }
  void clear() {
    m_index.clear();
    m_entries.clear();
    Changed();
  }

  // The order counts.
  bool operator==(const OrderedMap& other) const { return m_entries == other.m_entries; }

 private:
  static uint64_t NextVersion() {
    static std::atomic<uint64_t> versions{0};
    return versions.fetch_add(1, std::memory_order_relaxed) + 1;
  }
  void Changed() {
    m_version = m_removals = NextVersion();
    ++m_writes;
  }
  iterator Find(const Key& key) const {
    const auto found = m_index.find(key);
    return found == m_index.end() ? const_cast<OrderedMap*>(this)->m_entries.end() : found->second;
  }
  iterator Written(iterator at) {
    ++m_writes;
    return at;
  }

  std::list<value_type> m_entries;
  std::map<Key, iterator> m_index;
  uint64_t m_version = NextVersion();
  uint64_t m_removals = m_version;
  uint64_t m_writes = 0;
};

}  // namespace dotloom
