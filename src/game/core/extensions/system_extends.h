// Callbacks that may be absent, and lists with checked indices. Random::Shuffle shuffles.
#pragma once

#include <functional>
#include <utility>

namespace dotloom {

template <class... Parameters, class... Args>
void SafeInvoke(const std::function<void(Parameters...)>& action, Args&&... arguments) {
  // A copy, because a callback may clear or replace the member it is called through.
  if (const auto held = action) held(std::forward<Args>(arguments)...);
}

template <class List>
void SwapElements(List& list, size_t index1, size_t index2) {
  std::swap(list.at(index1), list.at(index2));
}

}  // namespace dotloom
