#include "engine/render/instance_merge.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace dotloom {
namespace {

// The bit of a face by its normal, as MeshInstance::data.z and the vertex stage number them; -1 for a normal that
// lies along no axis.
int FaceOf(Vec3 n) {
  if (std::abs(n.x) > 0.5f) return n.x > 0 ? 0 : 1;
  if (std::abs(n.y) > 0.5f) return n.y > 0 ? 2 : 3;
  if (std::abs(n.z) > 0.5f) return n.z > 0 ? 4 : 5;
  return -1;
}

// More touched or loose copies than this, and the mesh is made again rather than patched.
size_t MostPatched(size_t copies) { return std::max<size_t>(256, copies / 8); }
size_t MostLoose(size_t copies) { return std::max<size_t>(64, copies / 32); }

}  // namespace

void InstanceMerge::Touch(size_t index) {
  if (!m_valid) return;
  if (index >= m_isTouched.size()) m_isTouched.resize(index + 1);
  if (m_isTouched[index]) return;
  m_isTouched[index] = true;
  m_touched.push_back(static_cast<uint32_t>(index));
}

bool InstanceMerge::ReadMesh(const Mesh& mesh) {
  for (MeshFace& face : m_meshFaces) face = {};
  m_meshFaceBits = 0;
  m_reach = Vec3(0);
  const std::vector<MeshVertex>& vertices = mesh.Vertices();
  const std::vector<uint32_t>& indices = mesh.Indices();
  if (indices.size() % 3 != 0) return false;
  std::array<std::vector<int32_t>, kFaces> local;
  for (auto& list : local) list.assign(vertices.size(), -1);
  for (size_t first = 0; first < indices.size(); first += 3) {
    const int face = FaceOf(vertices[indices[first]].normal);
    if (face < 0) return false;
    MeshFace& into = m_meshFaces[face];
    std::array<Vec3, 3> triangle;
    for (size_t corner = 0; corner < 3; ++corner) {
      const uint32_t index = indices[first + corner];
      // The vertex stage leaves out a face by each corner's own normal: a triangle whose corners disagree could be
      // left out in part.
      if (FaceOf(vertices[index].normal) != face) return false;
      triangle[corner] = vertices[index].position;
      if (local[face][index] < 0) {
        local[face][index] = static_cast<int32_t>(into.vertices.size());
        into.vertices.push_back(index);
      }
      into.indices.push_back(static_cast<uint32_t>(local[face][index]));
    }
    if (into.triangles.empty()) {
      into.axis = face / 2;
      into.plane = triangle[0][into.axis];
    }
    into.triangles.push_back(triangle);
    m_meshFaceBits |= 1 << face;
  }
  for (const MeshVertex& vertex : vertices) m_reach = glm::max(m_reach, glm::abs(vertex.position));
  m_mesh = &mesh;
  return true;
}

int InstanceMerge::ShownFaces(const MeshInstance& instance) const {
  if (!(instance.scale > 0)) return 0;
  const int covered = static_cast<int>(instance.data.z + 0.5f);
  return ~covered & m_meshFaceBits;
}

bool InstanceMerge::FitsMerged(size_t index, const MeshInstance& instance) const {
  if (instance.scale == 0) return true;  // It draws nothing, wherever its corners lie.
  const MeshInstance& made = m_made[index];
  return made.scale > 0 && instance.scale == made.scale && instance.position == made.position &&
         (ShownFaces(instance) & ~m_madeFaces[index]) == 0;
}

