#pragma once

#include <condition_variable>
#include <mutex>
#include <utility>

namespace dotloom {

// A value that whichever thread comes first makes, once; a thread that comes while it is being made waits for it,
// so that the main thread can make it itself rather than wait behind the workers' other jobs. One that no thread has
// begun may be given up, and is then never made.
template <typename T>
class FirstComer {
 public:
  // Makes the value with make, unless a thread has begun it or it was given up.
  template <typename Make>
  void MakeWith(Make&& make) {
    if (!Claim()) return;
    T value = std::forward<Make>(make)();
    const std::lock_guard lock(m_mutex);
    m_value = std::move(value);
    m_done = true;
    m_changed.notify_all();
  }

  // Makes it if no thread has begun it, else waits for the one that did; the value is moved out. Not for one given up.
  template <typename Make>
  T TakeWith(Make&& make) {
    MakeWith(std::forward<Make>(make));
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_done; });
    return std::move(m_value);
  }

  void GiveUp() { Claim(); }

 private:
  bool Claim() {
    const std::lock_guard lock(m_mutex);
    return !std::exchange(m_claimed, true);
  }

  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_claimed = false, m_done = false;
  T m_value{};
};

}  // namespace dotloom
