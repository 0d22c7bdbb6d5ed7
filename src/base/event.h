// A list of listeners. Raising walks a snapshot, so listeners may subscribe, leave, raise again or destroy the event.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/object.h"

namespace dotloom {

template <class... Args>
using Action = std::function<void(Args...)>;

// A subscription names its owner and ends with it. Its identity is the owner together with the method or the tag.
// An exception ends only the listener that threw. Not thread-safe.
template <class... Args>
class Event {
 public:
  void Add(Owner owner, Action<Args...> listener, std::string tag = {}) {
    if (!listener) return;
    Entries entries = Living([](const Entry&) { return true; });
    entries.push_back(std::make_shared<const Entry>(Entry{std::move(owner), std::move(tag), std::move(listener)}));
    m_entries = std::make_shared<const Entries>(std::move(entries));
  }

  template <std::derived_from<Object> T, class Method>
    requires std::is_member_function_pointer_v<Method>
  void Add(T* target, Method method) {
    Add(Owner(target), std::bind_front(method, target), TagOf(method));
  }

  // Subscribes in place of any earlier subscription of the same identity.
  void AddUnique(const Owner& owner, Action<Args...> listener, std::string tag = {}) {
    Remove(owner, tag);
    Add(owner, std::move(listener), std::move(tag));
  }

  template <std::derived_from<Object> T, class Method>
    requires std::is_member_function_pointer_v<Method>
  void AddUnique(T* target, Method method) {
    Remove(target, method);
    Add(target, method);
  }

  // Ends every subscription of this identity.
  void Remove(const Owner& owner, const std::string& tag) {
    Keep([&](const Entry& entry) { return entry.owner != owner || entry.tag != tag; });
  }

  template <class Method>
    requires std::is_member_function_pointer_v<Method>
  void Remove(const Owner& owner, Method method) {
    Remove(owner, TagOf(method));
  }

  void RemoveAll(const Owner& owner) {
    Keep([&](const Entry& entry) { return entry.owner != owner; });
  }

  void Clear() { m_entries.reset(); }

  bool HasListeners() const {
    return m_entries && std::ranges::any_of(*m_entries, [](const auto& entry) { return entry->owner.IsAlive(); });
  }

  size_t ListenerCount() const {
    return m_entries ? std::ranges::count_if(*m_entries, [](const auto& entry) { return entry->owner.IsAlive(); }) : 0;
  }

  void Raise(Args... args) const {
    const auto snapshot = m_entries;
    if (!snapshot) return;
    for (const auto& entry : *snapshot) {
      if (entry->owner.IsAlive()) Guard([&] { entry->listener(args...); }, "an event listener");
    }
  }

 private:
  struct Entry {
    Owner owner;
    std::string tag;
    Action<Args...> listener;
  };
  using Entries = std::vector<std::shared_ptr<const Entry>>;

  template <class Method>
  static std::string TagOf(Method method) {
    return std::string(reinterpret_cast<const char*>(&method), sizeof method);
  }

  template <class Predicate>
  Entries Living(Predicate keep) const {
    Entries entries;
    if (!m_entries) return entries;
    for (const auto& entry : *m_entries) {
      if (entry->owner.IsAlive() && keep(*entry)) entries.push_back(entry);
    }
    return entries;
  }

  template <class Predicate>
  void Keep(Predicate keep) {
    if (m_entries) m_entries = std::make_shared<const Entries>(Living(keep));
  }

  std::shared_ptr<const Entries> m_entries;
};

}  // namespace dotloom