void InstanceMerge::Make(std::span<const MeshInstance> items) {
  const size_t count = items.size();
  m_made.assign(items.begin(), items.end());
  m_firstCorner.assign(count, {-1, -1, -1, -1, -1, -1});
  m_madeFaces.assign(count, 0);
  m_isLoose.assign(count, false);
  m_looseCount = 0;
  m_touched.clear();
  m_isTouched.assign(count, false);

  struct Entry {
    float plane;
    uint32_t copy;
  };
  std::array<std::vector<Entry>, kFaces> entries;
  for (size_t copy = 0; copy < count; ++copy) {
    const MeshInstance& instance = items[copy];
    if (instance.scale == 0) continue;
    if (!(instance.scale > 0)) {
      m_isLoose[copy] = true;
      ++m_looseCount;
      continue;
    }
    const int faces = ShownFaces(instance);
    m_madeFaces[copy] = static_cast<uint8_t>(faces);
    for (int face = 0; face < kFaces; ++face) {
      if (!((faces >> face) & 1)) continue;
      const MeshFace& mesh = m_meshFaces[face];
      entries[face].push_back(
          {instance.position[mesh.axis] + instance.scale * mesh.plane, static_cast<uint32_t>(copy)});
    }
  }

  // Along each axis, the faces towards its positive end and then those towards its negative end, each from the
  // far plane at the positive end down: a camera at any point along the axis faces the last planes of the first
  // side and the first of the second, which lie together.
  size_t corners = 0, indices = 0;
  for (int face = 0; face < kFaces; ++face) {
    std::ranges::sort(entries[face], [](const Entry& a, const Entry& b) {
      return a.plane != b.plane ? a.plane > b.plane : a.copy < b.copy;
    });
    corners += entries[face].size() * m_meshFaces[face].vertices.size();
    indices += entries[face].size() * m_meshFaces[face].indices.size();
  }
  m_vertices.clear();
  m_vertices.reserve(corners);
  m_indices.clear();
  m_indices.reserve(indices);
  for (auto& runs : m_runs) runs.clear();
  for (int face = 0; face < kFaces; ++face) {
    const MeshFace& mesh = m_meshFaces[face];
    std::vector<Run>& runs = m_runs[mesh.axis];
    bool open = false;
    float plane = 0;
    for (const Entry& entry : entries[face]) {
      const MeshInstance& instance = items[entry.copy];
      if (!open || entry.plane != plane) {
        runs.push_back(
            {m_indices.size(), 0, face, {instance.position, instance.position, instance.scale, instance.scale}});
        open = true;
        plane = entry.plane;
      }
      Run& run = runs.back();
      run.bounds.min = glm::min(run.bounds.min, instance.position);
      run.bounds.max = glm::max(run.bounds.max, instance.position);
      run.bounds.minScale = std::min(run.bounds.minScale, instance.scale);
      run.bounds.maxScale = std::max(run.bounds.maxScale, instance.scale);
      const auto first = static_cast<uint32_t>(m_vertices.size());
      m_firstCorner[entry.copy][face] = static_cast<int32_t>(first);
      for (const uint32_t vertex : mesh.vertices) m_vertices.push_back({m_mesh->Vertices()[vertex], instance});
      for (const uint32_t index : mesh.indices) m_indices.push_back(first + index);
      run.indexCount += mesh.indices.size();
    }
  }

  GatherLoose(items);
}

void InstanceMerge::GatherLoose(std::span<const MeshInstance> items) {
  std::vector<MeshInstance> loose;
  loose.reserve(m_looseCount);
  for (size_t copy = 0; copy < items.size(); ++copy) {
    if (m_isLoose[copy]) loose.push_back(items[copy]);
  }
  m_loose = MeshInstances(std::move(loose));
}

bool InstanceMerge::Prepare(const Mesh& mesh, std::span<const MeshInstance> items) {
  m_remade = false;
  m_patches.clear();
  m_patched.clear();
  m_patchedInstances = 0;
  if (m_valid && (m_mesh != &mesh || m_made.size() != items.size() || m_touched.size() > MostPatched(items.size())))
    m_valid = false;
  if (!m_valid) {
    if (!ReadMesh(mesh)) return false;
    Make(items);
    m_valid = m_remade = true;
    return true;
  }
  if (m_touched.empty()) return true;

  bool looseChanged = false;
  for (const uint32_t copy : m_touched) {
    m_isTouched[copy] = false;
    const MeshInstance& instance = items[copy];
    const bool loose = !FitsMerged(copy, instance);
    looseChanged |= loose || m_isLoose[copy];
    if (loose != m_isLoose[copy]) {
      m_isLoose[copy] = loose;
      m_looseCount += loose ? 1 : static_cast<size_t>(-1);
    }
    if (m_madeFaces[copy] == 0) continue;
    // A loose copy's corners all go to its place, where they make no triangle.
    MeshInstance written = instance;
    if (loose) written.scale = 0;
    ++m_patchedInstances;
    for (int face = 0; face < kFaces; ++face) {
      if (!((m_madeFaces[copy] >> face) & 1)) continue;
      const std::vector<uint32_t>& corners = m_meshFaces[face].vertices;
      m_patches.push_back({static_cast<size_t>(m_firstCorner[copy][face]), corners.size(), m_patched.size()});
      for (const uint32_t vertex : corners) m_patched.push_back({mesh.Vertices()[vertex], written});
    }
  }
  m_touched.clear();
  if (m_looseCount > MostLoose(items.size())) {
    Make(items);
    m_patches.clear();
    m_patched.clear();
    m_remade = true;
    return true;
  }
  if (looseChanged) GatherLoose(items);
  return true;
}

void InstanceMerge::Sent() {
  m_vertices = {};
  m_indices = {};
  m_patches.clear();
  m_patched.clear();
}

}  // namespace dotloom
