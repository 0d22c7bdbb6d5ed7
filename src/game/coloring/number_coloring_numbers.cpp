#include "game/coloring/number_coloring.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderers.h"
#include "engine/render/texture.h"
#include "engine/scene/time.h"
#include "engine/tasks/workers.h"
#include "game/coloring/board/camera_rules.h"
#include "game/coloring/cell_numbers_renderer.h"
#include "game/coloring/number_coloring_internal.h"
#include "game/coloring/runtime_atlas_padding_bleed.h"
#include "game/coloring/session/new_workbook_manager.h"
#include "game/coloring/workbook_model.h"
#include "game/core/my_system_info.h"

namespace dotloom {
namespace {

constexpr char kNumbersShader[] = "My/FromAlphaShaderForNumbers2D";
constexpr char kCellUv[] = "_CellUv";
// The numbers material's meditate animation: the mode, the colour it moves to, whether it runs, and its colour now.
constexpr char kMeditateMode[] = "MeditateMode";
constexpr char kColorTo[] = "_ColorTo";
constexpr char kAnimate[] = "Animate";
constexpr char kTargetAnimateColor[] = "TargetAnimateColor";
constexpr int kAtlasPadding = 2;
// Meditate mode: the faint alpha of cells of other colours, and the pulse of a new colour.
constexpr uint8_t kMeditateOtherAlpha = 3;
constexpr int kMeditateCycles = 6;
constexpr float kMeditateCycleSeconds = 0.3f;
constexpr int kAtlasMaxSide = 2048;

// The highlight's layers are drawn over the blocks of this many cells a side that hold cells of its colour.
constexpr int kHighlightBlockCells = 8;

// The rectangles of the board's plane (-1 to 1 each way, its first row at the bottom) over which the colour's highlight
// texture has its cells, with at least a cell to spare around each, and which do not overlap: the texture is clear
// everywhere else, and the highlight's layers blend nothing where it is clear. They are the blocks that hold a cell of
// the colour or its neighbour, joined across, and upwards where they line up.
std::vector<Rect> ColourAreas(int width, int height, const std::vector<int>& cellColors, int colour) {
  constexpr int side = kHighlightBlockCells;
  const int across = (width + side - 1) / side, up = (height + side - 1) / side;
  std::vector<uint8_t> held(static_cast<size_t>(across) * up, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (cellColors[static_cast<size_t>(y) * width + x] != colour) continue;
      for (int row = std::max(y - 1, 0) / side; row <= std::min(y + 1, height - 1) / side; ++row) {
        for (int column = std::max(x - 1, 0) / side; column <= std::min(x + 1, width - 1) / side; ++column)
          held[static_cast<size_t>(row) * across + column] = 1;
      }
    }
  }
  struct Run {
    int first, end, bottom, top;  // In blocks.
  };
  std::vector<Run> done, open;
  for (int row = 0; row < up; ++row) {
    std::vector<Run> next;
    for (int x = 0; x < across;) {
      if (!held[static_cast<size_t>(row) * across + x]) {
        ++x;
        continue;
      }
      int end = x;
      while (end < across && held[static_cast<size_t>(row) * across + end]) ++end;
      const auto below = std::ranges::find_if(open, [&](const Run& run) { return run.first == x && run.end == end; });
      if (below == open.end()) {
        next.push_back({x, end, row, row + 1});
      } else {
        next.push_back({x, end, below->bottom, row + 1});
        open.erase(below);
      }
      x = end;
    }
    done.insert(done.end(), open.begin(), open.end());
    open = std::move(next);
  }
  done.insert(done.end(), open.begin(), open.end());
  // Every edge from the same sum, so that areas side by side meet exactly.
  const auto edge = [](int block, int cells) {
    return -1 + 2.0f * static_cast<float>(std::min(block * side, cells)) / cells;
  };
  std::vector<Rect> areas;
  areas.reserve(done.size());
  for (const Run& run : done) {
    areas.push_back(Rect::FromCorners({edge(run.first, width), edge(run.bottom, height)},
                                      {edge(run.end, width), edge(run.top, height)}));
  }
  return areas;
}

}  // namespace

