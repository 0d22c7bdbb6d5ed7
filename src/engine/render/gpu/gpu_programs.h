// Compiles each shader once for every set of keywords it is drawn with, and hands it a material's values.
#pragma once

#include <array>
#include <optional>

#include "engine/render/gpu/gpu_textures.h"
#include "engine/render/material.h"

namespace dotloom {

// What a draw call adds to its material.
struct ShaderVariant {
  struct RoundClips {
    std::array<Vec4, 2> boxes;  // Centres and half sizes, in the framebuffer's pixels.
    Vec2 radii;
  };

  const Texture* mainTexture = nullptr;  // In place of the material's.
  bool shaped = false;
  std::optional<RoundClips> clips;
};

class GpuPrograms {
 public:
  explicit GpuPrograms(GpuTextures& textures) : m_textures(textures) {}

  // False when the shader does not compile, which is logged the first time.
  bool Use(const Material& material, const ShaderVariant& variant, const Mat4& localToWorld, const Mat4& worldToClip);

 private:
  class Program;
  class Variants;

  static const Program& Find(const Shader& shader, const std::string& defines);
  void SetProperties(const Program& program, const Material& material, const Texture* mainTexture);

  GpuTextures& m_textures;
};

}  // namespace dotloom
