#include "engine/render/instance_merge.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>

#include "engine/tasks/workers.h"

namespace dotloom {
namespace {

// The bit of a face by its normal, as MeshInstance::data.z and the vertex stage number them; -1 for a normal that
// lies along no axis.
int FaceOf(Vec3 n) {
  if (std::abs(n.x) > 0.5f) return n.x > 0 ? 0 : 1;
  if (std::abs(n.y) > 0.5f) return n.y > 0 ? 2 : 3;
  if (std::abs(n.z) > 0.5f) return n.z > 0 ? 4 : 5;
  return -1;
}

// More touched copies than this, and the mesh is made again rather than patched: patching sends at most half of
// what a mesh made again would, and spares the frames that draw the copies one by one while a worker makes it
// (choosing a colour relights every cube of the old one and of the new). More loose copies than the other, and the
// mesh is made again so that they join it.
size_t MostPatched(size_t copies) { return std::max<size_t>(256, copies / 2); }
size_t MostLoose(size_t copies) { return std::max<size_t>(64, copies / 32); }

// The faces that a copy's neighbours cover, as bits by FaceOf: MeshInstance::data.z holds them as a whole number.
int CoveredFaces(const MeshInstance& instance) { return static_cast<int>(std::floor(instance.data.z + 0.5f)); }

}  // namespace

void InstanceMerge::Touch(size_t index) {
  if (!m_valid && !m_making.valid()) return;
  if (index >= m_isTouched.size()) m_isTouched.resize(index + 1);
  if (m_isTouched[index]) return;
  m_isTouched[index] = true;
  m_touched.push_back(static_cast<uint32_t>(index));
}

bool InstanceMerge::ReadMesh(const Mesh& mesh) {
  for (MeshFace& face : m_meshFaces) face = {};
  m_meshFaceBits = 0;
  m_reach = Vec3(0);
  const std::vector<MeshVertex>& vertices = mesh.Vertices();
  const std::vector<uint32_t>& indices = mesh.Indices();
  if (indices.size() % 3 != 0) return false;
  std::array<std::vector<int32_t>, kFaces> local;
  for (auto& list : local) list.assign(vertices.size(), -1);
  for (size_t first = 0; first < indices.size(); first += 3) {
    const int face = FaceOf(vertices[indices[first]].normal);
    if (face < 0) return false;
    MeshFace& into = m_meshFaces[face];
    std::array<Vec3, 3> triangle;
    for (size_t corner = 0; corner < 3; ++corner) {
      const uint32_t index = indices[first + corner];
      // The vertex stage leaves out a face by each corner's own normal: a triangle whose corners disagree could be
      // left out in part.
      if (FaceOf(vertices[index].normal) != face) return false;
      triangle[corner] = vertices[index].position;
      if (local[face][index] < 0) {
        local[face][index] = static_cast<int32_t>(into.vertices.size());
        into.vertices.push_back(index);
      }
      into.indices.push_back(static_cast<uint32_t>(local[face][index]));
    }
    if (into.triangles.empty()) {
      into.axis = face / 2;
      into.plane = triangle[0][into.axis];
    }
    into.triangles.push_back(triangle);
    m_meshFaceBits |= 1 << face;
  }
  for (const MeshVertex& vertex : vertices) m_reach = glm::max(m_reach, glm::abs(vertex.position));
  m_mesh = &mesh;
  return true;
}

int InstanceMerge::ShownFaces(const MeshInstance& instance) const {
  if (!(instance.scale > 0)) return 0;
  return ~CoveredFaces(instance) & m_meshFaceBits;
}

bool InstanceMerge::FitsMerged(size_t index, const MeshInstance& instance) const {
  if (instance.scale == 0) return true;  // It draws nothing, wherever its corners lie.
  const MeshInstance& made = m_made[index];
  return made.scale > 0 && instance.scale == made.scale && instance.position == made.position &&
         (ShownFaces(instance) & ~m_madeFaces[index]) == 0;
}

bool InstanceMerge::SolidAsMade(size_t index, const MeshInstance& instance) const {
  if (m_made[index].scale != 1) return true;  // It fills no cell; shown, it is loose.
  return instance.scale == 1 && instance.position == m_made[index].position && !m_isLoose[index] &&
         (CoveredFaces(instance) & m_outsideFaces[index]) == 0;
}

void InstanceMerge::FindClosedIn(std::span<const MeshInstance> items, std::vector<uint8_t>& closedFaces) {
  m_onGrid = false;
  m_outsideFaces.assign(items.size(), 0);
  m_solidChanged.assign(items.size(), false);
  m_changedSolids = 0;
  if (m_reach != Vec3(0.5f) || m_meshFaceBits != MeshInstances::kAllFaces) return;
  for (int face = 0; face < kFaces; ++face) {
    if (m_meshFaces[face].plane != (face % 2 == 0 ? 0.5f : -0.5f)) return;
  }
  // The cells that copies at full size fill, on the grid of the first one.
  const auto first = std::ranges::find_if(items, [](const MeshInstance& item) { return item.scale == 1; });
  if (first == items.end()) return;
  const Vec3 origin = first->position;
  std::vector<glm::ivec3> cells(items.size());
  glm::ivec3 low(INT32_MAX), high(INT32_MIN);
  for (size_t copy = 0; copy < items.size(); ++copy) {
    const MeshInstance& item = items[copy];
    if (item.scale == 0) continue;
    const Vec3 offset = item.position - origin;
    if (item.scale != 1 || glm::round(offset) != offset || glm::any(glm::greaterThan(glm::abs(offset), Vec3(1 << 20))))
      return;
    cells[copy] = glm::ivec3(offset);
    low = glm::min(low, cells[copy]);
    high = glm::max(high, cells[copy]);
  }
  // A border of air all round, from which the outside air spreads.
  low -= 1;
  high += 1;
  const glm::ivec3 size = high - low + 1;
  constexpr int64_t kMostCells = int64_t{1} << 24;
  if (int64_t{size.x} * size.y * size.z > kMostCells) return;
  enum : uint8_t { kAir, kSolid, kOutside };
  std::vector<uint8_t> grid(static_cast<size_t>(size.x) * size.y * size.z, kAir);
  const auto at = [&](glm::ivec3 cell) {
    return (static_cast<size_t>(cell.z - low.z) * size.y + (cell.y - low.y)) * size.x + (cell.x - low.x);
  };
  for (size_t copy = 0; copy < items.size(); ++copy) {
    if (items[copy].scale == 1) grid[at(cells[copy])] = kSolid;
  }
  // Air reaches air across faces, edges and corners alike, so that what is closed in is closed in every way.
  std::vector<glm::ivec3> reached = {low};
  grid[at(low)] = kOutside;
  while (!reached.empty()) {
    const glm::ivec3 cell = reached.back();
    reached.pop_back();
    for (int dz = -1; dz <= 1; ++dz) {
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const glm::ivec3 next = cell + glm::ivec3(dx, dy, dz);
          if (glm::any(glm::lessThan(next, low)) || glm::any(glm::greaterThan(next, high))) continue;
          uint8_t& state = grid[at(next)];
          if (state != kAir) continue;
          state = kOutside;
          reached.push_back(next);
        }
      }
    }
  }
  constexpr glm::ivec3 kAcross[kFaces] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  std::vector<uint8_t> outside(items.size(), 0);
  bool anyClosed = false, leaks = false;
  for (size_t copy = 0; copy < items.size() && !leaks; ++copy) {
    if (items[copy].scale != 1) continue;
    for (int face = 0; face < kFaces; ++face) {
      const uint8_t state = grid[at(cells[copy] + kAcross[face])];
      if (state == kOutside) outside[copy] |= 1 << face;
      if (state == kAir) closedFaces[copy] |= 1 << face;
    }
    anyClosed |= closedFaces[copy] != 0;
    // A face onto the outside that is left out could let the camera see in.
    leaks = (CoveredFaces(items[copy]) & outside[copy]) != 0;
  }
  if (!anyClosed || leaks) {
    std::ranges::fill(closedFaces, 0);
    return;
  }
  m_outsideFaces = std::move(outside);
  m_solidMin = Vec3(low + 1) + origin - 0.5f;
  m_solidMax = Vec3(high - 1) + origin + 0.5f;
  m_onGrid = true;
}

