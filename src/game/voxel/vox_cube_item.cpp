/*
 * Holds the colouring state of one cube and derives its looks from it. Touches, restored progress
 * and cheats all end in SetSuccessColorCube or SetEmptyColorCube, except a wrong colour, which
 * TouchCubeItem records itself. These set the state first and then call UpdateRenderColor, because
 * RenderColor reads that state to choose the alpha. Changes to a look are passed on through
 * Changed, which does nothing until SetLooks has given a receiver.
 */
#include "game/voxel/vox_cube_item.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "game/voxel/color_settings.h"
#include "game/voxel/import/loader_3d.h"

namespace dotloom {

namespace {

constexpr int kAtlasSide = 5;
constexpr float kAtlasCell = 1.0f / kAtlasSide;

}  // namespace

void VoxCubeItem::Init(const ColorSettings* settings, const VoxCubeData& data) {
  if (!settings) throw std::invalid_argument("colorSettings");
  _colorSettings = settings;
  m_renderersActive = data.RenderersActive();
  m_color = data.Color;
  m_wrongColor.reset();
  // Numbers start at 1, so 0 stands for a colour whose lookup gave -1. It must be set before the
  // first UpdateRenderColor, which compares it with the chosen number.
  ColorIndex = settings->GetNumberByColor(m_color) + 1;
  IsCubeBlocked = data.IsCubeBlocked;
  _neighbors = data.Neighbors;
  m_position = {data.X, data.Y, data.Z};
  m_localPosition = data.LocalPosition;
  if (ColorIndex != 0) {
    UpdateRenderColor(std::nullopt);
    m_saveLook.color = ColorSettings::Grey(m_color);
    m_videoLook.color = m_color;
  } else {
    SetSuccessColorCube();  // White starts coloured.
  }
  // Reports the save and video looks, which were set after UpdateRenderColor had already reported
  // the scene's.
  Changed();
}

Color VoxCubeItem::ChosenColor() const { return _colorSettings->GetColorByIndex(Loader3D::CurrentIndex - 1); }

int VoxCubeItem::TouchCubeItem(bool isForceRight) {
  const int chosen = Loader3D::CurrentIndex;
  if (IsCubeBlocked) return kRefused;
  if (isColored) {
    if (chosen >= 0) return kUnchanged;
    SetEmptyColorCube();
    return kEmptiedRight;
  }
  // A negative choice empties the cube. It is tested before isForceRight, so a forced touch
  // empties as well.
  if (chosen < 0) {
    SetEmptyColorCube();
    return kEmptied;
  }
  if (isForceRight || chosen == ColorIndex) {
    SetSuccessColorCube();
    return kColoredRight;
  }
  const Color wrong = ChosenColor();
  // The first touch with a wrong colour answers kRefused, and repeating the same colour answers
  // kUnchanged.
  if (State == VoxCubeItemStates::ColoredWrong && m_wrongColor && ColorSettings::Same(*m_wrongColor, wrong)) {
    return kUnchanged;
  }
  State = VoxCubeItemStates::ColoredWrong;
  m_wrongColor = wrong;
  UpdateRenderColor(wrong);
  return kRefused;
}

// The wrong colour may stay stored here: a coloured cube shows its own colour, and
// SetEmptyColorCube clears the stored one.
void VoxCubeItem::SetSuccessColorCube() {
  isColored = true;
  State = VoxCubeItemStates::ColoredRight;
  m_saveLook.color = m_color;
  m_videoLook.color = m_color;
  UpdateRenderColor(std::nullopt);
}

void VoxCubeItem::SetEmptyColorCube() {
  isColored = false;
  State = VoxCubeItemStates::NotColored;
  m_wrongColor.reset();
  m_saveLook.color = ColorSettings::Grey(m_color);
  m_videoLook.color = m_color;
  UpdateRenderColor(std::nullopt);
}

// Returns 1 only when this call coloured the cube, so that adding up the answers counts the new
// ones.
int VoxCubeItem::SetProgressForCube() {
  if (isColored) return 0;
  SetSuccessColorCube();
  return 1;
}

void VoxCubeItem::CheatTouchCubeItem() {
  if (!isColored) SetSuccessColorCube();
}

void VoxCubeItem::SetHighLightColorByFaceCube(bool bulb) {
  _isBulbmode = bulb;
  // Choosing a colour comes here for every cube of the model: only those it relights change.
  if (!isColored && RenderColor(m_wrongColor) != m_sceneLook.color) UpdateRenderColor(m_wrongColor);
}

Color VoxCubeItem::RenderColor(std::optional<Color> color) const {
  const Color shown = color.value_or(m_color);
  float alpha = 1;
  if (!isColored) {
    const float highlight = ColorIndex == Loader3D::CurrentIndex && _isBulbmode ? kHighlightAlpha : 0;
    // A wrongly coloured cube whose own number is now chosen gets 0.25 + 0.5 = 0.75 in bulb mode,
    // and 0.5 otherwise.
    alpha = State == VoxCubeItemStates::ColoredWrong ? highlight + kWrongAlpha : highlight;
  }
  return shown.WithAlpha(alpha);
}

void VoxCubeItem::UpdateRenderColor(std::optional<Color> color) {
  m_sceneLook.color = RenderColor(color);
  Changed();
}

void VoxCubeItem::EnableVideoCube(bool value, bool completed) {
  // Once completed, value shows or hides the cube in its colour. Before that the cube stays shown
  // and value picks colour or grey.
  if (completed) {
    m_videoLook.shown = value;
    m_videoLook.color = m_color;
  } else {
    m_videoLook.shown = true;
    m_videoLook.color = value ? m_color : ColorSettings::Grey(m_color);
  }
  Changed();
}

void VoxCubeItem::SetVisible(bool visible) {
  m_visible = visible;
  Changed();
}

void VoxCubeItem::SetScale(float scale) {
  m_scale = scale;
  Changed();
}

Vec2 VoxCubeItem::NumberOffset() const {
  // An unset index of -1 uses cell 0. Number 13 gives column 2 and row 3, so (0.4, 0.6).
  const int n = std::max(ColorIndex, 0);
  return {static_cast<float>(n / kAtlasSide) * kAtlasCell, static_cast<float>(n % kAtlasSide) * kAtlasCell};
}

}  // namespace dotloom
