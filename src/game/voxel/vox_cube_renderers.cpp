#include "game/voxel/vox_cube_renderers.h"

#include <cmath>

#include "engine/render/material.h"
#include "engine/render/renderers.h"
#include "engine/render/texture.h"
#include "engine/scene/fields.h"
#include "game/coloring/number_coloring.h"

namespace dotloom {

DOTLOOM_COMPONENT(VoxCubeRenderers)

namespace {

constexpr int kNumberQuality = 2;
constexpr char kGrayProperty[] = "_Gray";

}  // namespace

void VoxCubeRenderers::Describe(Fields& fields) {
  fields("scene", m_renderers[kScene])("loupe", m_renderers[kLoupe])("save", m_renderers[kSave])("video",
                                                                                                 m_renderers[kVideo]);
}

std::shared_ptr<Texture> VoxCubeRenderers::NumberAtlas() {
  static std::weak_ptr<Texture> cached;
  if (auto atlas = cached.lock()) return atlas;
  const Numbers2DSettings settings = Numbers2DSettings::GetSettingsByQuality(kNumberQuality);
  const int cell = settings.CellSize;
  auto atlas = Texture::Create(cell * kAtlasSide, cell * kAtlasSide, PixelFormat::Alpha);
  atlas->SetFilter(TextureFilter::Bilinear);
  const std::vector<float> blank(static_cast<size_t>(cell) * cell, 0.0f);
  Bytes bytes(blank.size());
  for (int number = 1; number < kAtlasSide * kAtlasSide; ++number) {
    const std::vector<float> image = settings.NumberCell(number, blank);
    for (size_t p = 0; p < image.size(); ++p) bytes[p] = static_cast<uint8_t>(std::lround(image[p] * 255));
    atlas->SetBytes({number / kAtlasSide * cell, number % kAtlasSide * cell, cell, cell}, bytes);
  }
  cached = atlas;
  return atlas;
}

void VoxCubeRenderers::OnCreate() {
  const auto mesh = Mesh::Cube();
  for (int view = 0; view < kViews; ++view) {
    if (!m_renderers[view]) continue;
    m_renderers[view]->SetMesh(mesh);
    const bool numbered = view == kScene || view == kLoupe;
    if (numbered && !m_numberMaterial) {
      m_numberMaterial = Material::Create(kNumberShader);
      m_numberMaterial->SetTexture(NumberAtlas());
    }
    m_renderers[view]->SetMaterial(numbered ? m_numberMaterial : Material::Create(kColorShader));
  }
}

MeshInstance VoxCubeRenderers::InstanceOf(const VoxCubeItem& cube, View view) const {
  MeshInstance instance;
  instance.position = cube.LocalPosition();
  const VoxCubeLook& look = view == kSave ? cube.SaveLook() : view == kVideo ? cube.VideoLook() : cube.SceneLook();
  instance.scale = cube.Visible() && look.shown ? cube.Scale() : 0;
  instance.color = look.color.ToBytes();
  const Vec2 number = cube.NumberOffset();
  instance.data = {number.x, number.y, 0, 0};
  return instance;
}

void VoxCubeRenderers::Build(std::vector<VoxCubeItem>& cubes) {
  for (auto& list : m_instances) list.clear();
  m_drawn = 0;
  for (VoxCubeItem& cube : cubes) {
    if (cube.IsCubeBlocked || !cube.RenderersActive()) continue;
    cube.SetLooks(this, m_drawn++);
    for (int view = 0; view < kViews; ++view) m_instances[view].push_back(InstanceOf(cube, static_cast<View>(view)));
  }
  for (int view = 0; view < kViews; ++view) {
    if (m_renderers[view]) m_renderers[view]->SetInstances(m_instances[view]);
  }
  m_built = true;
}

void VoxCubeRenderers::Update(const VoxCubeItem& cube) {
  if (!m_built || cube.Slot() < 0) return;
  for (int view = 0; view < kViews; ++view) {
    const MeshInstance instance = InstanceOf(cube, static_cast<View>(view));
    m_instances[view][cube.Slot()] = instance;
    if (m_renderers[view]) m_renderers[view]->SetInstance(cube.Slot(), instance);
  }
}

void VoxCubeRenderers::SetGray(float z) {
  m_gray = z;
  if (m_numberMaterial) m_numberMaterial->SetFloat(kGrayProperty, z);
}

}  // namespace dotloom
