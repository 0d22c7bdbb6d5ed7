#include "bake/models/model_source.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "bake/sources.h"
#include "game/voxel/import/color_settings.h"
#include "game/voxel/import/mv_importer.h"

namespace dotloom::bake {
namespace {

using Words = std::vector<std::string>;
using Inside = std::function<bool(int, int, int)>;

constexpr std::string_view kNone = "none";  // The colour that carves cells out.
constexpr double kEdge = 1e-6;              // A cell centre on a shape's surface is inside it.
constexpr int kPitWalls = 5;                // Of an empty cell's six sides, so that it is a hole one cell wide.

double Number(const std::string& word) {
  double value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) {
    throw std::runtime_error(fmt::format("\"{}\" is not a number", word));
  }
  return value;
}

int Axis(const std::string& word) {
  if (word == "x") return 0;
  if (word == "y") return 1;
  if (word == "z") return 2;
  throw std::runtime_error(fmt::format("\"{}\" is not an axis x, y or z", word));
}

// Along `axis`, and the two others in x, y, z order.
Vec3i Order(int axis) { return axis == 0 ? Vec3i(0, 1, 2) : axis == 1 ? Vec3i(1, 0, 2) : Vec3i(2, 0, 1); }

// The shapes, each over its numbers after the colour.
struct Shape {
  size_t numbers;
  bool axial;  // Its first word after the colour is an axis.
  std::function<Inside(int axis, const std::vector<double>&)> make;
};

bool Between(double value, double low, double high) { return value >= low - kEdge && value <= high + kEdge; }

// A solid whose cross-section across `axis` is a disc whose radius runs from r0 at a0 to r1 at a1.
Inside Round(int axis, double a0, double a1, double u, double v, double r0, double r1) {
  const Vec3i order = Order(axis);
  return [=](int x, int y, int z) {
    const double p[3] = {double(x), double(y), double(z)};
    const double a = p[order.x];
    if (!Between(a, std::min(a0, a1), std::max(a0, a1))) return false;
    const double t = a1 == a0 ? 0 : (a - a0) / (a1 - a0);
    const double r = r0 + (r1 - r0) * t;
    const double du = p[order.y] - u, dv = p[order.z] - v;
    return du * du + dv * dv <= r * r + kEdge;
  };
}

// Levels that shrink by a cell on each side as they rise, from `y0` up: along x, along z, or both for a pyramid.
Inside Stepped(double x0, double x1, double z0, double z1, double y0, bool shrinkX, bool shrinkZ) {
  return [=](int x, int y, int z) {
    const double k = y - y0;
    if (k < 0) return false;
    const double kx = shrinkX ? k : 0, kz = shrinkZ ? k : 0;
    return Between(x, x0 + kx, x1 - kx) && Between(z, z0 + kz, z1 - kz);
  };
}

const std::map<std::string, Shape, std::less<>> kShapes = {
    {"box",
     {6, false,
      [](int, const std::vector<double>& n) -> Inside {
        return [=](int x, int y, int z) {
          return Between(x, n[0], n[3]) && Between(y, n[1], n[4]) && Between(z, n[2], n[5]);
        };
      }}},
    {"ball",
     {6, false,
      [](int, const std::vector<double>& n) -> Inside {
        return [=](int x, int y, int z) {
          const double dx = (x - n[0]) / n[3], dy = (y - n[1]) / n[4], dz = (z - n[2]) / n[5];
          return dx * dx + dy * dy + dz * dz <= 1 + kEdge;
        };
      }}},
    {"tube",
     {5, true, [](int axis, const std::vector<double>& n) { return Round(axis, n[0], n[1], n[2], n[3], n[4], n[4]); }}},
    {"cone",
     {6, true, [](int axis, const std::vector<double>& n) { return Round(axis, n[0], n[1], n[2], n[3], n[4], n[5]); }}},
    // ring axis a u v R r: a torus about `axis` at a, (u, v), R from its centre to the middle of its tube of radius r.
    {"ring",
     {5, true,
      [](int axis, const std::vector<double>& n) -> Inside {
        const Vec3i order = Order(axis);
        return [=](int x, int y, int z) {
          const double p[3] = {double(x), double(y), double(z)};
          const double du = p[order.y] - n[1], dv = p[order.z] - n[2];
          const double across = std::sqrt(du * du + dv * dv) - n[3], along = p[order.x] - n[0];
          return across * across + along * along <= n[4] * n[4] + kEdge;
        };
      }}},
    // roof x0 x1 z0 z1 y0: a ridge along x; gable: along z.
    {"roof",
     {5, false, [](int, const std::vector<double>& n) { return Stepped(n[0], n[1], n[2], n[3], n[4], false, true); }}},
    {"gable",
     {5, false, [](int, const std::vector<double>& n) { return Stepped(n[0], n[1], n[2], n[3], n[4], true, false); }}},
    {"pyramid",
     {5, false, [](int, const std::vector<double>& n) { return Stepped(n[0], n[1], n[2], n[3], n[4], true, true); }}},
};

class Builder {
 public:
  void Line(Words words) {
    if (words[0] == "size") return Size(words);
    if (words[0] == "colour") return Colour(words);
    if (m_grid.voxels.empty()) throw std::runtime_error("the size comes first");
    const bool mirrored = TakeFlag(words, "sym");
    const bool recolour = TakeFlag(words, "paint");
    const auto shape = kShapes.find(words.at(0));
    if (shape == kShapes.end()) throw std::runtime_error(fmt::format("\"{}\" is no shape", words[0]));
    const size_t first = 2 + shape->second.axial;
    if (words.size() != first + shape->second.numbers) {
      throw std::runtime_error(fmt::format("{} takes a colour, {}{} numbers", words[0],
                                           shape->second.axial ? "an axis and " : "", shape->second.numbers));
    }
    const uint8_t index = ColourIndex(words[1]);
    std::vector<double> numbers;
    for (size_t i = first; i < words.size(); ++i) numbers.push_back(Number(words[i]));
    const Inside inside = shape->second.make(shape->second.axial ? Axis(words[2]) : 0, numbers);
    Fill(inside, index, recolour, false);
    if (mirrored) Fill(inside, index, recolour, true);
  }

