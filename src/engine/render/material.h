// A shader with values for its properties. Whatever shares a material sees its changes; Clone gives one of its own.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace dotloom {

class Material {
 public:
  static constexpr std::string_view kMainTexture = "_MainTex";
  static constexpr std::string_view kMainColor = "_Color";
  using KeywordSet = std::set<std::string, std::less<>>;

  explicit Material(std::shared_ptr<const Shader> shader);
  // "unlit" is the main texture times the vertex colour times _Color. Throws when there is no such shader.
  static std::shared_ptr<Material> Create(const std::string& shaderName = "unlit");
  static const Material& Plain();  // An "unlit" one as it is made.
  std::shared_ptr<Material> Clone() const;

  const std::shared_ptr<const Shader>& GetShader() const { return m_shader; }
  void SetShader(std::shared_ptr<const Shader> shader);

  // Properties that the shader lacks are kept, and ignored.
  float GetFloat(std::string_view name) const { return GetVector(name).x; }
  Vec4 GetVector(std::string_view name) const;
  Color GetColor(std::string_view name = kMainColor) const;
  void SetFloat(std::string_view name, float value) { SetVector(name, Vec4(value, 0, 0, 0)); }
  void SetVector(std::string_view name, Vec4 value);
  void SetColor(std::string_view name, Color color) { SetVector(name, {color.r, color.g, color.b, color.a}); }
  void SetColor(Color color) { SetColor(kMainColor, color); }

  std::shared_ptr<Texture> GetTexture(std::string_view name = kMainTexture) const;
  void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
  void SetTexture(std::shared_ptr<Texture> texture) { SetTexture(kMainTexture, std::move(texture)); }
  Vec2 TextureScale(std::string_view name = kMainTexture) const;
  Vec2 TextureOffset(std::string_view name = kMainTexture) const;
  void SetTextureScale(Vec2 scale, std::string_view name = kMainTexture);

  bool HasKeyword(std::string_view keyword) const { return m_keywords.contains(keyword); }
  void SetKeyword(std::string_view keyword, bool enabled);
  const KeywordSet& Keywords() const { return m_keywords; }

  int RenderQueue() const { return m_queue.value_or(m_shader->Queue()); }
  void SetRenderQueue(int queue);

  // Where in the window this material was drawn, in the window's pixels, since the last frame that drew the whole
  // window (the frames that draw an area add to it); none when it was not drawn there. What a material shows
  // changes the screen only there.
  std::optional<Rect> ShownArea() const;
  void NoteShown(const Rect& area);
  // A frame that draws the whole window begins: every material is drawn anew, or not at all.
  static void ForgetShownAreas();

 private:
  struct TextureSlot {
    std::shared_ptr<Texture> texture;
    Vec2 scale{1}, offset;
  };

  const TextureSlot& Slot(std::string_view name) const;
  template <class T>
  void ChangeSlot(std::string_view name, T TextureSlot::* member, T value);

  std::shared_ptr<const Shader> m_shader;
  std::map<std::string, Vec4, std::less<>> m_values;
  std::map<std::string, TextureSlot, std::less<>> m_textures;
  KeywordSet m_keywords;
  std::optional<int> m_queue;
  Rect m_shown;
  uint64_t m_shownInFrame = 0;  // The whole window's frame in which m_shown was begun; 0 for none.
};

}  // namespace dotloom
