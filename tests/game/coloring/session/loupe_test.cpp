#include "game/coloring/session/loupe.h"

#include <gmock/gmock.h>

#include "engine/ui/canvas.h"
#include "game/coloring/game_screen_canvas.h"
#include "game/data_folder_fixture.h"

namespace dotloom {
namespace {

class LoupeTest : public DataFolderTest {};

// Where the magnifier goes for a finger at a point of the canvas, in canvas units from its centre.
TEST_F(LoupeTest, TheMagnifierSitsAboveTheFingerAndKeepsTheFingersCellOnTheScreen) {
  const Handle<Node> root = Build(kGameScreenInCanvas);
  StepFrames(2);
  const Handle<Loupe> loupe = root->Find("ui/workbook/loupe")->GetComponent<Loupe>();
  const float k = root->GetComponent<Canvas>()->ScaleFactor();
  const Vec2 canvas = root->Size(), own = loupe->GetNode()->Size();
  const float boardTop = canvas.y / 2 - root->Find("ui/workbook/top_panel")->Size().y;
  const auto place = [&](Vec2 finger) {
    loupe->UpdatePosition((finger + canvas / 2.0f) * k, {0, 0});
    return Vec2(loupe->GetNode()->LocalPosition());
  };

  EXPECT_EQ(place({-100, 0}), Vec2(-100, own.y / 2)) << "over the finger";
  // At the top of the board the cell under the finger still shows, a third of the magnifier below the screen's top.
  EXPECT_NEAR(place({0, boardTop - 10}).y, canvas.y / 2 - own.y / 3, 0.01f);
  // At the sides a quarter of it may leave the screen.
  EXPECT_NEAR(place({canvas.x / 2 - 5, 0}).x, canvas.x / 2 - own.x / 4, 0.01f);
  EXPECT_NEAR(place({-canvas.x / 2 + 5, 0}).x, -canvas.x / 2 + own.x / 4, 0.01f);
}

}  // namespace
}  // namespace dotloom
