// Holds a loop to the game's frame rate.
#pragma once

#include <chrono>

namespace dotloom {

class FramePacer {
 public:
  // Sleeps until the next frame is due, and answers the seconds since the last one. Lost frames are not made up for.
  float WaitForFrame();

 private:
  std::chrono::steady_clock::time_point m_last = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point m_due = m_last;
};

}  // namespace dotloom