  VoxelModel Finish() {
    if (m_grid.voxels.empty()) throw std::runtime_error("the model has no size");
    FillPits();
    return KeepShownColours();
  }

 private:
  static bool TakeFlag(Words& words, std::string_view flag) {
    if (words.empty() || words[0] != flag) return false;
    words.erase(words.begin());
    return true;
  }

  void Size(const Words& words) {
    if (words.size() != 4 || !m_grid.voxels.empty()) throw std::runtime_error("expected one size X Y Z");
    const auto side = [](const std::string& word) { return ParseNumber(word, 1, MVMainChunk::kMaxSide); };
    m_grid = MVVoxelChunk(side(words[1]), side(words[2]), side(words[3]));
  }

  void Colour(const Words& words) {
    if (words.size() != 3) throw std::runtime_error("expected colour NAME #RRGGBB");
    const auto color = Color::Parse(words[2]);
    if (!color || words[2].size() != 7) throw std::runtime_error("a colour is written #RRGGBB");
    if (m_names.contains(words[1]) || words[1] == kNone) throw std::runtime_error("the name is taken");
    if (m_colors.size() == UINT8_MAX) throw std::runtime_error("too many colours");
    m_colors.push_back(color->ToBytes());
    m_names.emplace(words[1], static_cast<uint8_t>(m_colors.size()));
  }

  uint8_t ColourIndex(const std::string& name) const {
    if (name == kNone) return 0;
    const auto found = m_names.find(name);
    if (found == m_names.end()) throw std::runtime_error(fmt::format("no colour is named {}", name));
    return found->second;
  }

