/*
 * Runs the 2D colouring board on screen: it stacks textured quads for the grey picture, the grid,
 * the highlights and the coloured result, and carries the state of m_board to them. Creation
 * builds the layers, Init fills them with a picture and starts two routines, and ApplyFromSwd
 * brings in the saved progress that the second routine waits for before play opens. From then on
 * coloured cells reach the shared result texture once a frame, while camera updates set the
 * opacity of the layers. Completion saves the work first, then reports it and tells the listeners.
 */
#include "game/coloring/number_coloring.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/log.h"
#include "engine/render/camera.h"
#include "engine/render/graphics_device.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderers.h"
#include "engine/render/texture.h"
#include "engine/scene/fields.h"
#include "engine/scene/sole.h"
#include "engine/tasks/workers.h"
#include "game/catalogue/records/image_info.h"
#include "game/catalogue/records/image_info_helper.h"
#include "game/coloring/camera_manager.h"
#include "game/coloring/glitter/glitter_facade.h"
#include "game/coloring/mystery/mystery_view.h"
#include "game/coloring/number_coloring_internal.h"
#include "game/coloring/palette/colors_panel.h"
#include "game/coloring/session/new_workbook_manager.h"
#include "game/coloring/workbook_model.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/core/app_data/daily_milestones.h"
#include "game/core/main_manager.h"
#include "game/liveops/event_manager.h"
#include "game/saves/history.h"
#include "game/saves/saved_work_data.h"
#include "game/saves/saved_works_list.h"
#include "game/sdk/ab_switches.h"
#include "game/sdk/ads_wrapper.h"
#include "game/services/analytics_manager.h"
#include "game/services/vibro_wrapper.h"
#include "game/winscreen/win_screen.h"

namespace dotloom {
namespace {

constexpr char kGrayShader[] = "My/GrayShader";
constexpr char kGridShader[] = "My/SimpleTiledShader";
constexpr char kResultShader[] = "My/VertexColorBlend";
constexpr char kHighlightShader[] = "My/VertexColorBlend2";
constexpr char kAlpha1[] = "_Alpha1";
constexpr char kResTex[] = "_ResTex";
constexpr int kPrimingSide = 8;
constexpr char kLoupeLayer[] = "Loupe";
constexpr float kHighlightGrey = 190 / 255.0f;
// Depths inside the board's node, stepping towards negative z. The grey picture and the grid share
// depth 0, and the two upper highlights share -1.25, so within each pair the render queue has to
// settle the order.
constexpr float kBoardZ = 0, kHighlightZ = -0.25f, kNumbersZ = -0.5f, kResultZ = -1, kUpperZ = -1.25f;

// No glitter data stays no data, so the reports can tell it from glitter with zero cells.
std::optional<AnalyticsManager::GlitterValues> ToFigures(
    const std::optional<NumberColoring::GlitterAnalytics>& glitter) {
  if (!glitter) return std::nullopt;
  return AnalyticsManager::GlitterValues{glitter->type, glitter->cells, glitter->colors};
}

}  // namespace

// The component.

Handle<NumberColoring> NumberColoring::Instance() { return Sole<NumberColoring>::Get(); }

void NumberColoring::Describe(Fields& fields) {
  // A loupe grid supplied through these fields is kept: BuildObjects makes its own only when the
  // handle is still null.
  fields("cameraManager", m_cameraManager)("content", m_content)("mystery", m_mystery)("loupeGrid",
                                                                                       m_gridLoupeRenderer);
}

void NumberColoring::OnCreate() {
  // A newly created board takes the place of one that is still registered, so Instance gives the
  // newer one.
  Sole<NumberColoring>::Register(this, IfOneLives::Replace);
  BuildObjects();
  // The board's events are passed on through the component's own. Completions flagged onStart are
  // those found while a picture opens: they are forwarded like the others but do not vibrate.
  m_board.OnColorComplete.Add(this, [this](Color color, bool onStart) {
    if (!onStart) VibroWrapper::PlayVibro(VibroType::Complete);
    OnColorComplete.Raise(color, onStart);
  });
  m_board.OnCheckColor.Add(this,
                           [this](int index, int coloured, int total) { OnCheckColor.Raise(index, coloured, total); });
}

void NumberColoring::OnDestroy() { Sole<NumberColoring>::Forget(this); }

std::string NumberColoring::ImageId() const { return m_imageInfo ? m_imageInfo->Id : std::string(); }

// Makes one full-board quad as a child of this node. Each layer gets a material of its own,
// because queue, alpha and texture are set per layer and would otherwise spill over to the others.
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
  // Kept apart from its renderer because Init, ClearTextures and the glitter all work on the
  // result layer's material.
  m_resMaterial = m_resRenderer->SharedMaterial();
  m_newHighlightedTextureRenderer = MakeLayer("upper_highlight", kHighlightShader, kUpperZ, kUpperQueue);
  m_highligthedColoredTextureRenderer = MakeLayer("coloured_highlight", kHighlightShader, kUpperZ, kColouredQueue);
  // Starts fully transparent: ShowHighlight activates this layer and gives it a colour but leaves
  // its alpha alone.
  m_highligthedColoredTextureRenderer->SharedMaterial()->SetFloat(kAlpha, 0);
  if (!m_gridLoupeRenderer) {
    // The magnifier's own grid, which only its camera sees: its cells keep their lines at every zoom of the board.
    m_gridLoupeRenderer = MakeLayer("loupe_grid", kGridShader, kBoardZ, kGridQueue);
    m_gridLoupeRenderer->GetNode()->SetLayer(Layers::Index(kLoupeLayer));
    m_gridLoupeRenderer->SharedMaterial()->SetFloat(kAlpha, 1);
  }
  // The highlights stay off until there is a picture. Init switches on the lower one if bulb mode
  // is set, and ShowHighlight brings in the other two.
  for (const auto& renderer :
       {m_highlightedTextureRenderer, m_newHighlightedTextureRenderer, m_highligthedColoredTextureRenderer})
    renderer->GetNode()->SetActive(false);
}

