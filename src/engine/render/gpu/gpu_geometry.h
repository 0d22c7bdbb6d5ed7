// Vertex buffers: one for each mesh and each renderer's instances, kept between frames, and one that is refilled for
// each UI batch.
#pragma once

#include <span>

#include "engine/render/gpu/gl.h"
#include "engine/render/mesh.h"
#include "engine/render/ui_batch.h"

namespace dotloom {

class InstanceMerge;

class GpuGeometry {
 public:
  GpuGeometry();
  ~GpuGeometry();
  GpuGeometry(const GpuGeometry&) = delete;
  GpuGeometry& operator=(const GpuGeometry&) = delete;

  static void BindMesh(const Mesh& mesh, GpuSlot& slot, bool changed);
  // The bound mesh draws these indices in place of its own until UseMeshIndices; they are sent only when they
  // differ from the last ones.
  void UseOtherIndices(std::span<const uint32_t> indices);
  static void UseMeshIndices(GpuSlot& slot);
  // The triangles of its calls lie one after another.
  void BindBatch(const UiBatch& batch);

  // To and from the bound mesh. Sends only what changed since the instances were last attached, and answers how
  // many entries that was.
  static size_t AttachInstances(MeshInstances& instances);
  static void DetachInstances();
  // The attached instances are read from that entry on.
  static void StartInstancesAt(MeshInstances& instances, size_t first);

  // Whether the merged mesh of those copies is on this device.
  static bool HasMerged(InstanceMerge& merge);
  // Sends the merged mesh as InstanceMerge::Prepare left it, whole or in part, and binds it with its indices.
  static void BindMerged(InstanceMerge& merge);

 private:
  GLuint m_batchLayout = 0;
  GLuint m_batchBuffer = 0;
  GLuint m_otherIndices = 0;
  std::vector<uint32_t> m_otherIndicesSent;
  std::vector<UiBatch::Vertex> m_staging;
};

}  // namespace dotloom
