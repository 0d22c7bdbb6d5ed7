// One cube of a 3D model: whether it is coloured right, wrong or not at all, how it answers a touch, and the four
// looks it shows: in the scene, in the magnifier, on the preview shot and in the win screen's replay.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "base/color.h"
#include "base/math.h"
#include "game/voxel/import/vox_model.h"

namespace dotloom {

class ColorSettings;
struct VoxCubeData;
class VoxCubeItem;

enum class VoxCubeItemStates { NotColored = 0, ColoredRight = 1, ColoredWrong = 2 };

// Where the cubes show themselves; told of every change of a cube's looks.
class VoxCubeLooks {
 public:
  virtual ~VoxCubeLooks() = default;
  virtual void Update(const VoxCubeItem& cube) = 0;
};

// What one view of a cube shows. In the scene and the magnifier, alpha is how much of the colour covers the grey.
struct VoxCubeLook {
  Color color;
  bool shown = true;
};

class VoxCubeItem {
 public:
  // Answers of TouchCubeItem.
  static constexpr int kUnchanged = -1;
  static constexpr int kRefused = 0;
  static constexpr int kColoredRight = 1;
  static constexpr int kEmptiedRight = 2;
  static constexpr int kEmptied = 3;

  static constexpr float kHighlightAlpha = 0.25f;
  static constexpr float kWrongAlpha = 0.5f;

  // As the importer worked it out. Throws std::invalid_argument without settings.
  void Init(const ColorSettings* settings, const VoxCubeData& data);
  void SetLooks(VoxCubeLooks* looks, int slot) {
    m_looks = looks;
    m_slot = slot;
  }

  int TouchCubeItem(bool isForceRight);
  void SetSuccessColorCube();
  void SetEmptyColorCube();
  int SetProgressForCube();
  void CheatTouchCubeItem();

  void SetHighLightColorByFaceCube(bool bulb);
  void UpdateRenderColor(std::optional<Color> color);
  void EnableVideoCube(bool value, bool completed);
  void SetVisible(bool visible);
  void SetScale(float scale);

  bool isColored = false;
  bool IsCubeBlocked = false;
  int ColorIndex = -1;
  VoxCubeItemStates State = VoxCubeItemStates::NotColored;

  Color GetColor() const { return m_color; }
  const std::optional<Color>& WrongColor() const { return m_wrongColor; }
  // The neighbours that exist, as places in the model's cube list.
  const std::vector<VoxCubeNeighbor>& Neighbors() const { return _neighbors; }
  int X() const { return m_position.x; }
  int Y() const { return m_position.y; }
  int Z() const { return m_position.z; }
  Vec3i GridPosition() const { return m_position; }
  Vec3 LocalPosition() const { return m_localPosition; }
  // Some of the 18 neighbours is missing: the renderers are on.
  bool RenderersActive() const { return m_renderersActive; }
  bool Visible() const { return m_visible; }
  float Scale() const { return m_scale; }
  int Slot() const { return m_slot; }
  // The atlas cell of the number: column floor(n / 5), row n mod 5, as texture offsets.
  Vec2 NumberOffset() const;

  const VoxCubeLook& SceneLook() const { return m_sceneLook; }
  const VoxCubeLook& SaveLook() const { return m_saveLook; }
  const VoxCubeLook& VideoLook() const { return m_videoLook; }

 private:
  Color ChosenColor() const;
  // The scene's colour for the cube, showing that colour (its own without one).
  Color RenderColor(std::optional<Color> color) const;
  void Changed() const {
    if (m_looks) m_looks->Update(*this);
  }

  const ColorSettings* _colorSettings = nullptr;
  bool _isBulbmode = true;
  Color m_color;
  std::optional<Color> m_wrongColor;
  std::vector<VoxCubeNeighbor> _neighbors;
  Vec3i m_position{0};
  Vec3 m_localPosition{0};
  bool m_renderersActive = true;
  bool m_visible = true;
  float m_scale = 1;
  VoxCubeLook m_sceneLook, m_saveLook, m_videoLook;
  VoxCubeLooks* m_looks = nullptr;
  int m_slot = -1;
};

}  // namespace dotloom
