/*
 * Keeps the GPU's copies of meshes, batches, instance lists and merged instances, and binds them
 * for drawing. A mesh or a merge has its own vertex array, made on first use and refilled only
 * where needed, while batches share one. Instances and other indices go into whichever array is
 * bound, so the mesh must be bound first; DetachInstances and UseMeshIndices then put its array
 * back for plain draws.
 */
#include "engine/render/gpu/gpu_geometry.h"

#include <algorithm>
#include <cstddef>

#include "engine/render/instance_merge.h"

namespace dotloom {
namespace {

// As numbered in shaders/common/vertex.glsl.
enum Location : GLuint {
  kPosition,
  kUv,
  kColor,
  kNormal,
  kUv2,
  kBox,
  kRadii,
  kEdge,
  kInstancePlace,
  kInstanceColor,
  kInstanceData
};

struct Attribute {
  Location location;
  int count;
  size_t offset;
  // Any type other than GL_FLOAT is read as normalized, so a color byte of 255 reaches the shader
  // as 1.0.
  GLenum type = GL_FLOAT;
};

constexpr Attribute kMeshAttributes[] = {{kPosition, 3, offsetof(MeshVertex, position)},
                                         {kUv, 2, offsetof(MeshVertex, uv)},
                                         {kColor, 4, offsetof(MeshVertex, color), GL_UNSIGNED_BYTE},
                                         {kNormal, 3, offsetof(MeshVertex, normal)},
                                         {kUv2, 2, offsetof(MeshVertex, uv2)}};
constexpr Attribute kBatchAttributes[] = {{kPosition, 3, offsetof(UiBatch::Vertex, position)},
                                          {kUv, 2, offsetof(UiBatch::Vertex, uv)},
                                          {kColor, 4, offsetof(UiBatch::Vertex, color), GL_UNSIGNED_BYTE},
                                          {kBox, 4, offsetof(UiBatch::Vertex, box)},
                                          {kRadii, 4, offsetof(UiBatch::Vertex, radii)},
                                          {kEdge, 2, offsetof(UiBatch::Vertex, edge)}};
constexpr Attribute kInstanceAttributes[] = {{kInstancePlace, 4, offsetof(MeshInstance, position)},
                                             {kInstanceColor, 4, offsetof(MeshInstance, color), GL_UNSIGNED_BYTE},
                                             {kInstanceData, 4, offsetof(MeshInstance, data)}};
// The place is read as four floats from the position on, so the scale must follow directly to
// arrive as the fourth.
static_assert(offsetof(MeshInstance, scale) == offsetof(MeshInstance, position) + sizeof(Vec3));

// Records the layout in the bound vertex array, along with the buffer. Divisor 0 advances per
// vertex and 1 per instance; start is where the described struct lies within a larger one.
void DescribeBuffer(GLuint buffer, std::span<const Attribute> attributes, size_t stride, GLuint divisor = 0,
                    size_t start = 0) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  for (const Attribute& attribute : attributes) {
    glEnableVertexAttribArray(attribute.location);
    // The API takes the offset into the bound buffer as a pointer.
    const size_t at = start + attribute.offset;
    const void* offset = reinterpret_cast<const void*>(at);  // NOLINT(performance-no-int-to-ptr)
    glVertexAttribPointer(attribute.location, attribute.count, attribute.type, attribute.type != GL_FLOAT, stride,
                          offset);
    glVertexAttribDivisor(attribute.location, divisor);
  }
}

template <class Range>
void FillBuffer(GLenum kind, GLuint buffer, const Range& items, GLenum usage) {
  // Binding an index buffer also changes the bound vertex array, so the right array must be bound
  // before this.
  glBindBuffer(kind, buffer);
  glBufferData(kind, std::span(items).size_bytes(), items.data(), usage);
}

// What the vertex stage reads where no buffer feeds it. Drawing from a buffer may spoil these.
void SetNeutralValues() {
  // Together the instance values stand for one white copy at the origin with scale 1.
  glVertexAttrib3f(kNormal, 0, 0, -1);
  glVertexAttrib2f(kUv2, 0, 0);
  glVertexAttrib4f(kInstancePlace, 0, 0, 0, 1);
  glVertexAttrib4f(kInstanceColor, 1, 1, 1, 1);
  glVertexAttrib4f(kInstanceData, 0, 0, 0, 0);
}

// A vertex array of its own over a buffer of vertices and one of indices, bound as it is made.
class GlArrays : public GpuObject {
 public:
  GlArrays() {
    glGenVertexArrays(1, &layout);
    glGenBuffers(1, &vertices);
    glGenBuffers(1, &indices);
    // Bound here so that the derived constructors, which run next, describe their attributes into
    // this array.
    glBindVertexArray(layout);
  }
  ~GlArrays() override {
    // The names mean something only to the device that made them; on another, the same numbers
    // could name other objects.
    if (!BelongsToCurrentDevice()) return;
    glDeleteVertexArrays(1, &layout);
    glDeleteBuffers(1, &vertices);
    glDeleteBuffers(1, &indices);
  }

