#include "engine/render/graphics_device.h"

#include <utility>

#include "engine/assets/image_codec.h"
#include "engine/render/camera.h"
#include "engine/render/draw_pass.h"
#include "engine/render/drawable.h"
#include "engine/render/gpu/gpu_state.h"
#include "engine/render/material.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/render/ui_batch.h"
#include "engine/scene/world.h"

namespace dotloom {
namespace {

GraphicsDevice* g_current = nullptr;
int g_devicesMade = 0;

constexpr PixelFormat kPrimedFormats[] = {PixelFormat::Rgba, PixelFormat::Alpha};
constexpr int kPrimingSide = 8;

using Drawables = std::vector<Handle<Drawable>>;

struct Queued {
  std::tuple<bool, int, int, float> place;
  Handle<Drawable> drawable;
};

Drawables SeenBy(Camera& camera) {
  std::vector<Queued> queued;
  const Mat4 view = camera.ViewMatrix();
  for (const Handle<Drawable>& drawable : Drawable::AllEnabled()) {
    if (!drawable || drawable->IsOverlay() || !drawable->IsSeenBy(camera)) continue;
    if (!Guard([&] { drawable->PrepareFor(camera); }, "preparing to draw") || !drawable) continue;
    const int queue = drawable->RenderQueue();
    const bool blended = queue > RenderQueues::kLastOpaque;
    const float distance = (view * Vec4(drawable->GetNode()->Position(), 1)).z;
    if (std::isnan(distance)) continue;
    queued.push_back({{blended, drawable->SortingOrder(), queue, blended ? -distance : distance}, drawable});
  }
  std::ranges::stable_sort(queued, {}, &Queued::place);
  Drawables sorted(queued.size());
  std::ranges::transform(queued, sorted.begin(), &Queued::drawable);
  return sorted;
}

Drawables Overlays() {
  Drawables overlays = Drawable::AllEnabled();
  std::erase_if(overlays, [](const Handle<Drawable>& drawable) { return !drawable->IsOverlay(); });
  std::ranges::stable_sort(overlays, {}, [](const Handle<Drawable>& drawable) { return drawable->SortingOrder(); });
  return overlays;
}

void DrawAll(const Drawables& drawables, DrawPass& pass) {
  for (const Handle<Drawable>& drawable : drawables) {
    if (drawable) Guard([&] { drawable->Draw(pass); }, "drawing");
  }
}

void DrawCamera(GpuState& gpu, Surface& surface, Camera& camera) {
  if (camera.Viewport().IsEmpty()) return;
  const Drawables seen = SeenBy(camera);
  DrawPass pass(gpu, surface, &camera);
  // A window that is not opaque would show the desktop through it.
  const Color background = camera.Target() ? camera.Background() : camera.Background().WithAlpha(1);
  if (camera.Clear() == CameraClear::Color) pass.ClearColor(background);
  DrawAll(seen, pass);
}

void DrawTexture(GpuState& gpu, Camera& camera) {
  const std::shared_ptr<RenderTexture> target = camera.Target();
  gpu.textures.BeginDrawing(*target);
  // A camera that clears nothing draws over what the target holds, its depth too.
  Surface surface{{}, target->Size(), camera.Clear() == CameraClear::Nothing && target->DepthDrawn()};
  DrawCamera(gpu, surface, camera);
  gpu.textures.EndDrawing(*target);
  target->SetDepthDrawn(surface.depthInUse);
}

// These come first, so that the screen shows what they hold in this frame.
void DrawTargetTextures(GpuState& gpu) {
  for (const Handle<Camera>& camera : Camera::AllEnabled()) {
    if (camera && camera->Target()) DrawTexture(gpu, *camera);
  }
}

// The window's pixels that an area of the screen covers, whole pixels from rounded corners; within the window, if
// its size is given.
WindowPart PartOf(Vec2i screenOrigin, const Rect& area, std::optional<Vec2i> windowSize = std::nullopt) {
  Vec2i min = screenOrigin + Vec2i(glm::roundEven(area.Min())), max = screenOrigin + Vec2i(glm::roundEven(area.Max()));
  if (windowSize) {
    min = glm::clamp(min, Vec2i(0), *windowSize);
    max = glm::clamp(max, Vec2i(0), *windowSize);
  }
  return {min, glm::max(max - min, 0)};
}

void DrawScreen(GpuState& gpu, Vec2i origin, Color backdrop, std::optional<Rect> clip = std::nullopt) {
  Surface surface{origin, Screen::Size(), false, clip, true};
  if (!clip) Material::ForgetShownAreas();  // Each is drawn anew, or not at all.
  DrawPass(gpu, surface, nullptr).ClearColor(backdrop);
  for (const Handle<Camera>& camera : Camera::AllEnabled()) {
    if (camera && !camera->Target()) DrawCamera(gpu, surface, *camera);
  }
  DrawPass overlay(gpu, surface, nullptr);
  DrawAll(Overlays(), overlay);
}

}  // namespace

GpuObject::GpuObject() : m_device(g_devicesMade) {}

bool GpuObject::BelongsToCurrentDevice() const { return g_current && m_device == g_devicesMade; }

GraphicsDevice::GraphicsDevice() {
  if (g_current) throw std::runtime_error("There is a graphics device already");
  if (!glGetString(GL_VERSION)) throw std::runtime_error("No OpenGL ES context is current");
  ++g_devicesMade;
  m_gpu = std::make_unique<GpuState>();
  g_current = this;
  glDisable(GL_DITHER);
  glDepthFunc(GL_LEQUAL);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  World::RequestRedraw();
}

GraphicsDevice::~GraphicsDevice() {
  m_window.reset();
  m_gpu.reset();
  g_current = nullptr;
}

GraphicsDevice* GraphicsDevice::Current() { return g_current; }

void GraphicsDevice::DrawFrame(Vec2i screenOrigin) {
  m_gpu->stats = {};
  DrawTargetTextures(*m_gpu);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  DrawWindow(screenOrigin, std::nullopt);
}

std::optional<WindowPart> GraphicsDevice::DrawWindowFrame(Vec2i windowSize, Vec2i screenOrigin,
                                                          std::optional<Rect> area) {
  m_gpu->stats = {};
  DrawTargetTextures(*m_gpu);
  m_windowShown = true;
  const bool wasWhole = std::exchange(m_lastFrameWhole, !area);
  if (!area && wasWhole) {
    // Whole frames in a row, as while the player scrolls or drags: each goes straight to the window, which spares
    // copying the window at every one of them. The copy is then behind, and the next area is drawn whole into it.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    DrawWindow(screenOrigin, std::nullopt);
    m_windowKept = m_backBufferKept = false;  // This one is swapped.
    return std::nullopt;
  }
  // Whether the window's back buffer holds the frame before, which a frame cut short would leave unknown.
  const bool backKept = std::exchange(m_backBufferKept, false) && m_backBufferSize == windowSize;
  if (m_presentsAreas && backKept) {
    // The back buffer is kept, and the frame is drawn there straight, which spares drawing into the copy and
    // copying it to the window. The copy is then behind, and the next frame to need it draws whole into it.
    m_windowKept = false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    DrawWindow(screenOrigin, area);
    m_backBufferKept = true;
    return area ? PartOf(screenOrigin, *area, windowSize) : WindowPart{{0, 0}, windowSize};
  }
  if (!m_window || m_window->Size() != windowSize) {
    m_window = std::make_unique<RenderTexture>(windowSize.x, windowSize.y);
    m_windowKept = false;
  }
  if (!std::exchange(m_windowKept, true)) area.reset();  // The copy holds nothing of the last frame.
  const FrameStats stats = m_gpu->stats;
  m_gpu->textures.BeginDrawing(*m_window);
  m_gpu->stats = stats;
  DrawWindow(screenOrigin, area);
  m_gpu->textures.EndDrawing(*m_window);
  m_gpu->textures.CopyToWindow(*m_window);
  if (!m_presentsAreas) return std::nullopt;
  m_backBufferKept = true;
  m_backBufferSize = windowSize;
  return WindowPart{{0, 0}, windowSize};
}

void GraphicsDevice::PrimeIdle(Vec2i windowSize, Vec2i screenOrigin) {
  // Once the window shows something, one step a frame: the copy first, which the first area needs, then the mipmaps
  // of each format.
  if (!m_windowShown) return;
  if (!m_window) {
    // Drawn whole as the last frame showed it, and copied to the window as an area's frame copies it: the driver's
    // first use of each for this screen is spent here. The window's next frame draws all of it again, and the copy
    // counts as behind, so that nothing drawn here is shown or kept.
    const FrameStats stats = m_gpu->stats;
    m_window = std::make_unique<RenderTexture>(windowSize.x, windowSize.y);
    m_windowKept = false;
    m_gpu->textures.BeginDrawing(*m_window);
    DrawWindow(screenOrigin, std::nullopt);
    m_gpu->textures.EndDrawing(*m_window);
    m_gpu->textures.CopyToWindow(*m_window);
    m_gpu->stats = stats;
  } else if (m_formatsPrimed < std::size(kPrimedFormats)) {
    m_gpu->textures.PrimeMipmaps(kPrimedFormats[m_formatsPrimed++]);
  } else if (m_drawsPrimed < kPrimedDraws) {
    PrimeDraw(m_drawsPrimed++);
  }
}

void GraphicsDevice::PrimeDraw(int which) {
  // Into the window's back buffer, as a screen's pictures are drawn, but scissored to nothing, so that no pixel of it
  // changes: the renderer still readies its program and its code for that state. First a picture with rounded
  // corners, then a mipmapped one.
  const FrameStats stats = m_gpu->stats;
  const Vec2i size = Screen::Size();
  {
    const auto texture = Texture::Create(kPrimingSide, kPrimingSide);
    texture->Fill(Color::White().ToBytes());
    texture->SetFilter(which == 0 ? TextureFilter::Bilinear : TextureFilter::Mipmapped);
    UiBatch batch(size);
    const Rect rect{0, 0, kPrimingSide, kPrimingSide};
    if (which == 0) {
      batch.AddShape({rect, Vec4(kPrimingSide / 4.0f)}, Color::White(), texture);
    } else {
      batch.AddQuad(rect, Color::White(), texture);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Surface surface{{}, size, false, Rect{}, true};
    DrawPass(*m_gpu, surface, nullptr).DrawBatch(batch);
  }
  m_gpu->stats = stats;
}

void GraphicsDevice::DrawAhead() {
  if (m_windowShown) return;
  const FrameStats stats = m_gpu->stats;
  const Vec2i size = Screen::Size();
  UiBatch batch(size);
  batch.AddQuad(Rect::FromCorners({}, size), m_screenColor.WithAlpha(1));
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  Surface surface{{}, size, false, std::nullopt, true};
  DrawPass(*m_gpu, surface, nullptr).DrawBatch(batch);
  m_gpu->stats = stats;
}

void GraphicsDevice::DrawWindow(Vec2i screenOrigin, std::optional<Rect> area) {
  if (area) {
    const WindowPart part = PartOf(screenOrigin, *area);
    glEnable(GL_SCISSOR_TEST);
    glScissor(part.min.x, part.min.y, part.size.x, part.size.y);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  glClearColor(m_barColor.r, m_barColor.g, m_barColor.b, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  DrawScreen(*m_gpu, screenOrigin, m_screenColor.WithAlpha(1), area);
}

Bitmap GraphicsDevice::ReadScreen() {
  m_gpu->stats = {};
  DrawTargetTextures(*m_gpu);
  const RenderTexture shot(Screen::Width(), Screen::Height());
  m_gpu->textures.BeginDrawing(shot);
  DrawScreen(*m_gpu, {}, m_screenColor);
  m_gpu->textures.EndDrawing(shot);
  Bitmap bitmap = shot.ToBitmap();
  for (Color32& pixel : bitmap.pixels) pixel.a = std::numeric_limits<uint8_t>::max();
  return bitmap;
}

void GraphicsDevice::DrawToTarget(Camera& camera, bool shown) {
  if (!camera.Target()) return;
  DrawTexture(*m_gpu, camera);
  if (shown) World::RequestRedraw();  // The texture may be on the screen.
}

void GraphicsDevice::SetBackdrop(Color bars, Color screen) {
  m_barColor = bars;
  m_screenColor = screen;
  World::RequestRedraw();
}

const FrameStats& GraphicsDevice::LastFrame() const { return m_gpu->stats; }

std::string GraphicsDevice::Name() const { return reinterpret_cast<const char*>(glGetString(GL_RENDERER)); }

int GraphicsDevice::MaxTextureSide() const { return std::min(GetLimit(GL_MAX_TEXTURE_SIZE), Texture::kMaxSide); }

}  // namespace dotloom
