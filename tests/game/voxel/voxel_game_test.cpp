#include <fmt/format.h>
#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/render/instance_merge.h"
#include "engine/render/mesh.h"
#include "engine/render/renderers.h"
#include "engine/scene/world.h"
#include "engine/tasks/workers.h"
#include "engine/ui/animator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/raw_image.h"
#include "game/analytics_stand_in.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/image_info.h"
#include "game/coloring/boosters_data.h"
#include "game/coloring/game_screen_canvas.h"
#include "game/coloring/tutorial/tutorial_window.h"
#include "game/coloring/workbook_model.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/economy/unlocking_controller_window.h"
#include "game/saves/saved_work_data.h"
#include "game/services/analytics_manager.h"
#include "game/ui/window_manager.h"
#include "game/ui/windows/ui_manager.h"
#include "game/voxel/camera_manager_3d.h"
#include "game/voxel/custom_vox.h"
#include "game/voxel/game_controller.h"
#include "game/voxel/import/loader_3d.h"
#include "game/voxel/import/vox_writer.h"
#include "game/voxel/input_receiver_3d.h"
#include "game/voxel/mouse_orbit.h"
#include "game/voxel/number_coloring_3d.h"
#include "game/voxel/progress_manager.h"
#include "game/voxel/tutorial_3d.h"
#include "game/voxel/vox_cube_renderers.h"
#include "game/winscreen/free_image_saver.h"
#include "support/gl_fixture.h"
#include "support/temp_folder.h"

namespace dotloom {
namespace {

constexpr Color kRed = Color32{220, 40, 40, 255};
constexpr Color kBlue = Color32{40, 60, 220, 255};
constexpr Color kGreen = Color32{40, 180, 80, 255};

// The 3D scene's pieces without its screens: the model under a camera that sits at the model's middle.
constexpr std::string_view kScene = R"(
<Node name="scene">
  <Node name="game"><GameController cameraManager="#camera_manager" renderers="#3DVox"/></Node>
  <Node name="progress"><ProgressManager/></Node>
  <Node name="coloring"><NumberColoring3D camera="#cam"/></Node>
  <Node name="3DVox">
    <VoxCubeRenderers scene="#3DVox/scene" save="#3DVox/save"/>
    <Node name="scene" layer="VoxScene"><MeshRenderer/></Node>
    <Node name="save" layer="VoxSave"><MeshRenderer/></Node>
  </Node>
  <Node name="cam"><Camera orthographic="true" size="4" near="-200" far="200" background="#F7F6FB" layers="VoxScene" main="true"/></Node>
  <Node name="camera_manager"><CameraManager3D camera="#cam" voxTransform="#3DVox"/></Node>
  <Node name="input"><InputReceiver3D cameraManager="#camera_manager" coloringManager="#coloring"/></Node>
</Node>)";

VoxPalette PaletteOf(std::initializer_list<Color> colors) {
  VoxPalette palette;
  palette.fill(ColorSettings::kExcludedGrey);
  std::ranges::copy(colors, palette.begin());
  return palette;
}

MVVoxelChunk Block(int x, int y, int z, uint8_t index = 1) {
  MVVoxelChunk grid(x, y, z);
  std::ranges::fill(grid.voxels, index);
  return grid;
}

class VoxelGameTest : public GlTest {
 protected:
  VoxelGameTest() {
    Application::Configure({.dataFolder = m_dataFolder.Path()});
    WorkbookModel::Init();
  }
  ~VoxelGameTest() override {
    WorkbookModel::Destroy();
    Loader3D::CurrentIndex = -1;
    Application::Configure({});
    AnalyticsManager::Instance().LastInfo.ImageInfo = nullptr;
  }

  // Opens a grid of colour indexes; the record counts each number's cubes that are not buried, as the bake does.
  void Open(const MVVoxelChunk& grid, const VoxPalette& palette, std::shared_ptr<SavedWorkData3D> work = nullptr,
            bool restore = true) {
    Build(scene);
    game = GameController::Instance();
    coloring = NumberColoring3D::Instance();
    picture = std::make_shared<ImageInfo>();
    picture->Id = "20240101_model";
    AnalyticsManager::Instance().LastInfo.ImageInfo = picture;
    ProgressManager::Instance()->Init(picture, nullptr, std::move(work), ImageOpenType::Continued);
    record = std::make_shared<CustomVox>();
    record->vox = WriteVox(grid, palette);
    game->VoxLoadComplete.Add(Owner::Forever(), [this](const std::vector<Color>&) { ++loads; });
    game->OnComplete.Add(Owner::Forever(), [this] { ++completions; });
    game->SetImageInfo(picture);
    Loader3D loader;
    loader.Init([this](const VoxPalette& p) { game->Initilized(p, false); },
                [this](const std::shared_ptr<const VoxModelData>& model) { Count(*model); });
    ASSERT_TRUE(loader.Load(record->Vox()));
    StepFrames(2);
    if (restore) game->UpdateColors();
  }

  void Count(const VoxModelData& model) {
    CustomVox::ColorCounts counts;
    int64_t visible = 0;
    for (const VoxCubeData& cube : model.cubes) {
      if (cube.IsCubeBlocked || cube.ColorIndex == 0) continue;
      ++counts[cube.ColorIndex];
      ++visible;
    }
    record->colorCount = counts;
    record->MaxVisibleCount = visible;
    game->SetCustomData(record);
    game->SetVoxCubeItems(model);
  }

  static void NoBombsLeft() {
    DataManager::Instance().SetBoostersData(BoostersData::GetDefault());
    DataManager::Instance().BoostersData()->Bombs = 0;
    WorkbookModel::Instance()->specBoostersModel.SetBombMode(true);
  }
  void Choose(int number) { game->SetCurrentIndexCollorPallete(number, false); }
  VoxCubeItem& Cube(int x, int y, int z) { return *game->CubeAt({x, y, z}); }

  // A row of forty cubes, red unless the grid says otherwise, seen from close by, red chosen; gives where cube x of
  // the row is on the screen.
  // A finger pressed at one point, held for a while, and dragged to another in one move; answers the drag's event.
  // What happens to the game while the finger is down, before the hold, goes in `meanwhile`.
  static PointerEvent PressAndDrag(InputReceiver3D& input, Vec2 from, Vec2 to, float held = 0,
                                   const std::function<void()>& meanwhile = {}) {
    PointerEvent press{.position = from};
    input.OnPointerDown(press);
    if (meanwhile) meanwhile();
    StepSeconds(held);
    PointerEvent drag{.position = to, .delta = to - from};
    input.OnDrag(drag);
    return drag;
  }

  std::function<Vec2(int)> OpenRowOfForty(const MVVoxelChunk& grid = Block(40, 1, 1)) {
    Open(grid, PaletteOf({kRed, kBlue}));
    const Handle<Camera> camera = CameraManager3D::Instance()->MainCamera();
    camera->SetOrthographicSize(100);
    StepFrames(1);
    Choose(1);
    return [camera](int x) { return Vec2(camera->WorldToScreen({x - 19.5f, 0.5f, -0.5f})); };
  }

