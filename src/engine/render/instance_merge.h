// The copies of a small mesh laid out as one mesh of the faces they show, for MeshInstances::SetMerged. A software
// renderer pays a fixed cost for every copy of an instanced draw; one mesh of many faces costs it only their
// corners. The faces are sorted by axis, by the side they face and by the plane they lie in, so that the faces
// that some copy may turn towards the camera lie together and a draw for each axis reaches them all.
#pragma once

#include <array>
#include <cstdint>
#include <future>
#include <memory>
#include <span>
#include <vector>

#include "engine/render/gpu_slot.h"
#include "engine/render/mesh.h"

namespace dotloom {

// A corner of a copy: the mesh's vertex and the copy's entry, which the vertex stage reads as it reads a copy's.
struct MergedVertex {
  MeshVertex vertex;
  MeshInstance instance;
};

class InstanceMerge {
 public:
  static constexpr int kFaces = 6;  // By the bits of the faces' normals, as MeshInstance::data.z has them.

  // Faces of one axis that face one side and lie in one plane: seen from a camera, all of them face it or none.
  struct Run {
    size_t firstIndex = 0, indexCount = 0;
    int face = 0;
    MeshInstances::Bounds bounds;
  };

  // A copy's entry changed since the last draw.
  void Touch(size_t index);
  // Makes the mesh again at the next draw; one on its way from a worker still comes unless the mesh changed.
  void Invalidate(bool meshChanged);
  // From this many copies the mesh is made on a worker, and until it comes they are drawn one by one.
  static constexpr size_t kMadeOnAWorker = 4096;
  // Brings the merged mesh up to the copies before a draw: answers false for a mesh that cannot be merged, whose
  // triangles do not each face along an axis, or while a worker makes it, and the copies are then drawn one by one.
  // After this, Vertices() holds the whole mesh when it was made again and Patches() the corners to send again
  // otherwise.
  bool Prepare(const Mesh& mesh, std::span<const MeshInstance> items);

  // Whether Prepare made the mesh again; the indices and every vertex must then be sent.
  bool Remade() const { return m_remade; }
  std::span<const MergedVertex> Vertices() const { return m_vertices; }
  std::span<const uint32_t> Indices() const { return m_indices; }
  struct Patch {
    size_t firstVertex;
    size_t count;
    size_t firstPatched;  // In PatchedVertices().
  };
  std::span<const Patch> Patches() const { return m_patches; }
  std::span<const MergedVertex> PatchedVertices() const { return m_patched; }
  // Drops what was sent.
  void Sent();

  // The runs of each axis in the order of the indices; lists 3 to 5 hold those of axes 0 to 2 that look onto air
  // closed in on every side, edges and corners too, by copies at full size.
  static constexpr int kRunLists = 6;
  std::span<const Run> Runs(int list) const { return m_runs[list]; }
  // Whether the faces onto closed-in air are hidden from a camera that has every copy wholly between its clip planes,
  // when the copies are drawn opaque, writing depth and showing their fronts: the copies lie on a grid of the mesh's
  // size, each as it was when the mesh was made, and every face onto the outside air is drawn. Air closed in can then
  // only be seen from within, past a face that lies before it.
  bool ClosedInHidden() const { return m_onGrid && m_looseCount == 0 && m_changedSolids == 0; }
  // The box that the copies fill, for ClosedInHidden.
  Vec3 SolidMin() const { return m_solidMin; }
  Vec3 SolidMax() const { return m_solidMax; }
  // The triangles of the mesh's face with that bit, for deciding whether a run can show.
  std::span<const std::array<Vec3, 3>> FaceTriangles(int face) const { return m_meshFaces[face].triangles; }
  // How far the mesh's vertices reach from its origin at scale 1.
  Vec3 Reach() const { return m_reach; }
  // Copies that left the merged mesh, drawn one by one: moved, resized, or showing a face that they did not show
  // when it was made.
  MeshInstances& Loose() { return m_loose; }
  size_t PatchedInstances() const { return m_patchedInstances; }
  // The copies that have corners in the mesh, all of which are sent when it is made again.
  size_t MeshedInstances() const { return m_meshedInstances; }

  GpuSlot& Gpu() { return m_gpu; }

 private:
  struct MeshFace {
    std::vector<uint32_t> vertices;  // The mesh's vertices that its triangles use.
    std::vector<uint32_t> indices;   // Into those.
    std::vector<std::array<Vec3, 3>> triangles;
    int axis = 0;
    float plane = 0;  // Where it lies along its axis.
  };

  bool ReadMesh(const Mesh& mesh);
  void Make(std::span<const MeshInstance> items);
  void GatherLoose(std::span<const MeshInstance> items);
  void StartMaking(const Mesh& mesh, std::span<const MeshInstance> items);
  void Adopt(InstanceMerge&& made, const Mesh& mesh);
  int ShownFaces(const MeshInstance& instance) const;
  bool FitsMerged(size_t index, const MeshInstance& instance) const;
  // Finds the faces that look onto closed-in air, by copy, and what ClosedInHidden needs.
  void FindClosedIn(std::span<const MeshInstance> items, std::vector<uint8_t>& closedFaces);
  bool SolidAsMade(size_t index, const MeshInstance& instance) const;
  // Orders the patches by where they go and joins those that meet, the corners of copies that lie side by side in
  // the mesh, so that the device takes them in fewer calls.
  void JoinPatches();

  bool m_valid = false;
  bool m_remade = false;
  const Mesh* m_mesh = nullptr;
  std::array<MeshFace, kFaces> m_meshFaces;
  int m_meshFaceBits = 0;
  Vec3 m_reach{0};

  // By copy, as the mesh was made: where and how large it was, and where its faces' corners lie.
  std::vector<MeshInstance> m_made;
  std::vector<std::array<int32_t, kFaces>> m_firstCorner;  // -1 for a face that is not in the mesh.
  std::vector<uint8_t> m_madeFaces;
  std::vector<bool> m_isLoose;
  size_t m_looseCount = 0;
  size_t m_meshedInstances = 0;

  std::vector<uint32_t> m_touched;
  std::vector<bool> m_isTouched;

  std::vector<MergedVertex> m_vertices;
  std::vector<uint32_t> m_indices;
  std::array<std::vector<Run>, kRunLists> m_runs;
  bool m_onGrid = false;
  std::vector<uint8_t> m_outsideFaces;  // By copy: its faces onto the outside air, or 0 for one that fills no cell.
  std::vector<bool> m_solidChanged;
  size_t m_changedSolids = 0;
  Vec3 m_solidMin{0}, m_solidMax{0};
  std::vector<Patch> m_patches;
  std::vector<MergedVertex> m_patched;
  size_t m_patchedInstances = 0;

  MeshInstances m_loose;
  std::future<std::unique_ptr<InstanceMerge>> m_making;
  GpuSlot m_gpu;
};

}  // namespace dotloom
