// A record of what each frame of the real program cost, for measuring it from outside in a real window. It is off
// unless DOTLOOM_FRAME_LOG names a file; then each line of that file is one of
//   frame WAKE MS DRAWN     a frame that woke at WAKE (milliseconds of the system clock since 1970) and took MS
//                           milliseconds to its end: the world's step when DRAWN is 0, the swap when it is 1 (the
//                           whole screen drawn) or 2 (only an area of it)
//   scene WAKE NAME         the scene that became the active one in the frame that woke at WAKE
//   hold WAKE MS            a hold or fade of a set MS milliseconds, begun in the frame that woke at WAKE (before
//                           the first frame, WAKE is when the log was opened)
//   shown AT                the window was shown at AT (milliseconds of the system clock since 1970)
//   menu WAKE               the menu stands uncovered, its fade in over, in the frame that woke at WAKE
//   yardstick WAKE MS       a frame of the yardstick, drawn in the same window once the game has ended
// The driver writes the same log, with no frame drawn, for counting the frames of a story in virtual time.
#pragma once

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace dotloom {

enum class FrameDrawn { Nothing, Whole, Area };

class FrameLog {
 public:
  // Null when the environment asks for none. Throws when the file cannot be made.
  static std::unique_ptr<FrameLog> FromEnvironment();
  ~FrameLog();

  void Wake();  // The frame begins: the pacer's sleep is over.
  void End(FrameDrawn drawn);
  void EndYardstick();
  // Notes the active scene when it differs from the last one noted.
  void NoteScene(const std::string& name);
  // Notes, in the log that is open, if any, a wait that the game sets to a length of its own (the start screen's
  // hold, a fade of so many frames), so that what the frames cost can be told from what the game chose to wait.
  // Main thread only.
  static void NoteHold(double milliseconds);
  // Notes that the window is shown, now, or at `at` (milliseconds of the system clock) when it is not 0. Main thread
  // only.
  static void NoteShown(long long at = 0);
  // Notes that the cover's fade has ended on the menu, which the player now sees whole. Main thread only.
  static void NoteMenuShown();

  // How many yardstick frames the game draws at its end: DOTLOOM_FRAME_YARDSTICK, 120 without it.
  int YardstickFrames() const { return m_yardstickFrames; }

 private:
  explicit FrameLog(std::FILE* file, int yardstickFrames);
  double Elapsed() const;

  std::FILE* m_file;
  int m_yardstickFrames;
  std::string m_scene;
  std::chrono::steady_clock::time_point m_wake;
  long long m_wakeMs = 0;
  std::chrono::steady_clock::time_point m_lastFlush;
};

}  // namespace dotloom
