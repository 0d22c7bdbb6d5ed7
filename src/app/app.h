// The running game: starts the engine's modules in order, runs its frames, and saves on the way out.
#pragma once

#include "app/data_folder_lock.h"
#include "app/options.h"
#include "device/device.h"
#include "engine/platform/frame_log.h"
#include "engine/render/graphics_device.h"

namespace dotloom {

// There is at most one at a time. Destroying it is closing the window: the game pauses, saves and ends.
class App {
 public:
  // Throws std::runtime_error, with one line for the user, when the game cannot start.
  App(const Options& options, DataFolderLock lock);
  ~App();

  // Opens the scene that the game begins with. Throws when it cannot be built.
  void OpenFirstScene();
  // Plays in real time until the game is closed.
  void Run();

  // For a loop that keeps its own time: call this, then World::Step unless the world is paused.
  void PumpEvents();
  bool ShouldEnd() const;

  const WindowGeometry& Geometry() const { return m_window.Geometry(); }
  static Color BarColor();  // Beside the screen, in a wide window.

 private:
  FrameDrawn DrawIfChanged();
  // Times the yardstick frame in this window, for the frame log.
  void DrawYardstick(FrameLog& log);

  // Opened first, so that what the first scene's load notes in it is kept.
  const std::unique_ptr<FrameLog> m_log = FrameLog::FromEnvironment();
  DataFolderLock m_lock;
  Window m_window;
  GraphicsDevice m_graphics;
  std::unique_ptr<Device> m_device;
};

}  // namespace dotloom
