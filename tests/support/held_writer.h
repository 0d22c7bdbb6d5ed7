// For tests of what is written in order: the saves posted while the writer is held land only after it is let go.
#pragma once

#include <chrono>
#include <future>
#include <utility>

#include "engine/tasks/in_order.h"

namespace dotloom {

// Keeps the thread of in-order writes busy until released, or for a while at most, so that nothing waits on it for
// ever.
class HeldWriter {
 public:
  HeldWriter() {
    InOrder::Post([held = m_release.get_future().share()] { held.wait_for(std::chrono::seconds(20)); });
  }
  ~HeldWriter() { Release(); }
  HeldWriter(const HeldWriter&) = delete;
  HeldWriter& operator=(const HeldWriter&) = delete;
  void Release() {
    if (!std::exchange(m_released, true)) m_release.set_value();
  }

 private:
  std::promise<void> m_release;
  bool m_released = false;
};

}  // namespace dotloom