void NumberColoring::PrimeLayers() {
  // A picture's first frames draw the board's layers, bare under the cover and then with the picture's textures: the
  // graphics device readies their programs in the frames before, with a small texture sampled as the picture's are.
  GraphicsDevice* device = GraphicsDevice::Current();
  if (!device) return;
  // First pass without a texture, for the frames in which the layers are still bare.
  for (const char* shader : {kGrayShader, kResultShader}) device->PrimeMaterial(Material::Create(shader));
  const auto texture = Texture::Create(kPrimingSide, kPrimingSide);
  texture->SetFilter(TextureFilter::Point);
  for (const char* shader : {kGrayShader, kResultShader, kHighlightShader}) {
    const auto material = Material::Create(shader);
    material->SetTexture(texture);
    // This compares addresses, not text. It holds because the loop lists the constant itself; a
    // copy of the same string would not match, and the second texture would be left out.
    if (shader == kHighlightShader) material->SetTexture(kResTex, texture);
    device->PrimeMaterial(material);
  }
}

std::string NumberColoring::DifficultyFor(int height) { return std::string(ImageInfoHelper::GetDifficulty(height)); }

// Opens a picture in a fixed order: board data, textures, routines, highlights, then cover,
// reports and glitter. The board is not playable when this returns; DeferredStart finishes the
// opening some frames later.
void NumberColoring::Init(std::shared_ptr<ImageInfo> imageInfo, ImageOpenType openType, std::shared_ptr<Texture> tex,
                          bool isImageContinueLaunchAnalytic) {
  // Checked before anything is stored, so a call without a picture leaves the board as it was.
  if (!tex) throw std::invalid_argument("The board needs a picture");
  // Added uniquely, so a second Init does not make the camera call back twice.
  if (m_cameraManager) m_cameraManager->InternalUpdateCallback.AddUnique(this, &NumberColoring::OnUpdateCameraView);
  m_imageInfo = std::move(imageInfo);
  m_tex = tex;
  int width = tex->Width(), height = tex->Height();
  // A picture in which the board finds no colours cannot be played: the session is sent back to
  // the menu, and the error still goes on to the caller, so nothing below runs with an empty
  // palette.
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
  // One grid tile per cell: a picture of 40 by 50 repeats the tile 40 times across and 50 times
  // up.
  m_gridRenderer->OwnMaterial()->SetTextureScale(Vec2(width, height));
  m_gridRenderer->OwnMaterial()->SetFloat(kAlpha1, kGridAlpha1);
  if (m_gridLoupeRenderer) {
    m_gridLoupeRenderer->OwnMaterial()->SetTextureScale(Vec2(width, height));
    m_gridLoupeRenderer->OwnMaterial()->SetFloat(kAlpha1, kGridAlpha1);
  }

  m_resTexture = Texture::Create(width, height);
  m_resTexture->SetFilter(TextureFilter::Point);
  m_resTexture->SetPixels(m_board.Result());
  // The whole result has just been uploaded, so the pending area is taken and dropped; otherwise
  // the next late update would send it again.
  m_board.TakeChangedArea();
  m_resMaterial->SetTexture(m_resTexture);
  // From here OnUpdateCameraView may touch the materials; before this it returns at once.
  m_inited = true;

  StartRoutine(GenerateNumbers());
  // Every colour's highlight is made here, with the board, so that picking a colour later costs nothing; on the free
  // workers too, as none has been drawn yet and each is a texture of its own.
  m_highlightedTextures.assign(m_board.Colors().size(), nullptr);
  // The list already has its full length, so the workers can go by index without it growing under
  // them.
  Workers::ForEach(m_highlightedTextures.size(), [this](size_t index) { HighlightTexture(static_cast<int>(index)); });
  StartRoutine(DeferredStart(isImageContinueLaunchAnalytic));
  m_highlightAreas.assign(m_highlightedTextures.size(), std::nullopt);
  // The first colour serves until SetColor picks one. It exists because a picture without colours
  // has already left by the exception above.
  UseHighlight(0);
  // The highlights sample the same result texture that UploadResult writes to, so newly coloured
  // cells reach them without a further assignment.
  for (const auto& renderer :
       {m_highlightedTextureRenderer, m_newHighlightedTextureRenderer, m_highligthedColoredTextureRenderer})
    renderer->SharedMaterial()->SetTexture(kResTex, m_resTexture);
  m_highlightedTextureRenderer->GetNode()->SetActive(AppData::BulbMode.Get());
  _difficultyLevel = DifficultyFor(height);

  Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  // Without a session this counts as unsaved too. CheatComplete reads the flag to decide whether
  // the work needs a first save before it is completed.
  isSaveForFirstTime = !session || !session->HasSavedWork();
  AnalyticsManager::Instance().LastInfo.Difficult = _difficultyLevel;
  std::shared_ptr<SavedWorksList> store =
      MainManager::Instance() ? MainManager::Instance()->GetSavedWorksList() : nullptr;
  const SavedWorksList::Rows* rows = store ? store->FindSavedWorkInfos(ImageId()) : nullptr;
  bool hasRow = rows && !rows->empty();
  bool rowCompleted = hasRow && rows->front()->Completed;
  // True unless a finished work is merely being opened: no saved row gives true, an unfinished row
  // gives true, and a completed row gives true only with Restart. Both the cover and the game
  // screen report depend on it.
  bool playable = !hasRow || openType == ImageOpenType::Restart || !rowCompleted;

  // Hidden first in every case, so a cover left from an earlier picture does not stay over one
  // that should have none.
  if (m_mystery) m_mystery->Hide();
  if (AbMysteryPic::Instance().IsNeedToShowMystery() && m_imageInfo && m_imageInfo->IsMysteryPicture && m_mystery &&
      playable) {
    m_mystery->Init(height);
    // Without percentages for this height the camera manager keeps the fade range it had.
    if (auto percents = m_mystery->FadePercents(height); percents && m_cameraManager) {
      m_cameraManager->SetMinPercentZoomToActivateFadeMystery(percents->first);
      m_cameraManager->SetMaxPercentZoomToDeactivateFadeMystery(percents->second);
    }
  }
  if (playable) AnalyticsManager::Instance().OpenScreen("gamescreen", true, true);
  SendLiveopsLevelStart();
  AdsWrapper::Instance().SetLastInterDelay();
  // Pictures marked 3D stop here, so anything added below does not run for them.
  if (m_imageInfo && m_imageInfo->Is3D) return;
  // The sparks live at the world's root, so the board's scale does not stretch them.
  // The completion's replay is the board's finishing animation: it sparkles as the board does.
  const Handle<WinScreen> completion = WinScreen::Instance();
  glitterController.SetBoard(nullptr, m_resMaterial, completion ? completion->ReplayMaterial() : nullptr);
  glitterController.Init(width, height, m_imageInfo);
  // The cast gives null when there is no work or when it is of another type, and the glitter is
  // then refreshed without one.
  const std::shared_ptr<ISavedWorkData> work = session ? session->GetSavedWork() : nullptr;
  RefreshGlitter(dynamic_cast<const SavedWorkData*>(work.get()));
}

