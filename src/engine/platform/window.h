// The game's one window, with an OpenGL ES 3.0 context that is current for as long as it lives.
#pragma once

#include <memory>
#include <optional>

#include "engine/platform/late_show.h"
#include "engine/platform/window_geometry.h"

struct SDL_Window;
struct SDL_WindowEvent;

namespace dotloom {

struct WindowOptions {
  std::optional<Vec2i> size;  // Without one: a phone's shape, fitted to the display.
  bool headless = false;      // Needs no display, and shows nothing.
  // A window on a display is made hidden and shown with its first present; if none has come by this time, it is
  // shown undrawn.
  std::chrono::milliseconds showAnywayAfter{2000};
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
  // The first present shows the window, once its frame is drawn, so that it never shows undrawn.
  void Present();
  // Whether PresentArea works here: where the driver draws in software and can show a part of the back buffer, as
  // Mesa's does under X, showing a part costs that part alone and leaves the back buffer as it was, so that the next
  // frame may draw over what it holds. Elsewhere the back buffer is not kept after a swap.
  bool PresentsAreas() const { return m_copySubBuffer != nullptr; }
  // Shows that part of the back buffer, in pixels from the window's bottom left corner, and keeps the back buffer.
  void PresentArea(Vec2i min, Vec2i size);
  void BringToFront();

 private:
  void Handle(const SDL_WindowEvent& event);
  void Measure();
  void ShowIfHidden();

  std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> m_window;
  std::unique_ptr<void, void (*)(void*)> m_context;
  void (*m_copySubBuffer)(void* display, unsigned long drawable, int x, int y, int width, int height) = nullptr;
  void* (*m_currentDisplay)() = nullptr;
  unsigned long (*m_currentDrawable)() = nullptr;
  WindowGeometry m_geometry;
  bool m_minimized = false;
  bool m_closeRequested = false;
  bool m_hidden;
  std::unique_ptr<LateShow> m_lateShow;
};

}  // namespace dotloom
