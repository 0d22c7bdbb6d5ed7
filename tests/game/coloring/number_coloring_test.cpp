#include "game/coloring/number_coloring.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/audio/mixer.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/render/renderers.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "game/analytics_stand_in.h"
#include "game/catalogue/records/image_info.h"
#include "game/coloring/board_fixture.h"
#include "game/coloring/camera_manager.h"
#include "game/coloring/glitter/glitter_data.h"
#include "game/coloring/glitter/glitter_facade.h"
#include "game/coloring/mystery/mystery_view.h"
#include "game/coloring/workbook_model.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/core/storage/serializer.h"
#include "game/economy/unlocking_controller_window.h"
#include "game/saves/saved_work_data.h"
#include "game/saves/saved_works_list.h"
#include "game/services/analytics_manager.h"
#include "game/services/screen_tool_wrapper.h"
#include "game/ui/settings/audio_manager.h"
#include "game/ui/windows/ui_manager.h"
#include "support/temp_folder.h"

namespace dotloom {
namespace {

constexpr Color32 kRed{230, 40, 40, 255};
constexpr Color32 kBlue{40, 90, 230, 255};
constexpr Color32 kWhite{255, 255, 255, 255};

// The board under a camera, framed by a board area anchored to the top of a canvas, as in the game screen.
constexpr std::string_view kScene = R"(
<Node name="workbook">
  <Node name="camera" pos="0 0 -10"><Camera orthographic="true" background="#F7F6FB" main="true"/></Node>
  <Node name="Canvas" anchor="stretch"><Canvas/>
    <Node name="area" anchor="stretch-top" pos="0 -200" size="0 1200"/>
  </Node>
  <Node name="rig"><CameraManager camera="#camera" canvas="#Canvas" cameraSpace="#Canvas/area"/></Node>
  <Node name="board"><NumberColoring cameraManager="#rig"/></Node>
</Node>)";

class NumberColoringTest : public BoardTest {
 protected:
  TempFolder m_dataFolder;
  // The boosters spent here are written to the data folder.
  NumberColoringTest() {
    Application::Configure({.dataFolder = m_dataFolder.Path()});
    WorkbookModel::Init();
  }
  ~NumberColoringTest() override {
    WorkbookModel::Destroy();
    Application::Configure({});
  }

  // A picture of w x h cells: left half red, right half blue, a white column in the middle when asked. The saved
  // preview, when given, is applied in place of a fresh start.
  void Open(int w, int h, bool whiteColumn = false, std::optional<Bytes> preview = {}, bool completed = false) {
    OpenBoard(
        kScene, "20240101_board", w, h,
        [w, whiteColumn](int x, int) { return whiteColumn && x == w / 2 ? kWhite
                                              : x < w / 2               ? kRed
                                                                        : kBlue; },
        glitters, std::move(preview), completed);
    ASSERT_TRUE(board->Initialized());
  }
  void BeforeProgress() override {
    if (dropSession) session->GetNode()->Destroy();
    board->OnColorComplete.Add(Owner::Forever(), [this](Color, bool onStart) { startCompletions += onStart; });
  }

  void Pick(Color32 color) {
    WorkbookModel::Instance()->currentColorModel.UpdateColor(color);
    board->SetCurrentColorIndex(color);
    board->SetColor(color);
  }

  Vec2 ScreenOf(Vec2 world) const { return Vec2(camera->MainCamera()->WorldToScreen(Vec3(world, 0))); }
  Vec2 ScreenOfCell(int x, int y) const {
    const ColoringBoard& b = board->Board();
    Rect r = board->WorldRect();
    return ScreenOf({r.x + (x + 0.5f) / b.Width() * r.width, r.y + (y + 0.5f) / b.Height() * r.height});
  }
  static Color32 At(const Bitmap& shot, Vec2 point) { return shot.At(int(point.x), int(point.y)); }

