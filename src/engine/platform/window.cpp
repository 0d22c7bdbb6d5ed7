#include "engine/platform/window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <fmt/format.h>
#include <link.h>

#include <filesystem>
#include <string_view>
#include <thread>

#include "engine/platform/application.h"
#include "engine/platform/frame_log.h"
#include "engine/platform/sdl_input.h"
#include "engine/render/screen.h"
#include "engine/scene/world.h"

#if __has_feature(address_sanitizer)
// SDL leaves some of the message bus library's memory behind when it fails to open a display.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

namespace dotloom {
namespace {

constexpr float kShareOfDisplayHeight = 0.88f;
constexpr int kDepthBits = 24;

[[noreturn]] void Fail(std::string_view what) {
  throw std::runtime_error(fmt::format("{} ({})", what, SDL_GetError()));
}

bool HasVariable(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// Left to itself SDL falls back on a driver that shows nothing, and the game would run unseen. Answers whether the
// display is X's.
bool ChooseDriver(bool headless) {
  if (headless) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    return false;
  }
  if (const char* chosen = std::getenv("SDL_VIDEODRIVER"); chosen && *chosen) return std::string_view(chosen) == "x11";
  const bool hasWayland = HasVariable("WAYLAND_DISPLAY");
  if (!hasWayland && !HasVariable("DISPLAY")) {
    throw std::runtime_error("there is no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
  }
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, hasWayland ? "wayland,x11" : "x11", SDL_HINT_OVERRIDE);
  return !hasWayland;
}

// Whether the graphics library will draw in software: told so, or with no graphics device to draw with.
bool DrawsInSoftware() {
  if (HasVariable("LIBGL_ALWAYS_SOFTWARE")) return true;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().starts_with("renderD")) return false;
  }
  return true;
}

// Where Mesa draws in software under X, making the window spends most of its time loading the graphics library and
// the software renderer with its compiler, relocating them symbol by symbol. A thread loads them while the display
// opens, with the flags SDL and Mesa's loader use, so that the window finds them loaded: a library is loaded once per
// process, whoever asks first. They stay loaded, as the window's own load keeps them.
std::thread LoadSoftwareRendererAhead() {
  if (!DrawsInSoftware() || HasVariable("LIBGL_DRIVERS_PATH")) return {};
  return std::thread([] {
    void* library = dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
    link_map* loaded = nullptr;
    if (!library || dlinfo(library, RTLD_DI_LINKMAP, static_cast<void*>(&loaded)) != 0 || !loaded || !loaded->l_name)
      return;
    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::canonical(std::filesystem::path(loaded->l_name).parent_path(), error) / "dri";
    const std::filesystem::path renderer = folder / "swrast_dri.so";
    if (!error && std::filesystem::is_regular_file(renderer, error)) dlopen(renderer.c_str(), RTLD_NOW | RTLD_GLOBAL);
  });
}

// It stays up until the process ends: the tables of a graphics driver that was unloaded would look like leaks.
void StartVideo(bool headless) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // An earlier window's.
  const bool onX = ChooseDriver(headless);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // The events first: their start sets up the message bus, which forks where no session bus runs, and a fork waits
  // for a library's load in progress. Then the renderer loads beside the display's opening.
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) Fail("cannot start SDL's events");
  std::thread loading = onX ? LoadSoftwareRendererAhead() : std::thread();
  const int opened = SDL_InitSubSystem(SDL_INIT_VIDEO);
  if (loading.joinable()) loading.join();
  if (opened != 0) Fail("cannot open the display");
}

Vec2i StartingSize(const WindowOptions& options) {
  if (options.size) return *options.size;
  SDL_Rect usable;
  if (options.headless || SDL_GetDisplayUsableBounds(0, &usable) != 0) return Window::kDefaultSize;
  const float scale = kShareOfDisplayHeight * usable.h / Window::kDefaultSize.y;
  return glm::max(Vec2i(Vec2(Window::kDefaultSize) * scale), Window::kSmallestSize);
}

// Until its first frame is drawn, a window on a display would show whatever lay beneath it, or nothing.
Uint32 HiddenFlag(const WindowOptions& options) { return options.headless ? 0 : SDL_WINDOW_HIDDEN; }

SDL_Window* CreateWindow(const WindowOptions& options) {
  StartVideo(options.headless);
  const Vec2i size = StartingSize(options);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
    SDL_GL_SetAttribute(channel, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, kDepthBits);
  SDL_Window* window = SDL_CreateWindow(
      std::string(Application::kName).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
      SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | HiddenFlag(options));
  if (!window) Fail("cannot open a window with OpenGL ES 3.0");
  SDL_GL_LoadLibrary(nullptr);  // Keeps the driver loaded after the window has gone.
  SDL_SetWindowMinimumSize(window, Window::kSmallestSize.x, Window::kSmallestSize.y);
  return window;
}

bool IsSoftwareRenderer() {
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kRenderer = 0x1F01;
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* renderer = getString ? getString(kRenderer) : nullptr;
  if (!renderer) return false;
  const std::string_view name(reinterpret_cast<const char*>(renderer));
  return name.find("llvmpipe") != std::string_view::npos || name.find("softpipe") != std::string_view::npos;
}

