#include "engine/render/renderers.h"

#include "engine/render/draw_pass.h"
#include "engine/scene/world.h"

namespace dotloom {
namespace {

template <class T>
void Change(T& member, T value) {
  if (member == value) return;
  member = std::move(value);
  World::RequestRedraw();
}

}  // namespace

DOTLOOM_COMPONENT(MeshRenderer)
DOTLOOM_COMPONENT(SpriteRenderer)

std::shared_ptr<Mesh> FieldTraits<std::shared_ptr<Mesh>>::Parse(const FieldValue& value) {
  if (value.Text().empty()) return nullptr;
  if (value.Text() == "quad") return Mesh::Quad();
  if (value.Text() == "cube") return Mesh::Cube();
  value.Fail("there is no mesh '" + value.Text() + "'");
}

const std::shared_ptr<Material>& Renderer::OwnMaterial() {
  if (!std::exchange(m_ownsMaterial, true)) m_material = MaterialToDraw().Clone();
  return m_material;
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
  if (material != m_material) m_ownsMaterial = false;
  Change(m_material, std::move(material));
}

void Renderer::Describe(Fields& fields) {
  Drawable::Describe(fields);
  fields("material", m_material);
}

const Material& Renderer::MaterialToDraw() const { return m_material ? *m_material : Material::Plain(); }

void MeshRenderer::SetMesh(std::shared_ptr<Mesh> mesh) { Change(m_mesh, std::move(mesh)); }

void MeshRenderer::SetInstances(std::vector<MeshInstance> instances) {
  m_instances.emplace(std::move(instances));
  m_instances->SetMerged(m_mergeInstances);
  World::RequestRedraw();
}

void MeshRenderer::MergeInstances(bool merged) {
  m_mergeInstances = merged;
  if (m_instances) m_instances->SetMerged(merged);
  World::RequestRedraw();
}

void MeshRenderer::SetInstance(size_t index, const MeshInstance& instance) {
  m_instances.value().Set(index, instance);
  World::RequestRedraw();
}

void MeshRenderer::SetInstanceGroups(std::vector<MeshInstances::Group> groups) {
  m_instances.value().SetGroups(std::move(groups));
}

void MeshRenderer::Draw(DrawPass& pass) {
  if (!m_mesh) return;
  if (m_instances) {
    pass.DrawInstances(*m_mesh, MaterialToDraw(), GetNode()->LocalToWorld(), *m_instances);
  } else {
    pass.DrawMesh(*m_mesh, MaterialToDraw(), GetNode()->LocalToWorld());
  }
}

void MeshRenderer::Describe(Fields& fields) {
  Renderer::Describe(fields);
  fields("mesh", m_mesh);
}

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> sprite) { Change(m_sprite, std::move(sprite)); }

void SpriteRenderer::SetColor(Color color) { Change(m_color, color); }

void SpriteRenderer::Draw(DrawPass& pass) {
  if (!m_sprite) return;
  UiBatch batch = pass.NewBatch();
  batch.SetTransform(GetNode()->LocalToWorld());
  batch.SetMaterial(SharedMaterial());
  batch.AddQuad(m_sprite->LocalBounds(), m_color, m_sprite->texture, m_sprite->Uv());
  pass.DrawBatch(batch);
}

void SpriteRenderer::Describe(Fields& fields) {
  Renderer::Describe(fields);
  fields("sprite", m_sprite)("color", m_color);
}

}  // namespace dotloom