std::vector<Color> NumberColoring::GetColors() const {
  std::vector<Color> colors;
  for (Color32 color : m_board.Colors()) colors.emplace_back(color);
  return colors;
}

void NumberColoring::UseHighlight(int colorIndex) {
  std::optional<std::vector<Rect>> areas;
  if (colorIndex >= 0 && colorIndex < static_cast<int>(m_highlightAreas.size())) {
    std::optional<std::vector<Rect>>& kept = m_highlightAreas[colorIndex];
    if (!kept) kept = ColourAreas(m_board.Width(), m_board.Height(), m_board.CellColors(), colorIndex);
    areas = kept;
  }
  for (const auto& renderer :
       {m_highlightedTextureRenderer, m_newHighlightedTextureRenderer, m_highligthedColoredTextureRenderer}) {
    renderer->OwnMaterial()->SetTexture(HighlightTexture(colorIndex));
    renderer->SetShownAreas(areas);
  }
}

std::shared_ptr<Texture> NumberColoring::HighlightTexture(int colorIndex) {
  if (colorIndex < 0 || colorIndex >= static_cast<int>(m_highlightedTextures.size())) return nullptr;
  std::shared_ptr<Texture>& texture = m_highlightedTextures[colorIndex];
  if (!texture) {
    texture = Texture::Create(m_board.Width(), m_board.Height());
    texture->SetFilter(TextureFilter::Point);
    texture->SetPixels(m_board.HighlightPixels(colorIndex));
  }
  return texture;
}

// The numbers' quads, laid out away from the main thread: on a large picture this is much of an open's work.
struct NumberQuads {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<int> rowStarts{0};
};

namespace {

NumberQuads LayOutNumbers(int width, int height, const std::vector<int>& cellColors, const std::vector<Rect>& uvs) {
  float cw = 2.0f / width, ch = 2.0f / height;
  // A quad for each cell to colour, in index order: row by row from the bottom, as the renderer draws the rows in view.
  // The cells of the colours from kFirstNumberWithoutDigits on would show the blank cell, and have none.
  NumberQuads quads;
  std::vector<int>& rowStarts = quads.rowStarts;
  std::vector<MeshVertex>& vertices = quads.vertices;
  std::vector<uint32_t>& indices = quads.indices;
  rowStarts.reserve(height + 1);
  vertices.reserve(cellColors.size() * 4);
  indices.reserve(cellColors.size() * 6);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int colour = cellColors[static_cast<size_t>(y) * width + x];
      if (colour < 0 || colour + 1 >= kFirstNumberWithoutDigits) continue;
      const Rect& uv = uvs.at(colour + 1);
      Vec3 centre(cw * (x + 0.5f - width / 2.0f), ch * (y + 0.5f - height / 2.0f), 0);
      auto base = static_cast<uint32_t>(vertices.size());
      Vec3 normal(0, 0, 1);
      vertices.push_back({centre + Vec3(-cw / 2, -ch / 2, 0), {uv.x, uv.y}, {255, 255, 255, 255}, normal});
      vertices.push_back({centre + Vec3(-cw / 2, ch / 2, 0), {uv.x, uv.y + uv.height}, {255, 255, 255, 255}, normal});
      vertices.push_back({centre + Vec3(cw / 2, -ch / 2, 0), {uv.x + uv.width, uv.y}, {255, 255, 255, 255}, normal});
      vertices.push_back(
          {centre + Vec3(cw / 2, ch / 2, 0), {uv.x + uv.width, uv.y + uv.height}, {255, 255, 255, 255}, normal});
      for (uint32_t corner : {0u, 1u, 2u, 3u, 2u, 1u}) indices.push_back(base + corner);
    }
    rowStarts.push_back(static_cast<int>(vertices.size() / 4));
  }
  return quads;
}

}  // namespace

Task<> NumberColoring::GenerateNumbers() {
  // Whichever way the numbers end, the board's start then stops waiting for them.
  try {
    co_await BuildNumbers();
  } catch (...) {
    m_numbersBuilt = true;
    throw;
  }
  m_numbersBuilt = true;
}

