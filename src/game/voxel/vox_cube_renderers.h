// Draws a model's cubes: one instanced renderer for each camera that shows them, so that a camera draws the whole
// model in one call. The scene and the magnifier show numbered cubes that take on colour; the preview shot and the
// win screen's replay show plain coloured or grey cubes. Only cubes with a side open to the air are drawn.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/scene/node.h"
#include "game/voxel/vox_cube_item.h"

namespace dotloom {

class Material;
class MeshRenderer;
class Texture;

class VoxCubeRenderers : public Component, public VoxCubeLooks {
 public:
  enum View { kScene, kLoupe, kSave, kVideo, kViews };
  static constexpr int kAtlasSide = 5;  // Numbers 0 to 24.
  static constexpr char kNumberShader[] = "voxel/cube_number";
  static constexpr char kColorShader[] = "voxel/cube_color";

  // Gives every cube that can be seen its place in the renderers' lists.
  void Build(std::vector<VoxCubeItem>& cubes);
  void Update(const VoxCubeItem& cube) override;
  // How far the uncoloured cubes are lightened: 0 in the overview, 1 at the closest zoom.
  void SetGray(float z);
  float Gray() const { return m_gray; }
  int DrawnCubes() const { return m_drawn; }
  // One atlas of the numbers 0 to 24 in a 5 x 5 grid, number n in column n / 5, row n % 5, rows bottom first.
  static std::shared_ptr<Texture> NumberAtlas();

  // scene, loupe, save, video
  void Describe(Fields& fields) override;

 private:
  void OnCreate() override;
  MeshInstance InstanceOf(const VoxCubeItem& cube, View view) const;

  std::array<Handle<MeshRenderer>, kViews> m_renderers;
  std::array<std::vector<MeshInstance>, kViews> m_instances;
  std::shared_ptr<Material> m_numberMaterial;
  bool m_built = false;
  int m_drawn = 0;
  float m_gray = 0;
};

}  // namespace dotloom
