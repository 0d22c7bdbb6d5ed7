// A way of colouring pixels, read from shaders/<name>.glsl. One shader serves meshes, sprites and UI alike.
//
//   #pragma queue 3000        When it is drawn; see RenderQueues. These four lines show the defaults.
//   #pragma blend alpha       Or additive, multiply, off.
//   #pragma depth test        Or write (which also tests), off.
//   #pragma cull off          Or back, front. Front faces are clockwise.
//   #pragma default _Alpha 1  A property's value until a material sets it: one to four numbers.
//   #pragma include common/x  The lines of shaders/common/x.glsl, which holds no pragma, in its place.
//   #pragma fade _Alpha       Nothing is drawn while the material's _Alpha is 0: the shader promises that it then
//                             leaves every pixel as it was (so it writes no depth either).
//   uniform float _Alpha;
//   vec4 Shade() { return texture(_MainTex, v_mainUv) * v_color * vec4(1, 1, 1, _Alpha); }
//
// Shade answers a colour that is not premultiplied; shaders/common/inputs.glsl lists what it may read. A material's
// keywords are #defined. For a texture X, `uniform vec4 X_ST` receives its tiling and offset, and `X_TexelSize`
// (1/width, 1/height, width, height). A texture that is not set is white; UNTEXTURED is
// defined when that is so of _MainTex.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/math.h"
#include "engine/render/gpu_slot.h"

namespace dotloom {

namespace RenderQueues {
constexpr int kOpaque = 2000;
constexpr int kLastOpaque = 2500;
constexpr int kTransparent = 3000;
}  // namespace RenderQueues

enum class BlendMode { Alpha, Additive, Multiply, Off };
enum class DepthMode { Test, Write, Off };
enum class CullMode { Off, Back, Front };

class Shader {
 public:
  // From the embedded files, read once. Throws std::runtime_error when there is no such shader.
  static std::shared_ptr<const Shader> Load(const std::string& name);
  // Throws std::runtime_error for a malformed #pragma. GLSL errors are logged when the shader is first drawn.
  Shader(std::string name, std::string_view source);

  const std::string& Name() const { return m_name; }
  const std::string& Code() const { return m_code; }
  int Queue() const { return m_queue; }
  BlendMode Blend() const { return m_blend; }
  DepthMode Depth() const { return m_depth; }
  CullMode Cull() const { return m_cull; }
  Vec4 Default(std::string_view property) const;  // Zero when it has none.
  // The property that, at zero, makes the shader draw nothing; empty when there is none.
  const std::string& FadeProperty() const { return m_fade; }
  // Whether its code names the word at all, its includes' included: a keyword it tests or a property it reads.
  bool Names(std::string_view word) const { return m_code.find(word) != std::string::npos; }

 private:
  friend class GpuPrograms;

  static std::string ReadFile(const std::string& name);
  bool ReadPragma(const std::string& line);

  std::string m_name;
  std::string m_code;
  int m_queue = RenderQueues::kTransparent;
  BlendMode m_blend = BlendMode::Alpha;
  DepthMode m_depth = DepthMode::Test;
  CullMode m_cull = CullMode::Off;
  std::map<std::string, Vec4, std::less<>> m_defaults;
  std::string m_fade;
  mutable GpuSlot m_gpu;
};

}  // namespace dotloom
