/*
 * Checks that the mipmaps GpuTextures makes are byte for byte those of glGenerateMipmap, and that
 * making them in the middle of a draw leaves the checked GL state as the draw set it. The first
 * test binds a texture through GpuTextures, reads its smaller levels back through a framebuffer,
 * and does the same with a plain GL texture filled from the same bytes. The second sets unusual
 * state, binds a mipmapped texture and queries that state again. Both go through the context's
 * current bindings, so the order of binds and reads matters.
 */
#include "engine/render/gpu/gpu_textures.h"

#include <GLES3/gl3.h>

#include <random>

#include "support/gl_fixture.h"

namespace dotloom {
namespace {

class GpuTexturesTest : public GlTest {
 protected:
  // Each level below the first of the bound texture, as RGBA bytes.
  static std::vector<Bytes> ReadLevels(Vec2i size) {
    // The binding is that of the active texture unit, so the caller must bind the texture it wants
    // read just before the call.
    GLint texture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    std::vector<Bytes> levels;
    // Each side halves, rounding down but never below 1, until both are 1: 13x7 gives 6x3, 3x1 and
    // 1x1, three levels in all.
    for (int level = 1; size.x > 1 || size.y > 1; ++level) {
      size = glm::max(size / 2, Vec2i(1));
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, level);
      // Four bytes a pixel make each row a multiple of 4, so GL's default pack alignment adds no
      // padding and the buffer fits exactly.
      Bytes& pixels = levels.emplace_back(static_cast<size_t>(size.x) * size.y * 4);
      glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    return levels;
  }
};

// The device makes mipmaps itself, and must make the very pixels the driver's own would: odd sides, a side of one,
// each format, over pixels of every value.
TEST_F(GpuTexturesTest, MipmapsAreTheDriversOwnPixelForPixel) {
  // The fixed seed gives the same bytes on each run, so a mismatch can be reproduced.
  std::mt19937 random(23);
  FrameStats stats;
  GpuTextures textures(stats);
  for (const PixelFormat format : {PixelFormat::Rgba, PixelFormat::Alpha}) {
    for (const Vec2i& size : {Vec2i(8, 8), Vec2i(13, 7), Vec2i(64, 1), Vec2i(1, 5), Vec2i(97, 203)}) {
      SCOPED_TRACE(testing::Message() << (format == PixelFormat::Rgba ? "rgba " : "alpha ") << size.x << "x" << size.y);
      Texture texture(size.x, size.y, format);
      Bytes bytes(static_cast<size_t>(size.x) * size.y * (format == PixelFormat::Rgba ? 4 : 1));
      for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
      texture.SetBytes(texture.Bounds(), bytes);
      texture.SetFilter(TextureFilter::Mipmapped);
      textures.Bind(texture, 0);
      const std::vector<Bytes> ours = ReadLevels(size);

      GLuint theirs = 0;
      glGenTextures(1, &theirs);
      glBindTexture(GL_TEXTURE_2D, theirs);
      const bool alphaOnly = format == PixelFormat::Alpha;
      // A one-channel red texture stands for Alpha: read back as RGBA it gives the value in red,
      // then 0, 0 and 255.
      glTexImage2D(GL_TEXTURE_2D, 0, alphaOnly ? GL_R8 : GL_RGBA8, size.x, size.y, 0, alphaOnly ? GL_RED : GL_RGBA,
                   GL_UNSIGNED_BYTE, bytes.data());
      glGenerateMipmap(GL_TEXTURE_2D);
      EXPECT_EQ(ours, ReadLevels(size));
      glDeleteTextures(1, &theirs);
    }
  }
}

// Mipmaps are made when a draw binds the texture, with its program and framebuffer in use: the draw goes on as if
// nothing had been drawn in between.
TEST_F(GpuTexturesTest, MakingMipmapsLeavesTheDrawsStateAsItWas) {
  FrameStats stats;
  GpuTextures textures(stats);
  const auto target = RenderTexture::Create(16, 16);
  textures.BeginDrawing(*target);
  const GLuint program = glCreateProgram();
  for (const auto& [stage, source] :
       {std::pair(GL_VERTEX_SHADER, "#version 300 es\nvoid main() { gl_Position = vec4(0.0); }\n"),
        std::pair(GL_FRAGMENT_SHADER,
                  "#version 300 es\nprecision highp float;\nout vec4 o;\nvoid main() { o = vec4(1.0); }\n")}) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    // This only marks the shader: GL keeps it while it is attached and frees it along with the
    // program.
    glDeleteShader(shader);
  }
  glLinkProgram(program);
  glUseProgram(program);
  glViewport(1, 2, 3, 4);
  glEnable(GL_BLEND);
  glEnable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE);
  GLint framebuffer = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);

  Texture texture(32, 32, PixelFormat::Alpha);
  texture.SetFilter(TextureFilter::Mipmapped);
  textures.Bind(texture, 3);

  GLint value = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &value);
  EXPECT_EQ(value, static_cast<GLint>(program));
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &value);
  EXPECT_EQ(value, framebuffer);
  glGetIntegerv(GL_ACTIVE_TEXTURE, &value);
  EXPECT_EQ(value, GL_TEXTURE3);
  // The sampler query answers for the active unit, which is why the unit is checked first.
  glGetIntegerv(GL_SAMPLER_BINDING, &value);
  EXPECT_EQ(value, 0);
  std::array<GLint, 4> viewport{};
  glGetIntegerv(GL_VIEWPORT, viewport.data());
  EXPECT_EQ(viewport, (std::array<GLint, 4>{1, 2, 3, 4}));
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
  std::array<GLboolean, 4> mask{};
  glGetBooleanv(GL_COLOR_WRITEMASK, mask.data());
  EXPECT_EQ(mask, (std::array<GLboolean, 4>{GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE}));
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  // A program in use is not freed until it is released, so it is unbound before being deleted.
  glUseProgram(0);
  glDeleteProgram(program);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace
}  // namespace dotloom