  bool glitters = false;     // The next picture opened sparkles.
  bool dropSession = false;  // The session goes before the board's start has finished.
  int startCompletions = 0;
};

TEST_F(NumberColoringTest, TheSceneTemplateBuildsTheRig) {
  Handle<Node> rig = Template::Load("coloring/board").Instantiate();
  StepFrames(1);
  EXPECT_TRUE(rig->Find("board")->GetComponent<NumberColoring>());
  EXPECT_EQ(CameraManager::Instance()->MainCamera(), rig->Find("camera")->GetComponent<Camera>());
  // The magnifier's grid is drawn for the magnifier's camera only, whose cells keep their lines at every zoom.
  const Handle<Node> loupeGrid = rig->Find("board/loupe_grid");
  ASSERT_TRUE(loupeGrid);
  EXPECT_FALSE(rig->Find("camera")->GetComponent<Camera>()->SeesLayer(loupeGrid->Layer()));
}

TEST_F(NumberColoringTest, ACompletedWorkOpensWithEveryColourCompleteAtStart) {
  Bytes done = EncodePng(Bitmap{4, 2, {kRed, kRed, kBlue, kBlue, kRed, kRed, kBlue, kBlue}});
  Open(4, 2, false, done, true);
  EXPECT_EQ(startCompletions, 2);
  EXPECT_TRUE(board->Completed());
  EXPECT_FLOAT_EQ(board->Percent(), 1);
  EXPECT_EQ(board->AllPixelsCount(), 8);
  EXPECT_EQ(board->ColoredPixCount(), 8);
}

// The check of the work files after a cloud sync can run while a picture is open: a row it makes for another work
// must not take the open board's counts, while a save of the open work still does.
TEST_F(NumberColoringTest, ARowMadeForAnotherWorkTakesNotTheOpenBoardsCounts) {
  constexpr Color32 kOpen{0, 0, 0, 0};
  std::string scene(kScene);
  scene.insert(scene.rfind("</Node>"), R"(<Node name="session"><NewWorkbookManager numberColoring="#board"/></Node>)");
  OpenBoard(
      scene, "20240101_board", 4, 2, [](int x, int) { return x < 2 ? kRed : kBlue; }, false,
      EncodePng(Bitmap{4, 2, {kRed, kRed, kBlue, kOpen, kOpen, kOpen, kOpen, kOpen}}));
  board->Board().Percent();  // Counts the cells, as the progress bar has by now.
  SavedWorksList store;
  store.Init();
  auto other = std::make_shared<SavedWorkData>("other");
  auto dog = std::make_shared<ImageInfo>();
  dog->Id = "20240102_dog";
  other->SetImageInfo(dog);
  Serializer::SaveToFile(other->FullFileName(), *other);

  store.CheckSavedWorks(false);
  const auto rebuilt = store.GetSwi("20240102_dog", "other");
  ASSERT_TRUE(rebuilt);
  EXPECT_EQ(rebuilt->PixelCount, 0);
  EXPECT_EQ(rebuilt->PixelCurrentCount, 0);

  const auto own = store.Save(board->GetImageInfo(), board->Board().GetRes(), 1, nullptr, false, false, false);
  const auto row = store.GetSwi("20240101_board", own->Id);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->PixelCount, 8);
  EXPECT_EQ(row->PixelCurrentCount, 3);
}

TEST_F(NumberColoringTest, AStoredPreviewThatDoesNotFitIsSkipped) {
  Open(4, 2, false, EncodePng(Bitmap::Filled(3, 3, kRed)));
  EXPECT_EQ(startCompletions, 0);
  EXPECT_EQ(board->ColoredPixCount(), 0);
  EXPECT_FLOAT_EQ(board->Percent(), 0);
}

TEST_F(NumberColoringTest, FramesThePictureAndColoursWhatIsTapped) {
  Open(10, 10);
  EXPECT_NEAR(camera->CameraPos().y, 0.15f, 1e-4);  // The whole picture, lifted.
  EXPECT_GT(camera->MaxZoom(), 1);
  Pick(kRed);
  Bitmap before = Shoot();
  Save(before, "board_whole.png");
  Vec2 cell = ScreenOfCell(1, 1);
  EXPECT_THAT(At(before, cell), testing::Not(IsColor(kRed, 40)));

  board->TryClickPixel(cell, false);
  board->OnPointerUp();
  Bitmap after = Shoot();
  EXPECT_THAT(At(after, cell), IsColor(kRed, 4));
  EXPECT_EQ(board->ColoredPixCount(), 1);

  // A far wrong tap leaves a half-transparent mark.
  board->TryClickPixel(ScreenOfCell(8, 8), false);
  Bitmap marked = Shoot();
  Save(marked, "board_marked.png");
  Color32 mark = At(marked, ScreenOfCell(8, 8));
  EXPECT_GT(mark.r, 150);
  EXPECT_LT(mark.r, 245);
}

TEST_F(NumberColoringTest, GlitterMakesTheColouredCellsShimmerAndLeavesTheWhiteOnesWhite) {
  GlitterFacade::Reset();
  GlitterFacade::SetSavedWorkSource([](const ImageInfo&) { return nullptr; });
  GlitterFacade::SetLocalConfig(GlitterConfig(*GlitterData::GetDefault()));
  glitters = true;
  constexpr int kWidth = 9, kHeight = 30, kWhiteColumn = kWidth / 2;
  Bitmap work = Bitmap::Filled(kWidth, kHeight, Color32{0, 0, 0, 0});
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWhiteColumn; ++x) work.At(x, y) = kRed;
  Open(kWidth, kHeight, true, EncodePng(work));
  StepFrames(10);
  Bitmap shot = Shoot();
  Save(shot, "board_glitter.png");
  int shimmering = 0;
  Color32 darkestWhite = kWhite;
  for (int y = 0; y < kHeight; ++y) {
    const Color32 red = At(shot, ScreenOfCell(1, y)), white = At(shot, ScreenOfCell(kWhiteColumn, y));
    shimmering += std::abs(red.r - kRed.r) + std::abs(red.g - kRed.g) > 8;
    if (white.r + white.g + white.b < darkestWhite.r + darkestWhite.g + darkestWhite.b) darkestWhite = white;
  }
  EXPECT_GT(shimmering, 0) << "the red cells glitter";
  // The shimmer darkens as much as it lightens: on white it could only leave grey smudges.
  EXPECT_THAT(darkestWhite, IsColor(kWhite, 2));
  GlitterFacade::Reset();
}