  GLuint layout = 0, vertices = 0, indices = 0;
};

class GlMesh final : public GlArrays {
 public:
  GlMesh() { DescribeBuffer(vertices, kMeshAttributes, sizeof(MeshVertex)); }
};

// Each corner carries its copy's entry, read as a vertex attribute where an instanced draw reads it per copy.
class GlMerged final : public GlArrays {
 public:
  GlMerged() {
    DescribeBuffer(vertices, kMeshAttributes, sizeof(MergedVertex), 0, offsetof(MergedVertex, vertex));
    DescribeBuffer(vertices, kInstanceAttributes, sizeof(MergedVertex), 0, offsetof(MergedVertex, instance));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
  }
};

class GlBuffer final : public GpuObject {
 public:
  GlBuffer() { glGenBuffers(1, &buffer); }
  ~GlBuffer() override {
    if (BelongsToCurrentDevice()) glDeleteBuffers(1, &buffer);
  }

  GLuint buffer = 0;
};

}  // namespace

GpuGeometry::GpuGeometry() {
  glGenVertexArrays(1, &m_batchLayout);
  glGenBuffers(1, &m_batchBuffer);
  glGenBuffers(1, &m_otherIndices);
  glBindVertexArray(m_batchLayout);
  DescribeBuffer(m_batchBuffer, kBatchAttributes, sizeof(UiBatch::Vertex));
  SetNeutralValues();
}

GpuGeometry::~GpuGeometry() {
  glDeleteVertexArrays(1, &m_batchLayout);
  glDeleteBuffers(1, &m_batchBuffer);
  glDeleteBuffers(1, &m_otherIndices);
}

// Puts the shared index buffer in place of the bound array's own. It stays there until
// UseMeshIndices, because BindMesh does not rebind the indices of an unchanged mesh.
void GpuGeometry::UseOtherIndices(std::span<const uint32_t> indices) {
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_otherIndices);
  // Comparing with the list last sent saves an upload when the same indices are drawn again; the
  // binding above is needed either way.
  if (std::ranges::equal(indices, m_otherIndicesSent)) return;
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size_bytes(), indices.data(), GL_DYNAMIC_DRAW);
  m_otherIndicesSent.assign(indices.begin(), indices.end());
}

void GpuGeometry::UseMeshIndices(GpuSlot& slot) {
  if (const GlMesh* copy = slot.Get<GlMesh>()) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, copy->indices);
}

void GpuGeometry::BindMesh(const Mesh& mesh, GpuSlot& slot, bool changed) {
  const GlMesh* existing = slot.Get<GlMesh>();
  const GlMesh& copy = existing ? *existing : slot.Make<GlMesh>();
  glBindVertexArray(copy.layout);
  // A new copy has a layout but no data, so it is filled even when the mesh is not marked as
  // changed.
  if (existing && !changed) return;
  FillBuffer(GL_ARRAY_BUFFER, copy.vertices, mesh.Vertices(), GL_STATIC_DRAW);
  FillBuffer(GL_ELEMENT_ARRAY_BUFFER, copy.indices, mesh.Indices(), GL_STATIC_DRAW);
}

void GpuGeometry::BindBatch(const UiBatch& batch) {
  m_staging.clear();
  // The calls' vertices are joined in order, so each call begins where the one before ended: calls
  // of 6 and 3 vertices take 0 to 5 and 6 to 8.
  for (const UiBatch::Call& call : batch.Calls()) {
    m_staging.insert(m_staging.end(), call.triangles.begin(), call.triangles.end());
  }
  glBindVertexArray(m_batchLayout);
  FillBuffer(GL_ARRAY_BUFFER, m_batchBuffer, m_staging, GL_STREAM_DRAW);
  SetNeutralValues();
}

