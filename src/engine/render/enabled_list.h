// The components of one kind that are active and enabled, in the order they became so.
#pragma once

#include <vector>

#include "engine/scene/world.h"

namespace dotloom {

template <class T>
class EnabledList {
 public:
  void Add(T* component) {
    m_members.emplace_back(component);
    World::RequestRedraw();
  }

  // Only blanks the entry, so that taking down a scene of thousands shifts the list once and not each time.
  void Remove(const T* component) {
    const auto found = std::ranges::find(m_members, component, &Handle<T>::Get);
    if (found != m_members.end()) *found = nullptr;
    if (++m_blanks > m_members.size() / 2) Compact();
    World::RequestRedraw();
  }

  std::vector<Handle<T>> Members() {
    Compact();
    return m_members;
  }

 private:
  void Compact() {
    std::erase_if(m_members, [](const Handle<T>& member) { return !member; });
    m_blanks = 0;
  }

  std::vector<Handle<T>> m_members;
  size_t m_blanks = 0;
};

}  // namespace dotloom