  void Fill(const Inside& inside, uint8_t index, bool recolour, bool mirrored) {
    for (int x = 0; x < m_grid.sizeX(); ++x) {
      for (int y = 0; y < m_grid.sizeY(); ++y) {
        for (int z = 0; z < m_grid.sizeZ(); ++z) {
          if (!inside(mirrored ? m_grid.sizeX() - 1 - x : x, y, z)) continue;
          uint8_t& cell = m_grid.At(x, y, z);
          if (!recolour || cell != 0) cell = index;
        }
      }
    }
  }

  // A cube at the bottom of a hole one cell wide, or over a gap one cell high, shows only when the model is turned
  // just so, and players hunt for it long after the rest is done. Such holes and gaps are filled, from the bottom up,
  // with the colour that most cubes round them have.
  void FillPits() {
    for (bool filled = true; filled;) {
      filled = false;
      for (int x = 0; x < m_grid.sizeX(); ++x) {
        for (int y = 0; y < m_grid.sizeY(); ++y) {
          for (int z = 0; z < m_grid.sizeZ(); ++z) {
            if (m_grid.Get(x, y, z) != 0) continue;
            std::map<uint8_t, int> around;
            for (size_t side = 0; side < kVoxFaceNeighborCount; ++side) {
              const Vec3i next = Vec3i(x, y, z) + kVoxNeighborOffsets[side];
              if (const uint8_t index = m_grid.Get(next.x, next.y, next.z)) ++around[index];
            }
            int walls = 0;
            for (const auto& [index, count] : around) walls += count;
            const bool underAndOver = m_grid.Get(x, y - 1, z) != 0 && m_grid.Get(x, y + 1, z) != 0;
            if (walls < kPitWalls && !underAndOver) continue;
            m_grid.At(x, y, z) =
                std::ranges::max_element(around, {}, [](const auto& use) { return use.second; })->first;
            filled = true;
          }
        }
      }
    }
  }

  // Colours seen only inside the model would take numbers that no cube shows, so buried cubes take a shown one.
  VoxelModel KeepShownColours() {
    const std::vector<uint8_t> visible = MVImporter::ValidateCubes(m_grid);
    std::vector<uint8_t> newIndex(m_colors.size() + 1, 0);
    VoxelModel model;
    // A wider count than the colours' own, which a model of 255 colours would wrap.
    for (size_t index = 1; index <= m_colors.size(); ++index) {
      if (std::ranges::find(visible, static_cast<uint8_t>(index)) == visible.end()) continue;
      model.colors.push_back(m_colors[index - 1]);
      newIndex[index] = static_cast<uint8_t>(model.colors.size());
    }
    if (model.colors.empty()) throw std::runtime_error("the model shows no cube");
    model.grid = m_grid;
    for (uint8_t& cell : model.grid.voxels) {
      if (cell != 0) cell = newIndex[cell] == 0 ? 1 : newIndex[cell];
    }
    return model;
  }

  MVVoxelChunk m_grid;
  std::vector<Color32> m_colors;
  std::map<std::string, uint8_t, std::less<>> m_names;
};

}  // namespace

VoxPalette VoxelModel::Palette() const {
  VoxPalette palette;
  palette.fill(VoxDLL::ColorSettings::kExcludedGrey);
  for (size_t i = 0; i < colors.size() && i < palette.size(); ++i) palette[i] = Color(colors[i]);
  return palette;
}

VoxelModel ParseModel(const std::string& name, const std::string& text) {
  Builder builder;
  for (const auto& entry : ParseManifest(name, text)) {
    try {
      builder.Line(entry.words);
    } catch (const std::exception& error) {
      throw std::runtime_error(fmt::format("{}: {}", entry.place, error.what()));
    }
  }
  return builder.Finish();
}

}  // namespace dotloom::bake
