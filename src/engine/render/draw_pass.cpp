#include "engine/render/draw_pass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <stdexcept>

#include "engine/render/camera.h"
#include "engine/render/gpu/gpu_state.h"
#include "engine/render/instance_merge.h"
#include "engine/render/shader.h"

namespace dotloom {
namespace {

// From a viewport's clip space to that of the whole target. GL's own viewport is limited in how far it may overhang.
Mat4 ViewportToTarget(const Rect& viewport) {
  return glm::scale(glm::translate(Mat4(), Vec3(viewport.Center() * 2.0f - 1.0f, 0)), Vec3(viewport.Size(), 1));
}

void UseBlend(BlendMode mode) {
  SetEnabled(GL_BLEND, mode != BlendMode::Off);
  switch (mode) {
    case BlendMode::Alpha:
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Additive: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE); break;
    case BlendMode::Multiply: glBlendFuncSeparate(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE); break;
    case BlendMode::Off: break;
  }
}

void UseCull(CullMode mode, bool mirrored) {
  SetEnabled(GL_CULL_FACE, mode != CullMode::Off);
  glFrontFace(mirrored ? GL_CCW : GL_CW);
  glCullFace(mode == CullMode::Front ? GL_FRONT : GL_BACK);
}

ShaderVariant VariantFor(const UiBatch::State& state, Vec2 origin) {
  ShaderVariant variant;
  variant.mainTexture = state.texture.get();
  variant.shaped = state.shaped;
  const auto& [inner, outer] = state.clip.round;
  if (inner.rect.IsEmpty()) return variant;

  const auto boxOf = [&](const Rect& rect) { return Vec4(origin + rect.Center(), rect.Size() / 2.0f); };
  // With a single rounded clip, the second is a box too large to cut anything.
  const Vec4 everywhere(0, 0, Texture::kMaxSide, Texture::kMaxSide);
  variant.clips = {{boxOf(inner.rect), outer.rect.IsEmpty() ? everywhere : boxOf(outer.rect)},
                   {inner.radius, outer.radius}};
  return variant;
}

// The bit of a face by its normal, as MeshInstance::data.z and the vertex stage number them.
int FaceBit(Vec3 n) {
  const int face = std::abs(n.x) > 0.5f   ? (n.x > 0 ? 0 : 1)
                   : std::abs(n.y) > 0.5f ? (n.y > 0 ? 2 : 3)
                                          : (n.z > 0 ? 4 : 5);
  return 1 << face;
}

// Whether the triangle A, B, C of the mesh faces the side that is culled in every copy that the bounds allow.
// Clip space's x, y and w of a copy's corners give the sign of its area on the screen, det[xyw(a) xyw(b) xyw(c)],
// while every w is positive. A copy's corner is s * a + p, so that determinant is s^2 times s * det[A B C] plus
// terms linear in p: its sign over the bounds is settled at their corners.
bool CulledInEveryCopy(const Mat4& toClip, const std::array<Vec3, 3>& triangle, const MeshInstances::Bounds& bounds,
                       bool cullFront, bool mirrored) {
  const auto xyw = [&](Vec3 point, float w) {
    const Vec4 clip = toClip * Vec4(point, w);
    return glm::dvec3(clip.x, clip.y, clip.w);
  };
  const glm::dvec3 a = xyw(triangle[0], 0), b = xyw(triangle[1], 0), c = xyw(triangle[2], 0);
  const double whole = glm::determinant(glm::dmat3(a, b, c));
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 place((corner & 1) ? bounds.max.x : bounds.min.x, (corner & 2) ? bounds.max.y : bounds.min.y,
                     (corner & 4) ? bounds.max.z : bounds.min.z);
    const glm::dvec3 u = xyw(place, 1);
    const double placed = glm::determinant(glm::dmat3(u, b, c)) + glm::determinant(glm::dmat3(a, u, c)) +
                          glm::determinant(glm::dmat3(a, b, u));
    for (const double scale : {double(bounds.minScale), double(bounds.maxScale)}) {
      const double area = scale * whole + placed;
      const double margin = 1e-6 * (std::abs(scale * whole) + std::abs(placed));
      if (std::abs(area) <= margin) return false;
      // Wound clockwise on the screen, a triangle faces the front, or counterclockwise when the node is mirrored.
      const bool front = mirrored ? area > 0 : area < 0;
      if (front != cullFront) return false;
    }
  }
  return true;
}

