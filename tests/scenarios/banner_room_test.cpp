// The device's bottom banner never covers what a player taps: with banner fill the menu's tabs and the whole palette
// stand above it on phones and tablets, and without fill the screens keep the whole window.
#include <gtest/gtest.h>

#include "base/files.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "game/coloring/camera_manager.h"
#include "game/coloring/session/new_workbook_manager.h"
#include "game/core/main_manager.h"
#include "scenarios/scenario_fixture.h"

namespace dotloom {
namespace {

constexpr char kPicture[] = "20261220_fox";
constexpr float kSlack = 1;  // Pixels, for rounding.

class BannerRoomScenario : public ScenarioTest {
 protected:
  Driver& Play(Vec2i size, bool fill) {
    WriteFileAtomically(m_folder.Path() / "facts.json",
                        fill ? R"({"ads": {"banner": {"fill": true}}})" : R"({"ads": {"banner": {"fill": false}}})");
    m_options.game.application.deviceFile = m_folder.Path() / "facts.json";
    m_options.game.window.size = size;
    Driver& game = Start();
    game.UntilScene(MainManager::kMenuScene);
    game.UntilShown("tab_library");
    game.Wait(1);
    return game;
  }
  static Rect On(std::string_view name) {
    const Handle<Node> node = World::Find(name);
    if (!node) throw std::runtime_error("no node " + std::string(name));
    return ScreenRect(*node);
  }
  // The top of the device's banner, in screen pixels from the bottom; 0 when none shows.
  static float BannerTop() {
    const Handle<Node> banner = World::Find("banner");
    return banner && banner->IsActiveInTree() ? ScreenRect(*banner).Max().y : 0;
  }

  // Each size in a test of its own: the screen's density is read once a run.
  void ExpectRoomAboveTheBanner(Vec2i size) {
    Driver& game = Play(size, true);
    ASSERT_GT(BannerTop(), 0) << "the banner shows in the menu";
    EXPECT_GE(On("footer").y, BannerTop() - kSlack);
    EXPECT_GT(On("top_banners").width, size.x * 0.8f) << "the top banner strip keeps its width";
    game.Tap("tab_create");  // Covered, a tab could not be tapped.

    game.Run(std::string("open ") + kPicture + "\nwait 2\ndismiss\nwait 1\n");
    ASSERT_GT(BannerTop(), 0) << "the banner shows on the game screen";
    EXPECT_GE(On("coloring_panel").y, BannerTop() - kSlack);
    const Rect board = On("board_area"), view = On("camera_space");
    EXPECT_NEAR(view.y, board.y, kSlack) << "the board's camera follows its shorter area";
    EXPECT_NEAR(view.Max().y, board.Max().y, kSlack);
    const Handle<Camera> camera = NewWorkbookManager::Instance()->GetCameraManager()->MainCamera();
    EXPECT_NEAR(camera->PixelViewport().y, board.y, kSlack)
        << "the board is drawn down to its area, not under the palette";
    game.Tap("color_8");  // The last colour, on the palette's second row.
  }
};

TEST_F(BannerRoomScenario, OnAPhoneTheTabsAndThePaletteStandAboveTheBanner) { ExpectRoomAboveTheBanner({540, 960}); }

TEST_F(BannerRoomScenario, OnATabletTheTabsAndThePaletteStandAboveTheBanner) { ExpectRoomAboveTheBanner({768, 1024}); }

TEST_F(BannerRoomScenario, WithoutABannerTheScreensReachTheBottom) {
  Driver& game = Play({540, 960}, false);
  EXPECT_EQ(BannerTop(), 0);
  EXPECT_NEAR(On("footer").y, 0, kSlack);
  game.Run(std::string("open ") + kPicture + "\nwait 2\ndismiss\nwait 1\n");
  EXPECT_NEAR(On("coloring_panel").y, 0, kSlack);
  // The phone's board camera spans 1260 of the canvas's 1920 units, as it always has.
  EXPECT_NEAR(On("camera_space").height, 960 * 1260.0f / 1920, kSlack);
}

// A tall phone's spare height goes to the board, so no dead band stands between the picture and the palette.
TEST_F(BannerRoomScenario, OnATallPhoneTheBoardReachesDownToThePalette) {
  Driver& game = Play({540, 1200}, false);
  game.Run(std::string("open ") + kPicture + "\nwait 2\ndismiss\nwait 1\n");
  const Rect view = On("camera_space"), panel = On("coloring_panel");
  EXPECT_NEAR(view.y, panel.Max().y, kSlack);
  EXPECT_GT(view.height, 960 * 1260.0f / 1920 + kSlack);
  const Handle<Camera> camera = NewWorkbookManager::Instance()->GetCameraManager()->MainCamera();
  EXPECT_NEAR(camera->PixelViewport().y, view.y, kSlack) << "the board is drawn down to the palette";
}

}  // namespace
}  // namespace dotloom
