// Shows a window that was made hidden, to be shown with its first frame, if that frame is late: a start that hangs
// or stalls before it still shows its window, undrawn, as a window shown at once would.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

struct SDL_Window;

namespace dotloom {

class LateShow {
 public:
  // Under X, maps the window after the delay from a display connection of its own, since the main thread may be the
  // one that is stuck; SDL hears of it as of any other map. Elsewhere it does nothing: a window there shows nothing
  // before its first frame in any case.
  LateShow(SDL_Window* window, std::chrono::milliseconds delay);
  ~LateShow();

  // The window is being shown otherwise. Answers when this showed it, if it did, in the system clock's milliseconds
  // since 1970; 0 when it did not.
  long long Cancel();

 private:
  std::mutex m_mutex;
  std::condition_variable m_cancelled;
  bool m_cancel = false;
  std::atomic<long long> m_shownAt = 0;
  void* m_library = nullptr;
  std::thread m_thread;
};

}  // namespace dotloom
