#include "engine/platform/late_show.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

namespace dotloom {
namespace {

// The window system's library is SDL's, loaded already; its functions are looked up, as SDL does. They are looked up
// on the main thread: a thread of the loader's own could wait on a lock that a stuck main thread holds.
struct OwnConnection {
  Display* (*open)(const char*) = nullptr;
  int (*map)(Display*, ::Window) = nullptr;
  int (*close)(Display*) = nullptr;
};

}  // namespace

LateShow::LateShow(SDL_Window* window, std::chrono::milliseconds delay) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  m_library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!m_library) return;
  OwnConnection x;
  x.open = reinterpret_cast<decltype(x.open)>(dlsym(m_library, "XOpenDisplay"));
  x.map = reinterpret_cast<decltype(x.map)>(dlsym(m_library, "XMapRaised"));
  x.close = reinterpret_cast<decltype(x.close)>(dlsym(m_library, "XCloseDisplay"));
  if (!x.open || !x.map || !x.close) return;
  const unsigned long id = info.info.x11.window;
  m_thread = std::thread([this, x, id, delay] {
    std::unique_lock lock(m_mutex);
    if (m_cancelled.wait_for(lock, delay, [this] { return m_cancel; })) return;
    using namespace std::chrono;
    m_shownAt = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    if (Display* display = x.open(nullptr)) {
      x.map(display, id);
      x.close(display);  // Which sends the request.
    }
  });
}

LateShow::~LateShow() {
  Cancel();
  if (m_library) dlclose(m_library);
}

long long LateShow::Cancel() {
  {
    const std::lock_guard lock(m_mutex);
    m_cancel = true;
  }
  m_cancelled.notify_all();
  if (m_thread.joinable()) m_thread.join();
  return m_shownAt;
}

}  // namespace dotloom
