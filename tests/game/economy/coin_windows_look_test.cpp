/*
 * Loads coin windows from their templates onto one shared canvas and compares the screen
 * rectangles of their labels and buttons. Open creates a window; Look opens it, lets thirty frames
 * pass, measures it and destroys it before the next one comes. The two unlocking windows are given
 * their data between those calls, while the rest go straight from Open to Look.
 */
#include <gmock/gmock.h>

#include "base/files.h"
#include "engine/assets/image_codec.h"
#include "engine/platform/application.h"
#include "engine/render/texture.h"
#include "engine/scene/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/analytics_stand_in.h"
#include "game/catalogue/records/image_info.h"
#include "game/core/app_data/app_data.h"
#include "game/economy/coins_manager.h"
#include "game/economy/unlocking_controller_window.h"
#include "game/economy/unlocking_sub_window.h"
#include "game/ui/windows/base_window.h"
#include "support/gl_fixture.h"
#include "support/temp_folder.h"

namespace dotloom {
namespace {

// Each coin window as a player first sees it: every label inside its box and no control over another. With
// DOTLOOM_SHOTS naming a folder, the frames are kept there as pictures.
class CoinWindowsLookTest : public GlTest {
 protected:
  CoinWindowsLookTest() {
    // Members are built before this body runs, so folder already exists here. The coin singletons
    // are reset before Initialization so that nothing from an earlier test reaches this one.
    Application::Configure({.dataFolder = folder.Path()});
    AbCoins::ResetForTest();
    CoinsManager::Instance().ResetForTest();
    CoinsManager::Instance().Initialization();
    canvas = Build(R"(<Node name="root"><Canvas/><Image color="$page"/></Node>)");
  }
  ~CoinWindowsLookTest() override {
    // The managers outlive the test, so their state is cleared here for whichever test runs next
    // in the process.
    CoinsManager::Instance().ResetForTest();
    AbCoins::ResetForTest();
    AppData::Reset();
    Application::Configure({});
  }
  Handle<Node> Open(const std::string& name) {
    const Handle<Node> node = Template::Load(name).Instantiate(canvas);
    StepFrames();
    return node;
  }
  // Destroys the window it is given, so the caller's handle is of no use afterwards.
  void Look(const Handle<Node>& window, const std::string& name) {
    window->GetComponent<BaseWindow>()->FastOpen(false);
    StepFrames(30);
    const Bitmap picture = Shoot();
    // Written before the checks, so a layout that fails them still leaves its picture, for example
    // unlock_coins.png.
    if (const char* dir = std::getenv("DOTLOOM_SHOTS")) {
      WriteFileAtomically(std::filesystem::path(dir) / (name + ".png"), EncodePng(picture));
    }
    const Handle<Node> box = window->Find("box");
    // A window without a node named "box" is measured against its own root.
    const Rect frame = ScreenRect(*(box ? box : window));
    std::vector<Rect> buttons;
    for (const Handle<Text>& label : window->GetComponentsInChildren<Text>()) {
      // An empty label draws nothing, so where its rectangle lies does not matter.
      if (label->GetText().empty()) continue;
      const Rect rect = ScreenRect(*label->GetNode());
      // Two opposite corners inside the frame are enough for an upright rectangle.
      EXPECT_TRUE(frame.Contains(rect.Min()) && frame.Contains(rect.Max())) << name << ": " << label->GetText();
    }
    for (const Handle<Button>& button : window->GetComponentsInChildren<Button>()) {
      // The close button is neither compared nor remembered, so it may lie over another control.
      if (button->GetNode()->Name() == "close") continue;
      const Rect rect = ScreenRect(*button->GetNode());
      // Each button meets only those found before it, which covers each pair once: three buttons
      // make three comparisons.
      for (const Rect& other : buttons) EXPECT_FALSE(rect.Overlaps(other)) << name << ": " << button->GetNode()->Name();
      buttons.push_back(rect);
    }
    window->Destroy();
    StepFrames();
  }

  TempFolder folder;
  AnalyticsStandIn sentAnalytics;
  Handle<Node> canvas;
};

TEST_F(CoinWindowsLookTest, LabelsStayInsideTheirBoxesAndButtonsApart) {
  const Handle<Node> unlock = Open("unlocking_window");
  auto picture = std::make_shared<ImageInfo>();
  picture->Id = "p";
  unlock->GetComponent<UnlockingControllerWindow>()->Init(picture, "library", 0, nullptr);
  unlock->Find("box/image")->SetActive(false);
  const auto coins = unlock->GetComponentInChildren<UnlockingSubWindowCoins>(true);
  coins->GetNode()->SetActive(true);
  coins->Init(picture);
  // The texture is made here and handed over directly, so the test supplies no image file.
  coins->OnTexture(Texture::Create(60, 60));
  Look(unlock, "unlock_coins");

  const Handle<Node> booster = Open("unlocking_window");
  booster->GetComponent<UnlockingControllerWindow>()->Init([](bool, int, const std::string&) {},
                                                           UnlockingWindowMode::CellFinder);
  Look(booster, "unlock_booster");

  // Each name serves twice, as the template to load and as the name of the saved picture.
  for (const char* name : {"meta_coins_winscreen", "coins_winscreen_auto", "coins_reward_start", "coins_tip_at_start",
                           "coins_tutorial", "unlock_bonus_window", "promo_boost_window"}) {
    Look(Open(name), name);
  }
}

}  // namespace
}  // namespace dotloom
