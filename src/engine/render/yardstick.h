// The frame that the window benchmarks measure the game's frames against: seven blended textured quads that each
// fill the window, drawn straight with OpenGL ES so that it costs the same whatever the game does.
#pragma once

#include <memory>

#include "base/math.h"

namespace dotloom {

class Yardstick {
 public:
  Yardstick();
  ~Yardstick();
  Yardstick(const Yardstick&) = delete;
  Yardstick& operator=(const Yardstick&) = delete;

  // Draws into the window's framebuffer, of that size in pixels, after the game has drawn its last frame: it
  // binds what it needs and leaves it bound.
  void Draw(Vec2i size);

 private:
  struct Objects;
  std::unique_ptr<Objects> m_objects;
};

}  // namespace dotloom
