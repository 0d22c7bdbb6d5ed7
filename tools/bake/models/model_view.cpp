/*
 * Frames a voxel model for an orthographic camera and paints what that camera sees. FrameModel
 * fixes the angle, then measures the filled cells to find how much the camera must take in.
 * RenderPreview takes that view with the same grid, and both place cells through Origin, so that
 * the model stays inside the frame. Painting runs from back to front: cubes are sorted by depth,
 * their exposed faces are projected and filled over one another, and the oversized raster is
 * averaged down. There is no depth buffer, so the sorting alone decides what is covered.
 */
#include "bake/models/model_view.h"

#include <algorithm>

#include "game/voxel/import/mv_importer.h"

namespace dotloom::bake {
namespace {

constexpr float kPitch = 30;         // Degrees down.
constexpr float kYaw = 35;           // Degrees round from straight ahead, so the left side shows too.
constexpr float kDistance = 200;     // Well beyond any model of 256 cells a side.
constexpr float kMargin = 1.1f;      // Room round the model.
constexpr int kSamples = 3;          // Per pixel and axis, for smooth edges.
constexpr float kEdgeWidth = 0.06f;  // Of a cube's face, drawn darker so that the cubes can be told apart.
constexpr float kEdgeShade = 0.86f;

// Faces that this view sees, with how much light each takes.
struct Face {
  Vec3i normal;
  float light;
};
// The view runs along about (0.50, -0.50, 0.71), so just the faces whose normals point against it
// can show: top, front and left. Changing the sign of kYaw or kPitch would call for other normals
// here.
constexpr Face kFaces[] = {{{0, 1, 0}, 1.0f}, {{0, 0, -1}, 0.86f}, {{-1, 0, 0}, 0.7f}};

Vec3 Origin(const MVVoxelChunk& grid) { return Vec3(MVImporter::CubeOrigin(grid)); }

struct Projection {
  Vec3 right, up, forward;
  Vec2 centre;
  float scale;  // Pixels a world unit.
  float half;   // Half the side in pixels.

  Vec2 operator()(Vec3 point) const {
    const Vec2 screen(glm::dot(point, right), glm::dot(point, up));
    // Raster rows run downwards while `up` points upwards, hence the minus for y. With half = 384
    // and scale = 8, a point 10 to the right of the centre and 5 above it lands at (464, 344).
    return {half + (screen.x - centre.x) * scale, half - (screen.y - centre.y) * scale};
  }
};

Color32 Shade(Color32 color, float light) {
  // The cast drops the fraction: 255 * 0.7 gives 178.
  const auto channel = [light](uint8_t value) { return static_cast<uint8_t>(std::clamp(value * light, 0.0f, 255.0f)); };
  return {channel(color.r), channel(color.g), channel(color.b), UINT8_MAX};
}

// Fills the parallelogram `corner` + s `a` + t `b` (s, t in 0 to 1), darker near its sides.
void FillFace(Raster& raster, Vec2 corner, Vec2 a, Vec2 b, Color32 color) {
  const Color32 edge = Shade(color, kEdgeShade);
  // The signed area of the parallelogram. Dividing by it solves d = s a + t b below, whichever way
  // round a and b turn. A face seen edge on has no area and nothing to fill.
  const float det = a.x * b.y - a.y * b.x;
  if (std::abs(det) < 1e-6f) return;
  const Vec2 points[] = {corner, corner + a, corner + b, corner + a + b};
  Vec2 low = points[0], high = points[0];
  for (const Vec2& point : points) {
    low = glm::min(low, point);
    high = glm::max(high, point);
  }
  const int x0 = std::max(0, int(std::floor(low.x))), x1 = std::min(raster.width - 1, int(std::ceil(high.x)));
  const int y0 = std::max(0, int(std::floor(low.y))), y1 = std::min(raster.height - 1, int(std::ceil(high.y)));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const Vec2 d = Vec2(x + 0.5f, y + 0.5f) - corner;
      const float s = (d.x * b.y - d.y * b.x) / det;
      const float t = (a.x * d.y - a.y * d.x) / det;
      if (s < 0 || s > 1 || t < 0 || t > 1) continue;
      // Measured as a share of the face, so the dark line slants and narrows with it: s = 0.5, t =
      // 0.97 is 0.03 from a side and counts as edge.
      const bool nearSide = std::min({s, t, 1 - s, 1 - t}) < kEdgeWidth;
      raster.At(x, y) = nearSide ? edge : color;
    }
  }
}

Raster Downsample(const Raster& large, int factor) {
  // A side that `factor` does not divide would lose its last pixels; RenderPreview passes
  // multiples of kSamples.
  Raster small(large.width / factor, large.height / factor);
  for (int y = 0; y < small.height; ++y) {
    for (int x = 0; x < small.width; ++x) {
      int sum[3] = {};
      for (int dy = 0; dy < factor; ++dy) {
        for (int dx = 0; dx < factor; ++dx) {
          const Color32 p = large.Get(x * factor + dx, y * factor + dy);
          sum[0] += p.r, sum[1] += p.g, sum[2] += p.b;
        }
      }
      const int n = factor * factor;
      small.At(x, y) = {uint8_t(sum[0] / n), uint8_t(sum[1] / n), uint8_t(sum[2] / n), UINT8_MAX};
    }
  }
  return small;
}

}  // namespace

