/*
 * Builds a GLSL program from a shader's text and the defines that a material and its draw call ask
 * for, keeps it with the shader, and fills its uniforms. Use turns material and variant into a
 * block of defines, which Find takes both as source text and as the key of its cache. After
 * linking, the uniforms are sorted once into the engine's own, which Use sets itself, and
 * properties, which SetProperties looks up in the material by name at each use. The program is
 * left bound for the draw that follows.
 */
#include "engine/render/gpu/gpu_programs.h"

#include <glm/gtc/type_ptr.hpp>

#include "base/log.h"
#include "engine/render/gpu/gl.h"

namespace dotloom {
namespace {

constexpr std::string_view kPreamble = "#version 300 es\nprecision highp float;\n";
constexpr std::string_view kEnginePrefix = "u_";
constexpr std::string_view kTilingSuffix = "_ST";
constexpr std::string_view kTexelSizeSuffix = "_TexelSize";
constexpr size_t kLongestText = 2048;

// A uniform that is filled from the material.
struct Property {
  enum class Kind { Value, Sampler, Tiling, TexelSize };

  Kind kind;
  std::string name;  // Of the value, or of the texture that it is about.
  GLint location;
  GLenum type;
};

// The suffix is cut off so that the rest names the texture to ask the material for: "_Noise_ST"
// becomes Tiling of "_Noise". Suffixes go first, since by type alone such a vec4 would count as a
// plain Value.
Property Classify(const std::string& name, GLint location, GLenum type) {
  using enum Property::Kind;
  for (const auto& [kind, suffix] : {std::pair(Tiling, kTilingSuffix), std::pair(TexelSize, kTexelSizeSuffix)}) {
    if (name.ends_with(suffix)) return {kind, name.substr(0, name.size() - suffix.size()), location, type};
  }
  return {type == GL_SAMPLER_2D ? Sampler : Value, name, location, type};
}

// The uniform's type decides how many components are sent, starting at x; types not listed are
// skipped. The program must be the one in use, as glUniform writes to that.
void SetValue(const Property& property, Vec4 value) {
  switch (property.type) {
    case GL_FLOAT: glUniform1f(property.location, value.x); break;
    case GL_FLOAT_VEC2: glUniform2fv(property.location, 1, &value.x); break;
    case GL_FLOAT_VEC3: glUniform3fv(property.location, 1, &value.x); break;
    case GL_FLOAT_VEC4: glUniform4fv(property.location, 1, &value.x); break;
    case GL_INT:
    case GL_BOOL: glUniform1i(property.location, RoundToInt(value.x)); break;
    default: break;
  }
}

// Scale goes in x and y, offset in z and w.
Vec4 TilingOf(const Material& material, std::string_view texture) {
  return {material.TextureScale(texture), material.TextureOffset(texture)};
}

// The result is also the cache key, so the same choices must give the same text: the four defines
// of the engine's own come in a fixed order after the material's keywords.
std::string Defines(const Material& material, const ShaderVariant& variant, bool textured) {
  std::string defines;
  const auto define = [&](std::string_view keyword) { defines.append("#define ").append(keyword).append("\n"); };
  for (const std::string& keyword : material.Keywords()) define(keyword);
  if (!textured) define("UNTEXTURED");
  if (variant.shaped) define("SHAPED");
  if (variant.clips) define("ROUND_CLIPPED");
  if (material.GetShader()->Blend() == BlendMode::Multiply) define("MULTIPLYING");
  return defines;
}

// Longer messages are cut at 2047 characters and the closing zero. An empty log gives an empty
// string, because the array starts out zeroed.
std::string InfoLog(GLuint object, decltype(glGetShaderInfoLog) read) {
  std::array<char, kLongestText> text{};
  read(object, text.size(), nullptr, text.data());
  return text.data();
}

// Answers what the compiler had to say.
std::string AttachStage(GLuint program, GLenum stage, const std::string& source) {
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  std::string messages = InfoLog(shader, glGetShaderInfoLog);
  glAttachShader(program, shader);
  // An attached shader is only marked here; it goes when the program is deleted.
  glDeleteShader(shader);
  return messages;
}

}  // namespace

class GpuPrograms::Program final : public GpuObject {
 public:
  Program(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource)
      : id(glCreateProgram()) {
    std::string messages = AttachStage(id, GL_VERTEX_SHADER, vertexSource);
    messages += AttachStage(id, GL_FRAGMENT_SHADER, fragmentSource);
    glLinkProgram(id);
    // A stage that failed to compile also fails the link, so this one question covers both stages
    // and the compiler's messages are needed only then.
    linked = Ask(GL_LINK_STATUS) == GL_TRUE;
    if (linked) {
      FindUniforms();
    } else {
      Log::Error("Shader '" + name + "' does not compile: " + messages + InfoLog(id, glGetProgramInfoLog));
    }
  }
  ~Program() override {
    // After a change of device the same number may name another program, so an id of an older
    // device is left alone.
    if (BelongsToCurrentDevice()) glDeleteProgram(id);
  }

