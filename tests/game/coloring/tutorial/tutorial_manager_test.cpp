/*
 * Checks when the zoom and booster hints of the colouring screen show and when they are stored as
 * seen. Tests raise the palette's page event and change booster modes by hand, then read the hint
 * nodes, the manager's active hint and the stored flags. Flags and booster counts that matter at
 * start must be set before Start is called.
 */
#include "game/coloring/tutorial/tutorial_manager.h"

#include <gtest/gtest.h>

#include "game/catalogue/data_manager.h"
#include "game/coloring/boosters_data.h"
#include "game/coloring/palette/colors_panel.h"
#include "game/coloring/workbook_model.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/data_folder_fixture.h"
#include "game/sdk/ab_switches.h"

namespace dotloom {
namespace {

class TutorialManagerTest : public DataFolderTest {
 protected:
  // Fresh booster data for each test, so that a count changed in one does not carry over to the
  // next.
  TutorialManagerTest() {
    WorkbookModel::Init();
    DataManager::Instance().SetBoostersData(std::make_shared<BoostersData>());
  }
  ~TutorialManagerTest() override {
    WorkbookModel::Destroy();
    DataManager::Reset();
    // The switch is a global instance that one test turns on, so it is turned off after every
    // test.
    AbColorSwitcher::Instance().SetIsEnabled(false);
  }

  // The palette is a bare component without a built screen; it serves as the source of page
  // events. It is handed to the manager before frames are stepped.
  void Start() {
    hints = Build(R"(<Node><Canvas/><Include template="coloring/tutorial_hints"/></Node>)")->Find("tutorial_hints");
    manager = hints->GetComponent<TutorialManager>();
    palette = Node::Create("palette")->AddComponent<ColorsPanel>();
    manager->SetColorsPanel(palette);
    StepFrames(3);
  }
  void OpenPage(int index) { palette->OnColorPageIndexOpened.Raise(index); }
  bool Shows(std::string_view hint) const { return hints->Find(hint)->IsActiveSelf(); }
  SpecBoostersModel& Boosters() { return WorkbookModel::Instance()->specBoostersModel; }

  Handle<Node> hints;
  Handle<TutorialManager> manager;
  Handle<ColorsPanel> palette;
};

TEST_F(TutorialManagerTest, PalettePagesSwapTheZoomAndBoosterHints) {
  Start();
  OpenPage(1);
  EXPECT_EQ(manager->ActiveTutor(), TutorType::Zoom);
  EXPECT_TRUE(Shows("zoom"));
  EXPECT_FALSE(AppData::IsShowZoomTutorial.Get());  // Without the colour switch, only zooming records it.
  // Page 0 holds the boosters, so opening it replaces the zoom hint with the booster one.
  OpenPage(0);
  EXPECT_EQ(manager->ActiveTutor(), TutorType::Boost);
  EXPECT_FALSE(Shows("zoom"));
  EXPECT_TRUE(Shows("booster_first"));
  // Leaving the booster page hides its hint but does not store it as seen.
  OpenPage(2);
  EXPECT_FALSE(Shows("booster_first"));
  EXPECT_FALSE(AppData::IsShowBoosterTutorial.Get());

  // Zooming records the zoom hint; with the bomb armed, the board's booster hand comes next.
  Boosters().SetBombMode(true);
  EXPECT_TRUE(Shows("booster"));
  OpenPage(1);
  manager->DisableZoomTutorial();
  EXPECT_TRUE(AppData::IsShowZoomTutorial.Get());
  EXPECT_FALSE(Shows("zoom"));
  // The stored flag now keeps the hint from coming back on the same page.
  OpenPage(1);
  EXPECT_FALSE(Shows("zoom"));
}

TEST_F(TutorialManagerTest, UsingABombOrLassoRecordsTheBoosterHintButTheFinderDoesNot) {
  Start();
  Boosters().SetLassoMode(true);
  EXPECT_TRUE(Shows("booster"));
  Boosters().SetLassoMode(false);
  Boosters().SetCellFinderMode(true);
  // Raised by hand to stand for a booster being used. With the finder armed it hides nothing and
  // stores nothing; with the bomb armed, further down, it stores the flag.
  Boosters().OnStateChanged.Raise(Boosters());
  EXPECT_FALSE(Shows("booster"));
  EXPECT_FALSE(AppData::IsShowBoosterTutorial.Get());
  Boosters().SetCellFinderMode(false);
  Boosters().SetBombMode(true);
  EXPECT_TRUE(Shows("booster"));
  Boosters().OnStateChanged.Raise(Boosters());
  EXPECT_TRUE(AppData::IsShowBoosterTutorial.Get());
  EXPECT_EQ(manager->ActiveTutor(), TutorType::None);
  manager->HideTutorial(TutorType::Zoom, true, false);  // Nothing shows: nothing is recorded.
  EXPECT_FALSE(AppData::IsShowZoomTutorial.Get());
}

TEST_F(TutorialManagerTest, ColourSwitchStoresTheZoomFlagOnFirstSight) {
  AbColorSwitcher::Instance().SetIsEnabled(true);
  Start();
  OpenPage(1);
  // The flag is stored while the hint is still on screen, whereas without the switch opening the
  // page leaves it unset.
  EXPECT_TRUE(AppData::IsShowZoomTutorial.Get());
  EXPECT_TRUE(Shows("zoom"));
}

TEST_F(TutorialManagerTest, PlayersWithoutBoostersAndOldUpdatersSeeNoHints) {
  // Set before Start, because the manager stores the booster hint as seen during its start when
  // there are no bombs.
  DataManager::Instance().BoostersData()->Bombs = 0;
  Start();
  EXPECT_TRUE(AppData::IsShowBoosterTutorial.Get());
  Boosters().SetBombMode(true);
  EXPECT_FALSE(Shows("booster"));

  hints->Destroy();
  StepFrames();
  AppData::UpdateTo6_1.Set(true);
  // The first half left this flag stored, so it is cleared before the second start.
  AppData::IsShowBoosterTutorial.Set(false);
  Start();
  OpenPage(1);
  manager->ShowTutorialBooster();
  EXPECT_FALSE(Shows("booster"));
  // Here the call stores nothing, unlike for a player whose zoom hint is showing.
  manager->DisableZoomTutorial();
  EXPECT_FALSE(AppData::IsShowZoomTutorial.Get());
}

}  // namespace
}  // namespace dotloom