// Whether the whole box lies before the camera and between its near and far planes.
bool WithinClipPlanes(const Mat4& toClip, Vec3 min, Vec3 max) {
  constexpr float kMargin = 1e-4f;
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 point((corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y, (corner & 4) ? max.z : min.z);
    const Vec4 clip = toClip * Vec4(point, 1);
    if (!(clip.w > 0) || std::abs(clip.z) >= clip.w * (1 - kMargin)) return false;
  }
  return true;
}

// Whether a copy in the run may turn one of its face's triangles towards the camera: every copy must lie wholly
// before the camera for any of them to be left out.
bool RunMayShow(const InstanceMerge& merge, const InstanceMerge::Run& run, const Mat4& toClip, bool cullFront,
                bool mirrored) {
  const MeshInstances::Bounds& bounds = run.bounds;
  const Vec3 reach = merge.Reach() * std::max(std::abs(bounds.minScale), std::abs(bounds.maxScale));
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 point((corner & 1) ? bounds.max.x + reach.x : bounds.min.x - reach.x,
                     (corner & 2) ? bounds.max.y + reach.y : bounds.min.y - reach.y,
                     (corner & 4) ? bounds.max.z + reach.z : bounds.min.z - reach.z);
    if ((toClip * Vec4(point, 1)).w <= 0) return true;
  }
  for (const std::array<Vec3, 3>& triangle : merge.FaceTriangles(run.face)) {
    if (!CulledInEveryCopy(toClip, triangle, bounds, cullFront, mirrored)) return true;
  }
  return false;
}

// The largest singular value of the 2 x 3 matrix of rows A and B: the most that it stretches a vector.
double LargestStretch(glm::dvec3 a, glm::dvec3 b) {
  const double aa = glm::dot(a, a), bb = glm::dot(b, b), ab = glm::dot(a, b), half = (aa - bb) / 2;
  return std::sqrt((aa + bb) / 2 + std::sqrt(half * half + ab * ab));
}

}  // namespace