  std::string scene{kScene};  // What Open builds.
  TempFolder m_dataFolder;
  AnalyticsStandIn analytics;
  Handle<GameController> game;
  Handle<NumberColoring3D> coloring;
  std::shared_ptr<ImageInfo> picture;
  std::shared_ptr<CustomVox> record;
  int loads = 0, completions = 0;
};

TEST_F(VoxelGameTest, ABlockCompletesAtItsTwentySixthCubeAndItsBuriedMiddleNeverCounts) {
  Open(Block(3, 3, 3), PaletteOf({kRed}));
  ASSERT_EQ(game->GetCubesCount(), 27);
  EXPECT_EQ(game->MaxVoxCount, 26);
  EXPECT_EQ(game->Renderers()->DrawnCubes(), 26);
  Choose(1);
  // The completion save stores the progress with its last cube in it.
  int storedAtCompletion = 0;
  game->OnComplete.Add(Owner::Forever(),
                       [&] { storedAtCompletion = int(std::ranges::count(*game->VoxCubeProgress, true)); });
  int right = 0;
  for (VoxCubeItem& cube : game->voxCubeItems) {
    EXPECT_EQ(completions, 0);
    right += coloring->TouchCube(cube, false, false);
  }
  EXPECT_EQ(right, 26);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(storedAtCompletion, 26);
  EXPECT_EQ(record->ColorsCount().at(1), 26) << "the next visit starts from the record's own counts";
  EXPECT_EQ(game->colorsCounter, 26);
  EXPECT_FALSE(Cube(1, 1, 1).isColored);
  EXPECT_FALSE(game->VoxCubeProgress->at(game->IndexOf(Cube(1, 1, 1))));
  EXPECT_TRUE(ProgressManager::Existing()->IsCompleted());
}

TEST_F(VoxelGameTest, TouchesFollowTheCubesTable) {
  Open(Block(3, 1, 1), PaletteOf({kRed, kBlue, kGreen}));
  VoxCubeItem& cube = Cube(0, 0, 0);
  ASSERT_EQ(cube.ColorIndex, 1);
  Choose(3);
  EXPECT_EQ(cube.TouchCubeItem(false), VoxCubeItem::kRefused);
  EXPECT_FLOAT_EQ(cube.SceneLook().color.a, VoxCubeItem::kWrongAlpha);
  EXPECT_EQ(cube.TouchCubeItem(false), VoxCubeItem::kUnchanged);  // The same wrong colour again.
  Choose(2);
  EXPECT_EQ(cube.TouchCubeItem(false), VoxCubeItem::kRefused);  // Another wrong colour repaints.
  Choose(1);
  EXPECT_EQ(cube.TouchCubeItem(false), VoxCubeItem::kColoredRight);
  EXPECT_EQ(cube.TouchCubeItem(false), VoxCubeItem::kUnchanged);
  Loader3D::CurrentIndex = -1;
  EXPECT_EQ(cube.TouchCubeItem(false), VoxCubeItem::kEmptiedRight);
  EXPECT_EQ(cube.TouchCubeItem(false), VoxCubeItem::kEmptied);
}

TEST_F(VoxelGameTest, TheChosenNumberIsHighlightedOnlyInBulbMode) {
  Open(Block(2, 1, 1), PaletteOf({kRed}));
  Choose(1);
  EXPECT_FLOAT_EQ(Cube(0, 0, 0).SceneLook().color.a, VoxCubeItem::kHighlightAlpha);
  game->voxCubeItems[0].SetHighLightColorByFaceCube(false);
  EXPECT_FLOAT_EQ(Cube(0, 0, 0).SceneLook().color.a, 0);
  EXPECT_EQ(Cube(0, 0, 0).NumberOffset(), Vec2(0, 0.2f));
}

TEST_F(VoxelGameTest, ABombAtTheMiddleOfAPlateColoursThirteenCubes) {
  int reach = 0;
  for (int dx = -2; dx <= 2; ++dx)
    for (int dy = -2; dy <= 2; ++dy)
      for (int dz = -2; dz <= 2; ++dz) reach += NumberColoring3D::BombPattern({dx, dy, dz});
  EXPECT_EQ(reach, 33);
  Open(Block(5, 1, 5), PaletteOf({kRed}));
  Choose(1);
  WorkbookModel::Instance()->specBoostersModel.SetBombMode(true);
  EXPECT_EQ(coloring->Bomb(Cube(2, 0, 2), false), 13);
  EXPECT_EQ(game->colorsCounter, 13);
  EXPECT_TRUE(Cube(0, 0, 2).isColored);
  EXPECT_FALSE(Cube(0, 0, 0).isColored);
  EXPECT_FALSE(Cube(1, 0, 0).isColored);
}

TEST_F(VoxelGameTest, ALassoCrossesEdgesButNotCornersNorOtherNumbers) {
  MVVoxelChunk grid(3, 3, 3);
  grid.At(0, 0, 0) = 1;
  grid.At(1, 1, 0) = 1;  // An edge away from the first.
  grid.At(2, 2, 1) = 1;  // Only a corner away from the second.
  grid.At(2, 1, 0) = 2;  // Of another number, touching both.
  Open(grid, PaletteOf({kRed, kBlue}));
  Choose(2);
  WorkbookModel::Instance()->specBoostersModel.SetLassoMode(true);
  EXPECT_EQ(coloring->Lasso(Cube(0, 0, 0), false), 2);
  EXPECT_TRUE(Cube(1, 1, 0).isColored);
  EXPECT_FALSE(Cube(2, 2, 1).isColored);
  EXPECT_FALSE(Cube(2, 1, 0).isColored);
}

TEST_F(VoxelGameTest, EmptyingACompletedColourReopensItOnce) {
  Open(Block(2, 1, 1), PaletteOf({kRed}));
  int reopened = 0;
  game->OnColorUncomplete.Add(Owner::Forever(), [&](Color) { ++reopened; });
  Choose(1);
  for (VoxCubeItem& cube : game->voxCubeItems) coloring->TouchCube(cube, false, false);
  EXPECT_EQ(completions, 1);
  Loader3D::CurrentIndex = -1;
  coloring->TouchCube(game->voxCubeItems[0], false, false);
  coloring->TouchCube(game->voxCubeItems[1], false, false);
  EXPECT_EQ(reopened, 1);
  EXPECT_EQ(game->colorsCounter, 0);
  EXPECT_EQ(*game->Remaining(1), 2);
}

TEST_F(VoxelGameTest, ChangingColourRecordsHowMuchOfTheOldOneWasDone) {
  MVVoxelChunk grid = Block(5, 1, 1);
  grid.At(4, 0, 0) = 2;
  Open(grid, PaletteOf({kRed, kBlue}));
  Choose(1);
  for (int x = 0; x < 3; ++x) coloring->TouchCube(Cube(x, 0, 0), false, false);
  Choose(2);
  Choose(2);
  EXPECT_THAT(game->m_colorUse, testing::ElementsAre(75));
}

// A saved list from another build of the model: short lists leave the rest undone, long ones lose their tail, and a
// buried cube marked done is not counted.
TEST_F(VoxelGameTest, ASavedProgressListOfTheWrongLengthIsFitted) {
  struct Case {
    std::vector<bool> saved;
    int colored;
    bool complete;
  };
  for (const Case& c : {Case{std::vector<bool>(27, true), 26, true}, Case{std::vector<bool>(30, true), 26, true},
                        Case{std::vector<bool>(10, true), 10, false}}) {
    World::Reset();
    World::CreateScene("Test");
    auto work = std::make_shared<SavedWorkData3D>("20240101_model");
    work->Progress = c.saved;
    completions = 0;
    Open(Block(3, 3, 3), PaletteOf({kRed}), work);
    EXPECT_EQ(game->colorsCounter, c.colored);
    EXPECT_EQ(game->VoxCubeProgress->size(), 27u);
    EXPECT_FALSE(game->VoxCubeProgress->at(game->IndexOf(Cube(1, 1, 1))));
    EXPECT_EQ(completions, c.complete ? 1 : 0);
  }
}

// A finished work opens on the win window without the palette, yet its saves must keep the counts of its index row.
TEST_F(VoxelGameTest, AFinishedWorkOpenedAgainKeepsItsCountsWithoutFinishingAgain) {
  auto work = std::make_shared<SavedWorkData3D>("20240101_model");
  work->Completed = true;
  Open(Block(3, 3, 3), PaletteOf({kRed}), work, false);
  game->ShowCompletedWork(work->Progress);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(game->colorsCounter, 26);
  EXPECT_EQ(game->colorsCounter, game->MaxVoxCount);
}

// Colours completed in their numbers' order make a sequence; any other order starts it again.
TEST_F(VoxelGameTest, ColoursCompletedInTheirOrderMakeTheBestSequence) {
  for (const auto& [order, best] : {std::pair{std::vector{1, 2, 3}, 2}, std::pair{std::vector{1, 3, 2}, 0}}) {
    World::Reset();
    World::CreateScene("Test");
    MVVoxelChunk grid(3, 1, 1);
    for (int x = 0; x < 3; ++x) grid.At(x, 0, 0) = static_cast<uint8_t>(x + 1);
    const auto work = std::make_shared<SavedWorkData3D>("20240101_model");
    Open(grid, PaletteOf({kRed, kBlue, kGreen}), work);
    for (const int number : order) {
      Choose(number);
      coloring->TouchCube(Cube(number - 1, 0, 0), false, false);
    }
    EXPECT_EQ(work->MaxSequenceLevel, best);
    EXPECT_EQ(work->LastSequenceIndex, order.back());
  }
}

TEST_F(VoxelGameTest, AModelWhoseCountsLackAColourIsUnusable) {
  Open(Block(2, 1, 1), PaletteOf({kRed}));
  EXPECT_TRUE(game->IsModelUsable());
  record->colorCount = CustomVox::ColorCounts{{2, 2}};
  game->SetCustomData(record);
  EXPECT_FALSE(game->IsModelUsable());
}

TEST_F(VoxelGameTest, APickFindsTheNearestCubeThatIsNotBuried) {
  MVVoxelChunk grid = Block(3, 3, 3);
  grid.At(0, 1, 0) = 2;  // The left of the front row, as the camera looks along +z.
  Open(grid, PaletteOf({kRed, kBlue}));
  const Handle<Camera> camera = CameraManager3D::Instance()->MainCamera();
  const Vec2 left = Vec2(camera->WorldToScreen({-1, 0, -1.5f}));
  ASSERT_TRUE(coloring->HitTest(left));
  EXPECT_EQ(coloring->HitTest(left)->GridPosition(), Vec3i(0, 1, 0));
  EXPECT_EQ(coloring->HitTest(Vec2(camera->WorldToScreen(Vec3(0))))->GridPosition(), Vec3i(1, 1, 0));
  EXPECT_FALSE(coloring->HitTest(Vec2(camera->WorldToScreen({3, 0, 0}))));
}

// Until its model is built the scene shows no cube at all, not a lone one at the model's place.
TEST_F(VoxelGameTest, TheSceneDrawsNoCubeBeforeTheModelIsBuilt) {
  Build(kScene);
  StepFrames(1);
  const Handle<Camera> camera = CameraManager3D::Instance()->MainCamera();
  const Vec3 middle = camera->WorldToScreen(World::Find("3DVox")->Position());
  EXPECT_THAT(Shoot().At(int(middle.x), int(middle.y)), IsColor(Color(Color32{0xF7, 0xF6, 0xFB, 0xFF}), 2));
}

TEST_F(VoxelGameTest, ACameraInsideTheModelDrawsItsFrontWithoutMirroring) {
  MVVoxelChunk grid = Block(3, 3, 1);
  grid.At(0, 1, 0) = 2;  // Blue on the left, seen from the front.
  Open(grid, PaletteOf({kRed, kBlue}));
  for (VoxCubeItem& cube : game->voxCubeItems) cube.SetSuccessColorCube();
  const Handle<Camera> camera = CameraManager3D::Instance()->MainCamera();
  Bitmap shot = Shoot();
  if (const char* folder = std::getenv("DOTLOOM_SHOTS")) {
    Bytes png = EncodePng(shot);
    std::ofstream(std::string(folder) + "/voxel_front.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  const auto at = [&](Vec3 world) {
    const Vec3 p = camera->WorldToScreen(world);
    return shot.At(int(p.x), int(p.y));
  };
  EXPECT_GT(int(at({-1, 0, -0.5f}).b), int(at({-1, 0, -0.5f}).r));
  EXPECT_GT(int(at({1, 0, -0.5f}).r), int(at({1, 0, -0.5f}).b));
}

TEST_F(VoxelGameTest, AFaceAgainstANeighbourShowsOnceTheNeighbourIsHiddenOrResized) {
  MVVoxelChunk grid = Block(1, 1, 2);
  grid.At(0, 0, 1) = 2;  // Blue behind red, seen from the front.
  Open(grid, PaletteOf({kRed, kBlue}));
  for (VoxCubeItem& cube : game->voxCubeItems) cube.SetSuccessColorCube();
  const Handle<Camera> camera = CameraManager3D::Instance()->MainCamera();
  const auto centre = [&] {
    const Vec3 p = camera->WorldToScreen(World::Find("3DVox")->Position());
    return Shoot().At(int(p.x), int(p.y));
  };
  const auto blue = [](Color32 c) { return c.b > c.r + 60; };
  const auto red = [](Color32 c) { return c.r > c.b + 60; };
  EXPECT_TRUE(red(centre()));
  // The blue cube's face towards the red one was left out while the red one covered it.
  Cube(0, 0, 0).SetVisible(false);
  EXPECT_TRUE(blue(centre()));
  Cube(0, 0, 0).SetVisible(true);
  EXPECT_TRUE(red(centre()));
  Cube(0, 0, 0).SetScale(0.5f);
  EXPECT_TRUE(blue(centre()));
}

// A model seen into, as while the win screen builds it up cube by cube, shows the faces that lie against its buried
// cubes: through a gap in a block's front, the back cube's inner face.
TEST_F(VoxelGameTest, AGapInTheModelShowsTheFacesAgainstItsBuriedCubes) {
  MVVoxelChunk grid = Block(3, 3, 3);
  grid.At(1, 1, 2) = 2;  // Blue in the middle of the back, behind the buried centre.
  Open(grid, PaletteOf({kRed, kBlue}));
  for (VoxCubeItem& cube : game->voxCubeItems) cube.SetSuccessColorCube();
  const Handle<Camera> camera = CameraManager3D::Instance()->MainCamera();
  const auto centre = [&] {
    const Vec3 p = camera->WorldToScreen(World::Find("3DVox")->Position());
    return Shoot().At(int(p.x), int(p.y));
  };
  ASSERT_GT(int(centre().r), int(centre().b) + 60) << "the front's middle cube";
  Cube(1, 1, 0).SetVisible(false);
  const Color32 seen = centre();
  EXPECT_GT(int(seen.b), int(seen.r) + 60) << "the gap shows nothing behind it";
  Cube(1, 1, 0).SetVisible(true);
  EXPECT_GT(int(centre().r), int(centre().b) + 60);
}

// Only a cube across a face covers it: one across an edge leaves the face open to the air, and it is drawn.
TEST_F(VoxelGameTest, ACubeAcrossAnEdgeLeavesTheFaceItDoesNotTouchDrawn) {
  MVVoxelChunk grid(1, 2, 2);
  grid.At(0, 0, 0) = 1;  // Red, with nothing on top of it.
  grid.At(0, 1, 1) = 2;  // Blue, above and behind it: its edge meets the red cube's top edge.
  Open(grid, PaletteOf({kRed, kBlue}));
  for (VoxCubeItem& cube : game->voxCubeItems) cube.SetSuccessColorCube();
  const Handle<Camera> camera = CameraManager3D::Instance()->MainCamera();
  const Vec3 top = Cube(0, 0, 0).LocalPosition() + Vec3(0, 0.5f, 0);
  camera->SetOrthographicSize(1.2f);
  camera->GetNode()->SetPosition(top);
  camera->GetNode()->SetRotation(FromEuler({90, 0, 0}));
  const Vec3 p = camera->WorldToScreen(top);
  const Color32 seen = Shoot().At(int(p.x), int(p.y));
  EXPECT_GT(int(seen.r), int(seen.b) + 60) << "the red cube's top face is left out";
}

// A cube closed in on four sides draws only its two open faces, and the others again once a neighbour goes: the
// middle of a plate, seen from straight above where its upper neighbour was.
TEST_F(VoxelGameTest, AFaceOfACubeClosedInOnFourSidesShowsOnceTheNeighbourThereGoes) {
  MVVoxelChunk grid = Block(3, 3, 1);
  grid.At(1, 1, 0) = 2;  // Blue in the middle of a red plate.
  Open(grid, PaletteOf({kRed, kBlue}));
  for (VoxCubeItem& cube : game->voxCubeItems) cube.SetSuccessColorCube();
  const Handle<Camera> camera = CameraManager3D::Instance()->MainCamera();
  const Vec3 top = Cube(1, 1, 0).LocalPosition() + Vec3(0, 0.5f, 0);
  camera->SetOrthographicSize(0.4f);
  camera->GetNode()->SetPosition(top);
  camera->GetNode()->SetRotation(FromEuler({90, 0, 0}));
  const auto seen = [&] {
    const Vec3 p = camera->WorldToScreen(top);
    return Shoot().At(int(p.x), int(p.y));
  };
  EXPECT_GT(int(seen().r), int(seen().b) + 60) << "the upper neighbour";
  Cube(1, 2, 0).SetVisible(false);
  EXPECT_GT(int(seen().b), int(seen().r) + 60) << "the middle cube's top";
  Cube(1, 2, 0).SetVisible(true);
  EXPECT_GT(int(seen().r), int(seen().b) + 60) << "the upper neighbour again";
  Cube(1, 2, 0).SetVisible(false);
  EXPECT_GT(int(seen().b), int(seen().r) + 60) << "the middle cube's top again";
}

// The scene draws the model as one mesh of its open faces: the pictures are those of drawing it cube by cube, from
// outside and from within, turned and mirrored, cut by the near plane, while cubes bounce, hide and take their
// colours. The model is a box of two rooms of air, one closed in and one open through a hole in its wall, with
// numbers on some cubes, so that every kind of face shows.
TEST_F(VoxelGameTest, TheModelDrawnAsOneMeshLooksAsItDoesDrawnCubeByCube) {
  MVVoxelChunk grid = Block(7, 5, 5);
  for (int x = 1; x < 6; ++x) {
    for (int y = 1; y < 4; ++y) {
      for (int z = 1; z < 4; ++z) grid.At(x, y, z) = x == 3 ? 1 : 0;
    }
  }
  grid.At(0, 2, 2) = 0;  // The hole, into the room at low x.
  for (int x = 0; x < 7; x += 2) grid.At(x, 0, 0) = 2;
  Open(grid, PaletteOf({kRed, kBlue}));
  for (VoxCubeItem& cube : game->voxCubeItems) {
    if (cube.LocalPosition().y > 0) cube.SetSuccessColorCube();
  }
  const Handle<MeshRenderer> scene = World::Find("3DVox/scene")->GetComponent<MeshRenderer>();
  const Handle<Camera> camera = CameraManager3D::Instance()->MainCamera();
  const Handle<Node> model = World::Find("3DVox");
  camera->SetOrthographicSize(6);
  int shots = 0;
  const auto same = [&](const std::string& view) {
    SCOPED_TRACE(view);
    scene->MergeInstances(false);
    const Bitmap expected = Shoot();
    const int64_t cubeByCube = Device().LastFrame().triangles;
    const auto background = expected.pixels.front();
    EXPECT_GT(std::ranges::count_if(expected.pixels, [&](Color32 c) { return !(c == background); }),
              expected.pixels.size() / 10)
        << "the model fills a good part of the view";
    if (const char* folder = std::getenv("DOTLOOM_SHOTS")) {
      Bytes png = EncodePng(expected);
      std::ofstream(fmt::format("{}/merged_{}.png", folder, ++shots), std::ios::binary)
          .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    scene->MergeInstances(true);
    EXPECT_TRUE(Shoot() == expected);
    EXPECT_LE(Device().LastFrame().triangles, cubeByCube);
    EXPECT_TRUE(Shoot() == expected) << "drawn again";
  };
  // The camera looks along +z from a point in the model's space moved back that far in the world's, with its near
  // plane that far ahead.
  const auto look = [&](Vec3 turn, float scale, bool perspective, Vec3 at, float back, float nearPlane) {
    model->SetLocalEulerAngles(turn);
    model->SetLocalScale(Vec3(scale, 1, 1));
    camera->SetOrthographic(!perspective);
    camera->SetClipPlanes(nearPlane, 200);
    camera->GetNode()->SetRotation(FromEuler({0, 0, 0}));
    camera->GetNode()->SetPosition(model->TransformPoint(at) - Vec3(0, 0, back));
  };
  const Vec3 middle = Cube(3, 2, 2).LocalPosition();
  const Vec3 closedRoom = middle + Vec3(1.5f, 0, 0) * (Cube(4, 0, 0).LocalPosition().x - middle.x);
  struct View {
    Vec3 turn;
    float scale;
    bool perspective;
    Vec3 at;  // From the middle.
    float back, nearPlane;
    const char* what;
  };
  const View views[] = {
      {{0, 0, 0}, 1, false, {}, 20, -200, "the front"},
      {{30, 40, 0}, 1, false, {}, 20, -200, "turned"},
      {{10, -70, 0}, 1, false, {}, 20, -200, "the side with the hole"},
      {{-50, 130, 10}, 1, true, {}, 14, 0.1f, "from close by"},
      {{20, 200, -30}, -1, true, {}, 14, 0.1f, "mirrored"},
      {{0, 0, 0}, 1, true, middle - closedRoom, 0.9f, 0.05f, "from within the open room"},
      {{0, 0, 0}, 1, true, closedRoom - middle, 0.9f, 0.05f, "from within the closed room"},
      {{20, 30, 0}, 1, false, {}, 20, 19.6f, "cut open by the near plane"},
      {{0, 10, 0}, 1, true, {}, 4, 1.8f, "cut open by the near plane of a close camera"},
  };
  for (const View& view : views) {
    look(view.turn, view.scale, view.perspective, middle + view.at, view.back, view.nearPlane);
    same(view.what);
  }
  look({25, 35, 0}, 1, false, middle, 20, -200);
  Cube(2, 4, 0).SetScale(0.6f);  // A bounce opens the faces around it.
  same("a cube resized");
  Cube(3, 4, 0).SetVisible(false);
  same("a cube hidden");
  Cube(2, 4, 0).SetScale(1);
  Cube(3, 4, 0).SetVisible(true);
  Cube(2, 0, 0).SetSuccessColorCube();
  same("back at full size, one more coloured");
  look({0, 0, 0}, 1, true, closedRoom, 0.9f, 0.05f);
  same("from within the closed room again");
  for (VoxCubeItem& cube : game->voxCubeItems) cube.SetScale(0.9f);
  look({25, 35, 0}, 1, false, middle, 20, -200);
  same("every cube resized");
}

// The autosave's shot of a large model is drawn a share of its cubes a frame into the kept target: once the last is
// drawn it has the bytes of the shot drawn whole when it began, though cubes are coloured in between, which the save
// view takes on once it is over. A whole shot in between ends it, and shows the colours of the moment.
TEST_F(VoxelGameTest, TheShotInPartsHasTheBytesOfTheWholeShotAtItsStart) {
  scene.insert(scene.rfind("</Node>"), R"(
  <Node name="saver"><FreeImageSaver/></Node>
  <Node name="save_camera" rotation="30 45 0">
    <Camera orthographic="true" size="14" near="-600" far="600" background="#E0E0E8" layers="VoxSave" enabled="false"/>
    <CamShot cam="#save_camera"/>
  </Node>)");
  MVVoxelChunk grid = Block(12, 12, 12);
  for (int x = 1; x < 11; ++x) {
    for (int y = 1; y < 11; ++y) {
      for (int z = 1; z < 11; ++z) grid.At(x, y, z) = 0;
    }
  }
  grid.At(0, 5, 5) = grid.At(11, 6, 6) = grid.At(5, 11, 5) = 0;  // Holes, to see the far walls' inner faces through.
  for (int x = 0; x < 12; x += 3) grid.At(x, 0, 0) = 2;
  Open(grid, PaletteOf({kRed, kBlue}));
  const int cubes = game->Renderers()->DrawnCubes();
  const Handle<CamShot> shot = World::Find("save_camera")->GetComponent<CamShot>();
  const Handle<FreeImageSaver> saver = FreeImageSaver::Instance();
  ASSERT_TRUE(shot && saver);
  std::vector<VoxCubeItem*> left;
  for (VoxCubeItem& cube : game->voxCubeItems) {
    if (!cube.IsCubeBlocked) left.push_back(&cube);
  }
  const auto colourSome = [&] {
    for (int n = 0; n < 40 && !left.empty(); ++n) {
      left.back()->SetSuccessColorCube();
      left.pop_back();
    }
    StepFrames(1);
  };
  colourSome();
  const auto whole = [&] { return shot->TakeShotToEncode()(); };
  // The shares, down to one cube and up to all but one; the first shot at a size makes the target.
  for (const size_t most : {size_t(1) << 30, size_t(cubes - 1), size_t(cubes / 3), size_t(97), size_t(1)}) {
    SCOPED_TRACE(most);
    shot->SetMostCubesAPart(most);
    const Bytes expected = whole();
    if (most >= size_t(cubes)) {
      EXPECT_FALSE(shot->BeginShotInParts()) << "drawn whole";
      continue;
    }
    ASSERT_TRUE(shot->BeginShotInParts());
    size_t calls = 0;
    std::function<Bytes()> encode;
    while (!encode && shot->ShotInPartsUnderWay()) {
      if (calls % 7 == 0) colourSome();
      encode = shot->NextShotPart();
      ++calls;
    }
    ASSERT_TRUE(encode);
    EXPECT_FALSE(shot->ShotInPartsUnderWay());
    EXPECT_EQ(calls, (size_t(cubes) + most - 1) / most + 1) << "a call a part, and the read-back";
    EXPECT_TRUE(encode() == expected) << "the shot as it began";
    EXPECT_FALSE(whole() == expected) << "the colours since";
  }
  // A whole shot in between takes the target and the colours of the moment.
  shot->SetMostCubesAPart(size_t(cubes / 3));
  ASSERT_TRUE(shot->BeginShotInParts());
  colourSome();
  const Bytes now = whole();
  EXPECT_FALSE(shot->ShotInPartsUnderWay());
  EXPECT_FALSE(shot->NextShotPart());
  EXPECT_TRUE(whole() == now);
  ASSERT_TRUE(shot->BeginShotInParts());
  EXPECT_FALSE(shot->NextShotPart());
  saver->ShotPixels(CamShot::kShotSize, shot->Cam(), true);  // Another's shot in the kept target.
  EXPECT_FALSE(shot->NextShotPart());
  EXPECT_FALSE(shot->ShotInPartsUnderWay());
}

// A large model's mesh is made on a worker: until it comes the cubes are drawn one by one, and a cube coloured
// meanwhile shows its colour in the mesh. Choosing a colour then relights its cubes, a sixth of the model, in the
// mesh as it is.
TEST_F(VoxelGameTest, ALargeModelIsDrawnCubeByCubeUntilItsMeshIsMade) {
  MVVoxelChunk grid = Block(30, 30, 30);
  for (int x = 1; x < 29; ++x) {
    for (int y = 1; y < 29; ++y) {
      for (int z = 1; z < 29; ++z) grid.At(x, y, z) = 0;
    }
  }
  for (int y = 0; y < 30; ++y) {
    for (int z = 0; z < 30; ++z) grid.At(0, y, z) = 2;
  }
  Open(grid, PaletteOf({kRed, kBlue}));
  ASSERT_GE(game->Renderers()->DrawnCubes(), static_cast<int>(InstanceMerge::kMadeOnAWorker));
  const Handle<MeshRenderer> scene = World::Find("3DVox/scene")->GetComponent<MeshRenderer>();
  CameraManager3D::Instance()->MainCamera()->SetOrthographicSize(24);
  World::Find("3DVox")->SetLocalEulerAngles({20, 30, 0});
  scene->MergeInstances(false);
  Shoot();
  const int64_t cubeByCube = Device().LastFrame().triangles;
  scene->MergeInstances(true);
  Shoot();
  EXPECT_EQ(Device().LastFrame().triangles, cubeByCube) << "the mesh is not made yet";
  for (int x = 0; x < 30; ++x) Cube(x, 29, 0).SetSuccessColorCube();
  Workers::Drain();
  const Bitmap merged = Shoot();
  EXPECT_LT(Device().LastFrame().triangles, cubeByCube / 2) << "the mesh, without the box's inner faces";
  scene->MergeInstances(false);
  EXPECT_TRUE(Shoot() == merged);

  scene->MergeInstances(true);
  Shoot();
  Workers::Drain();
  EXPECT_TRUE(Shoot() == merged);
  Choose(2);
  const Bitmap relit = Shoot();
  EXPECT_LT(Device().LastFrame().triangles, cubeByCube / 2) << "the mesh patched, not made again on a worker";
  EXPECT_FALSE(relit == merged) << "the chosen colour's cubes light up";
  scene->MergeInstances(false);
  EXPECT_TRUE(Shoot() == relit);
}

// A "1" seen from straight above, the camera turned about the up axis: the number stands upright on the screen,
// taller than wide, with the weight of its stem right of its flag, however the camera is turned.
TEST_F(VoxelGameTest, ANumberOnATopFaceStandsUprightAndUnmirroredOnTheScreen) {
  Open(Block(1, 1, 1), PaletteOf({kRed}));
  const Handle<Camera> camera = CameraManager3D::Instance()->MainCamera();
  const Vec3 top = Cube(0, 0, 0).LocalPosition() + Vec3(0, 0.5f, 0);
  camera->SetOrthographicSize(1.2f);
  camera->GetNode()->SetPosition(top);
  for (const float turn : {0.0f, 45.0f, 90.0f, 180.0f, 270.0f}) {
    SCOPED_TRACE(turn);
    camera->GetNode()->SetRotation(FromEuler({90, turn, 0}));
    const Bitmap shot = Shoot();
    const Vec2i middle(Vec2(camera->WorldToScreen(top)));
    const int reach = std::min(shot.width, shot.height) / 5;  // Inside the face, clear of its seams.
    std::vector<Vec2i> ink;
    for (int y = middle.y - reach; y <= middle.y + reach; ++y) {
      for (int x = middle.x - reach; x <= middle.x + reach; ++x) {
        if (shot.At(x, y).g < 128) ink.push_back({x, y});
      }
    }
    ASSERT_GT(ink.size(), 20u);
    Vec2i low = ink.front(), high = ink.front();
    Vec2 sum(0);
    for (const Vec2i& p : ink) {
      low = glm::min(low, p);
      high = glm::max(high, p);
      sum += Vec2(p);
    }
    const Vec2 centroid = sum / float(ink.size());
    EXPECT_GT(high.y - low.y, (high.x - low.x) * 1.4f) << "the number lies on its side";
    EXPECT_GT(centroid.x, (low.x + high.x) / 2.0f) << "the number is mirrored or upside down";
  }
}

TEST_F(VoxelGameTest, TheCentreButtonTogglesBetweenTheCloseViewAndWhereTheCameraWas) {
  Open(Block(3, 3, 3), PaletteOf({kRed}));
  const Handle<CameraManager3D> manager = CameraManager3D::Instance();
  const Handle<Camera> camera = manager->MainCamera();
  camera->SetOrthographicSize(21);
  manager->Init();
  manager->CenterateCamera({});
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(camera->OrthographicSize(), 10);
  EXPECT_NEAR(glm::distance(camera->GetNode()->LocalPosition(), CameraManager3D::kFirstCentrePosition), 0, 1e-4);
  manager->CenterateCamera({});
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(camera->OrthographicSize(), 21);
  // After a zoom, the press goes to the size that the zoom chose.
  for (const auto [zoomed, centred] : {std::pair{15.0f, 6.0f}, {8.0f, 21.0f}, {18.7f, 8.0f}}) {
    manager->ChangeOrtoSize(zoomed);
    manager->CenterateCamera({});
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), centred) << zoomed;
  }
}

// While the centre button's move runs, gestures and a second press change nothing, and a callback given with that
// press is called when the move ends; a disabled camera takes no request at all.
TEST_F(VoxelGameTest, TheCentringMoveIgnoresGesturesAndPressesUntilItEnds) {
  Open(Block(3, 3, 3), PaletteOf({kRed}));
  const Handle<CameraManager3D> manager = CameraManager3D::Instance();
  const Handle<Camera> camera = manager->MainCamera();
  camera->SetOrthographicSize(21);
  manager->Init();
  const Quat start = camera->GetNode()->LocalRotation();
  manager->CenterateCamera({});
  StepFrames(1);
  int called = 0;
  manager->ChangeOrtoSize(18);
  manager->MoveCamera(3, 0, 0);
  manager->RotateCamera(30, 10);
  manager->CenterateCamera([&] { ++called; });
  EXPECT_EQ(called, 0);
  StepSeconds(0.5f);
  EXPECT_EQ(called, 1);
  EXPECT_FLOAT_EQ(camera->OrthographicSize(), 10);
  EXPECT_NEAR(glm::distance(camera->GetNode()->LocalPosition(), CameraManager3D::kFirstCentrePosition), 0, 1e-4);
  EXPECT_NEAR(glm::angle(camera->GetNode()->LocalRotation() * glm::inverse(start)), 0, 1e-3);
  EXPECT_FALSE(manager->IsCentered()) << "one press counted";

  manager->SetCameraManagerDisabled(true);
  manager->ChangeOrtoSize(18);
  manager->RotateCamera(30, 10);
  manager->CenterateCamera({});
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(camera->OrthographicSize(), 10);
  EXPECT_FALSE(manager->IsCentered());
}

// Before a game-screen interstitial the camera backs off to a little beyond its start size, facing as it started and
// centred on the world's origin; afterwards it returns to exactly where it was.
TEST_F(VoxelGameTest, TheInterstitialZoomBacksOffAndReturnsToThePoseItLeft) {
  Open(Block(3, 3, 3), PaletteOf({kRed}));
  const Handle<CameraManager3D> manager = CameraManager3D::Instance();
  const Handle<Camera> camera = manager->MainCamera();
  camera->SetOrthographicSize(20);
  manager->Init();
  const Quat start = camera->GetNode()->Rotation();
  manager->RotateCamera(40, 0);
  manager->ChangeOrtoSize(8);
  manager->MoveCamera(0.5f, 0.25f, 0);
  const Vec3 position = camera->GetNode()->Position();
  const Quat rotation = camera->GetNode()->Rotation();
  manager->CamMoveInterCenter(true);
  StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(camera->OrthographicSize(), 22);
  EXPECT_NEAR(glm::length(camera->GetNode()->Position()), 0, 1e-4);
  EXPECT_NEAR(glm::angle(camera->GetNode()->Rotation() * glm::inverse(start)), 0, 1e-3);
  manager->CamMoveInterCenter(false);
  StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(camera->OrthographicSize(), 8);
  EXPECT_NEAR(glm::distance(camera->GetNode()->Position(), position), 0, 1e-4);
  EXPECT_NEAR(glm::angle(camera->GetNode()->Rotation() * glm::inverse(rotation)), 0, 1e-3);
}

// The 2D game screen's centre button is the same component, and like the 3D one it gives way to a meditative board.
TEST_F(VoxelGameTest, TheFlatBoardsCentreButtonHidesOnAMeditativeBoard) {
  for (const bool meditate : {false, true}) {
    World::Reset();
    World::CreateScene("Test");
    Build(fmt::format(R"(<Node name="session"><NewWorkbookManager meditate="{}"/></Node>)", meditate));
    const Handle<Node> screen = Build(kGameScreenInCanvas);
    StepFrames(2);
    const Handle<Node> centre = screen->Find("ui/workbook/board_area/centre");
    ASSERT_TRUE(centre && centre->GetComponent<CenterButton3D>());
    EXPECT_EQ(centre->IsActiveSelf(), !meditate) << meditate;
  }
}

TEST_F(VoxelGameTest, TheDepthValueRisesFromTheOverviewToTheClosestZoom) {
  for (const auto [size, depth] : {std::pair{21.0f, 0.0f}, {17.85f, 0.0f}, {6.0f, 1.0f}}) {
    EXPECT_NEAR(CameraManager3D::DepthOf(size, 6, 21), depth, 1e-5) << size;
  }
}

TEST_F(VoxelGameTest, PansKeepTheOriginInViewAndTiltsStopAtTheLimit) {
  Open(Block(3, 3, 3), PaletteOf({kRed}));
  const Handle<CameraManager3D> manager = CameraManager3D::Instance();
  const Handle<Camera> camera = manager->MainCamera();
  manager->MoveCamera(500, 0, 0);
  const Vec3 origin = camera->WorldToViewport(Vec3(0));
  EXPECT_NEAR(origin.x, 0, 1e-3);
  for (int i = 0; i < 20; ++i) manager->RotateCamera(0, 10);
  float pitch = ToEuler(camera->GetNode()->Rotation()).x;
  if (pitch > 180) pitch -= 360;
  EXPECT_GE(pitch, -91);
  EXPECT_LE(pitch, -79);
}

// The camera over the game screen's model space, at the overview size, on a screen of the parameter's size.
class ModelFrameTest : public GlTest, public testing::WithParamInterface<Vec2i> {
 protected:
  ModelFrameTest() : GlTest(GetParam()) {}
};

TEST_P(ModelFrameTest, TheOverviewFitsThePhoneFramesWidthAndHeightWhateverTheScreensShape) {
  Build(R"(<Node name="scene">
    <Node name="Canvas" anchor="stretch"><Canvas/>
      <Node name="camera_space" anchor="stretch" inset="0 168 0 492"/>
    </Node>
    <Node name="cam"><Camera orthographic="true" size="21" main="true"/></Node>
    <Node name="camera_manager"><CameraManager3D camera="#cam" canvas="#Canvas" cameraSpace="#Canvas/camera_space"/></Node>
  </Node>)");
  StepFrames(1);
  const Handle<CameraManager3D> manager = CameraManager3D::Instance();
  manager->UpdateCameraView();
  const Handle<Camera> camera = manager->MainCamera();
  const float unit = World::FindComponent<Canvas>()->ScaleFactor();
  // The view runs from the palette's top edge up to just under the screen's top.
  const Rect pixels = camera->PixelViewport();
  EXPECT_NEAR(pixels.Min().y, 492 * unit, 0.5f);
  EXPECT_NEAR(pixels.Max().y, static_cast<float>(GetParam().y) - 18 * unit, 0.5f);
  // What the reference phone shows at the overview stays wholly in view, and touches the view's sides or its top.
  const float halfWidth = 21 * CameraManager3D::kFrameAspect;
  const Vec3 side = camera->WorldToViewport({halfWidth, 0, 0}), top = camera->WorldToViewport({0, 21, 0});
  EXPECT_LE(side.x, 1 + 1e-4f);
  EXPECT_LE(top.y, 1 + 1e-4f);
  EXPECT_TRUE(std::abs(side.x - 1) < 1e-3f || std::abs(top.y - 1) < 1e-3f) << side.x << " " << top.y;
}

INSTANTIATE_TEST_SUITE_P(Screens, ModelFrameTest, testing::Values(Vec2i{540, 960}, Vec2i{540, 1200}, Vec2i{768, 1024}));

TEST(MouseOrbitTest, TellsAPinchFromAMoveByTheFingersDirections) {
  using D = MouseOrbit::Directional;
  using S = MouseOrbit::SwipeType;
  EXPECT_EQ(MouseOrbit::CheckDirectional({D::right, D::up, D::left, D::down}), S::zoom);
  EXPECT_EQ(MouseOrbit::CheckDirectional({D::right, D::up, D::right, D::down}), S::move);
  EXPECT_EQ(MouseOrbit::CheckDirectional({D::right, D::up, D::left, D::up}), S::move);
  EXPECT_EQ(MouseOrbit::CheckDirectional({D::right, D::up, D::left}), S::undefined);
}

class MouseOrbitKeyTest : public WorldTest {};

TEST_F(MouseOrbitKeyTest, TheBKeySwitchesTheCamerasProjectionBackAndForth) {
  const Handle<Node> root = Build(R"(
<Node name="orbit">
  <Node name="cam"><Camera orthographic="true" size="20"/></Node>
  <MouseOrbit selectedCamera="#orbit/cam"/>
</Node>)");
  const Handle<Camera> camera = root->Find("cam")->GetComponent<Camera>();
  StepFrames(2);
  ASSERT_TRUE(camera->IsOrthographic());
  for (const bool orthographic : {false, true}) {
    Input::Push(Keystroke{.key = Key::B});
    StepFrames(1);
    EXPECT_EQ(camera->IsOrthographic(), orthographic);
  }
  StepFrames(3);  // Without the key it stays.
  EXPECT_TRUE(camera->IsOrthographic());
}

TEST(Tutorial3DTest, HowToCubesTakeTheirNumbersCell) {
  EXPECT_EQ(Tutorial3DMoveVoxCube::NumberUvs(3)[0], Vec2(0, 0.6f));
  EXPECT_EQ(Tutorial3DMoveVoxCube::NumberUvs(6)[0], Vec2(0.2f, 0.2f));
  EXPECT_EQ(Tutorial3DMoveVoxCube::NumberUvs(6)[3], Vec2(0.4f, 0.4f));
  EXPECT_EQ(Tutorial3dBooster::EndPosition({2, 3, 4}, {0, 1, 0}), Vec3(2, 0, 4));
}

TEST_F(VoxelGameTest, TheBoosterHintPicksTheNearestOpenCubeAndNoneWhenAllAreClosedIn) {
  Open(Block(3, 3, 3), PaletteOf({kRed}));
  const auto found = Tutorial3dBooster::FindTeachingCube(*game);
  ASSERT_TRUE(found);
  // No open cube lies nearer the model's root than the one it picks.
  const auto reach = [](const VoxCubeItem& cube) { return glm::length(cube.LocalPosition()); };
  EXPECT_FALSE(game->voxCubeItems[found->cube].IsCubeBlocked);
  for (const VoxCubeItem& cube : game->voxCubeItems) {
    if (!cube.IsCubeBlocked) EXPECT_GE(reach(cube), reach(game->voxCubeItems[found->cube]));
  }
  for (VoxCubeItem& cube : game->voxCubeItems) {
    if (!cube.IsCubeBlocked) cube.SetSuccessColorCube();
  }
  EXPECT_FALSE(Tutorial3dBooster::FindTeachingCube(*game));
  // With no cube to teach on, the hint keeps both hands hidden.
  const Handle<Node> hints = Build(R"(<Include template="voxel/tutorial_hints"/>)");
  const Handle<Tutorial3dBooster> hint = hints->GetComponentInChildren<Tutorial3dBooster>(true);
  ASSERT_TRUE(hint);
  hint->GetNode()->SetActive(true);
  hint->StartFromAlpha();
  StepSeconds(1);
  EXPECT_FALSE(hint->GetNode()->Find("left")->IsActiveSelf());
  EXPECT_FALSE(hint->GetNode()->Find("right")->IsActiveSelf());
}

class HowTo3DTest : public GlTest {
 protected:
  HowTo3DTest() : GlTest({540, 960}) { Application::Configure({.dataFolder = m_dataFolder.Path()}); }
  ~HowTo3DTest() override { Application::Configure({}); }

