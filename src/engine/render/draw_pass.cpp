#include "engine/render/draw_pass.h"

#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>

#include "engine/render/camera.h"
#include "engine/render/gpu/gpu_state.h"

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

}  // namespace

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
  if (firstIndex > mesh.Indices().size() || indexCount > mesh.Indices().size() - firstIndex)
    throw std::out_of_range("The part of the mesh to draw lies outside its indices");
  if (indexCount == 0 || !BeginMesh(mesh, material, localToWorld)) return;
  // The bound index buffer's offset travels as a pointer.
  const void* offset =
      reinterpret_cast<const void*>(firstIndex * sizeof(uint32_t));  // NOLINT(performance-no-int-to-ptr)
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT, offset);
  Count(indexCount);
}

void DrawPass::DrawInstances(const Mesh& mesh, const Material& material, const Mat4& localToWorld,
                             MeshInstances& instances) {
  const size_t count = instances.Items().size();
  if (count == 0 || !BeginMesh(mesh, material, localToWorld)) return;
  m_gpu.stats.uploadedInstances += static_cast<int64_t>(GpuGeometry::AttachInstances(instances));
  glDrawElementsInstanced(GL_TRIANGLES, mesh.Indices().size(), GL_UNSIGNED_INT, nullptr, count);
  GpuGeometry::DetachInstances();
  Count(mesh.Indices().size() * count);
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