// Counts an attempt only for a picture of a running, unfinished event. IsInit is asked before the
// other questions about the event, so they are not put to an event that has not been set up.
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

// The second half of opening: waits for the progress and the numbers, checks that the board is
// still whole, then sets up the counts and opens play. The steps after the wait build on one
// another, so their order matters.
Task<> NumberColoring::DeferredStart(bool isImageContinueLaunchAnalytic) {
  co_await NextFrame();
  if (m_content)
    m_content->SetActive(true);
  else
    Log::Warning("m_content is null");
  // The board takes input once its numbers are laid out too.
  while (!m_isLoadedProgress || !m_numbersBuilt) co_await NextFrame();
  co_await NextFrame();
  // The wait can last many frames, and ClearTextures may run meanwhile. It drops the result
  // texture and empties the grey material, so these checks stop the start with a named cause.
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
  // The check lists come before the colour checks and the analytics: both TryGet methods return
  // false until they exist.
  m_board.SetupCheckLists();
  // Goes through the palette once to find the colours a continued work has already finished. The
  // last argument marks the call as part of the start.
  for (Color32 color : m_board.Colors()) m_board.CheckColor(color, false, true);
  // Subscribed only now, so that the completions found at start never touch the streak.
  OnColorComplete.Add(this, [this](Color color, bool) { ChangeSequenceLevel(color); });
  m_initialized = true;
  std::optional<GlitterAnalytics> glitter;
  // A false return needs no handling here: the method empties its output first, so the report
  // simply carries no glitter figures.
  TryGetAnalyticsGlitterData(glitter);
  if (m_imageInfo)
    AnalyticsManager::Instance().ImageOpened(
        *m_imageInfo, m_board.ColorsToColor(), static_cast<int>(m_board.Colors().size()), m_board.ColoredPixCount,
        _difficultyLevel, isImageContinueLaunchAnalytic ? std::optional<std::string>("launch") : std::nullopt,
        ToFigures(glitter));
  OnPreparationLevelStart.Raise(m_imageInfo, _difficultyLevel);
}