TEST_F(NumberColoringTest, AContinuedWorkSparklesAsItsSavedRecordSays) {
  // The picture sparkles now, but its work was saved when it did not: the board follows the work, as the palette
  // does, and shows no glitter.
  GlitterFacade::Reset();
  GlitterFacade::SetSavedWorkSource([](const ImageInfo&) {
    auto work = std::make_shared<SavedWorkData>();
    auto stored = std::make_shared<ImageInfo>();
    stored->Glitters = false;
    work->SetImageInfo(stored);
    return std::static_pointer_cast<ISavedWorkData>(work);
  });
  GlitterFacade::SetLocalConfig(GlitterConfig(*GlitterData::GetDefault()));
  glitters = true;
  Open(4, 2, false, EncodePng(Bitmap::Filled(4, 2, Color32{0, 0, 0, 0})));
  const auto result = board->GetNode()->Find("res_texture")->GetComponent<MeshRenderer>()->SharedMaterial();
  EXPECT_FALSE(result->HasKeyword("GLITTER_ON"));
  GlitterFacade::Reset();
}

TEST_F(NumberColoringTest, EveryColourHasItsHighlightMadeOnceWithTheBoard) {
  Open(4, 2, true);
  ASSERT_EQ(board->HighlightCount(), 2);
  const std::shared_ptr<Texture> first = board->HighlightTexture(0), second = board->HighlightTexture(1);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(second->GetPixel(3, 0), (Color32{190, 190, 190, 255}));  // A blue cell.
  EXPECT_EQ(second->GetPixel(0, 0), (Color32{255, 255, 255, 0}));
  EXPECT_EQ(first->GetPixel(0, 1), (Color32{190, 190, 190, 255}));
  EXPECT_EQ(board->HighlightTexture(1), second);  // Made once.
  EXPECT_FALSE(board->HighlightTexture(2));
  EXPECT_FALSE(board->HighlightTexture(-1));
  board->ClearTextures();
  EXPECT_EQ(board->HighlightCount(), 0);
}

TEST_F(NumberColoringTest, TheCurrentColoursHighlightShowsWhiteHidesItAndAColourOffThePaletteIsAnError) {
  Open(4, 2, true);
  auto shown = [this](const char* name) { return board->GetNode()->Find(name)->IsActiveSelf(); };
  Pick(kBlue);
  EXPECT_TRUE(shown("upper_highlight"));
  EXPECT_TRUE(shown("coloured_highlight"));
  EXPECT_EQ(board->GetNode()->Find("upper_highlight")->GetComponent<MeshRenderer>()->SharedMaterial()->GetTexture(),
            board->HighlightTexture(1));
  board->SetColor(Color::White());
  EXPECT_FALSE(shown("upper_highlight"));
  EXPECT_FALSE(shown("coloured_highlight"));
  EXPECT_FALSE(shown("highlight"));
  try {
    board->SetColor(Color(0.1f, 0.8f, 0.1f));
    ADD_FAILURE() << "a colour that is not on the palette has no highlight";
  } catch (const std::logic_error& error) {
    EXPECT_THAT(error.what(), testing::HasSubstr("m_highlightedTextures == null: false"));
  }
}

