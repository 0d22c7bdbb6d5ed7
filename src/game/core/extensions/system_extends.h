// Callbacks that may be absent, the shuffle, and lists with checked indices.
#pragma once

#include <functional>
#include <utility>

#include "base/random.h"

namespace dotloom {

namespace SystemExtends {

template <class... Parameters, class... Args>
void SafeInvoke(const std::function<void(Parameters...)>& action, Args&&... arguments) {
  // A copy, because a callback may clear or replace the member it is called through.
  if (const auto held = action) held(std::forward<Args>(arguments)...);
}

// Fisher-Yates, drawing from the game's one random source. A list of fewer than two items draws nothing.
template <class List>
void Shuffle(List& list) {
  Random::Shuffle(list);
}

}  // namespace SystemExtends

namespace ListExtensions {

template <class List>
void SwapElements(List& list, size_t index1, size_t index2) {
  std::swap(list.at(index1), list.at(index2));
}

}  // namespace ListExtensions

}  // namespace dotloom
