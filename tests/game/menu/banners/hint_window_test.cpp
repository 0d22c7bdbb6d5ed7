#include "game/menu/banners/hint_window.h"

#include "engine/render/screen.h"
#include "engine/scene/templates.h"
#include "game/core/app_data/app_data.h"
#include "game/data_folder_fixture.h"

namespace dotloom {
namespace {

class HintWindowTest : public DataFolderTest {
 protected:
  HintWindowTest() {
    Screen::Set({.size = {1080, 1920}});
    const Handle<Node> canvas = Build("<Node><Canvas/></Node>");
    m_node = Template::Load("menu/banners/hint_window").Instantiate(canvas);
    StepFrames();
    m_window = m_node->GetComponentInChildren<HintWindow>();
  }
  ~HintWindowTest() override { Screen::Set({}); }

  Vec3 At(const char* path) const { return m_node->Find(path)->Position(); }

  Handle<Node> m_node;
  Handle<HintWindow> m_window;
};

TEST_F(HintWindowTest, ATapWhileThePiecesMoveIsIgnoredAndThePiecesEndAtTheirAnchors) {
  ASSERT_TRUE(m_window);
  ASSERT_FALSE(AppData::HideCompleted.Get());
  m_window->OnClickSwitcher();
  m_window->OnClickSwitcher();  // Falls inside the movement.
  EXPECT_TRUE(AppData::HideCompleted.Get());
  for (int frame = 0; frame < 120 && m_window->IsMoving(); ++frame) StepFrames();
  EXPECT_FALSE(m_window->IsMoving());
  StepFrames(60);
  const std::pair<const char*, const char*> ends[] = {{"box/content/mosaic/top_done", "box/content/mosaic/top_top"},
                                                      {"box/content/mosaic/top_next", "box/content/mosaic/top"}};
  for (const auto& [piece, anchor] : ends) {
    const Vec3 offset = At(piece) - At(anchor);
    EXPECT_NEAR(glm::length(offset), 0, 0.01) << piece;
  }
  m_window->OnClickSwitcher();
  EXPECT_FALSE(AppData::HideCompleted.Get());
}

}  // namespace
}  // namespace dotloom

namespace dotloom {
namespace {

// Pieces that already stand at their targets end their moves at the first step, and the switch is free again.
TEST_F(HintWindowTest, PiecesAlreadyAtTheirTargetsFreeTheSwitchAtTheFirstStep) {
  ASSERT_TRUE(m_window);
  const Handle<Node> mosaic = m_node->Find("box/content/mosaic");
  ASSERT_TRUE(mosaic);
  for (const Handle<Node>& child : mosaic->Children()) child->SetPosition(mosaic->Position());
  m_window->OnClickSwitcher();
  ASSERT_TRUE(m_window->IsMoving());
  StepFrames();
  EXPECT_FALSE(m_window->IsMoving());
}

}  // namespace
}  // namespace dotloom

namespace dotloom {
namespace {

// The window opens on the mosaic that its switch's moves end on: the finished pieces in their places while finished
// pictures are shown, the next pieces while they are hidden.
TEST_F(HintWindowTest, TheMosaicOpensAsTheSwitchsMovesLeaveIt) {
  for (const bool hiding : {false, true}) {
    AppData::HideCompleted.Set(hiding);
    const Handle<Node> node = Template::Load("menu/banners/hint_window").Instantiate(m_node->Parent());
    StepFrames();
    const auto at = [&](const char* path) { return node->Find(std::string("box/content/mosaic/") + path)->Position(); };
    const char* top = hiding ? "top_next" : "top_done";
    const char* bottom = hiding ? "bottom_next" : "bottom_done";
    EXPECT_NEAR(glm::length(at(top) - at("top")), 0, 0.01) << hiding;
    EXPECT_NEAR(glm::length(at(bottom) - at("bottom")), 0, 0.01) << hiding;
  }
}

}  // namespace
}  // namespace dotloom