TEST_F(NumberColoringTest, TheHighlightIsDrawnOnlyOverItsColoursBlocksAndLooksAsDrawnWhole) {
  Open(48, 32);
  Pick(kRed);
  std::vector<Handle<MeshRenderer>> layers;
  for (const char* name : {"highlight", "upper_highlight", "coloured_highlight"})
    layers.push_back(board->GetNode()->Find(name)->GetComponent<MeshRenderer>());
  board->GetNode()->Find("coloured_highlight")->GetComponent<MeshRenderer>()->OwnMaterial()->SetFloat("_Alpha", 0.6f);
  const auto drawnWhole = [&] {
    for (const Handle<MeshRenderer>& layer : layers) layer->SetShownAreas(std::nullopt);
    Bitmap shot = Shoot();
    Pick(kRed);  // Its areas again.
    return shot;
  };
  // The whole picture, a close view across the colours' edge, and a turned board, which is drawn whole.
  const std::function<void()> views[] = {[] {},
                                         [this] {
                                           camera->ChangeZoom(1 + 0.6f * camera->MaxZoom());
                                           camera->Move({-90, 35});
                                         },
                                         [this] { board->GetNode()->SetLocalEulerAngles({0, 0, 20}); }};
  for (size_t view = 0; view < std::size(views); ++view) {
    SCOPED_TRACE(view);
    views[view]();
    const Bitmap shot = Shoot();
    EXPECT_TRUE(shot == drawnWhole());
  }
  board->GetNode()->SetLocalEulerAngles({0, 0, 0});
  camera->ChangeZoom(1e-6f);
  const Bitmap before = Shoot();
  // A cell far out among the blue ones, marked in the red highlight's texture: the layers do not reach it.
  board->HighlightTexture(0)->SetPixel(44, 16, {190, 190, 190, 255});
  EXPECT_TRUE(Shoot() == before);
  EXPECT_FALSE(drawnWhole() == before);
}

TEST_F(NumberColoringTest, AStepAddedBeforeTheWorkHasALogWaitsForItsFirstSave) {
  Open(4, 2);
  HistoryStep step;
  step.Add(ShortVector2(1, 0));
  // The session cannot save yet, so there is no work and no log to write to.
  board->AddHistoryStep(step);
  EXPECT_FALSE(board->GetHistory());
  ASSERT_EQ(board->Board().TempHistorySteps().size(), 1u);
  // The work's log, once its first save opens it, gets the step.
  SavedWorkData work;
  work.PrepareHistory();
  board->AdoptHistory(work.SharedHistory());
  board->SaveTempHistorySteps();
  EXPECT_EQ(work.SharedHistory()->Steps, std::vector<HistoryStep>{step});
  HistoryStep next;
  next.Add(ShortVector2(2, 0));
  board->AddHistoryStep(next);
  EXPECT_EQ(work.SharedHistory()->Steps, (std::vector<HistoryStep>{step, next}));
  work.SharedHistory()->Close();
}

TEST_F(NumberColoringTest, WithoutASessionTheBoardDoesNotOpenForPlay) {
  dropSession = true;
  ExpectExceptions(1);
  OpenBoard(kScene, "20240101_board", 4, 2, [](int x, int) { return x < 2 ? kRed : kBlue; }, false);
  EXPECT_FALSE(board->Initialized());
}

TEST_F(NumberColoringTest, ZoomingInFadesTheGreyToGridAndNumbers) {
  Open(30, 30);
  Pick(kRed);
  // The magnifier's grid shows the cells' lines whatever the zoom; the board's own grid only once zoomed in.
  const auto grid = [this](const char* name) {
    return board->GetNode()->Find(name)->GetComponent<MeshRenderer>()->SharedMaterial();
  };
  EXPECT_FLOAT_EQ(grid("grid")->GetFloat("_Alpha"), 0);
  EXPECT_FLOAT_EQ(grid("loupe_grid")->GetFloat("_Alpha"), 1);
  EXPECT_FLOAT_EQ(grid("loupe_grid")->GetFloat("_Alpha1"), 0.165f);
  EXPECT_EQ(grid("loupe_grid")->TextureScale(), Vec2(30, 30));
  camera->Scroll(1);
  EXPECT_NEAR(camera->Zoom(), 1.1f, 1e-5);
  camera->ChangeZoom(1000);
  EXPECT_FLOAT_EQ(camera->Zoom(), camera->MaxZoom());
  camera->ChangeZoom(1e-6f);
  EXPECT_FLOAT_EQ(camera->Zoom(), 1);
  camera->ChangeZoom(1 + 0.2f * camera->MaxZoom());
  Save(Shoot(), "board_halfway.png");
  camera->ChangeZoom(1000);
  camera->SetMinPercentZoomToActivateFadeMystery(30);
  camera->SetMaxPercentZoomToDeactivateFadeMystery(20);
  EXPECT_FLOAT_EQ(camera->MaxPercentZoomToDeactivateFadeMystery(), 31);
  Bitmap zoomed = Shoot();
  Save(zoomed, "board_zoomed.png");
  // Whole, the cells are grey; zoomed all the way, a blue cell is white with its number in ink.
  Vec2 blue = ScreenOf(Vec2(camera->CameraPos()) + Vec2(0.02f, 0));
  int dark = 0, light = 0;
  for (int dy = -20; dy <= 20; ++dy)
    for (int dx = -20; dx <= 20; ++dx) {
      Color32 p = zoomed.At(int(blue.x) + dx, int(blue.y) + dy);
      dark += p.r < 120;
      light += p.r > 245;
    }
  EXPECT_GT(dark, 10);
  EXPECT_GT(light, 200);
}