Task<> NumberColoring::BuildNumbers() {
  co_await NextFrame();
  Numbers2DSettings settings = Numbers2DSettings::GetSettingsByQuality(MySystemInfo::AppTextureQuality());
  if (Handle<NewWorkbookManager> session = NewWorkbookManager::Instance(); session && session->IsMeditateMode()) {
    GenerateMeditateNumbers(std::move(settings));
    ScaleToAspect();
    co_return;
  }
  int images = std::min<int>(m_board.Colors().size(), kFirstNumberWithoutDigits - 1) + 1;
  int step = settings.CellSize + kAtlasPadding;
  int perRow = std::max(1, std::min(images, kAtlasMaxSide / step));
  int rows = (images + perRow - 1) / perRow;
  m_atlas = Texture::Create(perRow * step, rows * step, PixelFormat::Alpha);
  m_atlas->SetFilter(TextureFilter::Bilinear);
  std::vector<Rect> uvs;
  std::vector<PixelRect> placed;
  std::vector<float> grid = settings.GridCell();
  Bytes bytes(static_cast<size_t>(settings.CellSize) * settings.CellSize);
  for (int i = 0; i < images; ++i) {
    std::vector<float> cell = i == 0 ? grid : settings.NumberCell(i, grid);
    for (size_t p = 0; p < cell.size(); ++p) bytes[p] = static_cast<uint8_t>(std::lround(cell[p] * 255));
    PixelRect area{(i % perRow) * step + kAtlasPadding / 2, (i / perRow) * step + kAtlasPadding / 2, settings.CellSize,
                   settings.CellSize};
    m_atlas->SetBytes(area, bytes);
    placed.push_back(area);
    uvs.push_back({static_cast<float>(area.x) / m_atlas->Width(), static_cast<float>(area.y) / m_atlas->Height(),
                   static_cast<float>(area.width) / m_atlas->Width(),
                   static_cast<float>(area.height) / m_atlas->Height()});
  }
  RuntimeAtlasPaddingBleed::BleedEdges(*m_atlas, kAtlasPadding, placed);
  try {
    NumberQuads quads =
        co_await RunOnWorker([width = m_board.Width(), height = m_board.Height(), cells = m_board.CellColors(), uvs] {
          return LayOutNumbers(width, height, cells, uvs);
        });
    BuildNumbersMesh(std::move(quads), uvs);
  } catch (const std::exception&) {
    std::throw_with_nested(std::invalid_argument(
        fmt::format("Image id: {}; Size: ({}, {})", ImageId(), m_board.Width(), m_board.Height())));
  }
  ScaleToAspect();
}

void NumberColoring::ScaleToAspect() {
  float w = static_cast<float>(m_board.Width()), h = static_cast<float>(m_board.Height());
  GetNode()->SetLocalScale(w > h ? Vec3(1, h / w, 1) : Vec3(w / h, 1, 1));
}

// Meditate mode: the numbers of one colour at a time, on a whole-board image, with the grid on another.

void NumberColoring::GenerateMeditateNumbers(Numbers2DSettings settings) {
  m_meditateSettings = std::move(settings);
  m_meditate = true;
  auto makeQuad = [this](const char* name, int queue, std::shared_ptr<Texture> image) {
    Handle<Node> node = Node::Create(name, GetNode());
    node->SetLocalPosition(m_numbersContent->LocalPosition());
    Handle<MeshRenderer> renderer = node->AddComponent<MeshRenderer>();
    renderer->SetMesh(Mesh::Quad());
    auto material = Material::Create(kNumbersShader);
    material->SetRenderQueue(queue);
    material->SetTexture(std::move(image));
    material->SetFloat(kAlpha, kNumbersAlpha);
    material->SetFloat(kCellUv, 1.0f / std::max(m_board.Width(), 1));
    renderer->SetMaterial(material);
    return renderer;
  };
  m_numbersRenderer = makeQuad("numbers", kNumbersQueue, MeditateBoardImage(0));
  makeQuad("numbers_grid", kNumbersQueue + 1, MeditateBoardImage(ColoringBoard::kWhiteIndex));
}

