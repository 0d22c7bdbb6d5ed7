/*
 * Gives pixel tests a GLES 3 context on SDL's offscreen driver, with a graphics device on top. The
 * window and context are made once and shared by the tests of a process, while each test gets a
 * device and screen metrics of its own and puts default metrics back when it ends.
 */
#include "support/gl_fixture.h"

#include <GLES3/gl3.h>
#include <SDL.h>

namespace dotloom {
namespace {

constexpr int kGlesMajor = 3;
constexpr int kDepthBits = 24;

// The context lasts as long as the process: an unloaded driver's tables would look like leaks.
void MakeContextCurrent(Vec2i size) {
  static SDL_Window* window = nullptr;
  static SDL_GLContext context = nullptr;
  // Only the call that creates the window uses the size; later ones make the same context current
  // again.
  if (!context) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kGlesMajor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) {
      SDL_GL_SetAttribute(channel, CHAR_BIT);
    }
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, kDepthBits);
    window = SDL_CreateWindow("test", 0, 0, size.x, size.y, SDL_WINDOW_OPENGL);
    context = window ? SDL_GL_CreateContext(window) : nullptr;
  }
  if (!context || SDL_GL_MakeCurrent(window, context) != 0) throw std::runtime_error(SDL_GetError());
}

MATCHER_P2(IsNear, expected, tolerance, "") {
  return std::max({std::abs(arg.r - expected.r), std::abs(arg.g - expected.g), std::abs(arg.b - expected.b),
                   std::abs(arg.a - expected.a)}) <= tolerance;
}

}  // namespace

void PrintTo(const Color32& color, std::ostream* out) {
  *out << fmt::format("#{:02X}{:02X}{:02X}{:02X}", color.r, color.g, color.b, color.a);
}

testing::Matcher<Color32> IsColor(Color color, int tolerance) { return IsNear(color.ToBytes(), tolerance); }

GlTest::GlTest(Vec2i screenSize) {
  MakeContextCurrent(kWindowSize);
  ScreenMetrics metrics;
  metrics.size = screenSize;
  Screen::Set(metrics);
  ReplaceDevice();
}

GlTest::~GlTest() {
  // The device is still alive here: members are destroyed after this body, and the base destructor
  // resets the world after that.
  EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
  Screen::Set({});
}

Bitmap GlTest::Shoot() {
  StepFrames();
  return Device().ReadScreen();
}

// The old device is destroyed before the new one is built, so the two never overlap.
void GlTest::ReplaceDevice() { m_device.emplace(); }

}  // namespace dotloom
