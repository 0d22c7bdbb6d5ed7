// The driver's commands for colouring: open a picture, get past popups, and paint through the palette and the board.
#include <nlohmann/json.hpp>

#include "drive/commands.h"
#include "drive/driver.h"
#include "engine/input/event_system.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "game/catalogue/data_manager.h"
#include "game/coloring/camera_manager.h"
#include "game/coloring/colors_panel.h"
#include "game/coloring/new_workbook.h"
#include "game/coloring/new_workbook_manager.h"
#include "game/coloring/number_coloring.h"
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
constexpr float kFullPercent = 100;
constexpr char kStartScene[] = "StartScene";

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

void Open(Driver& driver, const std::string& id) {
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

void Dismiss(Driver& driver) {
  for (int i = 0; i < kMostPopups && UIManager::Instance().GetTopPopup(); ++i) {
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

// Where a cell's middle is on the window.
Vec2 CellOnWindow(Driver& driver, NumberColoring& board, Vec2i cell) {
  const Handle<CameraManager> camera = board.GetCameraManager();
  if (!camera || !camera->MainCamera()) throw DriveError("the board has no camera");
  const Vec2 world = (board.GetPosPixel(cell.x, cell.y) + board.GetPosPixel(cell.x + 1, cell.y + 1)) / 2.0f;
  const Vec3 screen = camera->MainCamera()->WorldToScreen(Vec3(world, 0));
  return driver.Geometry().ToWindow(Vec2(screen));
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
