#include "game/coloring/number_coloring.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "engine/render/camera.h"
#include "engine/render/graphics_device.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderers.h"
#include "engine/render/texture.h"
#include "engine/scene/fields.h"
#include "engine/scene/time.h"
#include "engine/tasks/workers.h"
#include "engine/text/font_library.h"
#include "game/catalogue/records/image_info.h"
#include "game/catalogue/records/image_info_helper.h"
#include "game/coloring/camera_manager.h"
#include "game/coloring/cell_numbers_renderer.h"
#include "game/coloring/glitter/glitter_facade.h"
#include "game/coloring/mystery/mystery_view.h"
#include "game/coloring/palette/colors_panel.h"
#include "game/coloring/session/new_workbook.h"
#include "game/coloring/session/new_workbook_manager.h"
#include "game/coloring/tutorial/tutorial_manager.h"
#include "game/coloring/workbook_model.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/core/app_data/daily_milestones.h"
#include "game/core/game_helper.h"
#include "game/core/main_manager.h"
#include "game/core/my_system_info.h"
#include "game/economy/unlocking_controller_window.h"
#include "game/liveops/event_manager.h"
#include "game/saves/history.h"
#include "game/saves/saved_work_data.h"
#include "game/saves/saved_works_list.h"
#include "game/sdk/ab_switches.h"
#include "game/sdk/ads_wrapper.h"
#include "game/services/analytics_manager.h"
#include "game/services/screen_tool_wrapper.h"
#include "game/services/vibro_wrapper.h"
#include "game/ui/settings/audio_manager.h"
#include "game/ui/window_manager.h"
#include "game/winscreen/win_screen.h"

