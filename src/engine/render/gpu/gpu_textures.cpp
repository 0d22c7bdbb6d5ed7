#include "engine/render/gpu/gpu_textures.h"

#include "engine/render/gpu/gl.h"

namespace dotloom {
namespace {

// Big enough to have levels to make, small enough to cost nothing but the driver's first use.
constexpr int kPrimingSide = 8;

GLenum LayoutOf(const Texture& texture) { return texture.Format() == PixelFormat::Rgba ? GL_RGBA : GL_RED; }

class GlTexture final : public GpuObject {
 public:
  explicit GlTexture(const Texture& texture) {
    const bool alphaOnly = texture.Format() == PixelFormat::Alpha;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, alphaOnly ? GL_R8 : GL_RGBA8, texture.Width(), texture.Height(), 0,
                 LayoutOf(texture), GL_UNSIGNED_BYTE, nullptr);
    if (!alphaOnly) return;
    for (const GLenum channel : {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B}) {
      glTexParameteri(GL_TEXTURE_2D, channel, GL_ONE);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
  }
  ~GlTexture() override {
    if (BelongsToCurrentDevice()) glDeleteTextures(1, &id);
  }

  // The texture must be bound.
  void UseSampling(TextureFilter filter, TextureWrap wrap) {
    const bool mipmapped = filter == TextureFilter::Mipmapped;
    if (mipmapped && std::exchange(mipmapsStale, false)) glGenerateMipmap(GL_TEXTURE_2D);
    if (m_sampling == std::pair(filter, wrap)) return;
    m_sampling = {filter, wrap};
    const GLint enlarging = filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, enlarging);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : enlarging);
    for (const GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) {
      glTexParameteri(GL_TEXTURE_2D, axis, wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    }
  }

  GLuint id = 0;
  bool mipmapsStale = true;

 private:
  std::optional<std::pair<TextureFilter, TextureWrap>> m_sampling;
};

// With several samples, drawing goes to a framebuffer of its own, which is then averaged into the texture's.
class GlTarget final : public GpuObject {
 public:
  GlTarget(GLuint texture, Vec2i size, int samples) : m_size(size) {
    m_samples = samples > 1 ? std::min(samples, GetLimit(GL_MAX_SAMPLES)) : 0;
    glGenFramebuffers(m_framebuffers.size(), m_framebuffers.data());
    glGenRenderbuffers(m_renderbuffers.size(), m_renderbuffers.data());
    glBindFramebuffer(GL_FRAMEBUFFER, ForReading());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, ForDrawing());
    Attach(m_renderbuffers[0], GL_DEPTH_COMPONENT24, GL_DEPTH_ATTACHMENT);
    if (m_samples == 0) return;
    Attach(m_renderbuffers[1], GL_RGBA8, GL_COLOR_ATTACHMENT0);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  ~GlTarget() override {
    if (!BelongsToCurrentDevice()) return;
    glDeleteFramebuffers(m_framebuffers.size(), m_framebuffers.data());
    glDeleteRenderbuffers(m_renderbuffers.size(), m_renderbuffers.data());
  }

  GLuint ForReading() const { return m_framebuffers[0]; }
  GLuint ForDrawing() const { return m_framebuffers[m_samples > 0 ? 1 : 0]; }

  void Resolve() const {
    if (m_samples == 0) return;
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, ForDrawing());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, ForReading());
    glBlitFramebuffer(0, 0, m_size.x, m_size.y, 0, 0, m_size.x, m_size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }

 private:
  void Attach(GLuint renderbuffer, GLenum format, GLenum attachment) const {
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_samples, format, m_size.x, m_size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, renderbuffer);
  }

  Vec2i m_size;
  int m_samples = 0;
  std::array<GLuint, 2> m_framebuffers{};
  std::array<GLuint, 2> m_renderbuffers{};
};

}  // namespace

