// Holds a loop to the game's frame rate.
#pragma once

#include <chrono>

namespace dotloom {

class FramePacer {
 public:
  // The first frame is due at once, as if a frame had just gone by: a loop starts drawing without a frame's wait.
  FramePacer();

  // Sleeps until the next frame is due, and answers the seconds since the last one. Lost frames are not made up for.
  float WaitForFrame();

 private:
  std::chrono::steady_clock::time_point m_last;
  std::chrono::steady_clock::time_point m_due;
};

}  // namespace dotloom
