// A thread of its own for the jobs that must run one at a time, in the order they were posted: the writes that
// nobody waits for. Jobs still queued when the program ends are run before it exits.
#pragma once

#include <chrono>
#include <functional>
#include <future>

namespace dotloom::InOrder {

void Post(std::function<void()> job);
// Blocks until every job posted so far has ended; at once on that thread itself.
void Drain();
// As `Drain`, but returns at once while a `Hold` lives: what is held is meant to take its time.
void DrainUnlessHeld();
bool OnItsThread();

// Keeps the thread busy from now until released, or for `longest` at most so that nothing waits on it for ever: what is
// posted meanwhile runs once it is let go. For checks of what the game does while its writes are under way.
class Hold {
 public:
  explicit Hold(std::chrono::milliseconds longest = std::chrono::seconds(20));
  ~Hold();
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;
  void Release();

 private:
  std::promise<void> m_release;
  bool m_released = false;
};

}  // namespace dotloom::InOrder
