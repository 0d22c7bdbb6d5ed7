// The game's one window, with an OpenGL ES 3.0 context that is current for as long as it lives.
#pragma once

#include <memory>
#include <optional>

#include "engine/platform/window_geometry.h"

struct SDL_Window;
struct SDL_WindowEvent;

namespace dotloom {

struct WindowOptions {
  std::optional<Vec2i> size;  // Without one: a phone's shape, fitted to the display.
  bool headless = false;      // Needs no display, and shows nothing.
};

class Window {
 public:
  static constexpr Vec2i kDefaultSize{540, 960};
  static constexpr Vec2i kSmallestSize{180, 320};

  // Throws std::runtime_error, with one line for the user, when there is no display or no OpenGL ES 3.0.
  explicit Window(const WindowOptions& options);

  // Passes what happened since the last call to Input, Screen and World, and notes the rest.
  void PumpEvents();
  bool IsMinimized() const { return m_minimized; }
  bool IsCloseRequested() const { return m_closeRequested; }

  const WindowGeometry& Geometry() const { return m_geometry; }
  void Present();
  void BringToFront();

 private:
  void Handle(const SDL_WindowEvent& event);
  void Measure();

  std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> m_window;
  std::unique_ptr<void, void (*)(void*)> m_context;
  WindowGeometry m_geometry;
  bool m_minimized = false;
  bool m_closeRequested = false;
};

}  // namespace dotloom
