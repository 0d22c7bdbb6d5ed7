// Colouring a 3D model: it opens from the catalogue, turns, zooms about the pointer, is coloured half way, continues
// after a restart with its preview in My works, and is finished to its reward and the win window.
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "game/voxel/camera_manager_3d.h"
#include "game/voxel/game_controller.h"
#include "scenarios/scenario_fixture.h"

namespace dotloom {
namespace {

constexpr char kModel[] = "20261213_pig_3d";

class ModelTest : public ScenarioTest {
 protected:
  nlohmann::json State() { return Game().State(); }
};

TEST_F(ModelTest, AModelTurnsZoomsIsColouredHalfWayContinuesAfterARestartAndIsFinished) {
  Start().Run(fmt::format("open {}\ndismiss\n", kModel));
  EXPECT_EQ(State().value("scene", ""), "GameScene");
  const Handle<Camera> camera = CameraManager3D::Instance()->MainCamera();
  const Quat start = camera->GetNode()->Rotation();
  // A drag from the view's corner, away from the model, turns it.
  Game().Run("drag 40 640 200 640 0.3\n");
  EXPECT_GT(glm::angle(camera->GetNode()->Rotation() * glm::inverse(start)), 0.1f);
  const float size = camera->OrthographicSize();
  Game().Run("wheel 270 400 3\n");
  EXPECT_LT(camera->OrthographicSize(), size);

  Game().Run("paint 50\nback\nuntil scene MenuScene\n");
  EXPECT_EQ(State().value("works_in_progress", 0), 1);
  Close();

  Start().Run(fmt::format("open {}\ndismiss\n", kModel));
  EXPECT_GE(State().value("percent", 0.0), 50);
  const Handle<GameController> game = GameController::Instance();
  const int coins = State().value("coins", 0);
  Game().Run("paint 100\nuntil shown claim\n");
  EXPECT_EQ(game->colorsCounter, game->MaxVoxCount);
  EXPECT_GT(State().value("coins", 0), coins);
  EXPECT_THAT(State().value("popups", std::vector<std::string>{}), testing::Contains("win_screen"));
  EXPECT_EQ(State().value("works_completed", 0), 1);
}

// Leaving the win window of a model saves on leaving, which also writes the index that the cloud copy follows.
TEST_F(ModelTest, LeavingAModelsWinWindowWithANewFilterWritesTheIndexForTheCloud) {
  Start().Run(fmt::format("open {}\ndismiss\npaint 100\nuntil shown claim\ntap claim\nuntil gone claim\n", kModel));
  Game().Run("tap actions/filters\nuntil shown ok\ntap ok\nwait 1\n");
  const std::filesystem::path index = m_options.game.application.dataFolder / "Saves" / "cloudInfo.swl";
  ASSERT_TRUE(std::filesystem::remove(index));
  Game().Run("tap header/back\nuntil scene MenuScene\n");
  EXPECT_TRUE(std::filesystem::exists(index));
}

}  // namespace
}  // namespace dotloom
