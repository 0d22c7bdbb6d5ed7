/*
 * Draws the cubes of a model as instances in four views and leaves out faces that lie against
 * other cubes. Build gives the drawn cubes their slots, records what lies across each face, and
 * has GroupSlots reorder the slots by the axis of their shown faces. Later changes arrive through
 * Update, which rewrites the cube's instances and lets SetCovers refresh the faces around it. The
 * neighbour, cover and instance lists are all indexed by slot, so they must be reordered together.
 * Update does nothing before the first Build.
 */
#include "game/voxel/vox_cube_renderers.h"

#include <algorithm>

#include <cmath>
#include <utility>

#include "engine/render/material.h"
#include "engine/render/renderers.h"
#include "engine/render/texture.h"
#include "engine/scene/fields.h"
#include "game/coloring/numbers_2d_settings.h"

namespace dotloom {

DOTLOOM_COMPONENT(VoxCubeRenderers)

namespace {

constexpr int kNumberQuality = 2;
constexpr char kGrayProperty[] = "_Gray";
// The number shader's variant for a view in which no face is large enough on the screen to show its number, and the
// size in pixels below which a face shows none (its kUnreadablePixels).
constexpr char kSmallFacesKeyword[] = "SMALL_FACES";
constexpr float kUnreadablePixels = 12;

bool Same(const MeshInstance& a, const MeshInstance& b) {
  return a.position == b.position && a.scale == b.scale && a.color == b.color && a.data == b.data;
}

// The face of a cube that a neighbour at that offset lies against, numbered as the vertex stage numbers faces. A
// neighbour across an edge touches no face: none, so the face it looks past stays drawn.
std::optional<int> FaceTowards(Vec3 offset) {
  const Vec3 size = glm::abs(offset);
  const int axis = size.x >= size.y && size.x >= size.z ? 0 : size.y >= size.z ? 1 : 2;
  // Cubes lie one unit apart, so half a unit tells a real step from none. An offset of (0, -1, 0)
  // gives face 1 * 2 + 1 = 3, while (1, 1, 0) crosses an edge and gives none.
  if (size[axis] < 0.5f) return std::nullopt;
  for (int other = 0; other < 3; ++other) {
    if (other != axis && size[other] >= 0.5f) return std::nullopt;
  }
  return axis * 2 + (offset[axis] > 0 ? 0 : 1);
}

// A cube that is hidden or not at its full size leaves gaps through which its neighbours' faces
// can be seen.
bool CoversNeighbours(const VoxCubeItem& cube) { return cube.Visible() && cube.SceneLook().shown && cube.Scale() == 1; }

}  // namespace

void VoxCubeRenderers::Describe(Fields& fields) {
  fields("scene", m_renderers[kScene])("loupe", m_renderers[kLoupe])("save", m_renderers[kSave])("video",
                                                                                                 m_renderers[kVideo]);
}

std::shared_ptr<Texture> VoxCubeRenderers::NumberAtlas() {
  // A weak pointer shares the atlas while something uses it and lets it go afterwards; the next
  // call then draws it again.
  static std::weak_ptr<Texture> cached;
  if (auto atlas = cached.lock()) return atlas;
  const Numbers2DSettings settings = Numbers2DSettings::GetSettingsByQuality(kNumberQuality);
  const int cell = settings.CellSize;
  auto atlas = Texture::Create(cell * kAtlasSide, cell * kAtlasSide, PixelFormat::Alpha);
  atlas->SetFilter(TextureFilter::Bilinear);
  const std::vector<float> blank(static_cast<size_t>(cell) * cell, 0.0f);
  Bytes bytes(blank.size());
  // Cell 0 is left unwritten, since the numbers drawn are 1 to 24.
  for (int number = 1; number < kAtlasSide * kAtlasSide; ++number) {
    const std::vector<float> image = settings.NumberCell(number, blank);
    for (size_t p = 0; p < image.size(); ++p) bytes[p] = static_cast<uint8_t>(std::lround(image[p] * 255));
    // The same layout as VoxCubeItem::NumberOffset: number 7 goes one cell along and two cells up
    // or down the other axis.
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
    // The views that turn with the player draw the model as one mesh of its open faces; a cube that bounces or
    // opens a face leaves it for as long as it does.
    m_renderers[view]->MergeInstances(numbered);
    m_renderers[view]->SetInstances({});  // No cube until the model is built, not one at the root.
    // The scene and the magnifier share one pair of materials, made by whichever of them comes
    // first.
    if (numbered && !m_numberMaterial) {
      m_numberMaterial = Material::Create(kNumberShader);
      m_numberMaterial->SetTexture(NumberAtlas());
      // Cloned after the atlas is set, because the copy is not given a texture of its own.
      m_smallFacesMaterial = m_numberMaterial->Clone();
      m_smallFacesMaterial->SetKeyword(kSmallFacesKeyword, true);
    }
    m_renderers[view]->SetMaterial(numbered ? m_numberMaterial : Material::Create(kColorShader));
    if (numbered) m_renderers[view]->SetSmallMaterial(m_smallFacesMaterial, kUnreadablePixels);
  }
}

MeshInstance VoxCubeRenderers::InstanceOf(const VoxCubeItem& cube, View view) const {
  MeshInstance instance;
  instance.position = cube.LocalPosition();
  const VoxCubeLook& look = view == kSave ? cube.SaveLook() : view == kVideo ? cube.VideoLook() : cube.SceneLook();
  // A hidden cube keeps its slot at scale 0, so the slots of the others need not move.
  instance.scale = cube.Visible() && look.shown ? cube.Scale() : 0;
  instance.color = look.color.ToBytes();
  const Vec2 number = cube.NumberOffset();
  const bool numbered = view == kScene || view == kLoupe;
  // A cube drawn larger or smaller than the grid shows the faces that would otherwise lie against its neighbours.
  const float covered = numbered && cube.Scale() == 1 && cube.Slot() >= 0 ? CoveredFaces(cube.Slot()) : 0;
  // The covered faces travel as a bit mask in a float, which holds such small whole numbers
  // exactly.
  instance.data = {number.x, number.y, covered, 0};
  return instance;
}

// Bit n stands for face n: covered faces 0 and 3 give 1 + 8 = 9. Faces against buried cubes count
// as covered only while no drawn cube is open, since an opening could bring them into view.
float VoxCubeRenderers::CoveredFaces(int slot) const {
  if (slot >= static_cast<int>(m_neighbours.size())) return 0;
  int bits = 0;
  for (int face = 0; face < kFaces; ++face) {
    const int neighbour = m_neighbours[slot][face];
    const bool buriedOutOfSight = neighbour == kBuriedNeighbour && m_openCubes == 0;
    if (buriedOutOfSight || (neighbour >= 0 && m_covers[neighbour])) bits |= 1 << face;
  }
  return static_cast<float>(bits);
}

void VoxCubeRenderers::SetCovers(int slot, bool covers) {
  // Leaving early on an unchanged value keeps m_openCubes equal to the number of false entries in
  // m_covers.
  if (m_covers[slot] == covers) return;
  m_covers[slot] = covers;
  const bool wasWhole = m_openCubes == 0;
  // The count must change before any faces are refreshed, because CoveredFaces reads it.
  m_openCubes += covers ? -1 : 1;
  if (wasWhole != (m_openCubes == 0)) {
    // The model opens or closes: the faces against its buried cubes show or go everywhere.
    for (int other = 0; other < static_cast<int>(m_neighbours.size()); ++other) UpdateCoveredFaces(other);
    return;
  }
  // With the model open both before and after, only the cubes directly across a face can gain or
  // lose a cover.
  for (const int neighbour : m_neighbours[slot]) {
    if (neighbour >= 0) UpdateCoveredFaces(neighbour);
  }
}

void VoxCubeRenderers::UpdateCoveredFaces(int slot) {
  for (const View view : {kScene, kLoupe}) {
    MeshInstance& instance = m_instances[view][slot];
    if (instance.scale != 1) continue;  // Hidden, or showing every face while it is resized.
    const float covered = CoveredFaces(slot);
    if (instance.data.z == covered) continue;
    instance.data.z = covered;
    if (m_renderers[view]) m_renderers[view]->SetInstance(slot, instance);
  }
  // Comes after the instances are rewritten, since ShownFaces reads the scene's copy.
  NoteShownFaces(slot);
}

int VoxCubeRenderers::ShownFaces(int slot) const {
  const MeshInstance& instance = m_instances[kScene][slot];
  if (instance.scale == 0) return 0;
  if (instance.scale != 1) return MeshInstances::kAllFaces;
  // A mask of 9 turns faces 0 and 3 off and leaves the rest on.
  return ~static_cast<int>(instance.data.z) & MeshInstances::kAllFaces;
}

// Sorts the slots by counting, so that cubes showing faces along a single axis stand together and
// the other faces of their group can be skipped. Cubes that show faces on several axes go last.
// Needs the neighbours, covers and instances already filled, and moves them all to the new order.
void VoxCubeRenderers::GroupSlots(std::vector<VoxCubeItem>& cubes) {
  constexpr std::array<int, kAxisGroups> kAxisFaces = {1 | 2, 4 | 8, 16 | 32};
  const auto groupOf = [&](int faces) {
    for (int group = 0; group < kAxisGroups; ++group) {
      // Faces 4 | 8 fit the second mask, while 1 | 4 fits none. A cube that shows no face fits the
      // first.
      if ((faces & ~kAxisFaces[group]) == 0) return group;
    }
    return kAxisGroups;
  };
  const int slots = m_drawn;
  std::array<int, kAxisGroups + 1> sizes{};
  std::vector<int> groups(slots);
  for (int slot = 0; slot < slots; ++slot) ++sizes[groups[slot] = groupOf(ShownFaces(slot))];
  std::array<int, kAxisGroups + 1> next{};
  // Group sizes starting 4, 2, 5 give first slots of 0, 4 and 6, and ends of 4, 6 and 11.
  for (int group = 1; group <= kAxisGroups; ++group) next[group] = next[group - 1] + sizes[group - 1];
  for (int group = 0; group < kAxisGroups; ++group) {
    // Taken before the slots are handed out below, which advances next.
    const int end = next[group] + sizes[group];
    m_groupEnds[group] = static_cast<size_t>(end);
    m_groupFaces[group] = 0;
  }
  std::vector<int> moved(slots);
  for (int slot = 0; slot < slots; ++slot) moved[slot] = next[groups[slot]]++;
  std::vector<std::array<int, kFaces>> neighbours(slots);
  std::vector<bool> covers(slots);
  for (int slot = 0; slot < slots; ++slot) {
    std::array<int, kFaces> across = m_neighbours[slot];
    for (int& neighbour : across) {
      // The entries are slots themselves, so they need the new numbers too. Negative entries mark
      // no neighbour or a buried one and stay as they are.
      if (neighbour >= 0) neighbour = moved[neighbour];
    }
    neighbours[moved[slot]] = across;
    covers[moved[slot]] = m_covers[slot];
  }
  m_neighbours = std::move(neighbours);
  m_covers = std::move(covers);
  for (auto& list : m_instances) {
    std::vector<MeshInstance> placed(list.size());
    for (int slot = 0; slot < slots; ++slot) placed[moved[slot]] = list[slot];
    list = std::move(placed);
  }
  for (VoxCubeItem& cube : cubes) {
    // A skipped cube may still hold a slot from an earlier Build, which must not be used as an
    // index here.
    if (cube.Slot() < 0 || cube.IsCubeBlocked || !cube.RenderersActive()) continue;
    cube.SetLooks(this, moved[cube.Slot()]);
  }
  m_shownFaces.assign(slots, 0);
  for (auto& counts : m_groupFaceCounts) counts.fill(0);
  for (int slot = 0; slot < slots; ++slot) {
    // Cubes of the last, mixed group are not counted, as no faces are left out for them.
    if (groups[slot] >= kAxisGroups) continue;
    m_shownFaces[moved[slot]] = ShownFaces(moved[slot]);
    for (int face = 0; face < kFaces; ++face)
      m_groupFaceCounts[groups[slot]][face] += (m_shownFaces[moved[slot]] >> face) & 1;
  }
  for (int group = 0; group < kAxisGroups; ++group) {
    for (int face = 0; face < kFaces; ++face) {
      if (m_groupFaceCounts[group][face] > 0) m_groupFaces[group] |= 1 << face;
    }
  }
}

void VoxCubeRenderers::NoteShownFaces(int slot) {
  // Finds the first end beyond the slot. With ends of 4, 6 and 11, slot 4 belongs to the second
  // group, and a group without cubes is passed over.
  const auto group =
      static_cast<size_t>(std::ranges::upper_bound(m_groupEnds, static_cast<size_t>(slot)) - m_groupEnds.begin());
  if (group >= kAxisGroups) return;
  const int faces = ShownFaces(slot);
  const int was = std::exchange(m_shownFaces[slot], faces);
  if (faces == was) return;
  int shown = 0;
  for (int face = 0; face < kFaces; ++face) {
    // Counting the cubes that show each face lets a group drop it when the last one stops, without
    // going through the whole group. A cube going from faces 1 to 1 | 2 adds one to face 1.
    m_groupFaceCounts[group][face] += ((faces >> face) & 1) - ((was >> face) & 1);
    if (m_groupFaceCounts[group][face] > 0) shown |= 1 << face;
  }
  // Cubes keep their group until the next Build. One that opens extra faces widens the group's
  // mask instead, and the renderers hear of it only if the mask really changes.
  if (std::exchange(m_groupFaces[group], shown) != shown) SendGroups();
}

void VoxCubeRenderers::SendGroups() {
  std::vector<MeshInstances::Group> groups;
  for (int group = 0; group < kAxisGroups; ++group) groups.push_back({m_groupEnds[group], m_groupFaces[group]});
  for (const View view : {kScene, kLoupe}) {
    if (m_renderers[view]) m_renderers[view]->SetInstanceGroups(groups);
  }
}

// Works in passes because each needs the one before it complete: slots and covers for all drawn
// cubes, then neighbours, which refer to those slots, then instances, which read the neighbours
// and the open count.
void VoxCubeRenderers::Build(std::vector<VoxCubeItem>& cubes) {
  for (auto& list : m_instances) list.clear();
  m_neighbours.clear();
  m_covers.clear();
  m_drawn = 0;
  for (VoxCubeItem& cube : cubes) {
    if (cube.IsCubeBlocked || !cube.RenderersActive()) continue;
    cube.SetLooks(this, m_drawn++);
    m_covers.push_back(CoversNeighbours(cube));
  }
  m_openCubes = static_cast<int>(std::ranges::count(m_covers, false));
  for (const VoxCubeItem& cube : cubes) {
    if (cube.Slot() < 0 || cube.IsCubeBlocked || !cube.RenderersActive()) continue;
    std::array<int, kFaces> across;
    across.fill(kNoNeighbour);
    for (const VoxCubeNeighbor& neighbour : cube.Neighbors()) {
      if (neighbour.Item < 0 || neighbour.Item >= static_cast<int>(cubes.size())) continue;
      const VoxCubeItem& other = cubes[neighbour.Item];
      const std::optional<int> face = FaceTowards(other.LocalPosition() - cube.LocalPosition());
      if (!face) continue;
      if (other.IsCubeBlocked) {
        // A buried cube has no slot to refer to, so it gets a marker that CoveredFaces weighs by
        // the state of the whole model.
        across[*face] = kBuriedNeighbour;
      } else if (other.RenderersActive() && other.Slot() >= 0) {
        across[*face] = other.Slot();
      }
    }
    m_neighbours.push_back(across);
  }
  for (VoxCubeItem& cube : cubes) {
    if (cube.Slot() < 0 || cube.IsCubeBlocked || !cube.RenderersActive()) continue;
    for (int view = 0; view < kViews; ++view) m_instances[view].push_back(InstanceOf(cube, static_cast<View>(view)));
  }
  GroupSlots(cubes);
  m_saveChanged.clear();
  // While the save view is held it misses this list, so its release has to send all of it. Slots
  // noted earlier belong to the old order and are dropped.
  m_saveRebuilt = m_saveHeld;
  for (int view = 0; view < kViews; ++view) {
    if (view == kSave && m_saveHeld) continue;
    if (m_renderers[view]) m_renderers[view]->SetInstances(m_instances[view]);
  }
  // Sent after the instances, since the ends of the groups count into that list.
  SendGroups();
  m_built = true;
}

void VoxCubeRenderers::Update(const VoxCubeItem& cube) {
  if (!m_built || cube.Slot() < 0) return;
  for (int view = 0; view < kViews; ++view) {
    const MeshInstance instance = InstanceOf(cube, static_cast<View>(view));
    MeshInstance& kept = m_instances[view][cube.Slot()];
    if (Same(kept, instance)) continue;  // A change of the cube that its copy in this view does not show.
    kept = instance;
    if (view == kSave && m_saveHeld) {
      // A slot may be noted more than once; the release reads the kept instance, so the latest
      // look is what gets sent.
      m_saveChanged.push_back(cube.Slot());
    } else if (m_renderers[view]) {
      m_renderers[view]->SetInstance(cube.Slot(), instance);
    }
  }
  NoteShownFaces(cube.Slot());
  // Comes last because it may refresh other cubes, or all of them when the model opens or closes,
  // from the lists updated above.
  SetCovers(cube.Slot(), CoversNeighbours(cube));
}

void VoxCubeRenderers::HoldSaveView(bool held) {
  // Goes on only when a hold ends. Starting one, or repeating the current setting, has nothing to
  // send.
  if (std::exchange(m_saveHeld, held) == held || held) return;
  const Handle<MeshRenderer>& save = m_renderers[kSave];
  if (save && std::exchange(m_saveRebuilt, false)) {
    save->SetInstances(m_instances[kSave]);
  } else if (save) {
    for (const int slot : m_saveChanged) save->SetInstance(slot, m_instances[kSave][slot]);
  }
  m_saveChanged.clear();
}

void VoxCubeRenderers::SetGray(float z) {
  // Both variants get the value, so that the grey stays the same when a view changes from one to
  // the other. Neither exists if there is no scene or magnifier renderer.
  if (m_numberMaterial) m_numberMaterial->SetFloat(kGrayProperty, z);
  if (m_smallFacesMaterial) m_smallFacesMaterial->SetFloat(kGrayProperty, z);
}

}  // namespace dotloom