TEST_F(NumberColoringTest, DraggingTheBoardRedrawsOnlyWhereItsCameraDraws) {
  Open(40, 30);
  camera->ChangeZoom(1 + 0.5f * camera->MaxZoom());
  StepFrames(2);
  World::TakeRedrawRequest();
  const Rect shown = camera->MainCamera()->PixelViewport().Intersection(Rect::FromCorners({}, Vec2(Screen::Size())));
  ASSERT_LT(shown.height, Screen::Height());  // The board area ends above the screen's bottom, the palette's.
  camera->Move({30, 20});
  EXPECT_EQ(World::RedrawArea(), shown);
  ASSERT_TRUE(World::TakeRedrawRequest());
  // A camera with something below it, which may be drawn elsewhere, asks for the whole screen.
  Node::Create("follower", camera->MainCamera()->GetNode());
  World::TakeRedrawRequest();
  camera->Move({-30, -20});
  EXPECT_EQ(World::RedrawArea(), std::nullopt);
  EXPECT_TRUE(World::TakeRedrawRequest());
}

TEST_F(NumberColoringTest, AtTheMaximumZoomACellIsAsTallWhateverThePicture) {
  // The view's canvas units at the maximum zoom over twice the magnifier's cells: 500 over 1.92 cells on a phone,
  // 400 over 1.4 on a tablet.
  const struct {
    Vec2i screen;
    float cell;
  } devices[] = {{Screen::Metrics().size, 500 / (2 * 1.92f)}, {{768, 1024}, 400 / (2 * 1.4f)}};
  const ScreenMetrics phone = Screen::Metrics();
  for (const auto& [screen, cell] : devices) {
    Screen::Set({.size = screen, .dpi = phone.dpi});
    for (const Vec2i& size : {Vec2i(30, 30), Vec2i(120, 60), Vec2i(20, 90)}) {
      Open(size.x, size.y);
      camera->ChangeZoom(1000);
      const float scale = root->Find("Canvas")->GetComponent<Canvas>()->ScaleFactor();
      EXPECT_NEAR((ScreenOfCell(0, 1).y - ScreenOfCell(0, 0).y) / scale, cell, 0.5f) << screen.x << " " << size.x;
      root->Destroy();
      StepFrames(1);
    }
  }
  Screen::Set(phone);
}

TEST_F(NumberColoringTest, CentringTogglesBetweenTheWholePictureAndTheLastCloseView) {
  Open(30, 30);
  float whole = camera->MainCamera()->OrthographicSize();
  camera->DoubleTapZoomCamera();
  StepSeconds(0.4f);
  EXPECT_TRUE(camera->IsInCenter());
  EXPECT_NEAR(camera->Zoom(), 0.4f * camera->MaxZoom() + 0.95f, 1e-3);  // The first zoom-in.
  camera->ChangeZoom(1.5f);                                             // The player moves on from there...
  float close = camera->MainCamera()->OrthographicSize();
  camera->DoubleTapZoomCamera();
  StepSeconds(0.4f);
  EXPECT_FLOAT_EQ(camera->MainCamera()->OrthographicSize(), whole);
  camera->DoubleTapZoomCamera();  // ...and comes back to where they were.
  StepSeconds(0.4f);
  EXPECT_NEAR(camera->MainCamera()->OrthographicSize(), close, 1e-5);
}

// The centre button waits for a centring to end; the zoom-out around an interstitial replaces one, and the camera
// takes gestures again afterwards.
TEST_F(NumberColoringTest, AnInterstitialZoomReplacesACentringWhichTheCentreButtonWaitsFor) {
  Open(30, 30);
  const Handle<Camera> main = camera->MainCamera();
  const float whole = main->OrthographicSize();
  camera->DoubleTapZoomCamera();
  StepFrames(3);
  EXPECT_NO_THROW(camera->CenterateCamera()) << "ignored while centring";
  camera->CamMoveInterCenter(true);
  StepSeconds(0.6f);
  EXPECT_NEAR(main->OrthographicSize(), whole * 1.1f, 1e-5) << "a little beyond the whole picture";
  const float before = main->OrthographicSize();
  camera->CamMoveInterCenter(false);
  StepSeconds(0.6f);
  EXPECT_LT(main->OrthographicSize(), before) << "back to the view before the advert";
  camera->ChangeZoom(2);
  const Vec2 at = camera->CameraPos();
  camera->Move({200, 0});
  EXPECT_NE(camera->CameraPos(), at) << "the replaced centring left the camera free";
  // This rig has no centre button: pressing it, now that nothing runs, says what is missing.
  EXPECT_THAT([&] { camera->CenterateCamera(); },
              testing::ThrowsMessage<std::runtime_error>("m_centrateButtonAnimator is null "));
}