float DrawPass::MostPixelsPerUv(const Mat4& localToWorld, const Mesh& mesh, const MeshInstances::Bounds& bounds,
                                int faces) const {
  constexpr float kUnbounded = std::numeric_limits<float>::infinity();
  // The renderer takes a derivative between neighbouring pixels, in floats, and in perspective at a point between
  // them that may lie a pixel outside the copy and the visible pixels: it differs from the slope by far less.
  constexpr double kPadding = 1.01, kHelperPixels = 2;
  const double scale = std::max(std::abs(bounds.minScale), std::abs(bounds.maxScale));
  const std::vector<MeshVertex>& vertices = mesh.Vertices();
  const std::vector<uint32_t>& indices = mesh.Indices();
  const glm::dmat4 toClip(m_worldToClip * localToWorld);
  const glm::dvec2 half = glm::dvec2(m_surface.size) / 2.0;
  const auto row = [&](int i) { return glm::dvec3(toClip[0][i], toClip[1][i], toClip[2][i]); };
  const bool affine = row(3) == glm::dvec3(0) && toClip[3][3] > 0;
  double most = 0;
  if (affine) {
    // Each triangle's uv is an affine function of the pixel, the same in every copy at one scale: its derivatives
    // are those of the shader, exactly.
    const glm::dvec3 toX = row(0) * (half.x * scale / toClip[3][3]), toY = row(1) * (half.y * scale / toClip[3][3]);
    for (size_t first = 0; first + 2 < indices.size(); first += 3) {
      const MeshVertex &a = vertices[indices[first]], &b = vertices[indices[first + 1]],
                       &c = vertices[indices[first + 2]];
      const glm::dvec3 e1 = glm::dvec3(b.position - a.position), e2 = glm::dvec3(c.position - a.position);
      const glm::dvec2 s1(glm::dot(toX, e1), glm::dot(toY, e1)), s2(glm::dot(toX, e2), glm::dot(toY, e2));
      const double det = s1.x * s2.y - s1.y * s2.x;
      if (det == 0) continue;  // Seen edge on, it covers no pixel.
      const glm::dvec2 du(b.uv.x - a.uv.x, c.uv.x - a.uv.x), dv(b.uv.y - a.uv.y, c.uv.y - a.uv.y);
      // The gradient g of u on the screen solves g . s1 = du.x, g . s2 = du.y.
      const auto gradient = [&](glm::dvec2 d) {
        return glm::dvec2(d.x * s2.y - d.y * s1.y, d.y * s1.x - d.x * s2.x) / det;
      };
      const glm::dvec2 gu = gradient(du), gv = gradient(dv);
      const double widest = std::max(std::abs(gu.x) + std::abs(gu.y), std::abs(gv.x) + std::abs(gv.y));
      most = std::max(most, widest > 0 ? 1 / widest : std::numeric_limits<double>::infinity());
    }
  } else {
    // In perspective, bound how far a pixel moves for a step in the mesh's space: p = half * xy / w from the
    // surface's centre moves by (half * dxy - p * dw) / w, with w no less than its least over the copies' box.
    Vec3 reach(0);
    for (const MeshVertex& vertex : vertices) reach = glm::max(reach, glm::abs(vertex.position));
    double nearest = std::numeric_limits<double>::infinity();
    for (int corner = 0; corner < 8; ++corner) {
      const glm::dvec3 point((corner & 1) ? bounds.max.x + reach.x * scale : bounds.min.x - reach.x * scale,
                             (corner & 2) ? bounds.max.y + reach.y * scale : bounds.min.y - reach.y * scale,
                             (corner & 4) ? bounds.max.z + reach.z * scale : bounds.min.z - reach.z * scale);
      nearest = std::min(nearest, (toClip * glm::dvec4(point, 1)).w);
    }
    if (!(nearest > 0)) return kUnbounded;
    const Rect& visible = m_visible;
    double farthest = 0;  // From the centre, of any pixel whose derivatives are taken.
    for (const Vec2& corner :
         {visible.Min(), visible.Max(), Vec2(visible.Min().x, visible.Max().y), Vec2(visible.Max().x, visible.Min().y)})
      farthest = std::max(farthest, glm::length(glm::dvec2(corner) - half));
    farthest += kHelperPixels;
    const double stretch =
        scale * (LargestStretch(row(0) * half.x, row(1) * half.y) + farthest * glm::length(row(3))) / nearest;
    // A pixel's 1 / fwidth of u is at most stretch over the gradient of u along the triangle, in the mesh's space.
    for (size_t first = 0; first + 2 < indices.size(); first += 3) {
      const MeshVertex &a = vertices[indices[first]], &b = vertices[indices[first + 1]],
                       &c = vertices[indices[first + 2]];
      const glm::dvec3 e1 = glm::dvec3(b.position - a.position), e2 = glm::dvec3(c.position - a.position);
      const double g11 = glm::dot(e1, e1), g12 = glm::dot(e1, e2), g22 = glm::dot(e2, e2);
      const double gram = g11 * g22 - g12 * g12;
      if (!(gram > 0)) continue;
      const auto along = [&](double d1, double d2) {  // |gradient|^2 = d^T Gram^-1 d
        return (d1 * d1 * g22 - 2 * d1 * d2 * g12 + d2 * d2 * g11) / gram;
      };
      const double steepest =
          std::sqrt(std::max(along(b.uv.x - a.uv.x, c.uv.x - a.uv.x), along(b.uv.y - a.uv.y, c.uv.y - a.uv.y)));
      most = std::max(most, steepest > 0 ? stretch / steepest : std::numeric_limits<double>::infinity());
    }
  }
  most *= kPadding;
  return std::isfinite(most) ? static_cast<float>(most) : kUnbounded;
}

