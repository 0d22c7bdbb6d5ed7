/*
 * Draws a fixed load of blended, textured quads for timing, using nothing but GL calls. The
 * constructor builds the program, the texture and a strip of four corners and keeps their names in
 * Objects. Draw sets the state it depends on and issues that same strip again and again, and the
 * destructor deletes the names. All three need a current GL context, the same one or one that
 * shares and can see these objects.
 */
#include "engine/render/yardstick.h"

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/gpu/gl.h"

namespace dotloom {
namespace {

constexpr int kQuads = 7;
constexpr float kAlpha = 0.5f;
constexpr int kTextureSide = 256;
constexpr int kPatch = 5;  // Texels of one colour, so that the texture is not a flat colour.
constexpr int kPatchKinds = 24;

// Clip space runs from -1 to 1 and texture space from 0 to 1, so the corner (-1, 1) samples at (0,
// 1).
constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 a_position;
out vec2 v_uv;
void main() {
  v_uv = a_position * 0.5 + 0.5;
  gl_Position = vec4(a_position, 0.0, 1.0);
})";

constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D u_texture;
uniform float u_alpha;
in vec2 v_uv;
out vec4 o_color;
void main() {
  vec4 color = texture(u_texture, v_uv);
  o_color = vec4(color.rgb, color.a * u_alpha);
})";

GLuint Compile(GLenum kind, const char* text) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint done = GL_FALSE;
  // glCompileShader returns nothing, so a bad source shows only in this status.
  glGetShaderiv(shader, GL_COMPILE_STATUS, &done);
  if (!done) throw std::runtime_error("the yardstick's shader does not compile");
  return shader;
}

std::vector<uint8_t> PatchPixels() {
  std::vector<uint8_t> pixels;
  pixels.reserve(static_cast<size_t>(kTextureSide) * kTextureSide * 4);
  for (int y = 0; y < kTextureSide; ++y) {
    for (int x = 0; x < kTextureSide; ++x) {
      // The texel (12, 5) lies in patch (2, 1), so k = (14 + 13) % 24 = 3 and its bytes are 27,
      // 252, 111, 255. As k stays below 24, no channel leaves the range of a byte.
      const int k = ((x / kPatch) * 7 + (y / kPatch) * 13) % kPatchKinds;
      for (const int channel : {k * 9, 255 - k, k * 37 % 256, 255}) pixels.push_back(static_cast<uint8_t>(channel));
    }
  }
  return pixels;
}

}  // namespace

struct Yardstick::Objects {
  GLuint program = 0;
  GLuint texture = 0;
  GLuint buffer = 0;
  GLuint vertexArray = 0;
  GLint alpha = -1;
};

Yardstick::Yardstick() : m_objects(std::make_unique<Objects>()) {
  Objects& o = *m_objects;
  o.program = glCreateProgram();
  const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader);
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
  glAttachShader(o.program, vertex);
  glAttachShader(o.program, fragment);
  glLinkProgram(o.program);
  // A shader that is still attached is only marked here, and goes away with the program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  o.alpha = glGetUniformLocation(o.program, "u_alpha");

  // The game's uploads of changed areas leave the unpacking of rows set for their own rectangles.
  glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
  // Zero means that rows are as wide as the upload, which is how PatchPixels packs them.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const std::vector<uint8_t> pixels = PatchPixels();
  glGenTextures(1, &o.texture);
  glBindTexture(GL_TEXTURE_2D, o.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTextureSide, kTextureSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // The default filter for shrinking reads mipmaps. With level 0 alone the texture would then be
  // incomplete and sample as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

  // In strip order: lower left, lower right, upper left, upper right, which makes two triangles.
  constexpr std::array<float, 8> kCorners = {-1, -1, 1, -1, -1, 1, 1, 1};
  glGenVertexArrays(1, &o.vertexArray);
  glBindVertexArray(o.vertexArray);
  glGenBuffers(1, &o.buffer);
  glBindBuffer(GL_ARRAY_BUFFER, o.buffer);
  glBufferData(GL_ARRAY_BUFFER, sizeof(kCorners), kCorners.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  // This records the buffer bound above in the vertex array, so Draw need not bind the buffer
  // again.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindVertexArray(0);
}

Yardstick::~Yardstick() {
  Objects& o = *m_objects;
  glDeleteVertexArrays(1, &o.vertexArray);
  glDeleteBuffers(1, &o.buffer);
  glDeleteTextures(1, &o.texture);
  glDeleteProgram(o.program);
}

void Yardstick::Draw(Vec2i size) {
  const Objects& o = *m_objects;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, size.x, size.y);
  // The scissor also cuts glClear, so it has to be off before the clear below.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(o.program);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, o.texture);
  glUniform1f(o.alpha, kAlpha);
  glBindVertexArray(o.vertexArray);
  // Every quad covers the last at half opacity, so after seven of them 1/128 of the white is left.
  for (int quad = 0; quad < kQuads; ++quad) glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glBindVertexArray(0);
}

}  // namespace dotloom
