// Triangles for a MeshRenderer. They are uploaded when next drawn after a change.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "base/color.h"
#include "base/math.h"
#include "engine/render/gpu_slot.h"

namespace dotloom {

class InstanceMerge;

struct MeshVertex {
  Vec3 position;
  Vec2 uv;
  Color32 color{255, 255, 255, 255};
  Vec3 normal{0, 0, -1};
  Vec2 uv2;
};

// One of many copies of a mesh that are drawn in a single call.
struct MeshInstance {
  Vec3 position;
  float scale = 1;
  Color32 color{255, 255, 255, 255};  // Multiplies the vertex colours.
  // Reaches the shader as v_instance. Its z leaves out the faces of the mesh whose bits it holds, by their normals:
  // +x 1, -x 2, +y 4, -y 8, +z 16, -z 32, for a copy whose neighbours cover them.
  Vec4 data;
};

// The copies of a mesh that one renderer draws. They stay on the graphics device between frames: a change sends only
// the entries from the first one changed to the last, and a new list is sent whole.
class MeshInstances {
 public:
  explicit MeshInstances(std::vector<MeshInstance> items = {});
  MeshInstances(MeshInstances&&) noexcept;
  MeshInstances& operator=(MeshInstances&&) noexcept;
  ~MeshInstances();

  // A box around every copy's position, and the range of their scales. A change may widen it, never narrow it, so
  // that a copy may lie well inside.
  struct Bounds {
    Vec3 min{0}, max{0};
    float minScale = 0, maxScale = 0;
  };

  // Copies that lie together in the list and show only some faces of the mesh, by the bits of the faces' normals
  // as MeshInstance::data.z has them. The groups follow one another from the list's start; copies past the last
  // group show every face.
  struct Group {
    size_t end = 0;
    int faces = kAllFaces;
  };
  static constexpr int kAllFaces = 63;

  std::span<const MeshInstance> Items() const { return m_items; }
  const Bounds& Extent() const { return m_bounds; }
  std::span<const Group> Groups() const { return m_groups; }
  void SetGroups(std::vector<Group> groups) { m_groups = std::move(groups); }
  // Throws std::out_of_range for an index past the end.
  void Set(size_t index, const MeshInstance& instance);
  // Draws the copies as one mesh of the faces that they show (instance_merge.h) rather than copy by copy, which a
  // software renderer does at a fixed cost for each: for many copies of a small mesh whose triangles each face along
  // an axis. The groups then go unused. A mesh of another kind is drawn copy by copy.
  void SetMerged(bool merged);
  InstanceMerge* Merge() const { return m_merge.get(); }

 private:
  friend class GpuGeometry;

  void Widen(const MeshInstance& instance);

  std::vector<MeshInstance> m_items;
  Bounds m_bounds;
  std::vector<Group> m_groups;
  std::unique_ptr<InstanceMerge> m_merge;
  bool m_sendAll = true;
  size_t m_changedFirst = 0;  // The entries not yet sent lie in [first, end).
  size_t m_changedEnd = 0;
  GpuSlot m_gpu;
};

class Mesh {
 public:
  // Facing -z, with the whole texture on it.
  static std::shared_ptr<Mesh> Quad(const Rect& rect = {-1, -1, 2, 2}, const Rect& uv = {0, 0, 1, 1});
  // Of side 1 around the origin, with the whole texture on each face.
  static std::shared_ptr<Mesh> Cube();

  const std::vector<MeshVertex>& Vertices() const { return m_vertices; }
  const std::vector<uint32_t>& Indices() const { return m_indices; }
  // Three indices a triangle, clockwise when seen from the front. Throws std::out_of_range for one that names no
  // vertex.
  void Set(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices);
  void AddQuad(const Rect& rect, const Rect& uv, Color32 color = {255, 255, 255, 255});
  void SetVertex(size_t index, const MeshVertex& vertex);
  void Clear() { Set({}, {}); }

 private:
  friend class DrawPass;

  void MarkChanged();

  std::vector<MeshVertex> m_vertices;
  std::vector<uint32_t> m_indices;
  mutable bool m_changed = true;
  mutable GpuSlot m_gpu;
};

}  // namespace dotloom
