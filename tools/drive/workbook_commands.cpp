// The driver's commands for colouring: open a picture, get past popups, and paint through the palette and the board.
#include <nlohmann/json.hpp>

#include "drive/commands.h"
#include "drive/desktop_events.h"
#include "drive/driver.h"
#include "engine/input/event_system.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "game/catalogue/data_manager.h"
#include "game/coloring/camera_manager.h"
#include "game/coloring/number_coloring.h"
#include "game/coloring/palette/colors_panel.h"
#include "game/coloring/session/new_workbook.h"
#include "game/coloring/session/new_workbook_manager.h"
#include "game/coloring/tutorial/tutorial_double_tap.h"
#include "game/coloring/workbook_model.h"
#include "game/core/main_manager.h"
#include "game/core/scene_names.h"
#include "game/saves/saved_work_data.h"
#include "game/saves/saved_works_list.h"
#include "game/ui/scroll/skein_scroll_rect.h"
#include "game/ui/windows/base_window.h"
#include "game/ui/windows/ui_manager.h"
#include "game/voxel/camera_manager_3d.h"
#include "game/voxel/game_controller.h"
#include "game/voxel/game_scene.h"
#include "game/voxel/import/loader_3d.h"
#include "game/voxel/new_workbook_3d.h"
#include "game/voxel/number_coloring_3d.h"
#include "game/voxel/vox_cube_renderers.h"

