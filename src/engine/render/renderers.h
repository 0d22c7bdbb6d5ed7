// Components that show a mesh or a sprite in the world.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/render/draw_pass.h"
#include "engine/render/drawable.h"
#include "engine/render/mesh.h"
#include "engine/render/render_assets.h"

namespace dotloom {

DOTLOOM_FIELD_TYPE(std::shared_ptr<Mesh>)  // "quad" or "cube"

// Something drawn with one material; without one, as by a new "unlit" material.
class Renderer : public Drawable {
 public:
  const std::shared_ptr<Material>& SharedMaterial() const { return m_material; }
  // A material that only this renderer uses: the first call copies the shared one.
  const std::shared_ptr<Material>& OwnMaterial();
  void SetMaterial(std::shared_ptr<Material> material);

  int RenderQueue() const override { return MaterialToDraw().RenderQueue(); }
  void Describe(Fields& fields) override;  // material

 protected:
  const Material& MaterialToDraw() const;

 private:
  std::shared_ptr<Material> m_material;
  bool m_ownsMaterial = false;
};

class MeshRenderer final : public Renderer {
 public:
  const std::shared_ptr<Mesh>& GetMesh() const { return m_mesh; }
  void SetMesh(std::shared_ptr<Mesh> mesh);
  // From now on draws a copy of the mesh for each instance, placed in the node's space.
  void SetInstances(std::vector<MeshInstance> instances);
  void SetInstance(size_t index, const MeshInstance& instance);
  // Which faces the copies show, group by group; a copy in a group must show no other face.
  void SetInstanceGroups(std::vector<MeshInstances::Group> groups);
  // Draws the instances, these and any set later, as one mesh (MeshInstances::SetMerged).
  void MergeInstances(bool merged);
  // Where the mesh can change a pixel at all: rectangles of the node's plane (z = 0) that do not overlap. Seen square
  // on, it is then drawn only over their bounds on the surface, a pixel where its centre lies within one of them; a
  // material that leaves a pixel as it is where it shows nothing looks the same, for less. Seen at a slant, and
  // without them (as at first), it is drawn whole. Not for instances.
  void SetShownAreas(std::optional<std::vector<Rect>> areas);
  // A material that draws the instances as the renderer's own does wherever a pixel's 1 / max(fwidth(uv.x),
  // fwidth(uv.y)) is at most PIXELS (how a shader measures a face's size on the screen), for less: drawn in its place
  // while the camera can show no pixel of any copy larger. Null for none.
  void SetSmallMaterial(std::shared_ptr<Material> material, float pixels);
  size_t InstanceCount() const { return m_instances ? m_instances->Items().size() : 0; }
  // Draws only these copies of the instances, one by one, as their share of the whole list's draw: a draw too long
  // for one frame, made over several into a target that keeps what they drew. All of them again with none.
  void DrawOnlyCopies(std::optional<DrawPass::CopyRange> copies) { m_onlyCopies = copies; }

  void Draw(DrawPass& pass) override;
  void Describe(Fields& fields) override;  // mesh

 private:
  std::shared_ptr<Mesh> m_mesh;
  std::optional<MeshInstances> m_instances;
  bool m_mergeInstances = false;
  std::optional<std::vector<Rect>> m_shownAreas;
  std::vector<Rect> m_drawnAreas;  // Those of the last draw on its surface, kept for their storage.
  std::shared_ptr<Material> m_smallMaterial;
  float m_smallPixels = 0;
  std::optional<DrawPass::CopyRange> m_onlyCopies;
};

class SpriteRenderer final : public Renderer {
 public:
  const std::shared_ptr<Sprite>& GetSprite() const { return m_sprite; }
  Color GetColor() const { return m_color; }
  void SetSprite(std::shared_ptr<Sprite> sprite);
  void SetColor(Color color);

  void Draw(DrawPass& pass) override;
  void Describe(Fields& fields) override;  // sprite, color

 private:
  std::shared_ptr<Sprite> m_sprite;
  Color m_color = Color::White();
};

}  // namespace dotloom
