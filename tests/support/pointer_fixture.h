// A world on a screen where one pixel is one canvas unit, played through the real input queue.
#pragma once

#include <fmt/format.h>

#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "support/world_fixture.h"

namespace dotloom {

class PointerTest : public WorldTest {
 protected:
  static constexpr Vec2 kCentre{540, 960};

  PointerTest() { Screen::Set({.size = {1080, 1920}}); }
  ~PointerTest() override { Screen::Set({}); }

  // Builds the nodes on a canvas of their own, and answers the first.
  static Handle<Node> Show(std::string_view xml) {
    const Handle<Node> canvas = Build(fmt::format("<Node><Canvas/>{}</Node>", xml));
    StepFrames();
    return canvas->Child(0);
  }

  // Each of these takes a frame.
  void Press(Vec2 at = kCentre) { Report(RawInput::Step::Down, at); }
  void Move(Vec2 by) { Report(RawInput::Step::Move, m_finger + by); }
  void Release() { Report(RawInput::Step::Up, m_finger); }
  static void Wheel(Vec2 notches) {
    Input::Push(RawInput::MouseMove{kCentre});
    Input::Push(RawInput::Wheel{notches});
    StepFrames();
  }

 private:
  void Report(RawInput::Step step, Vec2 position) {
    m_finger = position;
    Input::Push(RawInput::Finger{.step = step, .position = position});
    StepFrames();
  }

  Vec2 m_finger;
};

}  // namespace dotloom
