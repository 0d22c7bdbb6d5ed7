// Draws the world with OpenGL ES 3.0. The platform makes the context (with a depth buffer) and keeps it current on the
// main thread for as long as the device lives. There is at most one; without it everything but drawing still works.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/color.h"
#include "base/math.h"

namespace dotloom {

struct Bitmap;
class Camera;
class GpuState;

class RenderTexture;

struct FrameStats {
  int drawCalls = 0;
  int64_t triangles = 0;
  int64_t uploadedPixels = 0;
  int64_t uploadedInstances = 0;
};

// A part of the window, in pixels from its bottom left corner.
struct WindowPart {
  Vec2i min;
  Vec2i size;
  bool operator==(const WindowPart&) const = default;
};

class GraphicsDevice {
 public:
  // Throws std::runtime_error when no context is current or another device exists.
  GraphicsDevice();
  ~GraphicsDevice();
  GraphicsDevice(const GraphicsDevice&) = delete;
  GraphicsDevice& operator=(const GraphicsDevice&) = delete;

  static GraphicsDevice* Current();  // Null when there is none.

  // Draws the cameras and then the overlays into the window, ready to be swapped. The screen's bottom left corner lies
  // at `screenOrigin`, in pixels from the window's; the rest of the window takes the bars' colour.
  void DrawFrame(Vec2i screenOrigin = {});
  // The same for a window of that size in pixels, through a copy of the window that the device keeps, so that a
  // frame may draw only an area of the screen (in screen points) and keep the rest from the frames before. A whole
  // frame that follows another goes straight to the window. The answer is the part of the window to show: with a
  // window that can show a part of its back buffer and keep the rest (SetPresentsAreas), a frame is drawn straight
  // into the back buffer once it holds the frame before, and only its area is to be shown; with none, and for whole
  // frames in a row, there is none, and the window is to be swapped.
  std::optional<WindowPart> DrawWindowFrame(Vec2i windowSize, Vec2i screenOrigin, std::optional<Rect> area);
  void SetPresentsAreas(bool presents) { m_presentsAreas = presents; }
  // For a frame in which nothing is drawn: does some of the driver's first-use work that a later frame would wait for,
  // such as compiling the code that draws into the window's copy and copies it, that makes mipmaps of each texture
  // format, or that draws a picture with rounded corners or a mipmapped one, in a software renderer. Shows nothing and
  // keeps nothing that a window frame would show.
  void PrimeIdle(Vec2i windowSize, Vec2i screenOrigin);
  // Before the window's first frame, while it shows nothing: draws one opaque plain quad into the window's back
  // buffer, as a screen's backdrop is drawn, so that the driver's first-use work for it (in a software renderer,
  // setting up its compilers and compiling the program and the code for that state) is spent here. Only that much:
  // the first frame still takes about a frame's time with the rest, so the screen shows no later for it. The first
  // frame clears the back buffer and draws everything, so nothing drawn here is shown.
  void DrawAhead();
  // Draws a frame away from the window and answers its pixels, opaque and of the screen's size.
  Bitmap ReadScreen();
  // SHOWN false for a target that is never on the screen: the window is then not drawn again for it.
  void DrawToTarget(Camera& camera, bool shown = true);

  // The bars beside the screen, and the screen wherever no camera clears it.
  void SetBackdrop(Color bars, Color screen);

  const FrameStats& LastFrame() const;
  std::string Name() const;  // Of the graphics chip or driver.
  int MaxTextureSide() const;

 private:
  void DrawWindow(Vec2i screenOrigin, std::optional<Rect> area);
  void PrimeDraw(int which);

  static constexpr int kPrimedDraws = 2;

  std::unique_ptr<GpuState> m_gpu;
  std::unique_ptr<RenderTexture> m_window;  // The window's copy; made when first primed or needed.
  bool m_windowKept = false;                // Whether the copy holds the last window frame.
  bool m_windowShown = false;               // Whether a window frame has been drawn.
  // Whether the last window frame drew the whole window. The first frame has nothing to keep: it goes straight there.
  bool m_lastFrameWhole = true;
  bool m_presentsAreas = false;
  bool m_backBufferKept = false;  // Whether the back buffer holds the last window frame, of that size.
  Vec2i m_backBufferSize{};
  size_t m_formatsPrimed = 0;  // Whose mipmaps were made in the window's frames.
  int m_drawsPrimed = 0;       // Of the states that PrimeDraw readies.
  Color m_barColor = Color::Black();
  Color m_screenColor = Color::White();
};

}  // namespace dotloom