// For the win screen the board takes the whole screen: the viewport grows to it and the whole picture shows.
TEST_F(NumberColoringTest, TheZoomOutForTheWinScreenFillsTheScreenWithTheWholePicture) {
  Open(30, 30);
  camera->ChangeZoom(3);
  camera->Move({300, 200});
  int updates = 0;
  camera->InternalUpdateCallback.Add(Owner::Forever(), [&] { ++updates; });
  camera->ForceZoomOut();
  StepSeconds(0.4f);
  const Handle<Camera> main = camera->MainCamera();
  const Rect viewport = main->Viewport();
  EXPECT_EQ(std::tie(viewport.x, viewport.y, viewport.width, viewport.height), std::make_tuple(0.f, 0.f, 1.f, 1.f));
  const Vec2 screen(main->TargetSize());
  EXPECT_FLOAT_EQ(main->OrthographicSize(), std::max(screen.y / screen.x, screen.x / screen.y));
  EXPECT_EQ(camera->CameraPos(), Vec2(0, 0));
  EXPECT_FLOAT_EQ(camera->Zoom(), camera->DefaultOrtoSize / main->OrthographicSize());
  EXPECT_FALSE(camera->IsInCenter());
  EXPECT_GT(updates, 1);
}

TEST_F(NumberColoringTest, CellFinderBringsAnOpenCellIntoViewOnAWidePicture) {
  Open(120, 60);
  Pick(kBlue);
  ASSERT_TRUE(board->TryToUseCellFinder(true));
  StepSeconds(0.6f);
  // The first free blue cell from the top is (60, 59): it is now inside the camera's view.
  Vec2 cell = ScreenOfCell(60, 59);
  Rect view = camera->MainCamera()->PixelViewport();
  EXPECT_TRUE(view.Contains(cell)) << cell.x << " " << cell.y;
  EXPECT_GT(camera->Zoom(), camera->MaxZoom() * 0.9f);
  Save(Shoot(), "board_finder.png");
}

// The booster lesson's cell: under the middle of the view, or, when that is white or coloured, the nearest cell still
// open. A wrong mark is no open cell.
TEST_F(NumberColoringTest, TheLessonsCellIsTheNearestOpenOneToTheMiddleOfTheView) {
  Open(9, 9, true);
  bool isLeft = true;
  // The middle of the view is on the white column: of the two open cells beside it, the first from the bottom left.
  const Vec2i beside(board->GetCenterCamPixel(isLeft));
  ASSERT_EQ(beside.x, 3);
  EXPECT_EQ(board->Board().RightColor({4, beside.y}), Color(kWhite));
  EXPECT_FALSE(isLeft);

  board->Board().SetResult(beside, Color32{40, 90, 230, 128});  // A wrong mark there.
  EXPECT_EQ(Vec2i(board->GetCenterCamPixel(isLeft)), Vec2i(5, beside.y));
  EXPECT_TRUE(isLeft);
}

// While the palette has picked no colour, as when the double-tap lesson starts, no cell is of the current colour: a
// double tap on a cell of the first colour picks it, as on any other.
TEST_F(NumberColoringTest, WithNoColourPickedADoubleTapOnTheFirstColourPicksIt) {
  Open(9, 9);
  ASSERT_EQ(WorkbookModel::Instance()->currentColorModel.color, Color(0, 0, 0, 0));
  ASSERT_EQ(board->Board().RightColor({0, 0}), Color(kRed));  // Number 1.
  EXPECT_TRUE(board->TryChangeColorOnDoubleTap(ScreenOfCell(0, 0), ScreenOfCell(0, 0)));
  EXPECT_EQ(WorkbookModel::Instance()->currentColorModel.color, Color(kRed));
  // Now it is the current colour, a double tap on it picks nothing.
  EXPECT_FALSE(board->TryChangeColorOnDoubleTap(ScreenOfCell(1, 1), ScreenOfCell(1, 1)));
}

// The booster button's use counts as one booster used; the game screen's own button spends none, and says so.
TEST_F(NumberColoringTest, ACellFinderUseIsReportedAsABoosterOnlyFromTheBoosterButton) {
  Open(9, 9);
  Pick(kBlue);
  const auto reported = [&](bool isBooster) {
    analytics.events.clear();
    EXPECT_TRUE(board->TryToUseCellFinder(isBooster));
    std::vector<std::string> sent;
    for (const auto& event : analytics.events) {
      const auto json = nlohmann::json::parse(event.json.value_or("{}"));
      if (json.value("type", "") == "booster_cellsfinder") sent.push_back(event.name + " " + json.value("number", ""));
    }
    return sent;
  };
  EXPECT_THAT(reported(true), testing::ElementsAre("g_hint_use 1"));
  EXPECT_THAT(reported(false), testing::ElementsAre("g_hint_needed 0", "g_hint_use 0"));
}