// Uploads what changed and feeds the instances to the bound vertex array, one entry per copy.
// Returns how many entries were sent, 0 when nothing changed.
size_t GpuGeometry::AttachInstances(MeshInstances& instances) {
  const GlBuffer* existing = instances.m_gpu.Get<GlBuffer>();
  const GlBuffer& copy = existing ? *existing : instances.m_gpu.Make<GlBuffer>();
  const std::span<const MeshInstance> items = instances.Items();
  size_t sent = 0;
  if (!existing || instances.m_sendAll) {
    FillBuffer(GL_ARRAY_BUFFER, copy.buffer, items, GL_DYNAMIC_DRAW);
    sent = items.size();
  } else if (instances.m_changedFirst < instances.m_changedEnd) {
    // The range excludes its end: first 10 and end 14 send the four entries 10 to 13, written over
    // the same places in the buffer.
    const std::span<const MeshInstance> changed =
        items.subspan(instances.m_changedFirst, instances.m_changedEnd - instances.m_changedFirst);
    glBindBuffer(GL_ARRAY_BUFFER, copy.buffer);
    glBufferSubData(GL_ARRAY_BUFFER, instances.m_changedFirst * sizeof(MeshInstance), changed.size_bytes(),
                    changed.data());
    sent = changed.size();
  }
  instances.m_sendAll = false;
  instances.m_changedFirst = instances.m_changedEnd = 0;
  DescribeBuffer(copy.buffer, kInstanceAttributes, sizeof(MeshInstance), 1);
  return sent;
}

// Makes a draw's instance 0 read the entry at first, as OpenGL ES 3.0 draw calls take no first
// instance. With first 3, each offset grows by three entries. Relies on AttachInstances having
// enabled the attributes.
void GpuGeometry::StartInstancesAt(MeshInstances& instances, size_t first) {
  const GlBuffer* copy = instances.m_gpu.Get<GlBuffer>();
  if (!copy) return;
  glBindBuffer(GL_ARRAY_BUFFER, copy->buffer);
  for (const Attribute& attribute : kInstanceAttributes) {
    // The API takes the offset into the bound buffer as a pointer.
    const size_t at = attribute.offset + first * sizeof(MeshInstance);
    const void* offset = reinterpret_cast<const void*>(at);  // NOLINT(performance-no-int-to-ptr)
    glVertexAttribPointer(attribute.location, attribute.count, attribute.type, attribute.type != GL_FLOAT,
                          sizeof(MeshInstance), offset);
  }
}

bool GpuGeometry::HasMerged(InstanceMerge& merge) { return merge.Gpu().Get<GlMerged>() != nullptr; }

void GpuGeometry::BindMerged(InstanceMerge& merge) {
  const GlMerged* existing = merge.Gpu().Get<GlMerged>();
  const GlMerged& copy = existing ? *existing : merge.Gpu().Make<GlMerged>();
  glBindVertexArray(copy.layout);
  // Remade vertices may differ in number, so both buffers are replaced; patches overwrite vertices
  // in place and leave the indices alone.
  if (merge.Remade() || !existing) {
    FillBuffer(GL_ARRAY_BUFFER, copy.vertices, merge.Vertices(), GL_DYNAMIC_DRAW);
    FillBuffer(GL_ELEMENT_ARRAY_BUFFER, copy.indices, merge.Indices(), GL_STATIC_DRAW);
  } else if (!merge.Patches().empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, copy.vertices);
    const std::span<const MergedVertex> patched = merge.PatchedVertices();
    for (const InstanceMerge::Patch& patch : merge.Patches()) {
      glBufferSubData(GL_ARRAY_BUFFER, patch.firstVertex * sizeof(MergedVertex), patch.count * sizeof(MergedVertex),
                      patched.data() + patch.firstPatched);
    }
  }
  merge.Sent();
}

void GpuGeometry::DetachInstances() {
  // The vertex array remembers which attributes are enabled, so if these stayed on, a later plain
  // draw of the mesh would still read the instance buffer.
  for (const Attribute& attribute : kInstanceAttributes) glDisableVertexAttribArray(attribute.location);
  SetNeutralValues();
}

}  // namespace dotloom