// Brings a saved work's preview, completion and history onto the board, and is what releases
// DeferredStart from its wait.
void NumberColoring::ApplyFromSwd(const SavedWorkData& swd) {
  // A preview that does not fit is logged by the board, and the picture opens without it.
  m_board.ApplyPreview(swd.Preview);
  m_board.Completed = swd.Completed;
  // A work without a log leaves the present one in place, so steps already recorded are not lost.
  if (swd.SharedHistory()) m_history = swd.SharedHistory();
  RefreshGlitter(&swd);
  // Raised last, when the preview, the completed flag and the history are all in place.
  m_isLoadedProgress = true;
}

// Hands the log the steps that AddHistoryStep parked on the board while there was none. Without a
// log they stay parked.
void NumberColoring::SaveTempHistorySteps() {
  if (m_history) m_board.SaveTempHistorySteps(*m_history);
}

bool NumberColoring::IsEmpty() {
  // The answer is remembered in one direction: while empty, the log is looked at on each call, but
  // once a step has been seen the result stays false without looking again.
  if (m_isEmpty) m_isEmpty = !m_history || m_history->Steps.empty();
  return m_isEmpty;
}

// Records one colouring step. The first step of an unsaved work triggers the save that creates the
// log; if there is still no log afterwards, the step is parked on the board for
// SaveTempHistorySteps.
void NumberColoring::AddHistoryStep(const HistoryStep& step) {
  if (!m_history) {
    // The first save creates the work and opens its log, which the session hands to the board.
    Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
    const std::shared_ptr<ISavedWorkData> work = session ? session->SaveUnwaited(true) : nullptr;
    // Asked again because the save may already have led to a log being adopted; opening another
    // would then be wrong.
    if (!m_history && work) {
      work->InitHistory();
      AdoptHistory(work->SharedHistory());
    }
  }
  if (!m_history) return m_board.AddTempHistoryStep(step);
  m_history->AddSteps({step});
}