ModelView FrameModel(const MVVoxelChunk& grid) {
  ModelView view;
  view.rotation =
      glm::angleAxis(glm::radians(kYaw), Vec3(0, 1, 0)) * glm::angleAxis(glm::radians(kPitch), Vec3(1, 0, 0));
  // Comes to (-99, 100, -142). The extent below is measured from this rounded position, so it
  // allows for the small sideways shift that rounding brings.
  view.position = Vec3i(glm::round(-view.Forward() * kDistance));
  const Vec3 right = view.rotation * Vec3(1, 0, 0), up = view.rotation * Vec3(0, 1, 0);
  const Vec3 position(view.position);
  const Vec3 origin = Origin(grid);
  float half = 0;
  for (int x = 0; x < grid.sizeX(); ++x) {
    for (int y = 0; y < grid.sizeY(); ++y) {
      for (int z = 0; z < grid.sizeZ(); ++z) {
        if (grid.Get(x, y, z) == 0) continue;
        for (int corner = 0; corner < 8; ++corner) {
          // The bits of `corner` pick the cube's corner: 5 is binary 101, so x + 1, y, z + 1.
          const Vec3 point = Vec3(x + (corner & 1), y + (corner >> 1 & 1), z + (corner >> 2 & 1)) - origin - position;
          // The picture is square and centred on the camera's axis, so the farthest corner in any
          // of the four directions sets the size.
          half = std::max({half, std::abs(glm::dot(point, right)), std::abs(glm::dot(point, up))});
        }
      }
    }
  }
  view.camSize = half * kMargin;
  return view;
}

Raster RenderPreview(const MVVoxelChunk& grid, const VoxPalette& palette, const ModelView& view, int side) {
  const int large = side * kSamples;
  const Vec3 position(view.position);
  // `centre` is the camera's own place along right and up, so what lies straight ahead falls in
  // the middle. `scale` fits 2 * camSize units into the raster: 768 pixels and a camSize of 48
  // give 8 pixels a unit.
  const Projection project{
      .right = view.rotation * Vec3(1, 0, 0),
      .up = view.rotation * Vec3(0, 1, 0),
      .forward = view.Forward(),
      .centre = {glm::dot(position, view.rotation * Vec3(1, 0, 0)), glm::dot(position, view.rotation * Vec3(0, 1, 0))},
      .scale = large / (2 * view.camSize),
      .half = large / 2.0f};
  const std::vector<uint8_t> visible = MVImporter::ValidateCubes(grid);
  struct Cube {
    Vec3i cell;
    float depth;
  };
  std::vector<Cube> cubes;
  const Vec3 origin = Origin(grid);
  for (int x = 0; x < grid.sizeX(); ++x) {
    for (int y = 0; y < grid.sizeY(); ++y) {
      for (int z = 0; z < grid.sizeZ(); ++z) {
        if (visible[grid.IndexOf(x, y, z)] == 0) continue;
        // The camera's position is left out of the depth, as it would shift every cube by the same
        // amount and leave their order alone.
        cubes.push_back({{x, y, z}, glm::dot(Vec3(x, y, z) + 0.5f - origin, project.forward)});
      }
    }
  }
  // Far cubes first, so that near ones cover them.
  std::ranges::stable_sort(cubes, std::greater(), &Cube::depth);
  Raster raster(large, large, kWhite);
  for (const Cube& cube : cubes) {
    // Cell value 0 means empty, so value 1 takes palette entry 0.
    const Color32 color = palette[grid.Get(cube.cell.x, cube.cell.y, cube.cell.z) - 1].ToBytes();
    for (const Face& face : kFaces) {
      const Vec3i next = cube.cell + face.normal;
      // A filled neighbour covers this face. At the grid's rim `next` lies outside, such as x =
      // -1, so this counts on Get to answer for such cells.
      if (grid.Get(next.x, next.y, next.z) != 0) continue;
      // The face's corner and its two edges: the two axes that the normal does not use.
      const Vec3 centre = Vec3(cube.cell) + 0.5f - origin;
      const Vec3 normal(face.normal);
      const Vec3 u = normal.x != 0 ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
      // For the top of cell (0, 0, 0) with the origin at 0, u is (1, 0, 0), v is (0, 0, -1) and
      // the corner is (0, 1, 1). The sign of v does not matter, because the corner steps back by
      // half of each edge.
      const Vec3 v = glm::cross(normal, u);
      const Vec3 corner = centre + normal * 0.5f - (u + v) * 0.5f;
      const Vec2 screen = project(corner);
      FillFace(raster, screen, project(corner + u) - screen, project(corner + v) - screen, Shade(color, face.light));
    }
  }
  return Downsample(raster, kSamples);
}

}  // namespace dotloom::bake