void SyncTextEntry() {
  const bool wanted = Input::IsTextEntryActive();
  if (wanted != (SDL_IsTextInputActive() == SDL_TRUE)) wanted ? SDL_StartTextInput() : SDL_StopTextInput();
}

}  // namespace

Window::Window(const WindowOptions& options)
    : m_window(CreateWindow(options), SDL_DestroyWindow),
      m_context(SDL_GL_CreateContext(m_window.get()), SDL_GL_DeleteContext),
      m_hidden(HiddenFlag(options) != 0) {
  if (!m_context) Fail("the graphics driver offers no OpenGL ES 3.0");
  if (m_hidden) m_lateShow = std::make_unique<LateShow>(m_window.get(), options.showAnywayAfter);
  SDL_GL_SetSwapInterval(1);
  Measure();
  if (options.headless || std::string_view(SDL_GetCurrentVideoDriver()) != "x11" || !IsSoftwareRenderer()) return;
  // The window system's functions are looked up, not linked, so that the game runs where there are none.
  const auto display = reinterpret_cast<void* (*)()>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
  const auto extensions =
      reinterpret_cast<const char* (*)(void*, int)>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
  const auto context = reinterpret_cast<void* (*)()>(SDL_GL_GetProcAddress("glXGetCurrentContext"));
  const auto query = reinterpret_cast<int (*)(void*, void*, int, int*)>(SDL_GL_GetProcAddress("glXQueryContext"));
  if (!display || !extensions || !context || !query || !display() || !context()) return;
  constexpr int kScreen = 0x800C;
  int screen = 0;
  if (query(display(), context(), kScreen, &screen) != 0) return;
  const char* offered = extensions(display(), screen);
  if (!offered || std::string_view(offered).find("GLX_MESA_copy_sub_buffer") == std::string_view::npos) return;
  m_currentDisplay = display;
  m_currentDrawable = reinterpret_cast<unsigned long (*)()>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
  if (!m_currentDrawable) return;
  m_copySubBuffer = reinterpret_cast<decltype(m_copySubBuffer)>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
}

void Window::PumpEvents() {
  SyncTextEntry();
  for (SDL_Event event; SDL_PollEvent(&event);) {
    if (event.type == SDL_QUIT) {
      m_closeRequested = true;
    } else if (event.type == SDL_WINDOWEVENT) {
      Handle(event.window);
    } else if (std::optional<RawInput::Any> input = TranslateInput(event, m_geometry)) {
      Input::Push(std::move(*input));
    }
  }
}

void Window::Handle(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: return Measure();
    case SDL_WINDOWEVENT_EXPOSED: return World::RequestRedraw();
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: m_minimized = true; return;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN: m_minimized = false; return World::RequestRedraw();
    case SDL_WINDOWEVENT_FOCUS_GAINED: return World::SetFocused(true);
    case SDL_WINDOWEVENT_FOCUS_LOST:
      Input::Push(RawInput::CancelTouches());  // The release would go to another window.
      return World::SetFocused(false);
    default: return;
  }
}

void Window::Measure() {
  Vec2i points, pixels;
  SDL_GetWindowSize(m_window.get(), &points.x, &points.y);
  SDL_GL_GetDrawableSize(m_window.get(), &pixels.x, &pixels.y);
  m_geometry = {glm::max(points, 1), glm::max(pixels, 1)};

  ScreenMetrics metrics = Screen::Metrics();
  metrics.size = m_geometry.ScreenSize();
  metrics.dpi = m_geometry.Dpi();
  Screen::Set(metrics);
  World::RequestRedraw();
}

void Window::ShowIfHidden() {
  if (!m_hidden) return;
  m_hidden = false;
  const long long shownLate = m_lateShow ? m_lateShow->Cancel() : 0;
  m_lateShow.reset();
  // The frame is drawn to its end first, so that the window shows only for the swap's copy. Under X the show waits
  // until the window is mapped, so that the swap that follows reaches it.
  if (const auto finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"))) finish();
  FrameLog::NoteShown(shownLate);
  SDL_ShowWindow(m_window.get());
}

void Window::Present() {
  ShowIfHidden();
  SDL_GL_SwapWindow(m_window.get());
}

void Window::PresentArea(Vec2i min, Vec2i size) {
  if (!m_copySubBuffer) return Present();
  if (m_hidden) {  // What the window shows first is the whole of it.
    min = {0, 0};
    size = m_geometry.pixels;
    ShowIfHidden();
  }
  m_copySubBuffer(m_currentDisplay(), m_currentDrawable(), min.x, min.y, size.x, size.y);
}

void Window::BringToFront() {
  // Not SDL_RestoreWindow: on X11 it swallows the event that says the window is back, and the game would stay paused.
  ShowIfHidden();
  SDL_ShowWindow(m_window.get());
  SDL_RaiseWindow(m_window.get());
}

}  // namespace dotloom
