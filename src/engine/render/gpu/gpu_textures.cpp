/*
 * Keeps a copy of each texture on the graphics device and brings it up to date when it is bound.
 * Bind is the centre: it makes the copy, uploads the changed rectangle, redraws the lower levels
 * if they are stale and sets the sampling, in that order. Render textures add a GlTarget;
 * BeginDrawing binds it, and EndDrawing resolves it and marks the levels stale, so that the next
 * mipmapped Bind rebuilds them. Mipmaps and the copy to the window are quads drawn by OwnDraws,
 * inside a SavedState that gives the caller's state back.
 */
#include "engine/render/gpu/gpu_textures.h"

#include <array>

#include "engine/render/gpu/gl.h"

namespace dotloom {
namespace {

// Big enough to have levels to make, small enough to cost nothing but the driver's first use.
constexpr int kPrimingSide = 8;

GLenum LayoutOf(const Texture& texture) { return texture.Format() == PixelFormat::Rgba ? GL_RGBA : GL_RED; }

// Remembers what was last done to the device's texture, so that Bind can skip what is already in
// place.
class GlTexture final : public GpuObject {
 public:
  explicit GlTexture(const Texture& texture) {
    const bool alphaOnly = texture.Format() == PixelFormat::Alpha;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Null only reserves the storage. The pixels follow from Bind, which marks the whole of a new
    // texture as changed.
    glTexImage2D(GL_TEXTURE_2D, 0, alphaOnly ? GL_R8 : GL_RGBA8, texture.Width(), texture.Height(), 0,
                 LayoutOf(texture), GL_UNSIGNED_BYTE, nullptr);
    if (!alphaOnly) return;
    // One channel is stored as red but read as white with that alpha: a byte of 128 is sampled as
    // (1, 1, 1, 0.5). This holds for sampling only; drawing into the texture still writes red.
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
    // Empty before the first call, so that one always sets everything. It has to, since OpenGL's
    // initial filter expects mipmaps, which a texture without levels does not have.
    if (m_sampling == std::pair(filter, wrap)) return;
    m_sampling = {filter, wrap};
    const GLint enlarging = filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, enlarging);
    // Enlarging has no mipmapped mode, so a Mipmapped texture is enlarged linearly and uses its
    // levels only when it shrinks.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : enlarging);
    for (const GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) {
      glTexParameteri(GL_TEXTURE_2D, axis, wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    }
  }

  GLuint id = 0;
  // Set by an upload or by drawing into the texture, and cleared only when Bind rebuilds the
  // levels for a Mipmapped filter.
  bool mipmapsStale = true;
  bool levelsMade = false;  // Whether the levels below the first have their storage.

 private:
  std::optional<std::pair<TextureFilter, TextureWrap>> m_sampling;
};

// With several samples, drawing goes to a framebuffer of its own, which is then averaged into the texture's.
class GlTarget final : public GpuObject {
 public:
  GlTarget(GLuint texture, Vec2i size, int samples) : m_size(size) {
    // 0 stands for a single sample, both here and to OpenGL: a request for 1 gives 0, and 16 on a
    // device that stops at 4 gives 4. It must be set before ForDrawing and Attach are used.
    m_samples = samples > 1 ? std::min(samples, GetLimit(GL_MAX_SAMPLES)) : 0;
    glGenFramebuffers(m_framebuffers.size(), m_framebuffers.data());
    glGenRenderbuffers(m_renderbuffers.size(), m_renderbuffers.data());
    glBindFramebuffer(GL_FRAMEBUFFER, ForReading());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // With one sample this is the same framebuffer again, so the depth buffer joins the texture
    // there. With several, the texture stays alone in the first one.
    glBindFramebuffer(GL_FRAMEBUFFER, ForDrawing());
    Attach(m_renderbuffers[0], GL_DEPTH_COMPONENT24, GL_DEPTH_ATTACHMENT);
    if (m_samples == 0) return;
    Attach(m_renderbuffers[1], GL_RGBA8, GL_COLOR_ATTACHMENT0);
    // The new colour samples are undefined until cleared, and a scissor left on would limit the
    // clear to its rectangle.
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
    // A blit is cut by the scissor too, which would leave the rest of the texture as it was.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, ForDrawing());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, ForReading());
    // Averaging samples requires the same rectangle on both sides. Only colour is carried over;
    // depth stays with the samples.
    glBlitFramebuffer(0, 0, m_size.x, m_size.y, 0, 0, m_size.x, m_size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }

 private:
  // Works on the framebuffer bound at the time. All attachments get the same number of samples,
  // without which the framebuffer would be incomplete.
  void Attach(GLuint renderbuffer, GLenum format, GLenum attachment) const {
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_samples, format, m_size.x, m_size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, renderbuffer);
  }

