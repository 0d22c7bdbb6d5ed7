// A world with a graphics device and no display, for tests that look at pixels.
#pragma once

#include <gmock/gmock.h>

#include "engine/assets/image_codec.h"
#include "engine/render/graphics_device.h"
#include "engine/render/screen.h"
#include "support/world_fixture.h"

namespace dotloom {

void PrintTo(const Color32& color, std::ostream* out);

// Matches a pixel whose four channels each lie within the tolerance, out of 255, of the colour's.
testing::Matcher<Color32> IsColor(Color color, int tolerance = 2);

class GlTest : public WorldTest {
 protected:
  // The window behind the context, which only GraphicsDevice::DrawFrame draws in.
  static constexpr Vec2i kWindowSize{128, 128};

  explicit GlTest(Vec2i screenSize = ScreenMetrics().size);
  ~GlTest() override;

  // Steps a frame, so that layout has run, and answers the screen. Rows run bottom first.
  Bitmap Shoot();
  GraphicsDevice& Device() { return *m_device; }
  void ReplaceDevice();

 private:
  std::optional<GraphicsDevice> m_device;
};

}  // namespace dotloom