  TempFolder m_dataFolder;
  AnalyticsStandIn analytics;
};

// The how-to window's pages draw a model of numbered cubes through their own cameras, and a tap colours a cube.
TEST_F(HowTo3DTest, TheHowToPagesShowANumberedModelThatTakesItsColours) {
  Build(R"(<Node name="ui" anchor="stretch"><Canvas/><Node name="popups" anchor="stretch"/>
             <WindowManager popupParent="#popups" canvas="#."/></Node>)");
  const auto window = UIManager::Instance().CreateNewUIElement<TutorialWindow>(UiElementType::Tutorial3D);
  ASSERT_TRUE(window);
  StepFrames(2);
  window->Init("settings", "3D");
  StepFrames(3);
  const Handle<Node> page = window->GetNode()->Find("strip/pages/tap");
  ASSERT_TRUE(page);
  const auto cube = page->Find("art/stage/up/yaw/model/front/c1")->GetComponent<MeshRenderer>();
  const Mesh& mesh = *cube->GetMesh();
  ASSERT_EQ(mesh.Vertices().size(), 24u);
  for (size_t i = 0; i < 24; ++i) EXPECT_EQ(mesh.Vertices()[i].uv, Tutorial3DMoveVoxCube::NumberUvs(6)[i]) << i;
  EXPECT_EQ(mesh.Vertices()[0].color, (Color32{220, 77, 110, 0}));
  const auto view = page->Find("art/view")->GetComponent<RawImage>();
  const auto camera = page->Find("art/view/camera")->GetComponent<Camera>();
  ASSERT_TRUE(camera->Target());
  EXPECT_EQ(view->GetTexture(), camera->Target());

  // Cubes are painted where their colour is strong; uncoloured ones show only a light shade of it.
  const auto painted = [&](const Bitmap& shot) {
    int count = 0;
    for (const Color32 p : shot.pixels) count += p.r - p.g > 80 && p.r > p.b;
    return count;
  };
  const auto drawn = [&](const Bitmap& shot) {
    int count = 0;
    for (const Color32 p : shot.pixels) count += p.r < 225 || p.g < 200;
    return count;
  };
  page->Find("art")->GetComponent<Animator>()->Play("play");
  StepSeconds(0.5f);
  const Bitmap before = Shoot();
  StepSeconds(1);
  const Bitmap after = Shoot();
  if (const char* folder = std::getenv("DOTLOOM_SHOTS")) {
    const Bytes png = EncodePng(after);
    std::ofstream(std::string(folder) + "/how_to_3d.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  EXPECT_GT(drawn(before), 5000) << "the model is drawn";
  EXPECT_LT(painted(before), 200);
  EXPECT_GT(painted(after), 2000) << "the tapped cube takes its colour";
  // A texture that the closing window let go is not made again while the window goes.
  camera->SetTarget(nullptr);
  view->SetTexture(nullptr);
  StepFrames(2);
  EXPECT_FALSE(camera->Target());
}

// A finger that crosses several cubes in one frame colours every cube on its way, not only where the frames land.
TEST_F(VoxelGameTest, AFastBrushStrokeColoursTheCubesBetweenItsFrames) {
  const auto at = OpenRowOfForty();
  const float cube = at(1).x - at(0).x;
  ASSERT_GT(cube, 4);
  const Handle<InputReceiver3D> input = World::FindComponent<InputReceiver3D>();
  PointerEvent press{.position = at(10)};
  input->OnPointerDown(press);
  PointerEvent start{.position = at(10)};
  input->OnDrag(start);  // On a cube of the chosen colour a drag paints at once.
  ASSERT_EQ(input->CurrentTapState(), InputReceiver3D::TapState::BrushMode);
  PointerEvent fast{.position = at(10) + Vec2(4 * cube, 0), .delta = Vec2(4 * cube, 0)};
  input->OnDrag(fast);
  for (int x = 11; x <= 14; ++x) EXPECT_TRUE(Cube(x, 0, 0).isColored) << x;
  EXPECT_FALSE(Cube(16, 0, 0).isColored);
  input->OnPointerUp(fast);
  EXPECT_EQ(input->CurrentTapState(), InputReceiver3D::TapState::None);
  EXPECT_EQ(WorkbookModel::Instance()->colorizationModeModel.CurrentSpaceType(),
            ColorizationModeModel::BrushType::Singular);
}

// Past the drag threshold the pointer may already be over a later cube: the stroke still starts on the pressed one.
TEST_F(VoxelGameTest, AStrokeColoursTheCubeItWasPressedOn) {
  const auto at = OpenRowOfForty();
  const Handle<InputReceiver3D> input = World::FindComponent<InputReceiver3D>();
  PointerEvent first = PressAndDrag(*input, at(10), at(12));
  ASSERT_EQ(input->CurrentTapState(), InputReceiver3D::TapState::BrushMode);
  for (int x = 10; x <= 12; ++x) EXPECT_TRUE(Cube(x, 0, 0).isColored) << x;
  EXPECT_FALSE(Cube(9, 0, 0).isColored);
  EXPECT_FALSE(Cube(13, 0, 0).isColored);
  input->OnPointerUp(first);
}

// A second finger ends a brush stroke and starts a pinch; fingers going from 200 to 100 pixels apart double the
// camera's size, the size stops at its widest, and the gesture reads as a zoom out.
TEST_F(VoxelGameTest, ASecondFingerEndsTheStrokeAndThePinchScalesTheCameraByTheFingers) {
  const auto at = OpenRowOfForty();
  const Handle<Camera> camera = CameraManager3D::Instance()->MainCamera();
  const Handle<InputReceiver3D> input = World::FindComponent<InputReceiver3D>();
  const auto brush = [] { return WorkbookModel::Instance()->colorizationModeModel.CurrentSpaceType(); };
  PointerEvent stroke = PressAndDrag(*input, at(10), at(11));
  ASSERT_EQ(input->CurrentTapState(), InputReceiver3D::TapState::BrushMode);
  ASSERT_EQ(brush(), ColorizationModeModel::BrushType::Plural);

  camera->SetOrthographicSize(8);
  const auto fingers = [](RawInput::Step step, float apart) {
    Input::Push(RawInput::Finger{1, step, {300 - apart / 2, 600}});
    Input::Push(RawInput::Finger{2, step, {300 + apart / 2, 600}});
    StepFrames(1);
  };
  fingers(RawInput::Step::Down, 200);
  EXPECT_EQ(input->CurrentTapState(), InputReceiver3D::TapState::Multitouch);
  EXPECT_EQ(brush(), ColorizationModeModel::BrushType::Singular) << "the stroke goes on under the pinch";
  for (const float apart : {180.0f, 140.0f, 100.0f}) {
    fingers(RawInput::Step::Move, apart);
    PointerEvent drag{.position = {300, 600}};
    input->OnDrag(drag);
  }
  EXPECT_NEAR(camera->OrthographicSize(), 16, 1e-3f);
  fingers(RawInput::Step::Move, 40);
  PointerEvent drag{.position = {300, 600}};
  input->OnDrag(drag);
  EXPECT_FLOAT_EQ(camera->OrthographicSize(), 21);
  EXPECT_EQ(input->GetAnalyticsParm(), "zoom_out");
  fingers(RawInput::Step::Up, 40);
}

// A notch of the wheel zooms by 1.1 and leaves the point under the pointer where it was.
TEST_F(VoxelGameTest, TheWheelZoomsAboutThePointUnderThePointer) {
  Open(Block(5, 5, 5), PaletteOf({kRed}));
  const Handle<Camera> camera = CameraManager3D::Instance()->MainCamera();
  camera->SetOrthographicSize(10);
  StepFrames(1);
  const Handle<InputReceiver3D> input = World::FindComponent<InputReceiver3D>();
  const Vec2 pointer = Vec2(camera->WorldToScreen(Vec3(1.5f, 0.5f, 0))) + Vec2(20, -30);
  const Vec3 before = camera->ScreenToWorld({pointer.x, pointer.y, 0});
  PointerEvent notch{.position = pointer, .scrollDelta = {0, 1}};
  input->OnScroll(notch);
  EXPECT_NEAR(camera->OrthographicSize(), 10 / 1.1f, 1e-3f);
  const Vec3 after = camera->ScreenToWorld({pointer.x, pointer.y, 0});
  EXPECT_LT(glm::distance(before, after), 1e-3f);
}

// Whether a drag paints or turns the model: with simple swipe, by the cube it starts on, however long the press;
// without, by how long the finger was held first.
TEST_F(VoxelGameTest, ADragPaintsOrTurnsByTheSimpleSwipeSettingAndTheHold) {
  struct Case {
    bool simpleSwipe;
    int startCube;  // Cube 20 is blue; red is chosen.
    float held;
    InputReceiver3D::TapState state;
  };
  using State = InputReceiver3D::TapState;
  for (const Case& c : {Case{true, 10, 0, State::BrushMode}, Case{true, 20, 1, State::Drag},
                        Case{false, 10, 0.05f, State::Drag}, Case{false, 10, 0.3f, State::BrushMode}}) {
    SCOPED_TRACE(testing::Message() << c.simpleSwipe << " " << c.startCube << " " << c.held);
    World::Reset();
    World::CreateScene("Test");
    AppData::SimpleSwipeEnabled.Set(c.simpleSwipe);
    MVVoxelChunk grid = Block(40, 1, 1);
    grid.At(20, 0, 0) = 2;
    const auto at = OpenRowOfForty(grid);
    const Handle<InputReceiver3D> input = World::FindComponent<InputReceiver3D>();
    PointerEvent drag = PressAndDrag(*input, at(c.startCube), at(c.startCube + 1), c.held);
    EXPECT_EQ(input->CurrentTapState(), c.state);
    EXPECT_EQ(Cube(c.startCube, 0, 0).isColored, c.state == State::BrushMode && c.startCube != 20);
    input->OnPointerUp(drag);
  }
  AppData::SimpleSwipeEnabled.Set(true);
}

// Going to the background ends a stroke cleanly, and a hold cannot span it: a press held across a pause turns the
// model, however long it was held.
TEST_F(VoxelGameTest, APauseEndsAStrokeAndForgetsTheHold) {
  AppData::SimpleSwipeEnabled.Set(false);
  const auto at = OpenRowOfForty();
  const Handle<InputReceiver3D> input = World::FindComponent<InputReceiver3D>();
  const auto brush = [] { return WorkbookModel::Instance()->colorizationModeModel.CurrentSpaceType(); };
  PointerEvent drag = PressAndDrag(*input, at(10), at(11), 0.3f);
  ASSERT_EQ(input->CurrentTapState(), InputReceiver3D::TapState::BrushMode);
  World::SetPaused(true);
  EXPECT_EQ(input->CurrentTapState(), InputReceiver3D::TapState::None);
  EXPECT_EQ(brush(), ColorizationModeModel::BrushType::Singular);
  World::SetPaused(false);

  PointerEvent turn = PressAndDrag(*input, at(20), at(21), 0.3f, [] {
    World::SetPaused(true);
    World::SetPaused(false);
  });
  EXPECT_EQ(input->CurrentTapState(), InputReceiver3D::TapState::Drag);
  EXPECT_FALSE(Cube(20, 0, 0).isColored);
  input->OnPointerUp(turn);
  AppData::SimpleSwipeEnabled.Set(true);
}

// The first brush stroke ever is reported once, at its second cube.
TEST_F(VoxelGameTest, TheFirstStrokeIsReportedAtItsSecondCube) {
  AppData::isFirstLongtap.Set(false);
  const auto at = OpenRowOfForty();
  const Handle<InputReceiver3D> input = World::FindComponent<InputReceiver3D>();
  const auto reports = [&] { return std::ranges::count(analytics.Names(), "first_gamescreen_longtap"); };
  PointerEvent start = PressAndDrag(*input, at(10), at(10));
  ASSERT_EQ(input->CurrentTapState(), InputReceiver3D::TapState::BrushMode);
  EXPECT_EQ(reports(), 0) << "one cube so far";
  for (const int x : {11, 12, 13}) {
    PointerEvent step{.position = at(x), .delta = at(x) - at(x - 1)};
    input->OnDrag(step);
  }
  input->OnPointerUp(start);
  EXPECT_EQ(reports(), 1);
  EXPECT_TRUE(AppData::isFirstLongtap.Get());
}

// A stroke with a booster armed passes the same cubes at every point it crosses: as on a flat picture, the booster
// goes off only on a cube not coloured yet, so a short stroke no longer empties the whole stock.
TEST_F(VoxelGameTest, AStrokeWithABoosterSetsItOffOnlyOnCubesNotColouredYet) {
  for (const bool bomb : {true, false}) {
    SCOPED_TRACE(bomb ? "bomb" : "lasso");
    World::Reset();
    World::CreateScene("Test");
    const auto at = OpenRowOfForty();
    const float cube = at(1).x - at(0).x;
    SpecBoostersModel& boosters = WorkbookModel::Instance()->specBoostersModel;
    bomb ? boosters.AddBomb(10, "test") : boosters.AddLasso(10, "test");
    bomb ? boosters.ChangeBombMode(true) : boosters.ChangeLassoMode(true);
    const auto count = [&] { return bomb ? boosters.BombCount() : boosters.LassoCount(); };
    const int before = count();
    const Handle<InputReceiver3D> input = World::FindComponent<InputReceiver3D>();
    PointerEvent press{.position = at(10) - Vec2(0.3f * cube, 0)};
    input->OnPointerDown(press);
    PointerEvent event = press;
    const auto moveTo = [&](Vec2 to) {
      event = {.position = to, .delta = to - event.position};
      input->OnDrag(event);
    };
    moveTo(press.position);
    ASSERT_EQ(input->CurrentTapState(), InputReceiver3D::TapState::BrushMode);
    for (int step = 1; step <= 6; ++step) moveTo(at(10) + Vec2((0.1f * step - 0.3f) * cube, 0));
    EXPECT_EQ(before - count(), 1);  // All of it within the one cube.
    EXPECT_TRUE(Cube(12, 0, 0).isColored);
    EXPECT_EQ(Cube(13, 0, 0).isColored, !bomb);  // The lasso took the whole row.

    // On to the first cube that the bomb left: it goes off there once more.
    moveTo(at(14));
    input->OnPointerUp(event);
    EXPECT_EQ(before - count(), bomb ? 2 : 1);
    EXPECT_TRUE(Cube(15, 0, 0).isColored);
    EXPECT_EQ(Cube(16, 0, 0).isColored, !bomb);
  }
}

// A cube coloured right takes no touch while a colour is chosen: a bomb on it does not go off and a stroke does not
// start on it. With no colour chosen a touch empties it.
TEST_F(VoxelGameTest, ACubeColouredRightTakesNoTouchWhileAColourIsChosen) {
  const auto at = OpenRowOfForty();
  coloring->TryTouchCube(at(10), false, false);
  ASSERT_TRUE(Cube(10, 0, 0).isColored);
  EXPECT_FALSE(coloring->IsCorrectVoxel(at(10)));
  EXPECT_TRUE(coloring->IsCorrectVoxel(at(11)));

  DataManager::Instance().SetBoostersData(BoostersData::GetDefault());
  SpecBoostersModel& boosters = WorkbookModel::Instance()->specBoostersModel;
  boosters.SetBombMode(true);
  const int bombs = boosters.BombCount();
  ASSERT_GT(bombs, 0);
  coloring->TryTouchCube(at(10), false, false);
  EXPECT_EQ(boosters.BombCount(), bombs);
  EXPECT_FALSE(Cube(11, 0, 0).isColored);

  boosters.SetBombMode(false);
  Loader3D::CurrentIndex = -1;
  coloring->TryTouchCube(at(10), false, false);
  EXPECT_FALSE(Cube(10, 0, 0).isColored);
}

// With no bomb left, the lift opens the offer and does nothing else: a colour completed in the same gesture keeps its
// mark, and the next lift raises its interstitial.
TEST_F(VoxelGameTest, AColourCompletedBesideAMissingBombRaisesItsInterstitialAtTheNextLift) {
  MVVoxelChunk grid = Block(40, 1, 1);
  grid.At(39, 0, 0) = 2;
  const auto at = OpenRowOfForty(grid);
  int interstitials = 0;
  game->OnColorCompleteInterstitial.Add(Owner::Forever(), [&] { ++interstitials; });
  Choose(2);
  coloring->TryTouchCube(at(39), false, false);
  ASSERT_TRUE(game->IsCompletedColor);
  NoBombsLeft();
  coloring->TryTouchCube(at(10), false, false);
  coloring->OnPointerUp();
  EXPECT_EQ(interstitials, 0) << "the lift that opens the offer";
  coloring->OnPointerUp();
  EXPECT_EQ(interstitials, 1);
}

// A declined bomb offer closes its window, once, and the next bomb wanted with none left opens the offer again.
TEST_F(VoxelGameTest, ADeclinedBoosterOfferClosesItsWindowOnce) {
  const auto at = OpenRowOfForty();
  Build(R"(<Node name="Canvas" anchor="stretch"><Canvas/>
    <WindowManager uiParent="#ui" popupParent="#popups" canvas="#Canvas"/>
    <Node name="ui" anchor="stretch"/><Node name="popups" anchor="stretch"/>
  </Node>)");
  StepFrames(2);
  NoBombsLeft();
  for (int offer = 0; offer < 2; ++offer) {
    coloring->TryTouchCube(at(10), false, false);
    coloring->OnPointerUp();
    const auto window = UIManager::Instance().GetUiElement<UnlockingControllerWindow>();
    ASSERT_TRUE(window) << offer;
    int closes = 0;
    window->OnStartClose.Add(Owner::Forever(), [&] { ++closes; });
    window->CloseButtonClick();
    StepFrames(30);
    EXPECT_EQ(closes, 1) << offer;
    EXPECT_FALSE(window && window->GetNode()->IsActiveInTree()) << offer;
    EXPECT_FALSE(UIManager::Instance().GetUiElement<UnlockingControllerWindow>()) << offer;
  }
  EXPECT_EQ(WorkbookModel::Instance()->specBoostersModel.BombCount(), 0);
}

}  // namespace
}  // namespace dotloom