// Leaves out the triangles of a small mesh that every copy would cull, seen from this camera: a model of many cubes
// seen from outside shows at most three sides of each. Only while the whole of every copy lies before the camera.
// Answers whether any was left out, with the rest in KEPT.
bool DrawPass::KeepTrianglesShownByAny(const Mesh& mesh, const MeshInstances::Bounds& bounds, const Mat4& toClip,
                                       bool cullFront, bool mirrored, std::vector<uint32_t>& kept) {
  constexpr size_t kMostIndices = 96;
  const std::vector<uint32_t>& indices = mesh.Indices();
  if (indices.size() > kMostIndices || indices.size() % 3 != 0) return false;
  Vec3 reach(0);
  for (const MeshVertex& vertex : mesh.Vertices()) reach = glm::max(reach, glm::abs(vertex.position));
  reach *= std::max(std::abs(bounds.minScale), std::abs(bounds.maxScale));
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 point((corner & 1) ? bounds.max.x + reach.x : bounds.min.x - reach.x,
                     (corner & 2) ? bounds.max.y + reach.y : bounds.min.y - reach.y,
                     (corner & 4) ? bounds.max.z + reach.z : bounds.min.z - reach.z);
    if ((toClip * Vec4(point, 1)).w <= 0) return false;
  }
  kept.clear();
  for (size_t first = 0; first < indices.size(); first += 3) {
    const std::array<Vec3, 3> triangle = {mesh.Vertices()[indices[first]].position,
                                          mesh.Vertices()[indices[first + 1]].position,
                                          mesh.Vertices()[indices[first + 2]].position};
    if (CulledInEveryCopy(toClip, triangle, bounds, cullFront, mirrored)) continue;
    kept.insert(kept.end(), indices.begin() + first, indices.begin() + first + 3);
  }
  return kept.size() < indices.size();
}

DrawPass::DrawPass(GpuState& gpu, Surface& surface, const Camera* camera)
    : m_gpu(gpu), m_surface(surface), m_visible(Rect::FromCorners({}, surface.size)) {
  if (camera) {
    m_visible = m_visible.Intersection(camera->PixelViewport());
    m_view = camera->ViewMatrix();
    m_worldToClip = ViewportToTarget(camera->Viewport()) * camera->ProjectionMatrix() * m_view;
  } else {
    m_worldToClip = UiBatch(surface.size).WorldToClip();
  }
  if (!camera || camera->Clear() != CameraClear::Nothing) surface.depthInUse = false;
  glViewport(surface.origin.x, surface.origin.y, surface.size.x, surface.size.y);
}

void DrawPass::ClearColor(Color color) {
  Scissor(m_visible);
  glClearColor(color.r, color.g, color.b, color.a);
  glClear(GL_COLOR_BUFFER_BIT);
}

void DrawPass::DrawMesh(const Mesh& mesh, const Material& material, const Mat4& localToWorld) {
  DrawMeshPart(mesh, material, localToWorld, 0, mesh.Indices().size());
}

void DrawPass::DrawMeshPart(const Mesh& mesh, const Material& material, const Mat4& localToWorld, size_t firstIndex,
                            size_t indexCount) {
  const std::pair<size_t, size_t> part(firstIndex, indexCount);
  DrawMeshParts(mesh, material, localToWorld, {&part, 1});
}

