// One camera's view, or the overlay, being drawn onto a surface: what a Drawable draws with.
#pragma once

#include <optional>
#include <span>

#include "engine/render/mesh.h"
#include "engine/render/ui_batch.h"

namespace dotloom {

class Camera;
class GpuState;
class InstanceMerge;
struct ShaderVariant;

// The part of the bound framebuffer that stands for the screen or for a target texture.
struct Surface {
  Vec2i origin;
  Vec2i size;
  // The depth buffer is neither cleared nor tested until something writes to it, which most frames never do.
  bool depthInUse = false;
  // Only this part of the surface is drawn, in its pixels; absent for the whole.
  std::optional<Rect> clip;
  bool window = false;  // The surface is the window's.
};

class DrawPass {
 public:
  // Without a camera, the overlay's.
  DrawPass(GpuState& gpu, Surface& surface, const Camera* camera);

  void ClearColor(Color color);
  void DrawMesh(const Mesh& mesh, const Material& material, const Mat4& localToWorld);
  // The triangles of the mesh's indices from firstIndex on, indexCount of them, which must lie within its indices.
  void DrawMeshPart(const Mesh& mesh, const Material& material, const Mat4& localToWorld, size_t firstIndex,
                    size_t indexCount);
  // Several such parts, each a first index and a count, with the material set up once for all of them.
  void DrawMeshParts(const Mesh& mesh, const Material& material, const Mat4& localToWorld,
                     std::span<const std::pair<size_t, size_t>> parts);
  // The whole mesh, drawn only within each of these areas of the surface, in its pixels, with the material set up
  // once: there its pixels are those of a plain draw, and elsewhere it draws nothing.
  void DrawMeshWithin(const Mesh& mesh, const Material& material, const Mat4& localToWorld,
                      std::span<const Rect> areas);
  // A material that draws as another does wherever a pixel's 1 / max(fwidth(uv.x), fwidth(uv.y)) is at most PIXELS,
  // for less.
  struct SmallFaces {
    const Material* material = nullptr;
    float pixels = 0;
  };
  // The copies of a list from its first to before its end, in its order.
  struct CopyRange {
    size_t first = 0, end = 0;
  };
  // Sends what changed of the instances since they were last drawn, and draws them in one call; the faces that can
  // show no pixel larger than SMALL allows are drawn with its material. With ONLY, just those copies, one by one as
  // when they are not merged, with the same triangles as the whole list would draw.
  void DrawInstances(const Mesh& mesh, const Material& material, const Mat4& localToWorld, MeshInstances& instances,
                     const SmallFaces* small = nullptr, const CopyRange* only = nullptr);
  // The largest 1 / max(fwidth(uv.x), fwidth(uv.y)) that a pixel of the mesh's triangles facing along FACES (by the
  // bits of MeshInstance::data.z) can have in a copy within those bounds; infinite when that is not bounded, as with
  // a copy behind the camera.
  float MostPixelsPerUv(const Mat4& localToWorld, const Mesh& mesh, const MeshInstances::Bounds& bounds,
                        int faces = MeshInstances::kAllFaces) const;
  UiBatch NewBatch() const;
  void DrawBatch(const UiBatch& batch);

  const Mat4& ViewMatrix() const { return m_view; }
  // From the world to the clip space of the whole surface, and the part of the surface that the pass draws on, in
  // its pixels: what a drawable needs to work out which of its parts are in view and how large they are.
  const Mat4& WorldToClip() const { return m_worldToClip; }
  Vec2i SurfaceSize() const { return m_surface.size; }
  const Rect& VisiblePixels() const { return m_visible; }

 private:
  bool BeginMesh(const Mesh& mesh, const Material& material, const Mat4& localToWorld);
  void DrawMerged(const Mesh& mesh, const Material& material, const Mat4& localToWorld, InstanceMerge& merge,
                  const MeshInstances::Bounds& bounds, const SmallFaces* small);
  void DrawCopies(const Mesh& mesh, const Material& whole, const Mat4& localToWorld, MeshInstances& instances,
                  const SmallFaces* small, const CopyRange* only = nullptr);
  const Material& MaterialFor(const Material& material, const SmallFaces* small, const Mesh& mesh,
                              const Mat4& localToWorld, const MeshInstances::Bounds& bounds, int faces) const;
  static bool KeepTrianglesShownByAny(const Mesh& mesh, const MeshInstances::Bounds& bounds, const Mat4& toClip,
                                      bool cullFront, bool mirrored, std::vector<uint32_t>& kept);
  bool UseMaterial(const Material& material, const ShaderVariant& variant, const Mat4& localToWorld);
  void UseDepth(DepthMode mode);
  void Scissor(const Rect& area) const;
  void Count(size_t vertices);

  GpuState& m_gpu;
  Surface& m_surface;
  Rect m_visible;
  Mat4 m_view;
  Mat4 m_worldToClip;
  std::vector<uint32_t> m_shownIndices;
  std::vector<uint32_t> m_groupIndices;
};

}  // namespace dotloom