  Vec2i m_size;
  int m_samples = 0;
  // First the one that holds the texture, then the multisampled one. Of the renderbuffers the
  // first is depth and the second the multisampled colour.
  std::array<GLuint, 2> m_framebuffers{};
  std::array<GLuint, 2> m_renderbuffers{};
};

// Needs no vertex buffer: the numbers 0 to 3 give the corners (0,0), (1,0), (0,1) and (1,1), which
// as a strip cover the whole viewport. Vertex 2, for one, lands at (-1, 1).
constexpr const char* kQuadVertices = R"(#version 300 es
out vec2 v_place;
void main() {
  v_place = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  gl_Position = vec4(v_place * 2.0 - 1.0, 0.0, 1.0);
}
)";
// A level from the one above, filtered as the driver's own mipmaps are. A texture of one channel shows it as alpha.
constexpr const char* kHalving = R"(#version 300 es
precision highp float;
uniform sampler2D u_above;
uniform bool u_alphaOnly;
in vec2 v_place;
out vec4 o_color;
void main() {
  vec4 color = texture(u_above, v_place);
  o_color = u_alphaOnly ? vec4(color.a) : color;
}
)";
// Takes the texel with the pixel's own coordinates, unfiltered: the pixel centred on (10.5, 3.5)
// reads texel (10, 3). This fits only while the viewport starts at 0, 0.
constexpr const char* kCopying = R"(#version 300 es
precision highp float;
uniform sampler2D u_source;
out vec4 o_color;
void main() { o_color = texelFetch(u_source, ivec2(gl_FragCoord.xy), 0); }
)";

GLuint LinkProgram(const char* fragmentSource) {
  const GLuint program = glCreateProgram();
  for (const auto& [stage, source] :
       {std::pair(GL_VERTEX_SHADER, kQuadVertices), std::pair(GL_FRAGMENT_SHADER, fragmentSource)}) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    glDeleteShader(shader);
  }
  glLinkProgram(program);
  return program;
}

// What a draw of the device's own changes, put back as it was when it ends.
class SavedState {
 public:
  // Also clears the way for the quad: tests, blending and culling go off and all channels are
  // written. The sampler is read for the active unit only, and texture bindings are not saved.
  SavedState() {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &m_drawFramebuffer);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &m_readFramebuffer);
    glGetIntegerv(GL_VIEWPORT, m_viewport.data());
    glGetIntegerv(GL_CURRENT_PROGRAM, &m_program);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &m_vertexArray);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &m_unit);
    glGetIntegerv(GL_SAMPLER_BINDING, &m_sampler);
    glGetBooleanv(GL_COLOR_WRITEMASK, m_colorMask.data());
    // All are read before the first is switched off.
    for (size_t i = 0; i < kCapabilities.size(); ++i) m_enabled[i] = glIsEnabled(kCapabilities[i]);
    for (const GLenum capability : kCapabilities) glDisable(capability);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  }
  ~SavedState() {
    for (size_t i = 0; i < kCapabilities.size(); ++i) SetEnabled(kCapabilities[i], m_enabled[i]);
    glColorMask(m_colorMask[0], m_colorMask[1], m_colorMask[2], m_colorMask[3]);
    glBindSampler(m_unit - GL_TEXTURE0, m_sampler);
    glActiveTexture(m_unit);
    glBindVertexArray(m_vertexArray);
    glUseProgram(m_program);
    glViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
    // Reading and drawing are put back separately, since they may be two framebuffers, as they are
    // after a Resolve.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_readFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_drawFramebuffer);
  }
  SavedState(const SavedState&) = delete;
  SavedState& operator=(const SavedState&) = delete;

 private:
  static constexpr std::array<GLenum, 6> kCapabilities = {GL_BLEND,     GL_SCISSOR_TEST, GL_DEPTH_TEST,
                                                          GL_CULL_FACE, GL_STENCIL_TEST, GL_POLYGON_OFFSET_FILL};
  GLint m_drawFramebuffer = 0, m_readFramebuffer = 0, m_program = 0, m_vertexArray = 0, m_unit = GL_TEXTURE0,
        m_sampler = 0;
  std::array<GLint, 4> m_viewport{};
  std::array<GLboolean, 4> m_colorMask{};
  std::array<GLboolean, kCapabilities.size()> m_enabled{};
};

}  // namespace