std::shared_ptr<Texture> NumberColoring::MeditateBoardImage(int colorIndex) {
  // Made when a colour is reached: a board image of every colour up front would hold the picture many times over.
  const Numbers2DSettings& settings = m_meditateSettings;
  int side = settings.CellSize, width = m_board.Width(), height = m_board.Height();
  auto image = Texture::Create(std::min(width * side, Texture::kMaxSide), std::min(height * side, Texture::kMaxSide),
                               PixelFormat::Alpha);
  std::vector<float> grid = settings.GridCell();
  std::vector<float> number = colorIndex >= 0 ? settings.NumberCell(colorIndex + 1, grid) : grid;
  Bytes numberBytes(number.size()), otherBytes(number.size(), kMeditateOtherAlpha), gridBytes(grid.size());
  for (size_t i = 0; i < number.size(); ++i) numberBytes[i] = static_cast<uint8_t>(std::lround(number[i] * 255));
  for (size_t i = 0; i < grid.size(); ++i) gridBytes[i] = static_cast<uint8_t>(std::lround(grid[i] * 255));
  Color32 colour = colorIndex >= 0 ? m_board.Colors()[colorIndex] : board::kPureWhite;
  for (int y = 0; y < height && (y + 1) * side <= image->Height(); ++y)
    for (int x = 0; x < width && (x + 1) * side <= image->Width(); ++x) {
      const Bytes& cell = colorIndex < 0                                      ? gridBytes
                          : m_board.Pixels()[m_board.Index({x, y})] == colour ? numberBytes
                                                                              : otherBytes;
      image->SetBytes({x * side, y * side, side, side}, cell);
    }
  return image;
}

void NumberColoring::StartNextColor() {
  int next = m_board.CurrentColorIndex() + 1;
  if (!m_meditate || next >= static_cast<int>(m_board.Colors().size()) || !m_numbersRenderer) return;
  Color colour(m_board.Colors()[next]);
  if (WorkbookModel* model = WorkbookModel::Instance()) model->currentColorModel.UpdateColor(colour);
  SetCurrentColorIndex(colour);
  const std::shared_ptr<Material>& material = m_numbersRenderer->OwnMaterial();
  material->SetTexture(MeditateBoardImage(next));
  material->SetFloat(kMeditateMode, 1);
  material->SetColor(kColorTo, colour);
  material->SetFloat(kAnimate, 1);
  StartRoutine(AnimateNextColor());
}

Task<> NumberColoring::AnimateNextColor() {
  const std::shared_ptr<Material>& material = m_numbersRenderer->OwnMaterial();
  const Color from(1, 1, 1, 0), to(0.46f, 0.77f, 0.84f, 1);
  for (int cycle = 1; cycle <= kMeditateCycles; ++cycle) {
    double end = Time::Now() + kMeditateCycleSeconds;
    while (true) {
      float t = board::AnimationShare(Time::Now(), end, kMeditateCycleSeconds);
      material->SetColor(kTargetAnimateColor, cycle % 2 == 1 ? from + (to - from) * t : to + (from - to) * t);
      if (t >= 1) break;
      co_await NextFrame();
    }
  }
  material->SetFloat(kAnimate, 0);
}

void NumberColoring::BuildNumbersMesh(NumberQuads quads, const std::vector<Rect>& uvs) {
  int width = m_board.Width(), height = m_board.Height();
  std::vector<int> rowStarts = std::move(quads.rowStarts);
  auto mesh = std::make_shared<Mesh>();
  mesh->Set(std::move(quads.vertices), std::move(quads.indices));
  Handle<Node> numbers = Node::Create("numbers", m_numbersContent->Parent());
  numbers->SetLocalPosition(m_numbersContent->LocalPosition());
  Handle<CellNumbersRenderer> renderer = numbers->AddComponent<CellNumbersRenderer>();
  renderer->SetCells(std::move(mesh), {width, height}, std::move(rowStarts));
  m_numbersRenderer = renderer;
  auto material = Material::Create(kNumbersShader);
  material->SetRenderQueue(kNumbersQueue);
  material->SetTexture(m_atlas);
  material->SetFloat(kAlpha, kNumbersAlpha);
  material->SetFloat(kCellUv, uvs.empty() ? 0 : uvs[0].width);
  m_numbersRenderer->SetMaterial(material);
}

}  // namespace dotloom
