// Draws a model's cubes: one instanced renderer for each camera that shows them, so that a camera draws the whole
// model in one call. The scene and the magnifier show numbered cubes that take on colour; the preview shot and the
// win screen's replay show plain coloured or grey cubes. Only cubes with a side open to the air are drawn, and in the
// scene and the magnifier a face that lies against a neighbour drawn at full size, or against a buried cube while
// the model is whole, is left out.
#pragma once

#include <array>
#include <memory>
#include <optional>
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
  int DrawnCubes() const { return m_drawn; }
  // The renderer of the preview shot's view.
  Handle<MeshRenderer> SaveRenderer() const { return m_renderers[kSave]; }
  // While held, the preview shot's view keeps its copies as they stand, for a shot drawn over several frames; what
  // changes meanwhile reaches it once it is let go.
  void HoldSaveView(bool held);
  // One atlas of the numbers 0 to 24 in a 5 x 5 grid, number n in column n / 5, row n % 5, rows bottom first.
  static std::shared_ptr<Texture> NumberAtlas();

  // scene, loupe, save, video
  void Describe(Fields& fields) override;

 private:
  void OnCreate() override;
  MeshInstance InstanceOf(const VoxCubeItem& cube, View view) const;
  // The faces of the cube in that slot that a neighbour covers, as the bits that the vertex stage reads.
  float CoveredFaces(int slot) const;
  void SetCovers(int slot, bool covers);
  void UpdateCoveredFaces(int slot);
  // The faces that the scene's copy in that slot shows, as the bits of the covered faces have them.
  int ShownFaces(int slot) const;
  // Gives the slots again so that cubes open across one axis only lie together, and hands those groups to the
  // numbered views, which then draw only those faces for them.
  void GroupSlots(std::vector<VoxCubeItem>& cubes);
  // Brings the group of that slot to the faces its cubes now show.
  void NoteShownFaces(int slot);
  void SendGroups();

  static constexpr int kFaces = 6;  // +x, -x, +y, -y, +z, -z, as the bits of the covered faces.
  static constexpr int kNoNeighbour = -1, kBuriedNeighbour = -2;

  std::array<Handle<MeshRenderer>, kViews> m_renderers;
  std::array<std::vector<MeshInstance>, kViews> m_instances;
  std::vector<std::array<int, kFaces>> m_neighbours;  // By slot: the neighbour's slot across each face, or none.
  std::vector<bool> m_covers;  // By slot: the cube is drawn whole, so a face against it cannot be seen.
  // Drawn cubes that do not fill their place. While there is one the model can be seen into, as while the win
  // screen builds it up, and the faces against its buried cubes are drawn too.
  int m_openCubes = 0;
  static constexpr int kAxisGroups = 3;  // Open across x only, y only, z only; the slots after them show any face.
  std::array<size_t, kAxisGroups> m_groupEnds{};
  std::array<int, kAxisGroups> m_groupFaces{};
  std::array<std::array<int, kFaces>, kAxisGroups> m_groupFaceCounts{};  // How many of its cubes show each face.
  std::vector<int> m_shownFaces;                                         // By slot: the faces counted for it.
  std::shared_ptr<Material> m_numberMaterial;
  std::shared_ptr<Material> m_smallFacesMaterial;  // The same look while no face is large enough for its number.
  bool m_saveHeld = false;
  std::vector<int> m_saveChanged;  // The slots whose save copy changed while the view was held.
  bool m_saveRebuilt = false;      // The model was built again while it was held.
  bool m_built = false;
  int m_drawn = 0;
};

}  // namespace dotloom