void DrawPass::DrawMeshParts(const Mesh& mesh, const Material& material, const Mat4& localToWorld,
                             std::span<const std::pair<size_t, size_t>> parts) {
  size_t total = 0;
  for (const auto& [firstIndex, indexCount] : parts) {
    if (firstIndex > mesh.Indices().size() || indexCount > mesh.Indices().size() - firstIndex)
      throw std::out_of_range("The part of the mesh to draw lies outside its indices");
    total += indexCount;
  }
  if (total == 0 || !BeginMesh(mesh, material, localToWorld)) return;
  for (const auto& [firstIndex, indexCount] : parts) {
    if (indexCount == 0) continue;
    // The bound index buffer's offset travels as a pointer.
    const void* offset =
        reinterpret_cast<const void*>(firstIndex * sizeof(uint32_t));  // NOLINT(performance-no-int-to-ptr)
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT, offset);
    Count(indexCount);
  }
}

void DrawPass::DrawMeshWithin(const Mesh& mesh, const Material& material, const Mat4& localToWorld,
                              std::span<const Rect> areas) {
  if (areas.empty() || !BeginMesh(mesh, material, localToWorld)) return;
  const size_t indexCount = mesh.Indices().size();
  for (const Rect& area : areas) {
    const Rect within = m_visible.Intersection(area);
    if (within.IsEmpty()) continue;
    Scissor(within);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT, nullptr);
    Count(indexCount);
  }
}

void DrawPass::DrawInstances(const Mesh& mesh, const Material& material, const Mat4& localToWorld,
                             MeshInstances& instances, const SmallFaces* small, const CopyRange* only) {
  if (only) {
    DrawCopies(mesh, material, localToWorld, instances, small, only);
    return;
  }
  if (InstanceMerge* merge = instances.Merge(); merge && !instances.Items().empty()) {
    if (mesh.m_changed || !GpuGeometry::HasMerged(*merge)) merge->Invalidate(mesh.m_changed);
    if (merge->Prepare(mesh, instances.Items())) {
      DrawMerged(mesh, material, localToWorld, *merge, instances.Extent(), small);
      return;
    }
  }
  DrawCopies(mesh, material, localToWorld, instances, small);
}

const Material& DrawPass::MaterialFor(const Material& material, const SmallFaces* small, const Mesh& mesh,
                                      const Mat4& localToWorld, const MeshInstances::Bounds& bounds, int faces) const {
  // Both callers pass a material that outlives the draw, never a temporary.
  if (!small || !small->material) return material;  // NOLINT(bugprone-return-const-ref-from-parameter)
  return MostPixelsPerUv(localToWorld, mesh, bounds, faces) <= small->pixels ? *small->material : material;
}

// Each axis draws its faces from the first run that a camera may see to the last: those between face the camera or
// are culled by the renderer as they would be copy by copy. The faces onto closed-in air follow, unless they are
// hidden.
void DrawPass::DrawMerged(const Mesh& mesh, const Material& material, const Mat4& localToWorld, InstanceMerge& merge,
                          const MeshInstances::Bounds& bounds, const SmallFaces* small) {
  if (!BeginMesh(mesh, material, localToWorld)) return;
  const Material* used = &material;
  // The loose copies are counted as they are drawn, one by one.
  m_gpu.stats.uploadedInstances +=
      static_cast<int64_t>(merge.Remade() ? merge.MeshedInstances() : merge.PatchedInstances());
  GpuGeometry::BindMerged(merge);
  const Shader& shader = *material.GetShader();
  const CullMode cull = shader.Cull();
  const Mat4 toClip = m_worldToClip * localToWorld;
  const bool mirrored = glm::determinant(glm::mat3(localToWorld)) < 0;
  const bool hideClosedIn = shader.Depth() == DepthMode::Write && shader.Blend() == BlendMode::Off &&
                            cull != CullMode::Front && merge.ClosedInHidden() &&
                            WithinClipPlanes(toClip, merge.SolidMin(), merge.SolidMax());
  for (int list = 0; list < InstanceMerge::kRunLists; ++list) {
    if (list >= 3 && hideClosedIn) break;
    const std::span<const InstanceMerge::Run> runs = merge.Runs(list);
    size_t first = runs.size(), last = 0;
    for (size_t run = 0; run < runs.size(); ++run) {
      if (cull != CullMode::Off && !RunMayShow(merge, runs[run], toClip, cull == CullMode::Front, mirrored)) continue;
      first = std::min(first, run);
      last = run;
    }
    if (first == runs.size()) continue;
    // An axis's faces that can show no pixel larger than SMALL allows are drawn with its material.
    const int axis = list % 3;
    const Material& wanted = MaterialFor(material, small, mesh, localToWorld, bounds, 3 << (2 * axis));
    if (&wanted != used && UseMaterial(wanted, {}, localToWorld)) used = &wanted;
    const size_t begin = runs[first].firstIndex, end = runs[last].firstIndex + runs[last].indexCount;
    const void* offset = reinterpret_cast<const void*>(begin * sizeof(uint32_t));  // NOLINT(performance-no-int-to-ptr)
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(end - begin), GL_UNSIGNED_INT, offset);
    Count(end - begin);
  }
  MeshInstances& loose = merge.Loose();
  if (!loose.Items().empty()) DrawCopies(mesh, material, localToWorld, loose, small);
}