// A software renderer compiles the code of its own mipmaps and copies anew at every launch, tens of milliseconds for
// each format and filter, where the code of a program of ours comes from its cache of compiled shaders: these draw
// the same pixels with programs of ours.
class GpuTextures::OwnDraws {
 public:
  OwnDraws() : halving(LinkProgram(kHalving)), copying(LinkProgram(kCopying)) {
    glGenVertexArrays(1, &vertexArray);
    glGenFramebuffers(1, &framebuffer);
    // A bound sampler overrides the texture's own filter and wrap, so halving does not disturb
    // what UseSampling has recorded.
    glGenSamplers(1, &filtered);
    glSamplerParameteri(filtered, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(filtered, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(filtered, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(filtered, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    alphaOnly = glGetUniformLocation(halving, "u_alphaOnly");
  }
  // The programs are left to the context, which frees them when it ends: the software renderer loses the compiled
  // code of a variant of the halving program (about 250 KB) when that program is deleted after it has drawn the
  // levels of more than one texture, each read through a range of its levels. The rest is deleted as usual.
  ~OwnDraws() {
    // Without a current device there is no context left to delete from.
    if (!GraphicsDevice::Current()) return;
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteSamplers(1, &filtered);
  }
  OwnDraws(const OwnDraws&) = delete;
  OwnDraws& operator=(const OwnDraws&) = delete;

  const GLuint halving, copying;
  GLuint vertexArray = 0, framebuffer = 0, filtered = 0;
  GLint alphaOnly = -1;
};

void GpuTextures::Bind(const Texture& texture, int unit) {
  glActiveTexture(GL_TEXTURE0 + unit);
  GlTexture* copy = texture.m_gpu.Get<GlTexture>();
  if (!copy) {
    copy = &texture.m_gpu.Make<GlTexture>(texture);
    // A new copy has no pixels yet, so everything counts as changed, whatever was uploaded to an
    // earlier one.
    texture.m_changed = texture.Bounds();
  }
  glBindTexture(GL_TEXTURE_2D, copy->id);
  if (!texture.m_changed.IsEmpty()) {
    Upload(texture, std::exchange(texture.m_changed, {}));
    copy->mipmapsStale = true;
  }
  // The filter is asked first, so a texture that is not mipmapped keeps its stale mark and gets
  // its levels if the filter changes later.
  if (texture.Filter() == TextureFilter::Mipmapped && std::exchange(copy->mipmapsStale, false)) {
    // The exchange answers the old value, so storage is asked for the first time only.
    MakeMipmaps(copy->id, texture, !std::exchange(copy->levelsMade, true));
  }
  copy->UseSampling(texture.Filter(), texture.Wrap());
}

GpuTextures::GpuTextures(FrameStats& stats) : m_stats(stats) {}
// Defaulted here, where OwnDraws is a complete type and can be deleted.
GpuTextures::~GpuTextures() = default;

GpuTextures::OwnDraws& GpuTextures::Draws() {
  // Put off until the first mipmaps or copy, as linking the programs needs a current context.
  if (!m_draws) m_draws = std::make_unique<OwnDraws>();
  return *m_draws;
}

// Each level from the one above, as the driver's own do it: a quad over the level, each pixel filtered from the level
// above at its place. The texture stays bound.
void GpuTextures::MakeMipmaps(unsigned id, const Texture& texture, bool makeLevels) {
  const bool alphaOnly = texture.Format() == PixelFormat::Alpha;
  std::vector<Vec2i> sizes;
  for (Vec2i size(texture.Width(), texture.Height()); size.x > 1 || size.y > 1;) {
    // Halves round down but stop at 1: 10 by 4 gives 5 by 2, 2 by 1 and 1 by 1. A texture of a
    // single pixel has no further levels.
    size = glm::max(size / 2, Vec2i(1));
    sizes.push_back(size);
  }
  if (sizes.empty()) return;
  if (makeLevels) {
    for (size_t level = 1; level <= sizes.size(); ++level) {
      const Vec2i& size = sizes[level - 1];
      glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), alphaOnly ? GL_R8 : GL_RGBA8, size.x, size.y, 0,
                   LayoutOf(texture), GL_UNSIGNED_BYTE, nullptr);
    }
  }
  OwnDraws& draws = Draws();
  const SavedState saved;
  GLint unit = GL_TEXTURE0;
  // Bind left the texture on the active unit, so the program samples from there and the sampler
  // goes there too.
  glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
  glUseProgram(draws.halving);
  glUniform1i(glGetUniformLocation(draws.halving, "u_above"), unit - GL_TEXTURE0);
  glUniform1i(draws.alphaOnly, alphaOnly);
  glBindVertexArray(draws.vertexArray);
  glBindSampler(unit - GL_TEXTURE0, draws.filtered);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, draws.framebuffer);
  for (size_t level = 1; level <= sizes.size(); ++level) {
    const GLint above = static_cast<GLint>(level) - 1;
    // Reading is confined to the level above, so that the level being drawn is not also a source:
    // the first pass reads level 0 and draws level 1.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, above);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, above);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, id, above + 1);
    glViewport(0, 0, sizes[level - 1].x, sizes[level - 1].y);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }
  // This framebuffer outlives the texture, and an attachment left on it would keep the texture's
  // memory after its deletion.
  glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  // Back to OpenGL's initial value, so that all levels are used again. The range belongs to the
  // texture, so SavedState does not restore it.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1000);
}

void GpuTextures::PrimeMipmaps(PixelFormat format) {
  const FrameStats before = m_stats;
  {
    // Binding it uploads 64 pixels and draws levels of 4, 2 and 1, which also links the programs
    // that later textures share. The statistics are put back so that none of this shows.
    Texture texture(kPrimingSide, kPrimingSide, format);
    texture.SetFilter(TextureFilter::Mipmapped);
    Bind(texture, 0);
  }
  m_stats = before;
}

// True means that there was work and it has been done now, false that the texture was already up
// to date. Stale levels count only under a Mipmapped filter. The upload is kept out of the
// statistics.
bool GpuTextures::Ready(const Texture& texture) {
  const GlTexture* copy = texture.m_gpu.Get<GlTexture>();
  const bool stale = copy && copy->mipmapsStale && texture.Filter() == TextureFilter::Mipmapped;
  if (copy && texture.m_changed.IsEmpty() && !stale) return false;
  const FrameStats before = m_stats;
  Bind(texture, 0);
  m_stats = before;
  return true;
}

void GpuTextures::BeginDrawing(const RenderTexture& texture) {
  const FrameStats before = m_stats;
  // Makes the GlTexture that the new target below relies on.
  Bind(texture, 0);
  m_stats = before;  // Clearing a new target is not worth counting as an upload.
  const GlTarget* target = texture.m_target.Get<GlTarget>();
  if (!target) {
    target = &texture.m_target.Make<GlTarget>(texture.m_gpu.Get<GlTexture>()->id, texture.Size(), texture.Samples());
    // The depth buffer is new as well and holds nothing drawn.
    texture.m_depthDrawn = false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, target->ForDrawing());
}

// Must follow BeginDrawing, as the target and the copy are used without a check. Drawing does not
// touch m_changed, so the levels have to be marked stale by hand.
void GpuTextures::EndDrawing(const RenderTexture& texture) {
  texture.m_target.Get<GlTarget>()->Resolve();
  texture.m_gpu.Get<GlTexture>()->mipmapsStale = true;
  texture.m_drawnSinceRead = true;
}

// Leaves the pixels as they are if nothing was ever drawn. Otherwise they must already have room
// for four bytes each, 8192 for 64 by 32. It reads the resolved framebuffer, since multisampled
// ones cannot be read directly.
void GpuTextures::ReadBack(const RenderTexture& texture, Bytes& pixels) {
  const GlTarget* target = texture.m_target.Get<GlTarget>();
  if (!target) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target->ForReading());
  glReadPixels(0, 0, texture.Width(), texture.Height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
}

void GpuTextures::CopyToWindow(const RenderTexture& texture) {
  const GlTarget* target = texture.m_target.Get<GlTarget>();
  if (!target) return;
  OwnDraws& draws = Draws();
  {
    const SavedState saved;
    glUseProgram(draws.copying);
    glUniform1i(glGetUniformLocation(draws.copying, "u_source"), 0);
    glBindVertexArray(draws.vertexArray);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, 0);
    glBindTexture(GL_TEXTURE_2D, texture.m_gpu.Get<GlTexture>()->id);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, texture.Width(), texture.Height());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }
  // Only after the block, whose end binds the earlier framebuffers again; from here on drawing
  // goes to the window.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GpuTextures::Upload(const Texture& texture, PixelRect area) {
  // The rows of the area lie a full texture width apart in storage. For an area 32 wide in a
  // texture of 256, each row starts 256 pixels after the last.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, texture.Width());
  glTexSubImage2D(GL_TEXTURE_2D, 0, area.x, area.y, area.width, area.height, LayoutOf(texture), GL_UNSIGNED_BYTE,
                  texture.Storage().data() + texture.Offset(area.x, area.y));
  // Widened before the product, so that a large area does not overflow an int.
  m_stats.uploadedPixels += static_cast<int64_t>(area.width) * area.height;
}

}  // namespace dotloom