  GLuint id;
  bool linked = false;
  // At -1, which a shader without that uniform leaves here, glUniform calls are ignored, so Use
  // sets them without asking.
  GLint localToWorld = -1, worldToClip = -1, mainTiling = -1, clipBoxes = -1, clipRadii = -1;
  std::vector<Property> properties;

 private:
  GLint Ask(GLenum question) const {
    GLint answer = 0;
    glGetProgramiv(id, question, &answer);
    return answer;
  }

  void FindUniforms() {
    localToWorld = glGetUniformLocation(id, "u_localToWorld");
    worldToClip = glGetUniformLocation(id, "u_worldToClip");
    mainTiling = glGetUniformLocation(id, "u_mainTiling");
    clipBoxes = glGetUniformLocation(id, "u_clipBoxes");
    clipRadii = glGetUniformLocation(id, "u_clipRadii");
    for (GLint index = 0; index < Ask(GL_ACTIVE_UNIFORMS); ++index) {
      std::array<char, kLongestText> name{};
      GLint count = 0;
      GLenum type = 0;
      glGetActiveUniform(id, index, name.size(), nullptr, &count, &type, name.data());
      // The engine's own uniforms were found by name above; taken as properties they would be
      // overwritten with the material's values.
      if (std::string_view(name.data()).starts_with(kEnginePrefix)) continue;
      properties.push_back(Classify(name.data(), glGetUniformLocation(id, name.data()), type));
    }
  }
};

class GpuPrograms::Variants final : public GpuObject {
 public:
  // A map does not move its entries, so a Program that Find has answered stays in place while
  // others are added.
  std::map<std::string, Program> byDefines;
};

bool GpuPrograms::Use(const Material& material, const ShaderVariant& variant, const Mat4& localToWorld,
                      const Mat4& worldToClip) {
  // May still be null: then UNTEXTURED is defined, and a sampler that asks for the main texture
  // gets the white one.
  const Texture* mainTexture = variant.mainTexture ? variant.mainTexture : material.GetTexture().get();
  const Program& program = Find(*material.GetShader(), Defines(material, variant, mainTexture != nullptr));
  // Leaves before glUseProgram, so the program in use and its uniforms are untouched.
  if (!program.linked) return false;
  glUseProgram(program.id);
  glUniformMatrix4fv(program.localToWorld, 1, GL_FALSE, glm::value_ptr(localToWorld));
  glUniformMatrix4fv(program.worldToClip, 1, GL_FALSE, glm::value_ptr(worldToClip));
  glUniform4fv(program.mainTiling, 1, glm::value_ptr(TilingOf(material, Material::kMainTexture)));
  if (variant.clips) {
    glUniform4fv(program.clipBoxes, variant.clips->boxes.size(), glm::value_ptr(variant.clips->boxes[0]));
    glUniform2fv(program.clipRadii, 1, glm::value_ptr(variant.clips->radii));
  }
  SetProperties(program, material, mainTexture);
  return true;
}

const GpuPrograms::Program& GpuPrograms::Find(const Shader& shader, const std::string& defines) {
  Variants* existing = shader.m_gpu.Get<Variants>();
  auto& programs = (existing ? *existing : shader.m_gpu.Make<Variants>()).byDefines;
  // A program that failed to link is found here too, which keeps it from being compiled and logged
  // again at each draw.
  if (const auto found = programs.find(defines); found != programs.end()) return found->second;

  // GLSL wants #version ahead of everything else, so the defines come after the preamble.
  const std::string head = std::string(kPreamble) + defines;
  const std::string vertex = head + Shader::ReadFile("common/vertex");
  // The #line makes compiler messages count from the start of the shader's own code. It must begin
  // a line itself, so the inputs text has to end with a line break.
  const std::string fragment =
      head + Shader::ReadFile("common/inputs") + "#line 1\n" + shader.Code() + Shader::ReadFile("common/fragment");
  return programs.try_emplace(defines, shader.Name(), vertex, fragment).first->second;
}

void GpuPrograms::SetProperties(const Program& program, const Material& material, const Texture* mainTexture) {
  const auto textureFor = [&](const Property& property) -> const Texture& {
    const Texture* texture =
        property.name == Material::kMainTexture ? mainTexture : material.GetTexture(property.name).get();
    return texture ? *texture : *Texture::White();
  };
  int unit = 0;
  for (const Property& property : program.properties) {
    switch (property.kind) {
      case Property::Kind::Value: SetValue(property, material.GetVector(property.name)); break;
      case Property::Kind::Tiling: SetValue(property, TilingOf(material, property.name)); break;
      case Property::Kind::TexelSize: {
        const Vec2 size = textureFor(property).Size();
        // A texture of 256 by 128 gives (1/256, 1/128, 256, 128).
        SetValue(property, {1.0f / size, size});
        break;
      }
      case Property::Kind::Sampler:
        // Bind may draw mipmaps with a program of its own, but puts this one back, so the
        // glUniform1i below still reaches the right program. Units are handed out from 0 in the
        // order of the properties.
        m_textures.Bind(textureFor(property), unit);
        glUniform1i(property.location, unit++);
        break;
    }
  }
}

}  // namespace dotloom