void GpuTextures::Bind(const Texture& texture, int unit) {
  glActiveTexture(GL_TEXTURE0 + unit);
  GlTexture* copy = texture.m_gpu.Get<GlTexture>();
  if (!copy) {
    copy = &texture.m_gpu.Make<GlTexture>(texture);
    texture.m_changed = texture.Bounds();
  }
  glBindTexture(GL_TEXTURE_2D, copy->id);
  if (!texture.m_changed.IsEmpty()) {
    Upload(texture, std::exchange(texture.m_changed, {}));
    copy->mipmapsStale = true;
  }
  copy->UseSampling(texture.Filter(), texture.Wrap());
}

void GpuTextures::PrimeScaledCopy(PixelFormat format) {
  const GLenum layout = format == PixelFormat::Rgba ? GL_RGBA : GL_RED;
  GLuint textures[2], targets[2];
  glGenTextures(2, textures);
  glGenFramebuffers(2, targets);
  for (int half = 0; half < 2; ++half) {
    const int side = kPrimingSide >> half;
    glBindTexture(GL_TEXTURE_2D, textures[half]);
    glTexImage2D(GL_TEXTURE_2D, 0, format == PixelFormat::Rgba ? GL_RGBA8 : GL_R8, side, side, 0, layout,
                 GL_UNSIGNED_BYTE, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, targets[half]);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures[half], 0);
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, targets[0]);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targets[1]);
  glBlitFramebuffer(0, 0, kPrimingSide, kPrimingSide, 0, 0, kPrimingSide / 2, kPrimingSide / 2, GL_COLOR_BUFFER_BIT,
                    GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(2, targets);
  glDeleteTextures(2, textures);
}

void GpuTextures::PrimeMipmaps(PixelFormat format) {
  const FrameStats before = m_stats;
  {
    Texture texture(kPrimingSide, kPrimingSide, format);
    texture.SetFilter(TextureFilter::Mipmapped);
    Bind(texture, 0);
  }
  m_stats = before;
}

void GpuTextures::BeginDrawing(const RenderTexture& texture) {
  const FrameStats before = m_stats;
  Bind(texture, 0);
  m_stats = before;  // Clearing a new target is not worth counting as an upload.
  const GlTarget* target = texture.m_target.Get<GlTarget>();
  if (!target) {
    target = &texture.m_target.Make<GlTarget>(texture.m_gpu.Get<GlTexture>()->id, texture.Size(), texture.Samples());
  }
  glBindFramebuffer(GL_FRAMEBUFFER, target->ForDrawing());
}

void GpuTextures::EndDrawing(const RenderTexture& texture) {
  texture.m_target.Get<GlTarget>()->Resolve();
  texture.m_gpu.Get<GlTexture>()->mipmapsStale = true;
  texture.m_drawnSinceRead = true;
}

void GpuTextures::ReadBack(const RenderTexture& texture, Bytes& pixels) {
  const GlTarget* target = texture.m_target.Get<GlTarget>();
  if (!target) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target->ForReading());
  glReadPixels(0, 0, texture.Width(), texture.Height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
}

void GpuTextures::CopyToWindow(const RenderTexture& texture) {
  const GlTarget* target = texture.m_target.Get<GlTarget>();
  if (!target) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target->ForReading());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glBlitFramebuffer(0, 0, texture.Width(), texture.Height(), 0, 0, texture.Width(), texture.Height(),
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GpuTextures::Upload(const Texture& texture, PixelRect area) {
  glPixelStorei(GL_UNPACK_ROW_LENGTH, texture.Width());
  glTexSubImage2D(GL_TEXTURE_2D, 0, area.x, area.y, area.width, area.height, LayoutOf(texture), GL_UNSIGNED_BYTE,
                  texture.Storage().data() + texture.Offset(area.x, area.y));
  m_stats.uploadedPixels += static_cast<int64_t>(area.width) * area.height;
}

}  // namespace dotloom