TEST_F(NumberColoringTest, AFastStrokeSkipsNoCellAndANearMissColoursTheRightCell) {
  Open(40, 40);
  Pick(kRed);
  WorkbookModel::Instance()->colorizationModeModel.SetCurrentSpaceType(ColorizationModeModel::BrushType::Plural);
  board->TryClickStroke(ScreenOfCell(0, 5), ScreenOfCell(19, 5));  // One frame's move across 20 cells.
  board->OnPointerUp();
  EXPECT_EQ(board->ColoredPixCount(), 20);

  // A single tap 10 dp beside a red cell, on a blue one, colours the red cell.
  WorkbookModel::Instance()->colorizationModeModel.SetCurrentSpaceType(ColorizationModeModel::BrushType::Singular);
  Vec2 edge = ScreenOfCell(19, 10) + Vec2((ScreenOfCell(20, 10).x - ScreenOfCell(19, 10).x) / 2, 0);
  board->TryClickPixel(edge + Vec2(10 * ScreenToolWrapper::Density(), 0), false);
  EXPECT_EQ(board->ColoredPixCount(), 21);
  EXPECT_EQ(board->Board().Result()[board->Board().Index({19, 10})], kRed);
}

// A double tap picks the colour of its cell only when it cannot be a near miss of the current colour.
TEST_F(NumberColoringTest, ADoubleTapNearTheCurrentColourPicksNoColour) {
  Open(40, 40);
  Pick(kRed);
  const Vec2 edge = ScreenOfCell(19, 10) + Vec2((ScreenOfCell(20, 10).x - ScreenOfCell(19, 10).x) / 2, 0);
  const Vec2 nearRed = edge + Vec2(10 * ScreenToolWrapper::Density(), 0);  // On a blue cell.
  EXPECT_FALSE(board->TryChangeColorOnDoubleTap(nearRed, nearRed));
  EXPECT_EQ(WorkbookModel::Instance()->currentColorModel.color, Color(kRed));
  EXPECT_TRUE(board->TryChangeColorOnDoubleTap(ScreenOfCell(39, 10), ScreenOfCell(39, 10)));
  EXPECT_EQ(WorkbookModel::Instance()->currentColorModel.color, Color(kBlue));
}

TEST_F(NumberColoringTest, TheLastCellCompletesThePicture) {
  Open(2, 1);
  int completions = 0;
  board->OnComplete.Add(Owner::Forever(), [&] { ++completions; });
  Pick(kRed);
  board->TryClickPixel(ScreenOfCell(0, 0), false);
  Pick(kBlue);
  EXPECT_EQ(completions, 0);
  board->TryClickPixel(ScreenOfCell(1, 0), false);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(board->Completed());
  EXPECT_EQ(board->ColorUse(), std::vector<int>{100});
}

// A mystery picture's cover fades away as its last cell is coloured, rather than vanishing at once.
TEST_F(NumberColoringTest, TheLastCellFadesTheMysteryCoverAway) {
  constexpr std::string_view kMysteryScene = R"(
<Node name="workbook">
  <Node name="camera" pos="0 0 -10"><Camera orthographic="true" background="#F7F6FB" main="true"/></Node>
  <Node name="Canvas" anchor="stretch"><Canvas/>
    <Node name="area" anchor="stretch-top" pos="0 -200" size="0 1200"/>
  </Node>
  <Node name="rig"><CameraManager camera="#camera" canvas="#Canvas" cameraSpace="#Canvas/area"/></Node>
  <Node name="board"><NumberColoring cameraManager="#rig" mystery="#board/mystery"/>
    <Node name="mystery"><MysterySpriteRendererView renderer="#board/mystery/cover"/>
      <Node name="cover" pos="0 0 -2"><SpriteRenderer/></Node>
    </Node>
  </Node>
</Node>)";
  OpenBoard(kMysteryScene, "20240101_mystery", 2, 1, [](int x, int) { return x == 0 ? kRed : kBlue; }, false);
  const Handle<MysteryView> cover = board->GetNode()->Find("mystery")->GetComponent<MysteryView>();
  const Handle<SpriteRenderer> sprite = board->GetNode()->Find("mystery/cover")->GetComponent<SpriteRenderer>();
  cover->Init(40);
  ASSERT_TRUE(cover->IsShown());
  board->CheatComplete();
  EXPECT_FALSE(cover->IsShown());
  StepFrames(5);
  EXPECT_TRUE(sprite->IsEnabled());
  EXPECT_GT(sprite->GetColor().a, 0);
  EXPECT_LT(sprite->GetColor().a, 1);
  StepSeconds(MysterySpriteRendererView::kHideSeconds + 0.1f);
  EXPECT_FALSE(sprite->IsEnabled());
}

