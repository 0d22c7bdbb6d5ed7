/*
 * Keeps values that override a shader's defaults and asks World for a redraw when a setter changes
 * them. Reads fall back to the shader or to an unset slot, so m_shader must not be null;
 * SetShader, which the constructor also goes through, refuses one that is. The area drawn is dated
 * by a frame counter that all materials share.
 */
#include "engine/render/material.h"

#include <stdexcept>

#include "engine/scene/world.h"

namespace dotloom {

Material::Material(std::shared_ptr<const Shader> shader) { SetShader(std::move(shader)); }

std::shared_ptr<Material> Material::Create(const std::string& shaderName) {
  return std::make_shared<Material>(Shader::Load(shaderName));
}

// The copy shares the shader and the textures, but has its own values, slots, keywords and queue.
std::shared_ptr<Material> Material::Clone() const {
  auto copy = std::make_shared<Material>(*this);
  copy->m_shownInFrame = 0;  // The copy has not been drawn anywhere yet.
  return copy;
}

const Material& Material::Plain() {
  static const Material plain(Shader::Load("unlit"));
  return plain;
}

void Material::SetShader(std::shared_ptr<const Shader> shader) {
  if (!shader) throw std::invalid_argument("A material needs a shader");
  if (m_shader && m_shader != shader) World::RequestRedraw();
  m_shader = std::move(shader);
}

Vec4 Material::GetVector(std::string_view name) const {
  const auto found = m_values.find(name);
  return found == m_values.end() ? m_shader->Default(name) : found->second;
}

Color Material::GetColor(std::string_view name) const {
  const Vec4 value = GetVector(name);
  return {value.r, value.g, value.b, value.a};
}

void Material::SetVector(std::string_view name, Vec4 value) {
  // Compares with the value in force, so storing the shader's own default asks for no redraw, yet
  // the stored value outlasts a change of shader.
  if (GetVector(name) != value) World::RequestRedraw();
  m_values.insert_or_assign(std::string(name), value);
}

const Material::TextureSlot& Material::Slot(std::string_view name) const {
  static const TextureSlot unset;
  const auto found = m_textures.find(name);
  return found == m_textures.end() ? unset : found->second;
}

template <class T>
void Material::ChangeSlot(std::string_view name, T TextureSlot::* member, T value) {
  if (Slot(name).*member == value) return;
  // Indexing makes a missing slot, with its other members at their defaults.
  m_textures[std::string(name)].*member = std::move(value);
  World::RequestRedraw();
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const { return Slot(name).texture; }
Vec2 Material::TextureScale(std::string_view name) const { return Slot(name).scale; }
Vec2 Material::TextureOffset(std::string_view name) const { return Slot(name).offset; }

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
  ChangeSlot(name, &TextureSlot::texture, std::move(texture));
}
void Material::SetTextureScale(Vec2 scale, std::string_view name) { ChangeSlot(name, &TextureSlot::scale, scale); }

void Material::SetKeyword(std::string_view keyword, bool enabled) {
  if (HasKeyword(keyword) == enabled) return;
  if (enabled) {
    m_keywords.emplace(keyword);
  } else {
    m_keywords.erase(m_keywords.find(keyword));
  }
  World::RequestRedraw();
}

void Material::SetRenderQueue(int queue) {
  // An unset queue differs from any number, so setting even the shader's own queue asks for a
  // redraw, and that number then holds when the shader changes.
  if (std::exchange(m_queue, queue) != queue) World::RequestRedraw();
}

namespace {
// Starts at 1 so that the 0 of a new or cloned material does not match it.
uint64_t g_wholeWindowFrames = 1;
}  // namespace

std::optional<Rect> Material::ShownArea() const {
  if (m_shownInFrame != g_wholeWindowFrames) return std::nullopt;
  return m_shown;
}

void Material::NoteShown(const Rect& area) {
  if (m_shownInFrame != g_wholeWindowFrames) {
    m_shownInFrame = g_wholeWindowFrames;
    m_shown = area;
  } else {
    m_shown = Rect::FromCorners(glm::min(m_shown.Min(), area.Min()), glm::max(m_shown.Max(), area.Max()));
  }
}

// Outdates every material's area at once, without a list of them.
void Material::ForgetShownAreas() { ++g_wholeWindowFrames; }

}  // namespace dotloom