void InstanceMerge::Make(std::span<const MeshInstance> items) {
  const size_t count = items.size();
  m_made.assign(items.begin(), items.end());
  m_firstCorner.assign(count, {-1, -1, -1, -1, -1, -1});
  m_madeFaces.assign(count, 0);
  m_isLoose.assign(count, false);
  m_looseCount = 0;
  m_meshedInstances = 0;
  m_touched.clear();
  m_isTouched.assign(count, false);

  struct Entry {
    float plane;
    uint32_t copy;
  };
  std::vector<uint8_t> closedFaces(count, 0);
  FindClosedIn(items, closedFaces);
  // The faces onto open air, then those onto closed-in air, each by the bit of the face.
  std::array<std::vector<Entry>, 2 * kFaces> entries;
  for (size_t copy = 0; copy < count; ++copy) {
    const MeshInstance& instance = items[copy];
    if (instance.scale == 0) continue;
    if (!(instance.scale > 0)) {
      m_isLoose[copy] = true;
      ++m_looseCount;
      continue;
    }
    const int faces = ShownFaces(instance);
    m_madeFaces[copy] = static_cast<uint8_t>(faces);
    if (faces != 0) ++m_meshedInstances;
    for (int face = 0; face < kFaces; ++face) {
      if (!((faces >> face) & 1)) continue;
      const MeshFace& mesh = m_meshFaces[face];
      const bool closed = ((closedFaces[copy] >> face) & 1) != 0;
      entries[face + (closed ? kFaces : 0)].push_back(
          {instance.position[mesh.axis] + instance.scale * mesh.plane, static_cast<uint32_t>(copy)});
    }
  }

  // Along each axis, the faces towards its positive end and then those towards its negative end, each from the
  // far plane at the positive end down: a camera at any point along the axis faces the last planes of the first
  // side and the first of the second, which lie together.
  size_t corners = 0, indices = 0;
  for (int list = 0; list < 2 * kFaces; ++list) {
    std::ranges::sort(entries[list], [](const Entry& a, const Entry& b) {
      return a.plane != b.plane ? a.plane > b.plane : a.copy < b.copy;
    });
    corners += entries[list].size() * m_meshFaces[list % kFaces].vertices.size();
    indices += entries[list].size() * m_meshFaces[list % kFaces].indices.size();
  }
  m_vertices.clear();
  m_vertices.reserve(corners);
  m_indices.clear();
  m_indices.reserve(indices);
  for (auto& runs : m_runs) runs.clear();
  for (int list = 0; list < 2 * kFaces; ++list) {
    const int face = list % kFaces;
    const MeshFace& mesh = m_meshFaces[face];
    std::vector<Run>& runs = m_runs[mesh.axis + (list >= kFaces ? 3 : 0)];
    bool open = false;
    float plane = 0;
    for (const Entry& entry : entries[list]) {
      const MeshInstance& instance = items[entry.copy];
      if (!open || entry.plane != plane) {
        runs.push_back(
            {m_indices.size(), 0, face, {instance.position, instance.position, instance.scale, instance.scale}});
        open = true;
        plane = entry.plane;
      }
      Run& run = runs.back();
      run.bounds.min = glm::min(run.bounds.min, instance.position);
      run.bounds.max = glm::max(run.bounds.max, instance.position);
      run.bounds.minScale = std::min(run.bounds.minScale, instance.scale);
      run.bounds.maxScale = std::max(run.bounds.maxScale, instance.scale);
      const auto first = static_cast<uint32_t>(m_vertices.size());
      m_firstCorner[entry.copy][face] = static_cast<int32_t>(first);
      for (const uint32_t vertex : mesh.vertices) m_vertices.push_back({m_mesh->Vertices()[vertex], instance});
      for (const uint32_t index : mesh.indices) m_indices.push_back(first + index);
      run.indexCount += mesh.indices.size();
    }
  }

  GatherLoose(items);
}

