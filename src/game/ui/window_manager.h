// Opens and closes a scene's windows, and queues its popups.
#pragma once

#include "engine/scene/component.h"

namespace dotloom {

class Canvas;
class MainMenu;

class WindowManager : public Component {
 public:
  static Handle<WindowManager> Instance() {
    // PENDING: the active scene's window manager.
    return nullptr;
  }

  Handle<Canvas> GetCanvas() const { return m_canvas; }
  Handle<MainMenu> GetMainMenu() const { return m_mainMenu; }

 private:
  Handle<Canvas> m_canvas;
  Handle<MainMenu> m_mainMenu;
};

}  // namespace dotloom
