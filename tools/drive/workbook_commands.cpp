// The driver's commands for colouring: open a picture, get past popups, and paint through the palette and the board.
#include <nlohmann/json.hpp>

#include "drive/commands.h"
#include "drive/driver.h"
#include "engine/input/event_system.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "game/catalogue/data_manager.h"
#include "game/coloring/camera_manager.h"
#include "game/coloring/colors_panel.h"
#include "game/coloring/new_workbook.h"
#include "game/coloring/new_workbook_manager.h"
#include "game/coloring/number_coloring.h"
#include "game/coloring/tutorial/tutorial_double_tap.h"
#include "game/core/main_manager.h"
#include "game/saves/saved_work_data.h"
#include "game/saves/saved_works_list.h"
#include "game/ui/scroll/skein_scroll_rect.h"
#include "game/ui/windows/base_window.h"
#include "game/ui/windows/ui_manager.h"

namespace dotloom {
namespace {

using Args = const Arguments&;

constexpr int kMostPopups = 20;
constexpr float kPopupSettleSeconds = 0.6f;
constexpr float kPageTurnSeconds = 0.5f;
constexpr float kLessonSettleSeconds = 1.5f;  // The zoom to the lesson's spot, and its hand coming up.
constexpr float kFullPercent = 100;
constexpr char kStartScene[] = "StartScene";
constexpr char kCentreButton[] = "board_area/centre";
constexpr int kCentringTries = 2;
constexpr float kZoomSlack = 0.01f;

std::shared_ptr<ImageInfo> FindPicture(const std::string& id) {
  const std::shared_ptr<ImagesInfo> images = DataManager::Instance().GetLoadedImages();
  if (!images) throw DriveError("the catalogue is not loaded");
  for (const auto& picture : images->GetAllImages()) {
    if (picture && picture->Id == id) return picture;
  }
  throw DriveError("the catalogue has no picture {}", id);
}

NumberColoring* OpenBoard() {
  const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  return session ? session->GetNumberColoring() : nullptr;
}

bool TakesInput() {
  NumberColoring* board = OpenBoard();
  const Handle<NewWorkbook> screen = NewWorkbook::Current();
  if (!board || !board->Initialized() || !screen || !screen->IsActiveAndEnabled() || screen->IsOpening() ||
      World::ActiveSceneName() != MainManager::kWorkbookScene) {
    return false;
  }
  // A popup takes the input itself; without one, the palette's hint shake holds it off until it ends.
  const Handle<ColorsPanel> panel = ColorsPanel::Instance();
  return UIManager::Instance().GetTopPopup() ||
         (EventSystem::IsEnabled() && (!panel || panel->IsShakeAnimationFinished()));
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
                                                                         : !scene.empty() && scene != kStartScene;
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
Vec2 CellOnWindow(Driver& driver, NumberColoring& board, Vec2i cell) {
  const Handle<CameraManager> camera = board.GetCameraManager();
  if (!camera || !camera->MainCamera()) throw DriveError("the board has no camera");
  const Vec2 world = (board.GetPosPixel(cell.x, cell.y) + board.GetPosPixel(cell.x + 1, cell.y + 1)) / 2.0f;
  const Vec3 screen = camera->MainCamera()->WorldToScreen(Vec3(world, 0));
  return driver.Geometry().ToWindow(Vec2(screen));
}

// The open cell nearest the middle of the board area, as a window point.
Vec2 OpenCellInView(Driver& driver, NumberColoring& board) {
  const Handle<NewWorkbook> screen = NewWorkbook::Current();
  const Handle<Node> area = screen ? screen->GetNode()->Find("board_area") : nullptr;
  if (!area) throw DriveError("the game screen has no board area");
  const Rect view = ScreenRect(*area);
  const Vec2 middle = driver.Geometry().ToWindow(view.Center());
  const ColoringBoard& rules = board.Board();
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
void ShowWholePicture(Driver& driver, NumberColoring& board) {
  const Handle<CameraManager> camera = board.GetCameraManager();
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
  NumberColoring* board = OpenBoard();
  if (!board) throw DriveError("no picture is open");
  const Handle<NewWorkbook> screen = NewWorkbook::Current();
  const Handle<Node> area = screen ? screen->GetNode()->Find("board_area") : nullptr;
  if (!area) throw DriveError("the game screen has no board area");
  driver.Wheel(driver.Geometry().ToWindow(ScreenRect(*area).Center()), 1);
  driver.Wait(kLessonSettleSeconds);
  const Vec2 cell = OpenCellInView(driver, *board);
  driver.Tap(cell);
  driver.Tap(cell);
  driver.Until([] { return !LessonOnTop(); }, "the double-tap lesson closes");
  // Back to the whole picture, through the centre button, as the lesson left it zoomed in.
  driver.Until(TakesInput, "the picture takes input");
  ShowWholePicture(driver, *board);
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
  if (OpenBoard()) driver.Until(TakesInput, "the picture takes input");
}

float Percent() {
  NumberColoring* board = OpenBoard();
  return board ? board->Percent() * kFullPercent : 0;
}

// Shows the palette page of a button, turning the pages with the wheel over the palette.
void ShowPage(Driver& driver, ColorsPanel& panel, const ColorImage& button) {
  const int element = button.PageIndex() + 1;
  const Vec2 over = driver.Locate(panel.GetNode()->Path());
  for (int turns = 0; turns < kMostPopups && panel.CurrentPageIndex() != element; ++turns) {
    driver.Wheel(over, panel.CurrentPageIndex() < element ? -1.0f : 1.0f);
    driver.Wait(kPageTurnSeconds);
  }
  if (panel.CurrentPageIndex() != element) throw DriveError("the palette does not turn to page {}", element);
}

void Paint(Driver& driver, float percent) {
  NumberColoring* board = OpenBoard();
  const Handle<ColorsPanel> panel = ColorsPanel::Instance();
  if (!board || !panel) throw DriveError("no picture is open");
  ShowWholePicture(driver, *board);
  for (const Handle<ColorImage>& button : panel->AllColorImages()) {
    if (Percent() >= percent) return;
    if (!button || button->IsCompleted()) continue;
    ShowPage(driver, *panel, *button);
    driver.Tap(button->GetNode()->Path());
    const ColoringBoard& rules = board->Board();
    const Color32 colour = button->GetColor().ToBytes();
    for (int y = 0; y < rules.Height() && Percent() < percent; ++y) {
      for (int x = 0; x < rules.Width() && Percent() < percent; ++x) {
        const int index = rules.Index({x, y});
        if (rules.Pixels()[index] != colour || rules.Result()[index] == colour) continue;
        driver.Tap(CellOnWindow(driver, *board, {x, y}));
      }
    }
  }
  if (Percent() < percent) throw DriveError("painting reached only {:.1f} %", Percent());
}

[[maybe_unused]] const bool kAdded = AddCommands({
    {"open ID", "Start or continue a catalogue picture and wait until it takes input",
     [](Driver& d, Args a, auto&) { Open(d, a.Unquoted(0)); }},
    {"dismiss", "Get past the open tutorials and popups as a player would", [](Driver& d, Args, auto&) { Dismiss(d); }},
    {"paint PERCENT", "Colour the open picture up to that share, through the palette and the board",
     [](Driver& d, Args a, auto&) { Paint(d, std::min(a.Amount(0), kFullPercent)); }},
});

}  // namespace

// What the state line says of the open picture.
nlohmann::json WorkbookState() {
  nlohmann::json state;
  if (const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance(); session && session->GetImageInfo()) {
    state["picture"] = session->GetImageInfo()->Id;
    state["percent"] = Percent();
  }
  return state;
}

}  // namespace dotloom