void InstanceMerge::GatherLoose(std::span<const MeshInstance> items) {
  std::vector<MeshInstance> loose;
  loose.reserve(m_looseCount);
  for (size_t copy = 0; copy < items.size(); ++copy) {
    if (m_isLoose[copy]) loose.push_back(items[copy]);
  }
  m_loose = MeshInstances(std::move(loose));
}

void InstanceMerge::Invalidate(bool meshChanged) {
  m_valid = false;
  if (meshChanged) m_making = {};
}

void InstanceMerge::StartMaking(const Mesh& mesh, std::span<const MeshInstance> items) {
  auto job = std::make_shared<std::packaged_task<std::unique_ptr<InstanceMerge>()>>(
      [shape = Mesh(mesh), copies = std::vector<MeshInstance>(items.begin(), items.end())] {
        auto made = std::make_unique<InstanceMerge>();
        if (made->ReadMesh(shape)) made->Make(copies);
        return made;
      });
  m_making = job->get_future();
  Workers::Post([job = std::move(job)] { (*job)(); });
  m_valid = false;
  // The copies changed from now on are brought up to date once the mesh comes.
  m_touched.clear();
  m_isTouched.assign(items.size(), false);
}

void InstanceMerge::Adopt(InstanceMerge&& made, const Mesh& mesh) {
  m_meshFaces = std::move(made.m_meshFaces);
  m_meshFaceBits = made.m_meshFaceBits;
  m_reach = made.m_reach;
  m_made = std::move(made.m_made);
  m_firstCorner = std::move(made.m_firstCorner);
  m_madeFaces = std::move(made.m_madeFaces);
  m_isLoose = std::move(made.m_isLoose);
  m_looseCount = made.m_looseCount;
  m_meshedInstances = made.m_meshedInstances;
  m_vertices = std::move(made.m_vertices);
  m_indices = std::move(made.m_indices);
  m_runs = std::move(made.m_runs);
  m_onGrid = made.m_onGrid;
  m_outsideFaces = std::move(made.m_outsideFaces);
  m_solidChanged = std::move(made.m_solidChanged);
  m_changedSolids = made.m_changedSolids;
  m_solidMin = made.m_solidMin;
  m_solidMax = made.m_solidMax;
  m_loose = std::move(made.m_loose);
  m_mesh = &mesh;
  m_valid = m_remade = true;
}