namespace dotloom {
namespace {

constexpr char kGrayShader[] = "My/GrayShader";
constexpr char kGridShader[] = "My/SimpleTiledShader";
constexpr char kNumbersShader[] = "My/FromAlphaShaderForNumbers2D";
constexpr char kResultShader[] = "My/VertexColorBlend";
constexpr char kHighlightShader[] = "My/VertexColorBlend2";
constexpr char kAlpha[] = "_Alpha";
constexpr char kAlpha1[] = "_Alpha1";
constexpr char kResTex[] = "_ResTex";
constexpr int kPrimingSide = 8;
constexpr char kCellUv[] = "_CellUv";
constexpr int kAtlasPadding = 2;
constexpr char kLoupeLayer[] = "Loupe";
// Meditate mode: the faint alpha of cells of other colours, and the pulse of a new colour.
constexpr uint8_t kMeditateOtherAlpha = 3;
constexpr int kMeditateCycles = 6;
constexpr float kMeditateCycleSeconds = 0.3f;
constexpr int kAtlasMaxSide = 2048;
// Numbers from this one on show the plain grid cell, which is blank.
constexpr int kFirstNumberWithoutDigits = 100;
constexpr float kMaxTapDistance = 50;
// The game screen's interstitial placements that a booster popup waits for.
constexpr int kGameScreenProgress = 0, kGameScreenCell = 2;
constexpr float kStrokeSamplesPerCell = 3;
constexpr float kHighlightGrey = 190 / 255.0f;
constexpr float kPulseAlpha = 0.8f, kPulseSeconds = 0.5f;
constexpr float kBoardZ = 0, kHighlightZ = -0.25f, kNumbersZ = -0.5f, kResultZ = -1, kUpperZ = -1.25f;
constexpr int kGrayQueue = 3000, kGridQueue = 3001, kHighlightQueue = 3001, kNumbersQueue = 3002, kResultQueue = 3003,
              kUpperQueue = 3004, kColouredQueue = 3005;
// The digits' height in ems of the font, for fitting a digit into its box.
constexpr float kDigitHeightEms = 0.73f;
constexpr char kDigits[] = "0123456789";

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

std::optional<AnalyticsManager::GlitterValues> ToFigures(
    const std::optional<NumberColoring::GlitterAnalytics>& glitter) {
  if (!glitter) return std::nullopt;
  return AnalyticsManager::GlitterValues{glitter->type, glitter->cells, glitter->colors};
}

Handle<NumberColoring>& InstanceSlot() {
  static Handle<NumberColoring> instance;
  return instance;
}

struct QualityRow {
  int cellSize, numberWidth, numberHeight;
  const char* gridName;
  const char* suffix;
};
constexpr QualityRow kQualities[] = {
    {30, 9, 12, "grid_cell_30", "_12"}, {50, 15, 20, "grid_cell_50", ""}, {75, 23, 30, "grid_cell_75", "_30"}};

}  // namespace

// Number bitmaps.

Numbers2DSettings Numbers2DSettings::GetSettingsByQuality(int quality) {
  const QualityRow& row = kQualities[quality == 0 ? 0 : quality == 2 ? 2 : 1];
  Numbers2DSettings settings;
  settings.CellSize = row.cellSize;
  settings.NumberSize = ShortVector2(row.numberWidth, row.numberHeight);
  settings.GridCellTextureName = CellGrid(quality);
  settings.NumberResourcesSuffix = row.suffix;
  settings.LoadNumbers();
  return settings;
}

std::string Numbers2DSettings::CellGrid(int quality) {
  if (quality > 2) return kQualities[2].gridName;
  return kQualities[quality == 0 ? 0 : quality == 2 ? 2 : 1].gridName;
}

void Numbers2DSettings::LoadNumbers() {
  // The digits come from the game's font, as coverage fitted into the number box; the shader sharpens their edges,
  // so they stay crisp however far the board is zoomed.
  int w = NumberSize.X, h = NumberSize.Y;
  NumberPixels.assign(10, std::vector<float>(static_cast<size_t>(w) * h, 0.0f));
  for (int digit = 0; digit < 10; ++digit) {
    char32_t character = kDigits[digit];
    const FontFace* face = FindFontFace(character, Font{FontWeight::Medium});
    if (!face) continue;
    std::vector<ShapedGlyph> glyphs = face->Shape(std::span<const char32_t>(&character, 1));
    if (glyphs.empty()) continue;
    GlyphRaster raster{.id = glyphs[0].id,
                       .size = static_cast<int>(std::lround(h / kDigitHeightEms * GlyphRaster::kUnitsPerPixel)),
                       .hinted = false};
    GlyphBitmap bitmap = face->Rasterize(raster);
    int offsetX = (w - bitmap.size.x) / 2, offsetY = (h - bitmap.size.y) / 2;
    for (int y = 0; y < bitmap.size.y; ++y) {
      for (int x = 0; x < bitmap.size.x; ++x) {
        int tx = x + offsetX, ty = y + offsetY;
        if (tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
        NumberPixels[digit][ty * w + tx] = bitmap.coverage[y * bitmap.size.x + x] / 255.0f;
      }
    }
  }
}

std::vector<float> Numbers2DSettings::GridCell() const {
  // The frame of a cell is drawn by the grid layer, so a number's cell holds only its digits.
  return std::vector<float>(static_cast<size_t>(CellSize) * CellSize, 0.0f);
}

std::vector<float> Numbers2DSettings::NumberCell(int number, const std::vector<float>& gridCell) const {
  std::vector<float> cell = gridCell;
  int w = NumberSize.X, h = NumberSize.Y;
  auto stamp = [&](int digit, int x0, int y0) {
    if (NumberPixels.size() != 10) return;
    for (int i = 0; i < h; ++i)
      for (int j = 0; j < w; ++j)
        if (x0 + j < CellSize && y0 + i < CellSize) cell[(y0 + i) * CellSize + x0 + j] = NumberPixels[digit][i * w + j];
  };
  int y0 = (CellSize - h) / 2;
  if (number >= 1 && number <= 9) {
    stamp(number, (CellSize - w) / 2, y0);
  } else if (number >= 10 && number < kFirstNumberWithoutDigits) {
    int x0 = (CellSize - 2 * w - 2) / 2 + 1;
    stamp(number / 10, x0, y0);
    stamp(number % 10, x0 + w, y0);
  }
  return cell;
}

// The component.

Handle<NumberColoring> NumberColoring::Instance() { return InstanceSlot(); }

void NumberColoring::Describe(Fields& fields) {
  fields("cameraManager", m_cameraManager)("content", m_content)("mystery", m_mystery)("loupeGrid",
                                                                                       m_gridLoupeRenderer);
}

void NumberColoring::OnCreate() {
  InstanceSlot() = Handle<NumberColoring>(this);
  BuildObjects();
  m_board.OnColorComplete.Add(this, [this](Color color, bool onStart) {
    if (!onStart) VibroWrapper::PlayVibro(VibroType::Complete);
    OnColorComplete.Raise(color, onStart);
  });
  m_board.OnCheckColor.Add(this,
                           [this](int index, int coloured, int total) { OnCheckColor.Raise(index, coloured, total); });
}

void NumberColoring::OnDestroy() {
  if (InstanceSlot().Get() == this) InstanceSlot() = nullptr;
}

std::string NumberColoring::ImageId() const { return m_imageInfo ? m_imageInfo->Id : std::string(); }

Handle<MeshRenderer> NumberColoring::MakeLayer(const std::string& name, const std::string& shader, float z, int queue) {
  Handle<Node> node = Node::Create(name, GetNode());
  node->SetLocalPosition({0, 0, z});
  Handle<MeshRenderer> renderer = node->AddComponent<MeshRenderer>();
  renderer->SetMesh(Mesh::Quad());
  auto material = Material::Create(shader);
  material->SetRenderQueue(queue);
  renderer->SetMaterial(material);
  return renderer;
}

void NumberColoring::BuildObjects() {
  m_grayRenderer = MakeLayer("gray_texture", kGrayShader, kBoardZ, kGrayQueue);
  m_gridRenderer = MakeLayer("grid", kGridShader, kBoardZ, kGridQueue);
  m_highlightedTextureRenderer = MakeLayer("highlight", kHighlightShader, kHighlightZ, kHighlightQueue);
  m_numbersContent = Node::Create("numbers_content", GetNode());
  m_numbersContent->SetLocalPosition({0, 0, kNumbersZ});
  m_resRenderer = MakeLayer("res_texture", kResultShader, kResultZ, kResultQueue);
  m_resMaterial = m_resRenderer->SharedMaterial();
  m_newHighlightedTextureRenderer = MakeLayer("upper_highlight", kHighlightShader, kUpperZ, kUpperQueue);
  m_highligthedColoredTextureRenderer = MakeLayer("coloured_highlight", kHighlightShader, kUpperZ, kColouredQueue);
  m_highligthedColoredTextureRenderer->SharedMaterial()->SetFloat(kAlpha, 0);
  if (!m_gridLoupeRenderer) {
    // The magnifier's own grid, which only its camera sees: its cells keep their lines at every zoom of the board.
    m_gridLoupeRenderer = MakeLayer("loupe_grid", kGridShader, kBoardZ, kGridQueue);
    m_gridLoupeRenderer->GetNode()->SetLayer(Layers::Index(kLoupeLayer));
    m_gridLoupeRenderer->SharedMaterial()->SetFloat(kAlpha, 1);
  }
  for (const auto& renderer :
       {m_highlightedTextureRenderer, m_newHighlightedTextureRenderer, m_highligthedColoredTextureRenderer})
    renderer->GetNode()->SetActive(false);
}

void NumberColoring::PrimeLayers() {
  // A picture's first frames draw the board's layers, bare under the cover and then with the picture's textures: the
  // graphics device readies their programs in the frames before, with a small texture sampled as the picture's are.
  GraphicsDevice* device = GraphicsDevice::Current();
  if (!device) return;
  for (const char* shader : {kGrayShader, kResultShader}) device->PrimeMaterial(Material::Create(shader));
  const auto texture = Texture::Create(kPrimingSide, kPrimingSide);
  texture->SetFilter(TextureFilter::Point);
  for (const char* shader : {kGrayShader, kResultShader, kHighlightShader}) {
    const auto material = Material::Create(shader);
    material->SetTexture(texture);
    if (shader == kHighlightShader) material->SetTexture(kResTex, texture);
    device->PrimeMaterial(material);
  }
}

std::string NumberColoring::DifficultyFor(int height) { return std::string(ImageInfoHelper::GetDifficulty(height)); }

void NumberColoring::Init(std::shared_ptr<ImageInfo> imageInfo, ImageOpenType openType, std::shared_ptr<Texture> tex,
                          bool isImageContinueLaunchAnalytic) {
  if (!tex) throw std::invalid_argument("The board needs a picture");
  if (m_cameraManager) m_cameraManager->InternalUpdateCallback.AddUnique(this, &NumberColoring::OnUpdateCameraView);
  m_imageInfo = std::move(imageInfo);
  m_tex = tex;
  int width = tex->Width(), height = tex->Height();
  try {
    m_board.Init(width, height, tex->GetPixels(), ImageId());
  } catch (const NoColorsError&) {
    if (Handle<NewWorkbookManager> session = NewWorkbookManager::Instance())
      session->Exit(true, true, MainMenuPage::None);
    throw;
  }
  // The picture as the board reads it, with translucent pixels settled.
  m_tex = Texture::Create(width, height);
  m_tex->SetPixels(m_board.Pixels());
  m_tex->SetFilter(TextureFilter::Point);
  m_grayRenderer->OwnMaterial()->SetTexture(m_tex);
  m_gridRenderer->OwnMaterial()->SetTextureScale(Vec2(width, height));
  m_gridRenderer->OwnMaterial()->SetFloat(kAlpha1, kGridAlpha1);
  if (m_gridLoupeRenderer) {
    m_gridLoupeRenderer->OwnMaterial()->SetTextureScale(Vec2(width, height));
    m_gridLoupeRenderer->OwnMaterial()->SetFloat(kAlpha1, kGridAlpha1);
  }

  m_resTexture = Texture::Create(width, height);
  m_resTexture->SetFilter(TextureFilter::Point);
  m_resTexture->SetPixels(m_board.Result());
  m_board.TakeChangedArea();
  m_resMaterial->SetTexture(m_resTexture);
  m_inited = true;

  StartRoutine(GenerateNumbers());
  // Every colour's highlight is made here, with the board, so that picking a colour later costs nothing; on the free
  // workers too, as none has been drawn yet and each is a texture of its own.
  m_highlightedTextures.assign(m_board.Colors().size(), nullptr);
  Workers::ForEach(m_highlightedTextures.size(), [this](size_t index) { HighlightTexture(static_cast<int>(index)); });
  StartRoutine(DeferredStart(isImageContinueLaunchAnalytic));
  m_highlightAreas.assign(m_highlightedTextures.size(), std::nullopt);
  UseHighlight(0);
  for (const auto& renderer :
       {m_highlightedTextureRenderer, m_newHighlightedTextureRenderer, m_highligthedColoredTextureRenderer})
    renderer->SharedMaterial()->SetTexture(kResTex, m_resTexture);
  m_highlightedTextureRenderer->GetNode()->SetActive(AppData::BulbMode.Get());
  _difficultyLevel = DifficultyFor(height);

  Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  isSaveForFirstTime = !session || !session->HasSavedWork();
  AnalyticsManager::Instance().LastInfo.Difficult = _difficultyLevel;
  std::shared_ptr<SavedWorksList> store =
      MainManager::Instance() ? MainManager::Instance()->GetSavedWorksList() : nullptr;
  SavedWorksList::Rows* rows = store ? store->GetSavedWorkInfoById(ImageId()) : nullptr;
  bool hasRow = rows && !rows->empty();
  bool rowCompleted = hasRow && rows->front()->Completed;
  bool playable = !hasRow || openType == ImageOpenType::Restart || !rowCompleted;

  if (m_mystery) m_mystery->Hide();
  if (AbMysteryPic::Instance().IsNeedToShowMystery() && m_imageInfo && m_imageInfo->IsMysteryPicture && m_mystery &&
      playable) {
    m_mystery->Init(height);
    if (auto percents = m_mystery->FadePercents(height); percents && m_cameraManager) {
      m_cameraManager->SetMinPercentZoomToActivateFadeMystery(percents->first);
      m_cameraManager->SetMaxPercentZoomToDeactivateFadeMystery(percents->second);
    }
  }
  if (playable) AnalyticsManager::Instance().OpenScreen("gamescreen", true, true);
  SendLiveopsLevelStart();
  AdsWrapper::Instance().SetLastInterDelay();
  if (m_imageInfo && m_imageInfo->Is3D) return;
  // The sparks live at the world's root, so the board's scale does not stretch them.
  // The completion's replay is the board's finishing animation: it sparkles as the board does.
  const Handle<WinScreen> completion = WinScreen::Instance();
  glitterController.SetBoard(nullptr, m_resMaterial, completion ? completion->ReplayMaterial() : nullptr);
  glitterController.Init(width, height, m_imageInfo);
  const std::shared_ptr<ISavedWorkData> work = session ? session->GetSavedWork() : nullptr;
  RefreshGlitter(dynamic_cast<const SavedWorkData*>(work.get()));
}

void NumberColoring::SendLiveopsLevelStart() {
  EventManager& event = EventManager::Instance();
  if (!m_imageInfo || !event.IsInit() || !event.IsEnableEvent() || event.IsEventComplete() ||
      !event.IsEventImage(*m_imageInfo))
    return;
  if (Handle<NewWorkbookManager> session = NewWorkbookManager::Instance()) session->AddEventAttempt();
}

void NumberColoring::RefreshGlitter(const ISavedWorkData* work) {
  glitterController.RefreshGlitter(work, m_imageInfo && m_imageInfo->IsAnimated && AbAnimatedImages::Instance().IsOn());
}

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
  material->SetFloat("MeditateMode", 1);
  material->SetColor("_ColorTo", colour);
  material->SetFloat("Animate", 1);
  StartRoutine(AnimateNextColor());
}

Task<> NumberColoring::AnimateNextColor() {
  const std::shared_ptr<Material>& material = m_numbersRenderer->OwnMaterial();
  const Color from(1, 1, 1, 0), to(0.46f, 0.77f, 0.84f, 1);
  for (int cycle = 1; cycle <= kMeditateCycles; ++cycle) {
    double end = Time::Now() + kMeditateCycleSeconds;
    while (true) {
      float t = board::AnimationShare(Time::Now(), end, kMeditateCycleSeconds);
      material->SetColor("TargetAnimateColor", cycle % 2 == 1 ? from + (to - from) * t : to + (from - to) * t);
      if (t >= 1) break;
      co_await NextFrame();
    }
  }
  material->SetFloat("Animate", 0);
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

void RuntimeAtlasPaddingBleed::BleedEdges(Texture& atlas, int padding, const std::vector<PixelRect>& rects) {
  int b = padding / 2;
  if (b == 0) return;
  int aw = atlas.Width(), ah = atlas.Height();
  auto wrap = [](int pos, int max) { return OffsetPos(pos, 0, max); };
  for (const PixelRect& r : rects) {
    if (r.IsEmpty()) continue;
    for (int k = 1; k <= b; ++k) {
      for (int x = -b; x < r.width + b; ++x) {
        int sx = r.x + std::clamp(x, 0, r.width - 1);
        atlas.SetPixel(wrap(r.x + x, aw), wrap(r.y + r.height - 1 + k, ah), atlas.GetPixel(sx, r.y + r.height - 1));
        atlas.SetPixel(wrap(r.x + x, aw), wrap(r.y - k, ah), atlas.GetPixel(sx, r.y));
      }
      for (int y = 0; y < r.height; ++y) {
        atlas.SetPixel(wrap(r.x - k, aw), r.y + y, atlas.GetPixel(r.x, r.y + y));
        atlas.SetPixel(wrap(r.x + r.width - 1 + k, aw), r.y + y, atlas.GetPixel(r.x + r.width - 1, r.y + y));
      }
    }
  }
}

int RuntimeAtlasPaddingBleed::OffsetPos(int pos, int offset, int max) {
  int moved = pos + offset;
  if (moved >= max) return moved - max;
  if (moved < 0) return moved + max;
  return moved;
}

Task<> NumberColoring::DeferredStart(bool isImageContinueLaunchAnalytic) {
  co_await NextFrame();
  if (m_content)
    m_content->SetActive(true);
  else
    Log::Warning("m_content is null");
  // The board takes input once its numbers are laid out too.
  while (!m_isLoadedProgress || !m_numbersBuilt) co_await NextFrame();
  co_await NextFrame();
  if (!m_resMaterial) throw std::runtime_error("m_resMaterial is null");
  if (!m_resTexture) throw std::runtime_error("m_resMaterial.mainTexture is null");
  if (!m_grayRenderer) throw std::runtime_error("m_grayRenderer is null");
  if (!m_grayRenderer->SharedMaterial()) throw std::runtime_error("m_grayRenderer.sharedMaterial is null");
  if (!m_grayRenderer->SharedMaterial()->GetTexture())
    throw std::runtime_error("m_grayRenderer.sharedMaterial.mainTexture is null");
  // Without the session nothing could save what is coloured, so the board does not open for play.
  if (!NewWorkbookManager::Instance()) throw std::runtime_error("NewWorkbookManager.Instance is null");
  if (Handle<NewWorkbookManager> session = NewWorkbookManager::Instance(); session && session->HasSavedWork())
    m_board.m_colorUse = session->SavedColorUse();
  m_board.SetupCheckLists();
  for (Color32 color : m_board.Colors()) m_board.CheckColor(color, false, true);
  // Subscribed only now, so that the completions found at start never touch the streak.
  OnColorComplete.Add(this, [this](Color color, bool) { ChangeSequenceLevel(color); });
  m_initialized = true;
  std::optional<GlitterAnalytics> glitter;
  TryGetAnalyticsGlitterData(glitter);
  if (m_imageInfo)
    AnalyticsManager::Instance().ImageOpened(
        *m_imageInfo, m_board.ColorsToColor(), static_cast<int>(m_board.Colors().size()), m_board.ColoredPixCount,
        _difficultyLevel, isImageContinueLaunchAnalytic ? std::optional<std::string>("launch") : std::nullopt,
        ToFigures(glitter));
  OnPreparationLevelStart.Raise(m_imageInfo, _difficultyLevel);
}

void NumberColoring::ApplyFromSwd(const SavedWorkData& swd) {
  // A preview that does not fit is logged by the board, and the picture opens without it.
  m_board.ApplyPreview(swd.Preview);
  m_board.Completed = swd.Completed;
  if (swd.SharedHistory()) m_history = swd.SharedHistory();
  RefreshGlitter(&swd);
  m_isLoadedProgress = true;
}

void NumberColoring::SaveTempHistorySteps() {
  if (m_history) m_board.SaveTempHistorySteps(*m_history);
}

bool NumberColoring::IsEmpty() {
  if (m_isEmpty) m_isEmpty = !m_history || m_history->Steps.empty();
  return m_isEmpty;
}

void NumberColoring::AddHistoryStep(const HistoryStep& step) {
  if (!m_history) {
    // The first save creates the work and opens its log, which the session hands to the board.
    Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
    const std::shared_ptr<ISavedWorkData> work = session ? session->SaveUnwaited(true) : nullptr;
    if (!m_history && work) {
      work->InitHistory();
      AdoptHistory(work->SharedHistory());
    }
  }
  if (!m_history) return m_board.AddTempHistoryStep(step);
  m_history->AddSteps({step});
}

void NumberColoring::ClearTextures() {
  m_highlightedTextures.clear();
  m_highlightAreas.clear();
  m_resTexture.reset();
  m_tex.reset();
  if (m_resMaterial) m_resMaterial->SetTexture(nullptr);
  glitterController.DestroyTextures();
  if (m_grayRenderer) m_grayRenderer->OwnMaterial()->SetTexture(nullptr);
}

void NumberColoring::OnLateUpdate() { UploadResult(); }

void NumberColoring::UploadResult() {
  if (!m_resTexture) return;
  PixelRect area = m_board.TakeChangedArea();
  if (area.IsEmpty()) return;
  // Only the rows and columns that changed go to the texture.
  std::vector<Color32> pixels;
  pixels.reserve(static_cast<size_t>(area.width) * area.height);
  const std::vector<Color32>& result = m_board.Result();
  for (int y = area.y; y < area.y + area.height; ++y) {
    auto row = result.begin() + (static_cast<size_t>(y) * m_board.Width() + area.x);
    pixels.insert(pixels.end(), row, row + area.width);
  }
  m_resTexture->SetPixels(area, pixels);
}

void NumberColoring::SetColor(Color color) {
  try {
    ShowHighlight(color);
  } catch (const std::exception&) {
    std::string facts = fmt::format(
        // clang-format off
        "this == null: {0}\nm_colors == null: {1}\nm_highlightedTextures == null: {2}\n\nm_highlightedTextureRenderer == null: {3}\nm_newHighlightedTextureRenderer == null: {4}\n\n",
        // clang-format on
        !IsAlive(), m_board.Colors().empty(), m_highlightedTextures.empty(), !m_highlightedTextureRenderer,
        !m_newHighlightedTextureRenderer);
    if (m_highlightedTextureRenderer)
      facts += fmt::format("m_highlightedTextureRenderer.material == null: {}\n",
                           !m_highlightedTextureRenderer->SharedMaterial());
    if (m_newHighlightedTextureRenderer)
      facts += fmt::format("m_newHighlightedTextureRenderer.material == null: {}\n",
                           !m_newHighlightedTextureRenderer->SharedMaterial());
    std::throw_with_nested(std::logic_error(facts));
  }
}

void NumberColoring::ShowHighlight(Color color) {
  auto renderers = {m_highlightedTextureRenderer, m_newHighlightedTextureRenderer, m_highligthedColoredTextureRenderer};
  if (board::FloatEqual(color, Color::White())) {
    for (const auto& renderer : renderers) renderer->GetNode()->SetActive(false);
    return;
  }
  int index = m_board.PaletteIndex(board::ToBytes(color));
  if (index < 0 || index >= static_cast<int>(m_highlightedTextures.size()))
    throw std::out_of_range(fmt::format("No highlight for colour index {}", index));
  UseHighlight(index);
  m_highligthedColoredTextureRenderer->OwnMaterial()->SetColor(color);
  // Both grey highlights show the highlight texture's grey over the current colour's cells.
  for (const auto& renderer : {m_highlightedTextureRenderer, m_newHighlightedTextureRenderer})
    renderer->OwnMaterial()->SetColor(Color(kHighlightGrey, kHighlightGrey, kHighlightGrey));
  m_highlightedTextureRenderer->GetNode()->SetActive(AppData::BulbMode.Get());
  m_newHighlightedTextureRenderer->GetNode()->SetActive(true);
  m_highligthedColoredTextureRenderer->GetNode()->SetActive(true);
}

void NumberColoring::DisableHighlightedTextureOnDoubleTapTutorial() {
  m_highlightedTextureRenderer->GetNode()->SetActive(false);
  m_newHighlightedTextureRenderer->GetNode()->SetActive(false);
}

void NumberColoring::OnUpdateCameraView() {
  if (!m_inited || !m_cameraManager) return;
  float a = board::GreyAlpha(m_cameraManager->Zoom(), m_cameraManager->MaxZoom());
  Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  bool meditate = session && session->IsMeditateMode();
  m_grayRenderer->OwnMaterial()->SetFloat(kAlpha, meditate ? std::min(a, 0.15f) : a);
  m_highlightedTextureRenderer->OwnMaterial()->SetFloat(kAlpha, 1 - a);
  m_newHighlightedTextureRenderer->OwnMaterial()->SetFloat(kAlpha, meditate ? 0 : a);
  m_gridRenderer->OwnMaterial()->SetFloat(kAlpha, 1 - a);
  if (m_mystery && m_mystery->IsShown()) m_mystery->SetAlpha(m_cameraManager->AlphaMystery());
  UpdateGlitterView();
}

void NumberColoring::UpdateGlitterView() {
  const Handle<Camera> camera = m_cameraManager->MainCamera();
  if (!camera) return;
  GlitterCameraView view;
  view.zoom = m_cameraManager->Zoom();
  view.maxZoom = m_cameraManager->MaxZoom();
  view.fullScreenRatio = m_cameraManager->FullScreenRatio();
  view.aspect = camera->Aspect();
  view.screenHeight = camera->PixelViewport().height > 0 ? static_cast<int>(camera->PixelViewport().height) : 0;
  const float halfHeight = camera->OrthographicSize(), halfWidth = halfHeight * view.aspect;
  const Vec3 centre = camera->GetNode()->Position();
  view.visible = {centre.x - halfWidth, centre.y - halfHeight, 2 * halfWidth, 2 * halfHeight};
  view.board = WorldRect();
  glitterController.OnUpdateCameraView(view);
}

// Taps.

Rect NumberColoring::WorldRect() const {
  Vec3 scale = GetNode()->WorldScale(), centre = GetNode()->Position();
  return {centre.x - scale.x, centre.y - scale.y, 2 * scale.x, 2 * scale.y};
}

void NumberColoring::FollowCurrentColour() {
  // Taps compare with the current-colour model's colour, which is none while the palette has picked none.
  if (const WorkbookModel* model = WorkbookModel::Instance()) m_board.SetCurrentColor(model->currentColorModel.color);
}

bool NumberColoring::GetTapPixelPos(Vec2 screen, Vec2& cellPosition, Vec2& scale) const {
  Handle<Camera> camera = m_cameraManager ? m_cameraManager->MainCamera() : Camera::Main();
  if (!camera || !m_board.IsInited()) return false;
  Ray ray = camera->ScreenPointToRay(screen);
  float planeZ = GetNode()->Position().z;
  if (std::abs(ray.direction.z) < 1e-6f) return false;
  float distance = (planeZ - ray.origin.z) / ray.direction.z;
  if (distance < 0 || distance > kMaxTapDistance) return false;
  Vec3 hit = ray.At(distance) - GetNode()->Position();
  scale = Vec2(GetNode()->WorldScale());
  if (scale.x == 0 || scale.y == 0) return false;
  float x = (hit.x / scale.x + 1) / 2 * m_board.Width(), y = (hit.y / scale.y + 1) / 2 * m_board.Height();
  cellPosition = {x, y};
  return x >= 0 && x < m_board.Width() && y >= 0 && y < m_board.Height();
}

float NumberColoring::ToleranceRadius(Vec2 cell, Vec2 scale) const {
  Handle<Camera> camera = m_cameraManager ? m_cameraManager->MainCamera() : Camera::Main();
  if (!camera) return 0;
  int width = m_board.Width();
  float next = cell.x + 1 >= width ? cell.x - 1 : cell.x + 1;
  auto screenX = [&](float x) { return camera->WorldToScreen(Vec3(scale.x * (x / width * 2 - 1), 0, 0)).x; };
  float cellWidth = std::abs(screenX(cell.x) - screenX(next));
  return cellWidth > 0 ? ScreenToolWrapper::Density() * ExtendedZoneRadiusDp / cellWidth : 0;
}

void NumberColoring::TryClickPixel(Vec2 screen, bool isLongTap) {
  FollowCurrentColour();
  Vec2 cell, scale;
  if (!GetTapPixelPos(screen, cell, scale)) return;
  WorkbookModel* model = WorkbookModel::Instance();
  bool boosterMode = model && (model->specBoostersModel.LassoMode() || model->specBoostersModel.BombMode());
  float radius = ExtendedZoneEnabled ? ToleranceRadius(cell, scale) : 0;
  if (std::optional<Vec2> target = m_board.ResolveTap(cell, isLongTap, boosterMode, radius))
    SetPixelColorByClick(*target, isLongTap);
}

void NumberColoring::TryClickStroke(Vec2 fromScreen, Vec2 toScreen) {
  Vec2 from, to, scale;
  bool fromOn = GetTapPixelPos(fromScreen, from, scale), toOn = GetTapPixelPos(toScreen, to, scale);
  if (!fromOn && !toOn) return TryClickPixel(toScreen, true);
  // Points no more than a third of a cell apart, so that a fast finger skips no cell it crosses.
  float cells = glm::distance(from, to);
  int steps = std::max(1, static_cast<int>(std::ceil(cells * kStrokeSamplesPerCell)));
  for (int i = 1; i <= steps; ++i) TryClickPixel(fromScreen + (toScreen - fromScreen) * (float(i) / steps), true);
}

void NumberColoring::SetPixelColorByClick(Vec2 cell, bool isLongTap) {
  if (isAbWindow) return;
  WorkbookModel* model = WorkbookModel::Instance();
  bool lasso = model && model->specBoostersModel.LassoMode(), bomb = model && model->specBoostersModel.BombMode();
  bool plural = model && model->colorizationModeModel.CurrentSpaceType() == ColorizationModeModel::BrushType::Plural;
  ColoringBoard::Booster booster = lasso  ? ColoringBoard::Booster::Lasso
                                   : bomb ? ColoringBoard::Booster::Bomb
                                          : ColoringBoard::Booster::None;
  bool boosterLeft =
      lasso ? model->specBoostersModel.LassoCount() > 0 : bomb && model->specBoostersModel.BombCount() > 0;
  Color colour = model ? model->currentColorModel.color : m_board.CurrentColor();
  int coloredBefore = m_board.ColoredPixCount;
  ColoringBoard::CellOutcome outcome =
      m_board.SetPixelColorInternal(cell, colour, isLongTap, plural, booster, boosterLeft);
  if (outcome == ColoringBoard::CellOutcome::Nothing || outcome == ColoringBoard::CellOutcome::Skipped) return;
  if (m_board.ColoredPixCount != coloredBefore && isLongTap) ++m_longTaps.Cells;
  if (outcome == ColoringBoard::CellOutcome::Wrong) {
    VibroWrapper::PlayVibro(VibroType::Wrong);
    OnColorPixel.Raise(false);
    return;
  }
  Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  if (isSaveForFirstTime) {
    isSaveForFirstTime = false;
    if (session) session->SaveUnwaited(false);
  }
  if (!m_swdIsCached) {
    m_swdIsCached = true;
    if (session) session->CacheLastUncompletedSave();
  }
  VibroWrapper::PlayVibro(VibroType::Right);
  Vec2i tapped(static_cast<int>(cell.x), static_cast<int>(cell.y));
  // A booster tap with none left colours nothing, so its cell keeps its glitter as it was.
  if (booster == ColoringBoard::Booster::None || boosterLeft) glitterController.UpdateGlitterMaskAuto(tapped, true);
  if (booster == ColoringBoard::Booster::Lasso) {
    TryToUseLasso(tapped, isLongTap);
  } else if (booster == ColoringBoard::Booster::Bomb) {
    TryToUseBomb(tapped, isLongTap);
  } else {
    OnColoredPixel.Raise(1);
    m_board.gesture._isColoredRightPixel = true;
  }
  if (m_board.CheckColor(board::ToBytes(colour), true, false) && m_board.IsAllColorsComplete()) {
    std::shared_ptr<SavedWorksList> store =
        MainManager::Instance() ? MainManager::Instance()->GetSavedWorksList() : nullptr;
    HandleOnComplete(!store || !store->GetWasImageCompletedBefore(ImageId()), false);
  }
  OnColorPixel.Raise(true);
}

void NumberColoring::OnPointerUp() {
  ColoringBoard::GestureFlags& flags = m_board.gesture;
  if (flags._isTryToShowBombPopup || flags._isTryToShowLassoPopup) {
    Handle<NewWorkbook> screen = NewWorkbook::Current();
    bool noInterstitial = !screen || (screen->CheckBusterShowingPopup(kGameScreenCell) &&
                                      screen->CheckBusterShowingPopup(kGameScreenProgress));
    if (!flags._isColoredRightPixel || noInterstitial) {
      flags._isTryToShowBombPopup ? OpenAddBombPopup() : OpenAddLassoPopup();
      flags = {};
      return;
    }
  }
  if (flags._isColoredRightPixel) OnRightColor.Raise();
  if (flags._isCompletedColor) OnCompleteColorInterstitial.Raise();
  flags = {};
}

void NumberColoring::OpenAddBombPopup() { OpenAddBoosterPopup(true); }
void NumberColoring::OpenAddLassoPopup() { OpenAddBoosterPopup(false); }

void NumberColoring::OpenAddBoosterPopup(bool bomb) {
  isAbWindow = true;
  const Handle<WindowManager> windows = WindowManager::Instance();
  const Handle<UnlockingControllerWindow> window = windows ? windows->OpenUnlockingWindow() : nullptr;
  if (!window) {
    isAbWindow = false;
    return;
  }
  Handle<NumberColoring> self(this);
  window->Init(
      [self, bomb, window](bool success, int count, const std::string& reason) {
        if (!self) return;
        WorkbookModel* model = WorkbookModel::Instance();
        if (!success) {
          if (const Handle<WindowManager> manager = WindowManager::Instance()) manager->CloseMe(window);
        } else if (model && bomb) {
          model->specBoostersModel.AddBomb(count, reason);
          model->specBoostersModel.ChangeBombMode(true);
        } else if (model) {
          model->specBoostersModel.AddLasso(count, reason);
          model->specBoostersModel.ChangeLassoMode(true);
        }
        self->isAbWindow = false;
      },
      bomb ? UnlockingWindowMode::BombAuto : UnlockingWindowMode::LassoAuto);
}

bool NumberColoring::IsCorrectPixelForLongtap(Vec2 screen) {
  FollowCurrentColour();
  Vec2 cell, scale;
  if (!GetTapPixelPos(screen, cell, scale)) return false;
  Vec2i c(static_cast<int>(cell.x), static_cast<int>(cell.y));
  WorkbookModel* model = WorkbookModel::Instance();
  bool boosterMode = model && (model->specBoostersModel.LassoMode() || model->specBoostersModel.BombMode());
  bool shaded = false;
  if (boosterMode) return m_board.IsPixelInteractable(c);
  if (m_board.IsCorrectPixel(c, &shaded)) return true;
  if (shaded) return false;
  return m_board.FindClosestCorrectPixel(cell, ToleranceRadius(cell, scale), m_board.CreateRightExtendedZonePredicate())
      .has_value();
}

bool NumberColoring::IsCorrectPixelForDoubleTap(Vec2 screen) {
  Vec2 cell, scale;
  if (!GetTapPixelPos(screen, cell, scale)) return false;
  WorkbookModel* model = WorkbookModel::Instance();
  if (model && (model->specBoostersModel.LassoMode() || model->specBoostersModel.BombMode())) return true;
  bool shaded = false;
  m_board.IsPixelInteractable({static_cast<int>(cell.x), static_cast<int>(cell.y)}, &shaded);
  return !shaded;
}

bool NumberColoring::TryChangeColorOnDoubleTap(Vec2 second, Vec2 first) {
  FollowCurrentColour();
  Vec2 secondCell, firstCell, scale;
  if (!GetTapPixelPos(second, secondCell, scale) || !GetTapPixelPos(first, firstCell, scale)) return false;
  Vec2i a(static_cast<int>(firstCell.x), static_cast<int>(firstCell.y));
  Vec2i b(static_cast<int>(secondCell.x), static_cast<int>(secondCell.y));
  bool firstShaded = false, secondShaded = false;
  m_board.IsPixelInteractable(a, &firstShaded);
  Color r1 = m_board.RightColor(a);
  float radius = ToleranceRadius(secondCell, scale);
  if (firstShaded || board::FloatEqual(r1, Color::White()) || m_board.IsCorrectPixel(b, &secondShaded)) return false;
  if (!secondShaded && m_board.FindClosestCorrectPixel(secondCell, radius, m_board.CreateRightExtendedZonePredicate()))
    return false;
  if (board::FloatEqual(r1, m_board.CurrentColor())) return false;
  if (a != b &&
      !m_board.FindClosestCorrectPixel(secondCell, radius, ColoringBoard::CreateDoubleTapExtendedZonePredicate(a)))
    return false;
  if (!AppData::IsShowDoubleTapTutorial.Get()) TutorialManager::Instance().OnDoubleTapColorChosen();
  ChooseColor(r1.WithAlpha(1), true);
  return true;
}

Vec2 NumberColoring::GetPosPixel(int x, int y) const {
  // Board units scaled into the world, so that the point is right on pictures that are not square too.
  return BoardToWorld(
      {static_cast<float>(x) / m_board.Width() * 2 - 1, static_cast<float>(y) / m_board.Height() * 2 - 1});
}

Vec2 NumberColoring::BoardToWorld(Vec2 boardPosition) const {
  Vec3 scale = GetNode()->WorldScale(), centre = GetNode()->Position();
  return {centre.x + boardPosition.x * scale.x, centre.y + boardPosition.y * scale.y};
}

Vec2 NumberColoring::GetCenterCamPixel(bool& isLeft) {
  isLeft = false;
  Handle<Camera> camera = m_cameraManager ? m_cameraManager->MainCamera() : Camera::Main();
  if (!camera) throw std::runtime_error("m_mainCamera is null");
  Vec2i target = camera->TargetSize();
  Vec2 cell, scale;
  Handle<ColorsPanel> panel = ColorsPanel::Instance();
  float offset = panel ? panel->CenterOffset() : 0;
  if (!GetTapPixelPos(Vec2(target.x / 2, target.y / 2 + offset), cell, scale) &&
      !GetTapPixelPos(Vec2(target.x, target.y + offset), cell, scale))
    return {1, 1};
  Vec2i c(static_cast<int>(cell.x), static_cast<int>(cell.y));
  if (!m_tex || !m_resTexture) throw std::runtime_error(!m_tex ? "m_grayRenderer is null" : "m_resMaterial is null");
  // The nearest cell that is still open: a wrong mark is not one.
  auto nearestOpen = [&]() {
    UploadResult();
    return Vec2(GameHelper::GetNeighborsPixel(*m_tex, *m_resTexture, cell.x, cell.y));
  };
  if (board::FloatEqual(m_board.RightColor(c), Color::White())) {
    Vec2 q = nearestOpen();
    isLeft = q.x > m_board.Width() / 2;
    return q;
  }
  if (m_board.ResultColor(c).a <= board::kPercentAlpha) return cell;
  Vec2 q = nearestOpen();
  isLeft = !(q.x > m_board.Width() / 2);
  return q;
}

// Boosters.

void NumberColoring::TryToUseBomb(Vec2i cell, bool isLongTap) {
  WorkbookModel* model = WorkbookModel::Instance();
  if (model && model->specBoostersModel.BombCount() > 0) return UsedBomb(cell, isLongTap);
  if (m_cameraManager) m_cameraManager->SwitchLoupeOnOff(false);
  if (!isAbWindow) m_board.gesture._isTryToShowBombPopup = true;
}

void NumberColoring::UsedBomb(Vec2i cell, bool isLongTap) {
  Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  bool saveNow = session && session->CountBoosterUse(true);
  ApplyBoosterStep(m_board.CheckBombNeighbours(cell), isLongTap);
  if (isLongTap) ++m_longTaps.BombsUsed;
  WorkbookModel::Instance()->specBoostersModel.SpendBomb();
  if (const auto audio = AudioManager::Instance()) audio->PlayBomb();
  if (isLongTap)
    ++AnalyticsManager::Instance().LastInfo.LongTapBombCount;
  else
    AnalyticsManager::Instance().BombUsed(1);
  if (saveNow) session->SaveUnwaited(false);
  CheckEveryColor();
}

void NumberColoring::TryToUseLasso(Vec2i cell, bool isLongTap) {
  WorkbookModel* model = WorkbookModel::Instance();
  if (model && model->specBoostersModel.LassoCount() > 0) return UsedLasso(cell, isLongTap);
  if (m_cameraManager) m_cameraManager->SwitchLoupeOnOff(false);
  if (!isAbWindow) m_board.gesture._isTryToShowLassoPopup = true;
}

void NumberColoring::UsedLasso(Vec2i cell, bool isLongTap) {
  Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  bool saveNow = session && session->CountBoosterUse(false);
  ApplyBoosterStep(m_board.CheckLassoNeighbours(cell), isLongTap);
  if (isLongTap) ++m_longTaps.WandsUsed;
  m_board.CheckColor(m_board.Pixels()[m_board.Index(cell)], false, false);
  WorkbookModel::Instance()->specBoostersModel.SpendLasso();
  if (const auto audio = AudioManager::Instance()) audio->PlayWand();
  if (isLongTap)
    ++AnalyticsManager::Instance().LastInfo.LongTapWandCount;
  else
    AnalyticsManager::Instance().LassoUsed(1);
  if (saveNow) session->SaveUnwaited(false);
}

void NumberColoring::ApplyBoosterStep(const HistoryStep& step, bool isLongTap) {
  if (WorkbookModel* model = WorkbookModel::Instance(); model && model->glitterPaletteOn)
    for (ShortVector2 cell : step.Vectors) glitterController.UpdateGlitterMask({cell.X, cell.Y}, true);
  m_board.ColorStep(step);
  if (isLongTap) m_longTaps.Cells += static_cast<int>(step.Vectors.size());
  m_board.AddTempHistoryStep(step);
  OnColoredPixel.Raise(static_cast<int>(step.Vectors.size()));
  m_board.gesture._isColoredRightPixel = true;
}

void NumberColoring::CheckEveryColor() {
  for (Color32 color : m_board.Colors()) m_board.CheckColor(color, false, false);
}

std::optional<Vec2> NumberColoring::GetNearFreePixelInColor() {
  int before = m_board.CurrentColorIndex();
  std::optional<ColoringBoard::FreeCell> found = m_board.GetNearFreePixelInColor();
  if (found && found->colorIndex != before) {
    Color colour(m_board.Colors()[found->colorIndex]);
    OnChangeColor.Raise();
    ChooseColor(colour, false);
  }
  if (!found) return std::nullopt;
  return BoardToWorld(m_board.BoardPosition(found->cell));
}

bool NumberColoring::TryToUseCellFinder(bool isBooster) {
  std::optional<Vec2> point = GetNearFreePixelInColor();
  if (!point) return false;
  m_highlightPulse.Stop();
  m_highligthedColoredTextureRenderer->OwnMaterial()->SetFloat(kAlpha, 0);
  if (m_cameraManager) {
    m_cameraManager->ZoomInPixel(*point, kCellFinderZoomFraction,
                                 [this] { m_highlightPulse = StartRoutine(PulseHighlight()); });
  }
  // A use that spends no booster is reported as one clicked and used with none.
  if (!isBooster) AnalyticsManager::Instance().CellsFinderClicked(0);
  AnalyticsManager::Instance().CellsFinderUsed(isBooster ? 1 : 0);
  return true;
}

Task<> NumberColoring::PulseHighlight() {
  auto material = m_highligthedColoredTextureRenderer->OwnMaterial();
  for (auto [from, to] : {std::pair(0.0f, kPulseAlpha), std::pair(kPulseAlpha, 0.0f)}) {
    co_await WaitSeconds(kPulseSeconds);
    double end = Time::Now() + kPulseSeconds;
    while (Time::Now() < end) {
      float t = board::AnimationShare(Time::Now(), end, kPulseSeconds);
      material->SetFloat(kAlpha, from + (to - from) * t);
      co_await NextFrame();
    }
    material->SetFloat(kAlpha, to);
  }
}

// Progress.

void NumberColoring::ChooseColor(Color color, bool isDoubleTap) {
  if (Handle<ColorsPanel> panel = ColorsPanel::Instance()) return panel->ChangeColor(color, isDoubleTap);
  // Without a palette on screen the board makes the colour current itself.
  if (WorkbookModel* model = WorkbookModel::Instance()) model->currentColorModel.UpdateColor(color);
  SetCurrentColorIndex(color);
  SetColor(color);
}

void NumberColoring::SetCurrentColorIndex(Color color) {
  if (m_board.SetCurrentColorIndex(color)) OnChangeColor.Raise();
}

void NumberColoring::ChangeSequenceLevel(Color color) {
  // The run is the saved work's, so that it goes on where a continued work left it; a work not saved yet keeps it
  // on the board.
  Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  const std::shared_ptr<ISavedWorkData> work = session ? session->GetSavedWork() : nullptr;
  ColoringBoard::SequenceStreak& streak = m_board.streak;
  if (work) streak = {work->SequenceLevel, work->MaxSequenceLevel, work->LastSequenceIndex};
  ColoringBoard::ChangeSequenceLevel(m_board.PaletteIndex(board::ToBytes(color)), streak);
  if (work) {
    work->SequenceLevel = streak.SequenceLevel;
    work->MaxSequenceLevel = streak.MaxSequenceLevel;
    work->LastSequenceIndex = streak.LastSequenceIndex;
  }
}

int NumberColoring::MaxSequenceLevel() const {
  Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  const std::shared_ptr<ISavedWorkData> work = session ? session->GetSavedWork() : nullptr;
  return work ? work->MaxSequenceLevel : m_board.streak.MaxSequenceLevel;
}

void NumberColoring::HandleOnComplete(bool firstTimeCompleted, bool forceSave) {
  if (m_mystery && m_mystery->IsShown()) m_mystery->HideWithAnimate();
  m_board.Completed = true;
  if (Handle<NewWorkbookManager> session = NewWorkbookManager::Instance()) session->SaveShown(forceSave, false);
  if (m_imageInfo) AppData::CheckDailyPicEvents(*m_imageInfo);
  AnalyticsManager::Instance().CompleteImageCount();
  Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  NewWorkbookManager::WorkFigures figures = session ? session->GetWorkFigures() : NewWorkbookManager::WorkFigures{};
  Handle<ColorsPanel> panel = ColorsPanel::Instance();
  std::optional<GlitterAnalytics> glitter;
  TryGetAnalyticsGlitterData(glitter);
  if (m_imageInfo)
    AnalyticsManager::Instance().ImageDone(
        *m_imageInfo, m_board.ColorsToColor(), static_cast<int>(m_board.Colors().size()), figures.CountUsedBomb,
        figures.CountUsedLasso, figures.TimeToWork, MaxSequenceLevel(), firstTimeCompleted,
        panel ? std::optional(panel->DoubleTapSwitches()) : std::nullopt,
        panel ? std::optional(panel->PaletteSwitches()) : std::nullopt, _difficultyLevel, ToFigures(glitter));
  if (m_imageInfo && EventManager::Instance().IsInit() && EventManager::Instance().IsEventImage(*m_imageInfo))
    EventManager::Instance().GetEventReward();
  OnPreparationLevelFinished.Raise(m_imageInfo, _difficultyLevel, figures.TimeToWork, figures.CountUsedBomb,
                                   figures.CountUsedLasso);
  SendLongtapsUsedEvent(true);
  OnComplete.Raise();
}

bool NumberColoring::TryGetAnalyticsData(AnalyticsData& data) const {
  data = {};
  if (!m_board.HasCheckLists()) return false;
  data = {m_imageInfo,
          m_board.ColorsToColor(),
          static_cast<int>(m_board.Colors().size()),
          DifficultyFor(m_board.Height()),
          m_board.ColoredPixCount,
          m_board.GetDoneColorCount()};
  return true;
}

bool NumberColoring::TryGetAnalyticsGlitterData(std::optional<GlitterAnalytics>& data) const {
  data.reset();
  if (AppData::HideSparkles.Get() || !m_resTexture || !m_board.HasCheckLists()) return false;
  GlitterAnalytics glitter{GlitterFacade::GetGlitterType(m_imageInfo, false)};
  constexpr int kFirstCountedType = 1, kLastCountedType = 3;
  if (glitter.type >= kFirstCountedType && glitter.type <= kLastCountedType) {
    // The painted cells, and how many colours they have.
    std::vector<uint8_t> seen(m_board.Colors().size(), 0);
    for (size_t i = 0; i < m_board.Result().size(); ++i) {
      Color32 pixel = m_board.Result()[i];
      if (pixel.a / 255.0f <= board::kPercentAlpha || pixel == board::kPureWhite) continue;
      ++glitter.cells;
      int colour = m_board.CellColors()[i];
      if (colour >= 0 && !seen[colour]) seen[colour] = 1, ++glitter.colors;
    }
  }
  // Type 4 counts the cells of the work's glitter mask, which no work carries yet.
  data = glitter;
  return true;
}

void NumberColoring::SendLongtapsUsedEvent(bool isFinished) {
  if (m_longTaps.Amount == 0 && m_longTaps.Cells == 0) return;
  AnalyticsManager::Instance().LongtapsUsed(m_longTaps.Amount, m_longTaps.Cells, ImageId(), isFinished,
                                            m_board.AllPixelsCount, static_cast<int>(m_board.Colors().size()),
                                            m_longTaps.BombsUsed, m_longTaps.WandsUsed);
  m_longTaps = {};
}

void NumberColoring::CheatComplete() {
  // Set before the first save, so that a work completed without a coloured cell is not saved as one with no progress.
  m_board.ColoredPixCount = 2;
  m_board.AnyProgressInSession = true;
  const std::shared_ptr<SavedWorksList> store =
      MainManager::Instance() ? MainManager::Instance()->GetSavedWorksList() : nullptr;
  const bool completedBefore = store && store->GetWasImageCompletedBefore(ImageId());
  if (isSaveForFirstTime) {
    isSaveForFirstTime = false;
    if (Handle<NewWorkbookManager> session = NewWorkbookManager::Instance()) session->SaveWork(kSaveIfChanged);
  }
  int missing = 0;
  const auto& all = m_board.AllPixInfos();
  const auto& current = m_board.CurPixInfos();
  for (size_t k = 0; k < all.size(); ++k) missing += all[k].amount - current[k].amount;
  OnColoredPixel.Raise(missing);
  // Every cell right, so that the preview and the counts agree with the completed work.
  for (int y = 0; y < m_board.Height(); ++y)
    for (int x = 0; x < m_board.Width(); ++x)
      if (m_board.IsPixelInteractable({x, y})) m_board.SetResult({x, y}, m_board.Pixels()[m_board.Index({x, y})]);
  for (size_t k = 0; k < all.size(); ++k)
    if (current[k].amount < all[k].amount) OnColorComplete.Raise(Color(all[k].color), false);
  HandleOnComplete(!completedBefore, true);
}

DOTLOOM_COMPONENT(NumberColoring)

}  // namespace dotloom