void DrawPass::DrawCopies(const Mesh& mesh, const Material& whole, const Mat4& localToWorld, MeshInstances& instances,
                          const SmallFaces* small, const CopyRange* only) {
  const size_t count = instances.Items().size();
  // The material and the triangles are chosen over the whole list, so that a range draws as its share of it.
  const size_t from = only ? std::min(only->first, count) : 0, to = only ? std::min(only->end, count) : count;
  if (from >= to) return;
  const Material& material =
      MaterialFor(whole, small, mesh, localToWorld, instances.Extent(), MeshInstances::kAllFaces);
  if (!BeginMesh(mesh, material, localToWorld)) return;
  m_gpu.stats.uploadedInstances += static_cast<int64_t>(GpuGeometry::AttachInstances(instances));
  const CullMode cull = material.GetShader()->Cull();
  const bool mirrored = glm::determinant(glm::mat3(localToWorld)) < 0;
  const bool fewer =
      cull != CullMode::Off && KeepTrianglesShownByAny(mesh, instances.Extent(), m_worldToClip * localToWorld,
                                                       cull == CullMode::Front, mirrored, m_shownIndices);
  const std::span<const MeshInstances::Group> groups = instances.Groups();
  if (groups.empty()) {
    if (fewer) m_gpu.geometry.UseOtherIndices(m_shownIndices);
    const size_t indexCount = fewer ? m_shownIndices.size() : mesh.Indices().size();
    if (from > 0) GpuGeometry::StartInstancesAt(instances, from);
    if (indexCount > 0) glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr, to - from);
    if (indexCount > 0) Count(indexCount * (to - from));
  } else {
    // Each group draws the triangles of its faces that some copy may show, from one list of them all.
    const std::vector<uint32_t>& shown = fewer ? m_shownIndices : mesh.Indices();
    struct Part {
      size_t first, end, firstIndex, indexCount;
    };
    std::vector<Part> parts;
    m_groupIndices.clear();
    size_t first = 0;
    const auto add = [&](size_t end, int faces) {
      end = std::min(end, count);
      if (end <= first) return;
      const size_t firstIndex = m_groupIndices.size();
      for (size_t corner = 0; corner + 2 < shown.size(); corner += 3) {
        if (faces & FaceBit(mesh.Vertices()[shown[corner]].normal)) {
          m_groupIndices.insert(m_groupIndices.end(), shown.begin() + corner, shown.begin() + corner + 3);
        }
      }
      parts.push_back({first, end, firstIndex, m_groupIndices.size() - firstIndex});
      first = end;
    };
    for (const MeshInstances::Group& group : groups) add(group.end, group.faces);
    add(count, MeshInstances::kAllFaces);
    m_gpu.geometry.UseOtherIndices(m_groupIndices);
    for (const Part& part : parts) {
      const size_t begin = std::max(part.first, from), end = std::min(part.end, to);
      if (part.indexCount == 0 || begin >= end) continue;
      GpuGeometry::StartInstancesAt(instances, begin);
      const size_t at = part.firstIndex * sizeof(uint32_t);
      const void* offset = reinterpret_cast<const void*>(at);  // NOLINT(performance-no-int-to-ptr)
      glDrawElementsInstanced(GL_TRIANGLES, part.indexCount, GL_UNSIGNED_INT, offset, end - begin);
      Count(part.indexCount * (end - begin));
    }
  }
  if (fewer || !groups.empty()) GpuGeometry::UseMeshIndices(mesh.m_gpu);
  GpuGeometry::DetachInstances();
}

