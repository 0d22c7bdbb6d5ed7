/*
 * Draws a node's mesh or sprite with its renderer's material, and asks for a redraw when a
 * property set here changes the picture. Simple properties go through Change, which ignores a
 * value equal to the present one. MeshRenderer::Draw chooses between instances, a mesh kept to the
 * areas that can show something, and the whole mesh. AreasOnSurface makes that second way possible
 * by turning areas of the node's plane into rectangles of surface pixels.
 */
#include "engine/render/renderers.h"

#include <cmath>
#include <span>

#include "engine/render/draw_pass.h"
#include "engine/scene/world.h"

namespace dotloom {
namespace {

// Shared pointers are compared by address, so a change made inside the same mesh, sprite or
// material asks for no redraw here.
template <class T>
void Change(T& member, T value) {
  if (member == value) return;
  member = std::move(value);
  World::RequestRedraw();
}

// Past this many areas in view, the draw covers all of them at once: a draw call costs more than the pixels it spares.
constexpr size_t kMostDrawnAreas = 24;
constexpr float kFlat = 1e-6f;

// The bounds on the surface, in its pixels, of the areas of the plane z = 0 that reach the visible pixels, into DRAWN.
// False unless the plane is seen square on, its axes along the surface's, where each area covers its bounds and
// areas that do not overlap have bounds that do not overlap, edges they share landing on the same pixels.
bool AreasOnSurface(const Mat4& toClip, Vec2i surfaceSize, const Rect& visible, std::span<const Rect> areas,
                    std::vector<Rect>& drawn) {
  const Mat4& m = toClip;
  // The first index is the column. The first two entries are zero when the plane is not turned or
  // sheared on the surface, which refuses a quarter turn too; the next two when w is the same all
  // over the plane. That w is then m[3][3], which must be positive for the division below; writing
  // the test as a negation also refuses NaN.
  if (std::abs(m[0][1]) > kFlat || std::abs(m[1][0]) > kFlat || std::abs(m[0][3]) > kFlat ||
      std::abs(m[1][3]) > kFlat || !(m[3][3] > 0))
    return false;
  drawn.clear();
  const Vec2 half = Vec2(surfaceSize) / 2.0f;
  const auto pixel = [&](Vec2 point) {
    const Vec4 clip = toClip * Vec4(point, 0, 1);
    // Clip space runs from -1 to 1: on a surface 540 pixels wide, x = -1 lands on 0, 0 on 270 and
    // 1 on 540.
    return (Vec2(clip) / clip.w + 1.0f) * half;
  };
  for (const Rect& area : areas) {
    const Vec2 one = pixel(area.Min()), other = pixel(area.Max());
    // A mirrored node or a flipped view swaps the corners, so they are put in order again.
    const Rect bounds = Rect::FromCorners(glm::min(one, other), glm::max(one, other));
    if (bounds.Overlaps(visible)) drawn.push_back(bounds);
  }
  // Only areas in view count here: 24 stay apart, and 25 become one rectangle around them all.
  if (drawn.size() > kMostDrawnAreas) {
    Vec2 low = drawn.front().Min(), high = drawn.front().Max();
    for (const Rect& bounds : drawn) {
      low = glm::min(low, bounds.Min());
      high = glm::max(high, bounds.Max());
    }
    drawn.assign(1, Rect::FromCorners(low, high));
  }
  return true;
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
  // The exchange sets the flag and yields its old value, so only the first call clones. Without a
  // material it clones the plain one.
  if (!std::exchange(m_ownsMaterial, true)) m_material = MaterialToDraw().Clone();
  return m_material;
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
  // Compared before Change overwrites the member. Another material ends the ownership, so the next
  // OwnMaterial copies it; setting the own one again keeps it.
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
  // The list is a new object, so the merging chosen earlier has to be passed on to it.
  m_instances->SetMerged(m_mergeInstances);
  World::RequestRedraw();
}

void MeshRenderer::MergeInstances(bool merged) {
  m_mergeInstances = merged;
  if (m_instances) m_instances->SetMerged(merged);
  World::RequestRedraw();
}

void MeshRenderer::SetInstance(size_t index, const MeshInstance& instance) {
  // Throws std::bad_optional_access unless SetInstances came first, as does SetInstanceGroups.
  m_instances.value().Set(index, instance);
  World::RequestRedraw();
}

void MeshRenderer::SetInstanceGroups(std::vector<MeshInstances::Group> groups) {
  m_instances.value().SetGroups(std::move(groups));
}

void MeshRenderer::SetShownAreas(std::optional<std::vector<Rect>> areas) { Change(m_shownAreas, std::move(areas)); }

void MeshRenderer::SetSmallMaterial(std::shared_ptr<Material> material, float pixels) {
  if (material == m_smallMaterial && pixels == m_smallPixels) return;
  m_smallMaterial = std::move(material);
  m_smallPixels = pixels;
  World::RequestRedraw();
}

void MeshRenderer::Draw(DrawPass& pass) {
  if (!m_mesh) return;
  // Once a list is set, even an empty one, the single mesh and its shown areas no longer count.
  if (m_instances) {
    const Mat4& localToWorld = GetNode()->LocalToWorld();
    const DrawPass::SmallFaces small{m_smallMaterial.get(), m_smallPixels};
    pass.DrawInstances(*m_mesh, MaterialToDraw(), localToWorld, *m_instances, m_smallMaterial ? &small : nullptr,
                       m_onlyCopies ? &*m_onlyCopies : nullptr);
  } else if (const Mat4& localToWorld = GetNode()->LocalToWorld();
             m_shownAreas && AreasOnSurface(pass.WorldToClip() * localToWorld, pass.SurfaceSize(), pass.VisiblePixels(),
                                            *m_shownAreas, m_drawnAreas)) {
    pass.DrawMeshWithin(*m_mesh, MaterialToDraw(), localToWorld, m_drawnAreas);
  } else {
    // Also the way when AreasOnSurface refuses the view; m_drawnAreas may then still hold an
    // earlier draw's rectangles and must not be used.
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