namespace dotloom {
namespace {

using Args = const Arguments&;

constexpr int kMostPopups = 20;
constexpr float kPopupSettleSeconds = 0.6f;
constexpr float kPageTurnSeconds = 0.5f;
constexpr float kLessonSettleSeconds = 1.5f;  // The zoom to the lesson's spot, and its hand coming up.
constexpr float kFullPercent = 100;
constexpr char kCentreButton[] = "board_area/centre";
constexpr int kCentringTries = 2;
constexpr float kZoomSlack = 0.01f;
constexpr int kMostTurns = 36;
constexpr int kTurnsBeforeBoosters = 18;
constexpr int kPaintPasses = 3;
constexpr float kTurnSeconds = 0.3f;
constexpr float kTurnShare = 0.3f;    // Of the view's width, a drag that turns the model by about a sixth.
constexpr float kFaceStep = 0.52f;    // From a cube's middle to just outside one of its faces.
constexpr float kCornerReach = 0.4f;  // From a face's middle towards its corners.
constexpr Vec2 kPixelAround[] = {{0, 0}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
constexpr Vec2 kTurnFrom{0.05f, 0.1f};  // Of the view, from its bottom left.
constexpr int kPanFrames = 20;
constexpr float kPanFingerGap = 120;  // In window pixels, between the two fingers of a pan.
constexpr float kPanSettleSeconds = 0.3f;
constexpr int kMostReachNotches = 30;  // Of the wheel, more than the whole zoom range takes.

bool Is3DScene() { return World::ActiveSceneName() == MainManager::kGameScene; }

std::shared_ptr<ImageInfo> FindPicture(const std::string& id) {
  const std::shared_ptr<ImagesInfo> images = DataManager::Instance().GetLoadedImages();
  if (!images) throw DriveError("the catalogue is not loaded");
  for (const auto& picture : images->GetAllImages()) {
    if (picture && picture->Id == id) return picture;
  }
  throw DriveError("the catalogue has no picture {}", id);
}

// A handle, since the board can go between two frames: a finished level may take the player to another scene.
Handle<NumberColoring> OpenBoard() {
  const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  return session ? session->GetNumberColoringHandle() : nullptr;
}

// The board a command began on, for as long as it is still open.
NumberColoring& StillOpen(const Handle<NumberColoring>& board) {
  if (!board) throw DriveError("the picture was closed");
  return *board;
}

// A popup takes the input itself; without one, the palette's hint shake holds it off until it ends.
bool PanelTakesInput() {
  const Handle<ColorsPanel> panel = ColorsPanel::Instance();
  return UIManager::Instance().GetTopPopup() ||
         (EventSystem::IsEnabled() && (!panel || panel->IsShakeAnimationFinished()));
}

bool ModelTakesInput() {
  const Handle<GameScene> scene = World::FindComponent<GameScene>(true);
  const Handle<NewWorkbook3D> screen = NewWorkbook3D::Current();
  return scene && scene->IsOpened() && screen && screen->IsActiveAndEnabled() && !screen->IsOpening() &&
         PanelTakesInput();
}

bool TakesInput() {
  if (Is3DScene()) return ModelTakesInput();
  const Handle<NumberColoring> board = OpenBoard();
  const Handle<NewWorkbook> screen = NewWorkbook::Current();
  if (!board || !board->Initialized() || !screen || !screen->IsActiveAndEnabled() || screen->IsOpening() ||
      World::ActiveSceneName() != MainManager::kWorkbookScene) {
    return false;
  }
  return PanelTakesInput();
}

// A picture still open is left as the player leaves it, saved, and the menu is back before the next one opens.
void LeaveOpenPicture(Driver& driver) {
  const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  if (!session || World::ActiveSceneName() != MainManager::kWorkbookScene) return;
  session->Exit(true, false);
  driver.Until(
      [] {
        const Handle<MainManager> main = MainManager::Instance();
        return main && main->MenuFullLoaded && World::ActiveSceneName() == MainManager::kMenuScene;
      },
      "the menu is back");
}

void Open(Driver& driver, const std::string& id) {
  LeaveOpenPicture(driver);
  // The start-up ends on the menu; a picture opened before the menu has settled would be taken from under it.
  driver.Until(
      [] {
        const Handle<MainManager> main = MainManager::Instance();
        const std::string scene = World::ActiveSceneName();
        const bool settled = World::SceneExists(MainManager::kMenuScene) ? main && main->MenuFullLoaded
                                                                         : !scene.empty() && scene != scenes::kStart;
        return DataManager::Instance().GetLoadedImages() && main && settled;
      },
      "the game has started");
  const std::shared_ptr<ImageInfo> picture = FindPicture(id);
  const Handle<MainManager> main = MainManager::Instance();
  if (!main) throw DriveError("the game has not started");
  std::shared_ptr<ISavedWorkData> work;
  if (const auto store = main->GetSavedWorksList()) {
    if (const std::optional<std::string> last = store->LastSaveOfImageId(id)) work = store->LoadById(*last);
  }
  const ImageOpenType type = work ? ImageOpenType::Continued : ImageOpenType::New;
  main->StartWorkbook(picture, work, type, false, {});
  driver.Until(TakesInput, fmt::format("picture {} takes input", id));
}

// Where a cell's middle is on the window.
Vec2 CellOnWindow(Driver& driver, const Handle<NumberColoring>& open, Vec2i cell) {
  NumberColoring& board = StillOpen(open);
  const Handle<CameraManager> camera = board.GetCameraManager();
  if (!camera || !camera->MainCamera()) throw DriveError("the board has no camera");
  const Vec2 world = (board.GetPosPixel(cell.x, cell.y) + board.GetPosPixel(cell.x + 1, cell.y + 1)) / 2.0f;
  const Vec3 screen = camera->MainCamera()->WorldToScreen(Vec3(world, 0));
  return driver.Geometry().ToWindow(Vec2(screen));
}

// The open cell nearest the middle of the board area, as a window point.
Vec2 OpenCellInView(Driver& driver, const Handle<NumberColoring>& board) {
  const Handle<NewWorkbook> screen = NewWorkbook::Current();
  const Handle<Node> area = screen ? screen->GetNode()->Find("board_area") : nullptr;
  if (!area) throw DriveError("the game screen has no board area");
  const Rect view = ScreenRect(*area);
  const Vec2 middle = driver.Geometry().ToWindow(view.Center());
  const ColoringBoard& rules = StillOpen(board).Board();
  std::optional<Vec2> nearest;
  for (int y = 0; y < rules.Height(); ++y) {
    for (int x = 0; x < rules.Width(); ++x) {
      const int i = rules.Index({x, y});
      if (rules.Pixels()[i] == rules.Result()[i]) continue;
      const Vec2 point = CellOnWindow(driver, board, {x, y});
      if (!view.Contains(driver.Geometry().ToScreen(point))) continue;
      if (!nearest || glm::distance(point, middle) < glm::distance(*nearest, middle)) nearest = point;
    }
  }
  if (!nearest) throw DriveError("no open cell is in view");
  return *nearest;
}

// The centre button takes a zoomed camera back to the whole picture.
void ShowWholePicture(Driver& driver, const Handle<NumberColoring>& board) {
  const Handle<CameraManager> camera = StillOpen(board).GetCameraManager();
  for (int tries = 0; tries < kCentringTries && camera && camera->Zoom() > 1 + kZoomSlack; ++tries) {
    driver.Tap(kCentreButton);
    driver.Wait(kPopupSettleSeconds);
  }
}

bool LessonOnTop() {
  const Handle<TutorialDoubleTap> lesson = TutorialDoubleTap::Current();
  const Handle<BaseWindow> top = UIManager::Instance().GetTopPopup();
  return lesson && top && top.Get() == lesson.Get();
}

// The double-tap lesson asks for a zoom and then a double tap on a cell, which picks that cell's colour.
void PlayDoubleTapLesson(Driver& driver) {
  const Handle<NumberColoring> board = OpenBoard();
  if (!board) throw DriveError("no picture is open");
  const Handle<NewWorkbook> screen = NewWorkbook::Current();
  const Handle<Node> area = screen ? screen->GetNode()->Find("board_area") : nullptr;
  if (!area) throw DriveError("the game screen has no board area");
  driver.Wheel(driver.Geometry().ToWindow(ScreenRect(*area).Center()), 1);
  driver.Wait(kLessonSettleSeconds);
  const Vec2 cell = OpenCellInView(driver, board);
  driver.Tap(cell);
  driver.Tap(cell);
  driver.Until([] { return !LessonOnTop(); }, "the double-tap lesson closes");
  // Back to the whole picture, through the centre button, as the lesson left it zoomed in.
  driver.Until(TakesInput, "the picture takes input");
  ShowWholePicture(driver, board);
}

void Dismiss(Driver& driver) {
  for (int i = 0; i < kMostPopups && UIManager::Instance().GetTopPopup(); ++i) {
    // Its back button leaves the picture, so the lesson is played instead.
    if (LessonOnTop()) {
      PlayDoubleTapLesson(driver);
      continue;
    }
    driver.Back();
    driver.Wait(kPopupSettleSeconds);
  }
  if (UIManager::Instance().GetTopPopup()) throw DriveError("a popup stays open");
  // The palette's hint may follow the last popup, holding the input until it ends.
  if (OpenBoard() || Is3DScene()) driver.Until(TakesInput, "the picture takes input");
}

float Percent() {
  if (Is3DScene()) {
    const Handle<GameController> game = GameController::Instance();
    return game ? game->Progress() * kFullPercent : 0;
  }
  const Handle<NumberColoring> board = OpenBoard();
  return board ? board->Percent() * kFullPercent : 0;
}

// Shows the palette page of a button, turning the pages with the wheel over the palette.
void ShowElement(Driver& driver, ColorsPanel& panel, int element) {
  const Vec2 over = driver.Locate(panel.GetNode()->Path());
  for (int turns = 0; turns < kMostPopups && panel.CurrentPageIndex() != element; ++turns) {
    driver.Wheel(over, panel.CurrentPageIndex() < element ? -1.0f : 1.0f);
    driver.Wait(kPageTurnSeconds);
  }
  if (panel.CurrentPageIndex() != element) throw DriveError("the palette does not turn to page {}", element);
}

void ShowPage(Driver& driver, ColorsPanel& panel, const ColorImage& button) {
  ShowElement(driver, panel, button.PageIndex() + 1);
}

// A window point where a tap reaches the cube: the middle of one of its open faces, seen over the model's view.
std::optional<Vec2> TapPointOf(Driver& driver, VoxCubeItem& cube, const Rect& view) {
  const Handle<CameraManager3D> camera = CameraManager3D::Instance();
  const Handle<NumberColoring3D> coloring = NumberColoring3D::Instance();
  const Handle<GameController> game = GameController::Instance();
  const Handle<Node> root = game && game->Renderers() ? game->Renderers()->GetNode() : nullptr;
  if (!camera || !camera->MainCamera() || !coloring || !root) return std::nullopt;
  // The middle of each open face first, then points near its corners and sides, for a face that is partly hidden.
  static constexpr float kCorners[][2] = {{0, 0}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}, {0, -1}, {0, 1}, {-1, 0}, {1, 0}};
  for (const auto& [u, v] : kCorners) {
    for (int face = 0; face < static_cast<int>(kVoxFaceNeighborCount); ++face) {
      if (game->CubeAt(cube.GridPosition() + kVoxNeighborOffsets[face])) continue;
      const Vec3 normal(kVoxNeighborOffsets[face]);
      const Vec3 across = std::abs(normal.x) > 0 ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
      const Vec3 along = glm::cross(normal, across);
      const Vec3 local = cube.LocalPosition() + normal * kFaceStep + (across * u + along * v) * kCornerReach;
      const Vec2 screen(camera->MainCamera()->WorldToScreen(root->TransformPoint(local)));
      // A face seen almost edge-on is a sliver: the whole pixel round the point must reach the cube.
      const bool solid = std::ranges::all_of(kPixelAround, [&](Vec2 step) {
        return view.Contains(screen + step) && coloring->HitTest(screen + step) == &cube;
      });
      if (solid) return driver.Geometry().ToWindow(screen);
    }
  }
  return std::nullopt;
}

// Colours the model's cubes of each number through the palette and taps, turning the model to reach hidden sides.
// The view of the model, the corner that turning drags start from (off the model, so that they never paint) and how
// far a drag turns it.
struct ModelView {
  Rect view;
  Vec2 corner;
  float turn = 0;
};

// A cube that a tap reaches among those of the number joined to the cube through its neighbours, as a lasso spreads.
std::optional<Vec2> ReachableInRegion(Driver& driver, const ModelView& model, int start) {
  const Handle<GameController> game = GameController::Instance();
  std::vector<bool> seen(game->voxCubeItems.size(), false);
  std::vector<int> queue{start};
  seen[start] = true;
  for (size_t next = 0; next < queue.size(); ++next) {
    VoxCubeItem& cube = game->voxCubeItems[queue[next]];
    if (const std::optional<Vec2> point = TapPointOf(driver, cube, model.view)) return point;
    for (const VoxCubeNeighbor& neighbor : cube.Neighbors()) {
      if (neighbor.Item < 0 || seen[neighbor.Item]) continue;
      const VoxCubeItem& other = game->voxCubeItems[neighbor.Item];
      if (other.ColorIndex != cube.ColorIndex || other.IsCubeBlocked) continue;
      seen[neighbor.Item] = true;
      queue.push_back(neighbor.Item);
    }
  }
  return std::nullopt;
}

// A cube that a tap reaches next to the cube, where a bomb on it reaches the cube too.
std::optional<Vec2> ReachableBeside(Driver& driver, const ModelView& model, const VoxCubeItem& cube) {
  const Handle<GameController> game = GameController::Instance();
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      for (int dz = -1; dz <= 1; ++dz) {
        if (VoxCubeItem* near = game->CubeAt(cube.GridPosition() + Vec3i(dx, dy, dz))) {
          if (const std::optional<Vec2> point = TapPointOf(driver, *near, model.view)) return point;
        }
      }
  return std::nullopt;
}

// As a player gets a cube that no tap reaches: a lasso on a cube of its region that one does, else a bomb beside it.
// The colour is chosen again afterwards, which disarms the booster.
bool UseBoosterOn(Driver& driver, ColorsPanel& panel, const ModelView& model, const ColorImage& button, int cube) {
  const Handle<GameController> game = GameController::Instance();
  WorkbookModel* workbook = WorkbookModel::Instance();
  if (!workbook) return false;
  SpecBoostersModel& boosters = workbook->specBoostersModel;
  std::optional<Vec2> point;
  std::string booster;
  if (boosters.LassoCount() > 0) point = ReachableInRegion(driver, model, cube);
  if (point) {
    booster = "lasso";
  } else if (boosters.BombCount() > 0) {
    point = ReachableBeside(driver, model, game->voxCubeItems[cube]);
    booster = "bomb";
  }
  if (!point) return false;
  ShowElement(driver, panel, 0);
  driver.Tap(panel.GetNode()->Find("strip/pages/boosters/buttons/" + booster)->Path());
  driver.Tap(*point);
  if (button.IsCompleted()) return true;  // The next colour's choice disarms it.
  ShowPage(driver, panel, button);
  driver.Tap(button.GetNode()->Path());
  return true;
}

// Taps every cube of the number that the camera reaches, turning the model between rounds; once it has been seen from
// every side, boosters take the cubes that no tap reaches.
void TapNumber(Driver& driver, ColorsPanel& panel, const ModelView& model, const ColorImage& button, float percent) {
  const int number = button.ColorIndex();
  for (int turns = 0; turns <= kMostTurns && Percent() < percent; ++turns) {
    bool left = false;
    const Handle<GameController> game = GameController::Instance();
    for (int i = 0; i < game->GetCubesCount() && Percent() < percent; ++i) {
      VoxCubeItem& cube = game->voxCubeItems[i];
      if (cube.isColored || cube.IsCubeBlocked || cube.ColorIndex != number) continue;
      if (const std::optional<Vec2> point = TapPointOf(driver, cube, model.view)) {
        driver.Tap(*point);
        left = left || !cube.isColored;
      } else if (turns < kTurnsBeforeBoosters || !UseBoosterOn(driver, panel, model, button, i)) {
        left = true;
      }
    }
    if (!left) return;
    // Every third turn tilts the model too, three times down and then three times up, so that its top and bottom
    // come round.
    const float tilt = turns % 3 != 2 ? 0 : (turns / 3) % 6 < 3 ? -model.turn : model.turn;
    driver.Drag(model.corner, model.corner + Vec2(model.turn, tilt), kTurnSeconds);
  }
}

// Colours the model's cubes of each number through the palette and taps, turning the model to reach hidden sides.
void PaintModel(Driver& driver, float percent) {
  const Handle<ColorsPanel> panel = ColorsPanel::Instance();
  const Handle<NewWorkbook3D> screen = NewWorkbook3D::Current();
  if (!panel || !screen || !GameController::Instance()) throw DriveError("no model is open");
  ModelView model;
  model.view = screen->CameraSpace()->WorldRect();
  model.corner = driver.Geometry().ToWindow(model.view.Min() + model.view.Size() * kTurnFrom);
  model.turn =
      model.view.width * kTurnShare * driver.Geometry().points.x / std::max(1, driver.Geometry().ScreenSize().x);
  // A second pass sees the cubes that the first one's turns left behind from where they then stand.
  for (int pass = 0; pass < kPaintPasses && Percent() < percent; ++pass) {
    for (const Handle<ColorImage>& button : panel->AllColorImages()) {
      if (Percent() >= percent) return;
      if (!button || button->IsCompleted()) continue;
      ShowPage(driver, *panel, *button);
      driver.Tap(button->GetNode()->Path());
      TapNumber(driver, *panel, model, *button, percent);
    }
  }
  if (Percent() < percent) throw DriveError("painting reached only {:.1f} %", Percent());
}

// Where a player in a window of the same size would tap to colour cubes of the open model as it now stands: the
// palette's button of the first colour on its page that has that many cubes a tap reaches, unless it is chosen, then
// those cubes.
std::string ModelTaps(Driver& driver, int count) {
  const Handle<ColorsPanel> panel = ColorsPanel::Instance();
  const Handle<NewWorkbook3D> screen = NewWorkbook3D::Current();
  const Handle<GameController> game = GameController::Instance();
  if (!panel || !screen || !game) throw DriveError("no model is open");
  const Rect view = screen->CameraSpace()->WorldRect();
  for (const Handle<ColorImage>& button : panel->AllColorImages()) {
    if (!button || button->IsCompleted() || button->PageIndex() + 1 != panel->CurrentPageIndex()) continue;
    std::string points;
    int found = 0;
    for (int i = 0; i < game->GetCubesCount() && found < count; ++i) {
      VoxCubeItem& cube = game->voxCubeItems[i];
      if (cube.isColored || cube.IsCubeBlocked || cube.ColorIndex != button->ColorIndex()) continue;
      if (const std::optional<Vec2> point = TapPointOf(driver, cube, view)) {
        points += fmt::format("{:.0f} {:.0f}\n", point->x, point->y);
        ++found;
      }
    }
    if (found < count) continue;
    if (Loader3D::CurrentIndex == button->ColorIndex()) return points;  // Tapped again, it would seek its cubes.
    const Vec2 at = driver.Locate(button->GetNode()->Path());
    return fmt::format("{:.0f} {:.0f}\n", at.x, at.y) + points;
  }
  throw DriveError("no colour on the palette's page has {} cubes that a tap reaches", count);
}

// Where a touch on the board lands on its input, and not on a button that floats over the picture.
bool OnBoardInput(Driver& driver, Vec2 point) {
  const Handle<NewWorkbook> screen = NewWorkbook::Current();
  const Handle<Node> input = screen ? screen->GetNode()->Find("board_area/input") : nullptr;
  const Handle<Node> hit = EventSystem::Raycast(driver.Geometry().ToScreen(point));
  return input && hit && hit->IsSelfOrBelow(*input);
}

// Two fingers moved together pan the board.
void PanBoard(Driver& driver, Vec2 from, Vec2 by) {
  const Vec2 points(driver.Geometry().points);
  const auto place = [&](RawInput::Step step, Vec2 at) {
    for (const int side : {-1, 1}) DesktopEvents::Finger(side, step, (at + Vec2(side * kPanFingerGap / 2, 0)) / points);
    driver.Step();
  };
  place(RawInput::Step::Down, from);
  for (int frame = 1; frame <= kPanFrames; ++frame)
    place(RawInput::Step::Move, from + by * (float(frame) / kPanFrames));
  place(RawInput::Step::Up, from + by);
  driver.Wait(kPanSettleSeconds);
}

// A cell that lies under a floating button or the top panel, as the top rows of a tall picture can on a tablet, is
// brought to the middle of the board area first, as a player would drag it there, and the whole picture is shown
// again after. A tap that went through to a button could leave the picture.
void TapCell(Driver& driver, const Handle<NumberColoring>& board, Vec2i cell) {
  Vec2 point = CellOnWindow(driver, board, cell);
  if (OnBoardInput(driver, point)) return driver.Tap(point);
  const Handle<NewWorkbook> screen = NewWorkbook::Current();
  const Handle<Node> area = screen ? screen->GetNode()->Find("board_area") : nullptr;
  if (!area) throw DriveError("the game screen has no board area");
  const Vec2 middle = driver.Geometry().ToWindow(ScreenRect(*area).Center());
  // The room that the pan leaves around the picture grows with the zoom: just past the whole picture it is too narrow
  // to bring an edge cell of a large picture out from under a button, so the zoom goes up a notch at a time until the
  // cell comes clear or the zoom stops growing.
  const Handle<CameraManager> camera = StillOpen(board).GetCameraManager();
  if (!camera) throw DriveError("the board has no camera");
  for (int notch = 0; notch < kMostReachNotches; ++notch) {
    const float zoom = camera->Zoom();
    driver.Wheel(middle, 1);  // The whole picture may not be moved.
    driver.Wait(kPanSettleSeconds);
    point = CellOnWindow(driver, board, cell);
    PanBoard(driver, middle, middle - point);
    point = CellOnWindow(driver, board, cell);
    if (OnBoardInput(driver, point) || !camera || camera->Zoom() <= zoom) break;
  }
  if (!OnBoardInput(driver, point)) throw DriveError("cell {} {} cannot be brought onto the board", cell.x, cell.y);
  driver.Tap(point);
  // The last cell starts the win, which hides the board or takes it away.
  if (board && Percent() < kFullPercent) ShowWholePicture(driver, board);
}

void Paint(Driver& driver, float percent) {
  if (Is3DScene()) return PaintModel(driver, percent);
  const Handle<NumberColoring> board = OpenBoard();
  const Handle<ColorsPanel> panel = ColorsPanel::Instance();
  if (!board || !panel) throw DriveError("no picture is open");
  // Each tap lets frames pass, in which the picture may be left: the board is asked whether it is still there before
  // anything of it is read again.
  float reached = Percent();
  const auto painting = [&] {
    if (board) reached = board->Percent() * kFullPercent;
    return board && panel && reached < percent;
  };
  ShowWholePicture(driver, board);
  const std::vector<Handle<ColorImage>> buttons = panel->AllColorImages();
  for (const Handle<ColorImage>& button : buttons) {
    if (!painting()) break;
    if (!button || button->IsCompleted()) continue;
    ShowPage(driver, *panel, *button);
    driver.Tap(button->GetNode()->Path());
    const Color32 colour = button->GetColor().ToBytes();
    for (int y = 0; painting() && y < board->Board().Height(); ++y) {
      for (int x = 0; painting() && x < board->Board().Width(); ++x) {
        const ColoringBoard& rules = board->Board();
        const int index = rules.Index({x, y});
        if (rules.Pixels()[index] != colour || rules.Result()[index] == colour) continue;
        // The double-tap lesson may come up after the popups were dismissed, and holds the board until it is played.
        // Its double tap picks a colour of its own, so the button is pressed again after it.
        if (LessonOnTop()) {
          PlayDoubleTapLesson(driver);
          if (!painting()) break;
          ShowPage(driver, *panel, *button);
          driver.Tap(button->GetNode()->Path());
        }
        TapCell(driver, board, {x, y});
      }
    }
  }
  if (reached >= percent) return;
  if (!board || !panel) throw DriveError("the picture was closed at {:.1f} %", reached);
  throw DriveError("painting reached only {:.1f} %", reached);
}

// The saved works as the store last wrote them, by work id: the picture, the share coloured and whether it is finished.
nlohmann::json SavedWorks() {
  const Handle<MainManager> main = MainManager::Instance();
  const auto store = main ? main->GetSavedWorksList() : nullptr;
  if (!store) throw DriveError("the saved works are not loaded");
  nlohmann::json works = nlohmann::json::object();
  for (const auto& row : store->GetSavedWorkInfosWithId()) {
    const float percent = row->Completed        ? kFullPercent
                          : row->PixelCount > 0 ? kFullPercent * row->PixelCurrentCount / row->PixelCount
                                                : 0;
    works[row->Id] = {{"picture", row->ImageInfoId.value_or("")},
                      {"percent", percent},
                      {"completed", static_cast<bool>(row->Completed)}};
  }
  return works;
}

[[maybe_unused]] const bool kAdded = AddCommands({
    {"open ID", "Start or continue a catalogue picture and wait until it takes input",
     [](Driver& d, Args a, auto&) { Open(d, a.Unquoted(0)); }},
    {"dismiss", "Get past the open tutorials and popups as a player would", [](Driver& d, Args, auto&) { Dismiss(d); }},
    {"paint PERCENT", "Colour the open picture up to that share, through the palette and the board",
     [](Driver& d, Args a, auto&) { Paint(d, std::min(a.Amount(0), kFullPercent)); }},
    {"model_taps COUNT",
     "Print window points, one a line: the palette button of a colour on its page, then that many of its cubes that "
     "a tap reaches",
     [](Driver& d, Args a, auto& out) { out = ModelTaps(d, static_cast<int>(a.Amount(0))); }},
    {"works", "Print the saved works as one line of JSON: by work id, its picture, percent and completed",
     [](Driver&, Args, auto& out) { out = SavedWorks().dump() + '\n'; }},
});

}  // namespace

// What the state line says of the open picture.
nlohmann::json WorkbookState() {
  nlohmann::json state;
  if (const Handle<GameController> game = GameController::Instance(); Is3DScene() && game && game->GetImageInfo()) {
    state["picture"] = game->GetImageInfo()->Id;
    state["percent"] = Percent();
  } else if (const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
             session && session->GetImageInfo()) {
    state["picture"] = session->GetImageInfo()->Id;
    state["percent"] = Percent();
  }
  return state;
}

}  // namespace dotloom
