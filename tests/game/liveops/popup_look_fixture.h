// A phone-sized menu with a window manager and its popup layer, drawn for real, for tests of how the event popups look.
// With DOTLOOM_SHOTS set to a folder, the shots are written there.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/assets/image_codec.h"
#include "game/ui/window_manager.h"
#include "support/gl_fixture.h"

namespace dotloom {

class PopupLookTest : public GlTest {
 protected:
  PopupLookTest() : GlTest({540, 960}) {
    Build(R"(
      <Node name="menu">
        <Node name="camera" pos="0 0 -10"><Camera orthographic="true" background="#F7F6FB" main="true"/></Node>
        <Node name="Canvas" anchor="stretch"><Canvas/>
          <Node name="popups" anchor="stretch"/>
          <WindowManager popupParent="#popups" canvas="#."/>
        </Node>
      </Node>)");
    StepFrames();
  }

  static void Save(const Bitmap& shot, const char* name) {
    if (const char* folder = std::getenv("DOTLOOM_SHOTS")) {
      Bytes png = EncodePng(shot);
      std::ofstream(std::string(folder) + "/" + name, std::ios::binary)
          .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
  }
};

}  // namespace dotloom