// Lets go of the picture's textures and unhooks them from the result and grey materials, which
// would otherwise still hold them. UploadResult does nothing afterwards, as it needs the result
// texture.
void NumberColoring::ClearTextures() {
  m_highlightedTextures.clear();
  m_highlightAreas.clear();
  m_resTexture.reset();
  m_tex.reset();
  if (m_resMaterial) m_resMaterial->SetTexture(nullptr);
  glitterController.DestroyTextures();
  if (m_grayRenderer) m_grayRenderer->OwnMaterial()->SetTexture(nullptr);
}

// Uploading late in the frame gathers the frame's colouring into one transfer instead of one per
// cell.
void NumberColoring::OnLateUpdate() { UploadResult(); }

void NumberColoring::UploadResult() {
  // Tested before the area is taken, because taking it clears it: with no texture the changes stay
  // pending.
  if (!m_resTexture) return;
  PixelRect area = m_board.TakeChangedArea();
  if (area.IsEmpty()) return;
  // Only the rows and columns that changed go to the texture.
  std::vector<Color32> pixels;
  pixels.reserve(static_cast<size_t>(area.width) * area.height);
  const std::vector<Color32>& result = m_board.Result();
  for (int y = area.y; y < area.y + area.height; ++y) {
    // Cells lie row by row. On a board 10 wide, an area at x 3, y 2 that is 4 wide and 2 high
    // copies four cells from index 23 and four from index 33, eight in all.
    auto row = result.begin() + (static_cast<size_t>(y) * m_board.Width() + area.x);
    pixels.insert(pixels.end(), row, row + area.width);
  }
  m_resTexture->SetPixels(area, pixels);
}