TEST_F(NumberColoringTest, LassoStopsAtAWhiteLine) {
  Open(9, 9, true);
  Pick(kRed);
  WorkbookModel::Instance()->specBoostersModel.ChangeLassoMode(true);
  board->TryClickPixel(ScreenOfCell(0, 0), false);
  board->OnPointerUp();
  EXPECT_EQ(board->ColoredPixCount(), 4 * 9);  // The red half, and nothing past the white column.
  EXPECT_EQ(WorkbookModel::Instance()->specBoostersModel.LassoCount(), SpecBoostersModel::kStartCount - 1);
  // The replay sees the tapped cell first, then the lasso's area from that cell outwards.
  const std::vector<HistoryStep>& steps = board->Board().TempHistorySteps();
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].Vectors, std::vector<ShortVector2>{ShortVector2(0, 0)});
  ASSERT_EQ(steps[1].Vectors.size(), 4u * 9);
  EXPECT_EQ(steps[1].Vectors.front(), ShortVector2(0, 0));
}

// A picture with nothing but white to colour sends the player back out, rather than leave an endless board.
TEST_F(NumberColoringTest, APictureWithNothingToColourLeavesTheSession) {
  root = Build(kScene);
  session = Node::Create("session", root)->AddComponent<NewWorkbookManager>();
  int exits = 0;
  session->ExitOverrideAction.Add(Owner::Forever(), [&](NewWorkbookManager::ExitStatus) { ++exits; });
  auto picture = Texture::Create(2, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) picture->SetPixel(x, y, kWhite);
  auto record = std::make_shared<ImageInfo>();
  record->Id = "20240101_white";
  EXPECT_THROW(NumberColoring::Instance()->Init(record, ImageOpenType::New, picture, false), NoColorsError);
  StepFrames(2);
  EXPECT_EQ(exits, 1);
}

TEST_F(NumberColoringTest, EachBoosterPlaysItsOwnSound) {
  Template::Load("sound/audio_manager").Instantiate();
  AppData::SoundsEnabled.Set(true);
  std::vector<std::string> played;
  Object listener;
  Mixer::Played().Add(&listener, [&played](const AudioClip& clip) { played.push_back(clip.name); });
  const std::pair<void (SpecBoostersModel::*)(bool), const char*> cases[] = {
      {&SpecBoostersModel::ChangeBombMode, "sounds/bomb.wav"},
      {&SpecBoostersModel::ChangeLassoMode, "sounds/wand.wav"}};
  for (const auto& [arm, sound] : cases) {
    Open(9, 9);
    Pick(kRed);
    (WorkbookModel::Instance()->specBoostersModel.*arm)(true);
    played.clear();
    board->TryClickPixel(ScreenOfCell(0, 0), false);
    board->OnPointerUp();
    EXPECT_THAT(played, testing::Contains(sound));
  }
}

// A declined bomb offer closes its window, once, and the next tap with no bomb left opens the offer again.
TEST_F(NumberColoringTest, ADeclinedBombOfferClosesItsWindowOnce) {
  Open(9, 9);
  Build(R"(<Node name="screen" anchor="stretch"><Canvas/>
    <WindowManager uiParent="#ui" popupParent="#popups" canvas="#."/>
    <Node name="ui" anchor="stretch"/><Node name="popups" anchor="stretch"/>
  </Node>)");
  StepFrames(2);
  Pick(kRed);
  SpecBoostersModel& boosters = WorkbookModel::Instance()->specBoostersModel;
  while (boosters.BombCount() > 0) boosters.SpendBomb();
  boosters.ChangeBombMode(true);
  for (int offer = 0; offer < 2; ++offer) {
    board->TryClickPixel(ScreenOfCell(0, 0), false);
    board->OnPointerUp();
    const auto window = UIManager::Instance().GetUiElement<UnlockingControllerWindow>();
    ASSERT_TRUE(window) << offer;
    int closes = 0;
    window->OnStartClose.Add(Owner::Forever(), [&] { ++closes; });
    window->CloseButtonClick();
    StepFrames(30);
    EXPECT_EQ(closes, 1) << offer;
    EXPECT_FALSE(UIManager::Instance().GetUiElement<UnlockingControllerWindow>()) << offer;
  }
  EXPECT_EQ(board->ColoredPixCount(), 0);
}

}  // namespace
}  // namespace dotloom