bool InstanceMerge::Prepare(const Mesh& mesh, std::span<const MeshInstance> items) {
  m_remade = false;
  m_patches.clear();
  m_patched.clear();
  m_patchedInstances = 0;
  if (m_making.valid()) {
    if (m_making.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    const std::unique_ptr<InstanceMerge> made = m_making.get();
    if (made->m_mesh == nullptr || made->m_made.size() != items.size()) return false;
    Adopt(std::move(*made), mesh);
  }
  if (m_valid && (m_mesh != &mesh || m_made.size() != items.size() || m_touched.size() > MostPatched(items.size())))
    m_valid = false;
  if (!m_valid) {
    if (!ReadMesh(mesh)) return false;
    if (items.size() >= kMadeOnAWorker) {
      StartMaking(mesh, items);
      return false;
    }
    Make(items);
    m_valid = m_remade = true;
    return true;
  }
  if (m_touched.empty()) return true;

  bool looseChanged = false;
  m_patched.reserve(m_touched.size() * mesh.Vertices().size());  // At most every corner of each copy.
  for (const uint32_t copy : m_touched) {
    m_isTouched[copy] = false;
    const MeshInstance& instance = items[copy];
    const bool loose = !FitsMerged(copy, instance);
    looseChanged |= loose || m_isLoose[copy];
    if (loose != m_isLoose[copy]) {
      m_isLoose[copy] = loose;
      m_looseCount += loose ? 1 : static_cast<size_t>(-1);
    }
    if (m_onGrid) {
      const bool changed = !SolidAsMade(copy, instance);
      if (changed != m_solidChanged[copy]) {
        m_solidChanged[copy] = changed;
        m_changedSolids += changed ? 1 : static_cast<size_t>(-1);
      }
    }
    if (m_madeFaces[copy] == 0) continue;
    // A loose copy's corners all go to its place, where they make no triangle.
    MeshInstance written = instance;
    if (loose) written.scale = 0;
    ++m_patchedInstances;
    for (int face = 0; face < kFaces; ++face) {
      if (!((m_madeFaces[copy] >> face) & 1)) continue;
      const std::vector<uint32_t>& corners = m_meshFaces[face].vertices;
      const auto first = static_cast<size_t>(m_firstCorner[copy][face]);
      if (m_remade) {  // The mesh goes whole.
        for (size_t corner = 0; corner < corners.size(); ++corner)
          m_vertices[first + corner] = {mesh.Vertices()[corners[corner]], written};
        continue;
      }
      m_patches.push_back({first, corners.size(), m_patched.size()});
      for (const uint32_t vertex : corners) m_patched.push_back({mesh.Vertices()[vertex], written});
    }
  }
  m_touched.clear();
  JoinPatches();
  if (m_looseCount > MostLoose(items.size())) {
    if (items.size() >= kMadeOnAWorker) {
      StartMaking(mesh, items);
      return false;
    }
    Make(items);
    m_patches.clear();
    m_patched.clear();
    m_remade = true;
    return true;
  }
  if (looseChanged) GatherLoose(items);
  return true;
}

void InstanceMerge::JoinPatches() {
  if (m_patches.size() < 2) return;
  std::ranges::sort(m_patches, {}, &Patch::firstVertex);
  std::vector<Patch> joined;
  std::vector<MergedVertex> vertices;
  vertices.reserve(m_patched.size());
  for (const Patch& patch : m_patches) {
    if (!joined.empty() && joined.back().firstVertex + joined.back().count == patch.firstVertex) {
      joined.back().count += patch.count;
    } else {
      joined.push_back({patch.firstVertex, patch.count, vertices.size()});
    }
    const auto from = m_patched.begin() + static_cast<ptrdiff_t>(patch.firstPatched);
    vertices.insert(vertices.end(), from, from + static_cast<ptrdiff_t>(patch.count));
  }
  m_patches = std::move(joined);
  m_patched = std::move(vertices);
}

void InstanceMerge::Sent() {
  m_vertices = {};
  m_indices = {};
  m_patches.clear();
  m_patched.clear();
}

}  // namespace dotloom