// Shows the highlight of a colour. On any standard exception it throws a logic error listing which
// parts were missing, with the original exception nested inside it.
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
    // The renderer may itself be what is missing, so its material is looked at only when it
    // exists.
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
  // White stands for no colour chosen: all three highlights go off and the palette is not
  // searched.
  if (board::FloatEqual(color, Color::White())) {
    for (const auto& renderer : renderers) renderer->GetNode()->SetActive(false);
    return;
  }
  int index = m_board.PaletteIndex(board::ToBytes(color));
  // Stops a colour outside the palette before the index is used. After ClearTextures the list is
  // empty, so any colour but white ends here and SetColor reports it.
  if (index < 0 || index >= static_cast<int>(m_highlightedTextures.size()))
    throw std::out_of_range(fmt::format("No highlight for colour index {}", index));
  UseHighlight(index);
  m_highligthedColoredTextureRenderer->OwnMaterial()->SetColor(color);
  // Both grey highlights show the highlight texture's grey over the current colour's cells.
  for (const auto& renderer : {m_highlightedTextureRenderer, m_newHighlightedTextureRenderer})
    renderer->OwnMaterial()->SetColor(Color(kHighlightGrey, kHighlightGrey, kHighlightGrey));
  // Bulb mode governs this lower highlight alone; the two upper ones are switched on either way.
  m_highlightedTextureRenderer->GetNode()->SetActive(AppData::BulbMode.Get());
  m_newHighlightedTextureRenderer->GetNode()->SetActive(true);
  m_highligthedColoredTextureRenderer->GetNode()->SetActive(true);
}

// Turns off both grey highlights and leaves the coloured one as it is. The next SetColor with a
// palette colour brings the upper one back, and the lower one if bulb mode is on.
void NumberColoring::DisableHighlightedTextureOnDoubleTapTutorial() {
  m_highlightedTextureRenderer->GetNode()->SetActive(false);
  m_newHighlightedTextureRenderer->GetNode()->SetActive(false);
}

