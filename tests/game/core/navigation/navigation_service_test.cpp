// Navigation between scene roots, the back key's order, and the single-instance base.
#include "game/core/navigation/navigation_service.h"

#include <gmock/gmock.h>

#include "engine/assets/asset_source.h"
#include "engine/assets/embedded_files.h"
#include "engine/input/input.h"
#include "engine/ui/canvas_group.h"
#include "game/core/navigation/back_button_manager.h"
#include "game/core/navigation/base_scene.h"
#include "game/core/quoll_helper.h"
#include "game/menu/main_menu.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

using testing::ElementsAre;

class NavigationTest : public WorldTest {
 protected:
  NavigationTest() {
    EmbeddedFiles::SetSource(std::make_shared<MemorySource>(MemorySource{
        {"scenes/Menu.xml", R"(<Scene><Node name="root"><MenuScene/></Node></Scene>)"},
        {"scenes/Workbook.xml", R"(<Scene><Node name="root"><WorkbookScene/></Node></Scene>)"},
        {"scenes/Plain.xml", R"(<Scene><Node name="plain"/></Scene>)"},
    }));
    NavigationService::Reset();
  }
  ~NavigationTest() override {
    NavigationService::Reset();
    EmbeddedFiles::SetSource(m_embedded);
  }

  static void Load(const std::string& scene) {
    World::LoadScene(scene);
    StepFrames(2);
  }
  static void PressBack() {
    Input::Push(Keystroke{.key = Key::Back});
    StepFrames();
  }

 private:
  std::shared_ptr<const AssetSource> m_embedded = EmbeddedFiles::Source();
};

TEST_F(NavigationTest, ALiveRootIsToldFirstAndTheNextRootGetsTheArguments) {
  Load("Workbook");
  EXPECT_EQ(NavigationService::CurrentSceneType(), SceneType::Workbook);
  MainMenu::LastPage = MainMenuPage::Library;

  // Back on the picture: the root stops hearing the key and navigates to the menu's arguments.
  int backs = 0;
  BackButtonManager::Instance()->BackButtonAction.Add(Owner::Forever(), [&backs] { ++backs; });
  auto args = std::make_shared<WorkbookNavigationArgs>(nullptr, MainMenuPage::Daily);
  args->SceneName = "Menu";
  NavigationService::Navigate(args, true);
  // Had the workbook root kept its handler, it would have navigated to the menu's arguments.
  BackButtonManager::Instance()->OnPopupBackButtonAction();
  EXPECT_EQ(backs, 1);
  EXPECT_EQ(NavigationService::LastArgs(), args);
  StepFrames(3);
  EXPECT_EQ(World::ActiveSceneName(), "Menu");
  EXPECT_EQ(NavigationService::CurrentSceneType(), SceneType::Menu);
  EXPECT_EQ(NavigationService::LastArgs(), args);

  // A direct load replaces the root without a new one: nothing is registered until one starts.
  World::LoadScene("Plain");
  StepFrames();
  EXPECT_EQ(NavigationService::CurrentSceneType(), SceneType::Undefined);
  // A root that starts later still hears the older arguments, and the workbook takes a picture's page from them.
  Load("Workbook");
  EXPECT_EQ(MainMenu::LastPage, MainMenuPage::Daily);
}

TEST_F(NavigationTest, TheBackKeyRunsEveryHandlerInOrderUnlessPaused) {
  Load("Plain");
  std::vector<int> heard;
  const Handle<BackButtonManager> back = BackButtonManager::Instance();
  back->BackButtonAction.Add(Owner::Forever(), [&heard] { heard.push_back(1); });
  back->BackButtonAction.Add(Owner::Forever(), [&heard] { heard.push_back(2); });
  PressBack();
  EXPECT_THAT(heard, ElementsAre(1, 2));

  back->SetPause(true);
  PressBack();
  EXPECT_THAT(heard, ElementsAre(1, 2));
  StepFrames();  // No key, no call.
  EXPECT_THAT(heard, ElementsAre(1, 2));
}

TEST_F(NavigationTest, ASingleInstanceDestroysASecondAndIsMadeAfreshAfterALoad) {
  Load("Plain");
  const Handle<QuollHelper> first = QuollHelper::Instance();
  EXPECT_EQ(first->GetNode()->Name(), "Singleton: dotloom::QuollHelper");
  const Handle<Node> second = Node::Create("second");
  second->AddComponent<QuollHelper>();
  StepFrames();
  EXPECT_FALSE(second);
  EXPECT_EQ(QuollHelper::Instance(), first);
  EXPECT_EQ(first->GetOrCreateComponent<BackButtonManager>(), first->GetOrCreateComponent<BackButtonManager>());
  EXPECT_EQ(QuollHelper::FindOrCreate<QuollHelper>(), first);
  // A component that no scene holds yet comes on a node of the name asked for, and is found from then on.
  const Handle<CanvasGroup> made = QuollHelper::FindOrCreate<CanvasGroup>("made");
  EXPECT_EQ(made->GetNode()->Name(), "made");
  EXPECT_EQ(QuollHelper::FindOrCreate<CanvasGroup>(), made);

  Load("Plain");
  EXPECT_FALSE(first);
  const Handle<QuollHelper> fresh = QuollHelper::Instance();
  EXPECT_TRUE(fresh);
  EXPECT_EQ(fresh->GetNode()->Name(), "Singleton: dotloom::QuollHelper");
}

}  // namespace
}  // namespace dotloom
