/*
 * Builds meshes and keeps the lists of their copies, noting what has changed since it was last
 * sent. Changes to a list widen its bounds and its range of unsent entries, and tell the merged
 * mesh if there is one. Changes to a mesh end in MarkChanged, which asks for one redraw however
 * many follow before the flag is cleared.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <stdexcept>

#include "engine/render/instance_merge.h"
#include "engine/scene/world.h"

namespace dotloom {

MeshInstances::MeshInstances(std::vector<MeshInstance> items) : m_items(std::move(items)) {
  if (m_items.empty()) return;
  const MeshInstance& first = m_items.front();
  // Starts from a real copy; the default box would pull the origin and a scale of 0 into the
  // bounds.
  m_bounds = {first.position, first.position, first.scale, first.scale};
  for (const MeshInstance& instance : m_items) Widen(instance);
}

// Defaulted here, where InstanceMerge is a complete type, as the unique_ptr to it needs for
// deleting.
MeshInstances::MeshInstances(MeshInstances&&) noexcept = default;
MeshInstances& MeshInstances::operator=(MeshInstances&&) noexcept = default;
MeshInstances::~MeshInstances() = default;

void MeshInstances::SetMerged(bool merged) {
  if (merged == (m_merge != nullptr)) return;
  m_merge = merged ? std::make_unique<InstanceMerge>() : nullptr;
}

void MeshInstances::Widen(const MeshInstance& instance) {
  m_bounds.min = glm::min(m_bounds.min, instance.position);
  m_bounds.max = glm::max(m_bounds.max, instance.position);
  m_bounds.minScale = std::min(m_bounds.minScale, instance.scale);
  m_bounds.maxScale = std::max(m_bounds.maxScale, instance.scale);
}

void MeshInstances::Set(size_t index, const MeshInstance& instance) {
  // Throws before the bounds or the range have changed.
  m_items.at(index) = instance;
  Widen(instance);
  if (m_merge) m_merge->Touch(index);
  // Equal ends mean that nothing waits. Set(5) and then Set(2) give [2, 6), so entries 3 and 4 go
  // along unchanged.
  if (m_changedFirst == m_changedEnd) {
    m_changedFirst = index;
    m_changedEnd = index + 1;
  } else {
    m_changedFirst = std::min(m_changedFirst, index);
    m_changedEnd = std::max(m_changedEnd, index + 1);
  }
}

std::shared_ptr<Mesh> Mesh::Quad(const Rect& rect, const Rect& uv) {
  auto mesh = std::make_shared<Mesh>();
  mesh->AddQuad(rect, uv);
  return mesh;
}

std::shared_ptr<Mesh> Mesh::Cube() {
  // The turns that take the front face to each of the six.
  const Vec3 turns[] = {{0, 0, 0}, {0, 90, 0}, {0, 180, 0}, {0, 270, 0}, {90, 0, 0}, {270, 0, 0}};
  auto mesh = std::make_shared<Mesh>();
  for (const Vec3& turn : turns) {
    const size_t first = mesh->m_vertices.size();
    mesh->AddQuad({-1, -1, 2, 2}, {0, 0, 1, 1});
    const Quat rotation = FromEuler(turn);
    for (MeshVertex& vertex : std::span(mesh->m_vertices).subspan(first)) {
      // The quad lies at z 0, so adding its normal moves it to the front of a cube of side 2: (-1,
      // -1, 0) becomes (-1, -1, -1). Rounding clears the rotation's small errors and must come
      // before the halving, since it would spoil coordinates of 0.5.
      vertex.position = glm::round(rotation * (vertex.position + vertex.normal)) / 2.0f;
      vertex.normal = glm::round(rotation * vertex.normal);
    }
  }
  return mesh;
}

void Mesh::Set(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices) {
  // Checked before anything is replaced, so the old mesh survives a throw.
  if (std::ranges::any_of(indices, [&](uint32_t index) { return index >= vertices.size(); })) {
    throw std::out_of_range("A mesh's index names no vertex");
  }
  m_vertices = std::move(vertices);
  m_indices = std::move(indices);
  MarkChanged();
}

void Mesh::AddQuad(const Rect& rect, const Rect& uv, Color32 color) {
  const auto first = static_cast<uint32_t>(m_vertices.size());
  for (const Vec2& corner : {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)}) {
    MeshVertex& vertex = m_vertices.emplace_back();
    vertex.position = Vec3(rect.Min() + rect.Size() * corner, 0);
    vertex.uv = uv.Min() + uv.Size() * corner;
    vertex.color = color;
  }
  // The corners run bottom left, bottom right, top left, top right, and both triangles go
  // clockwise seen from -z. A second quad in a mesh gets 4, 7, 5, 6, 7, 4.
  for (const uint32_t corner : {0, 3, 1, 2, 3, 0}) m_indices.push_back(first + corner);
  MarkChanged();
}

void Mesh::SetVertex(size_t index, const MeshVertex& vertex) {
  m_vertices.at(index) = vertex;
  MarkChanged();
}

void Mesh::MarkChanged() {
  // While a change is waiting, the mesh is either off the screen or already due to be drawn again.
  if (!std::exchange(m_changed, true)) World::RequestRedraw();
}

}  // namespace dotloom