// Fades the layers against each other as the zoom changes. With a at 0.8 the grey picture and the
// upper highlight get 0.8, the lower highlight and the grid 0.2. In meditate mode the grey picture
// is held to 0.15 at most and the upper highlight is off, while the other two keep 0.2.
void NumberColoring::OnUpdateCameraView() {
  // The camera may call before a picture is open, when the materials have no textures yet.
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

// Describes the camera's view to the glitter in world units. It uses the camera manager without a
// test, so it relies on the caller having made one.
void NumberColoring::UpdateGlitterView() {
  const Handle<Camera> camera = m_cameraManager->MainCamera();
  if (!camera) return;
  GlitterCameraView view;
  view.zoom = m_cameraManager->Zoom();
  view.maxZoom = m_cameraManager->MaxZoom();
  view.fullScreenRatio = m_cameraManager->FullScreenRatio();
  view.aspect = camera->Aspect();
  view.screenHeight = camera->PixelViewport().height > 0 ? static_cast<int>(camera->PixelViewport().height) : 0;
  // The orthographic size is half the visible height. With size 5 and aspect 0.5 the half width is
  // 2.5, so the visible area is 5 wide and 10 high, centred on the camera.
  const float halfHeight = camera->OrthographicSize(), halfWidth = halfHeight * view.aspect;
  const Vec3 centre = camera->GetNode()->Position();
  view.visible = {centre.x - halfWidth, centre.y - halfHeight, 2 * halfWidth, 2 * halfHeight};
  view.board = WorldRect();
  glitterController.OnUpdateCameraView(view);
}

// Progress.

void NumberColoring::ChooseColor(Color color, bool isDoubleTap) {
  // With a palette on screen the whole change is left to it, and the steps below are skipped.
  if (Handle<ColorsPanel> panel = ColorsPanel::Instance()) return panel->ChangeColor(color, isDoubleTap);
  // Without a palette on screen the board makes the colour current itself.
  if (WorkbookModel* model = WorkbookModel::Instance()) model->currentColorModel.UpdateColor(color);
  // Comes before the highlight, so listeners of OnChangeColor run while the former highlight is
  // still showing.
  SetCurrentColorIndex(color);
  SetColor(color);
}

void NumberColoring::SetCurrentColorIndex(Color color) {
  // Listeners are told only when the board returns true for the new colour.
  if (m_board.SetCurrentColorIndex(color)) OnChangeColor.Raise();
}

void NumberColoring::ChangeSequenceLevel(Color color) {
  // The run is the saved work's, so that it goes on where a continued work left it; a work not saved yet keeps it
  // on the board.
  Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  const std::shared_ptr<ISavedWorkData> work = session ? session->GetSavedWork() : nullptr;
  // A reference, not a copy: the work's run is loaded into the board's own record, advanced there
  // and then written back, so the two agree after each call.
  ColoringBoard::SequenceStreak& streak = m_board.streak;
  if (work) streak = {work->SequenceLevel, work->MaxSequenceLevel, work->LastSequenceIndex};
  ColoringBoard::ChangeSequenceLevel(m_board.PaletteIndex(board::ToBytes(color)), streak);
  if (work) {
    work->SequenceLevel = streak.SequenceLevel;
    work->MaxSequenceLevel = streak.MaxSequenceLevel;
    work->LastSequenceIndex = streak.LastSequenceIndex;
  }
}

// Reads from the same place ChangeSequenceLevel writes to: the saved work when there is one,
// otherwise the board.
int NumberColoring::MaxSequenceLevel() const {
  Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  const std::shared_ptr<ISavedWorkData> work = session ? session->GetSavedWork() : nullptr;
  return work ? work->MaxSequenceLevel : m_board.streak.MaxSequenceLevel;
}

// Finishes a picture. The board is marked completed before the save so that the save can record
// it, and OnComplete comes last, when the save call, the reports and the event reward have been
// made.
void NumberColoring::HandleOnComplete(bool firstTimeCompleted, bool forceSave) {
  if (m_mystery && m_mystery->IsShown()) m_mystery->HideWithAnimate();
  m_board.Completed = true;
  if (Handle<NewWorkbookManager> session = NewWorkbookManager::Instance()) session->SaveShown(forceSave, false);
  if (m_imageInfo) AppData::CheckDailyPicEvents(*m_imageInfo);
  AnalyticsManager::Instance().CompleteImageCount();
  Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  // Without a session the uses and the time are reported as zeros.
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
  // Sends the long taps as those of a finished picture and clears them, so a later call does not
  // count them twice.
  SendLongtapsUsedEvent(true);
  OnComplete.Raise();
}

bool NumberColoring::TryGetAnalyticsData(AnalyticsData& data) const {
  // Cleared first, so a caller that ignores the false return does not read old figures.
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

// Gives no figures when sparkles are hidden, when the result texture is gone or before the check
// lists exist.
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
      // Cells that are nearly transparent or pure white count as not painted.
      if (pixel.a / 255.0f <= board::kPercentAlpha || pixel == board::kPureWhite) continue;
      ++glitter.cells;
      int colour = m_board.CellColors()[i];
      // A colour is counted at its first cell, and both assignments belong to the condition.
      // Painted cells with colour indexes 0, 0 and 2 give three cells and two colours; a negative
      // index adds a cell but no colour.
      if (colour >= 0 && !seen[colour]) seen[colour] = 1, ++glitter.colors;
    }
  }
  // Type 4 counts the cells of the work's glitter mask, which no work carries yet.
  data = glitter;
  // A type outside 1 to 3 still succeeds: it is reported with its type, and no cells are counted.
  return true;
}

void NumberColoring::SendLongtapsUsedEvent(bool isFinished) {
  // Nothing is sent when no long tap was made and no cell was coloured by one.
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
  // Read before the saves below, since completing this work could itself change the answer.
  const bool completedBefore = store && store->GetWasImageCompletedBefore(ImageId());
  if (isSaveForFirstTime) {
    // Cleared before the save, so the first save is not made a second time.
    isSaveForFirstTime = false;
    if (Handle<NewWorkbookManager> session = NewWorkbookManager::Instance()) session->SaveWork(kSaveIfChanged);
  }
  int missing = 0;
  const auto& all = m_board.AllPixInfos();
  const auto& current = m_board.CurPixInfos();
  // Sums what each colour still lacks. With totals of 10 and 6 and current counts of 10 and 2,
  // four cells are missing.
  for (size_t k = 0; k < all.size(); ++k) missing += all[k].amount - current[k].amount;
  // Listeners get the missing cells as one sum, not one call per cell.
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