UiBatch DrawPass::NewBatch() const {
  UiBatch batch =
      m_surface.clip ? UiBatch(m_surface.size, m_worldToClip, *m_surface.clip) : UiBatch(m_surface.size, m_worldToClip);
  if (m_surface.window) batch.NoteShownMaterials();
  return batch;
}

void DrawPass::DrawBatch(const UiBatch& batch) {
  if (batch.Calls().empty()) return;
  m_gpu.geometry.BindBatch(batch);
  size_t next = 0;
  for (const UiBatch::Call& call : batch.Calls()) {
    const UiBatch::State& state = call.state;
    const size_t first = std::exchange(next, next + call.triangles.size());
    const Material& material = state.material ? *state.material : Material::Plain();
    if (!UseMaterial(material, VariantFor(state, m_surface.origin), Mat4())) continue;
    if (state.opaque) UseBlend(BlendMode::Off);
    Scissor(m_visible.Intersection(state.clip.scissor));
    glDrawArrays(GL_TRIANGLES, first, call.triangles.size());
    Count(call.triangles.size());
  }
}

bool DrawPass::BeginMesh(const Mesh& mesh, const Material& material, const Mat4& localToWorld) {
  const bool changed = std::exchange(mesh.m_changed, false);
  GpuGeometry::BindMesh(mesh, mesh.m_gpu, changed);
  if (mesh.Indices().empty() || !UseMaterial(material, {}, localToWorld)) return false;
  Scissor(m_visible);
  return true;
}

bool DrawPass::UseMaterial(const Material& material, const ShaderVariant& variant, const Mat4& localToWorld) {
  const Shader& shader = *material.GetShader();
  if (!shader.FadeProperty().empty() && material.GetFloat(shader.FadeProperty()) == 0) return false;
  if (!m_gpu.programs.Use(material, variant, localToWorld, m_worldToClip)) return false;
  UseBlend(shader.Blend());
  UseCull(shader.Cull(), glm::determinant(glm::mat3(localToWorld)) < 0);
  UseDepth(shader.Depth());
  return true;
}

void DrawPass::UseDepth(DepthMode mode) {
  glDepthMask(mode == DepthMode::Write);
  if (mode == DepthMode::Write && !std::exchange(m_surface.depthInUse, true)) {
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  SetEnabled(GL_DEPTH_TEST, mode != DepthMode::Off && m_surface.depthInUse);
}

void DrawPass::Scissor(const Rect& wanted) const {
  const Rect area = m_surface.clip ? wanted.Intersection(*m_surface.clip) : wanted;
  const Vec2i min = glm::roundEven(area.Min());
  const Vec2i size = glm::max(Vec2i(glm::roundEven(area.Max())) - min, 0);
  glEnable(GL_SCISSOR_TEST);
  glScissor(m_surface.origin.x + min.x, m_surface.origin.y + min.y, size.x, size.y);
}

void DrawPass::Count(size_t vertices) {
  ++m_gpu.stats.drawCalls;
  m_gpu.stats.triangles += vertices / 3;
}

}  // namespace dotloom
