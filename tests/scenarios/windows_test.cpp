// Windows in the running game: popups that wait behind an open window, the back key, and the sheets of a picture.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "engine/input/input.h"
#include "engine/render/texture.h"
#include "engine/scene/fields.h"
#include "engine/ui/button.h"
#include "engine/ui/raw_image.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/window_manager.h"
#include "game/ui/windows/action_sheet_popup.h"
#include "game/ui/windows/toasts.h"
#include "scenario_fixture.h"
#include "support/overlay_source.h"

namespace dotloom {
namespace {

using testing::ElementsAre;

// Stands in for a window whose screen the game does not ship yet.
class StandInWindow : public WindowPopup {
 public:
  std::string WindowName() const override { return m_name; }
  // Reads the name attribute that StandIn writes on the component, which WindowName() then
  // answers. The base call comes along because the same tag also carries openStyle and
  // contentContainer, which are not described here.
  void Describe(Fields& fields) override {
    WindowPopup::Describe(fields);
    fields("name", m_name);
  }

 private:
  std::string m_name;
};
DOTLOOM_COMPONENT(StandInWindow)

// Hands the back key to the top window, as the scenes' back-key handling does.
class BackToTopWindow final : public Component {
  void OnUpdate() override {
    if (!Input::BackPressed()) return;
    // One press reaches one window, and with no window open it does nothing.
    if (const Handle<BaseWindow> top = UIManager::Instance().GetTopPopup()) top->BackButtonClick();
  }
};
DOTLOOM_COMPONENT(BackToTopWindow)

// A layer of windows over the showcase, on a canvas of its own.
constexpr std::string_view kWindowLayer = R"(
  <Node name="windows">
    <Canvas sortingOrder="10"/>
    <Node name="scene_windows" anchor="stretch"/>
    <Node name="popups" anchor="stretch">
      <Include template="ui/hint_toast"/>
    </Node>
    <WindowManager uiParent="#scene_windows" popupParent="#popups" canvas="#."/>
    <BackToTopWindow/>
  </Node>)";

class WindowsScenarioTest : public ScenarioTest {
 protected:
  WindowsScenarioTest() {
    for (const auto& [path, title] : {std::pair{"settings_window", "Settings"},
                                      {"recovery_popup", "Your pictures are back"},
                                      {"recovery_interrupted_popup", "Some pictures are still on their way"}}) {
      // The recovery popups serve as plain queued popups here, so theirs, which run a recovery, are stood in for too.
      const bool standIn = !Template::Exists(path) || std::string_view(path).starts_with("recovery");
      // Settings is stood in for only while no shipped template exists; the two recovery popups
      // always are.
      if (standIn) m_files->Add(fmt::format("templates/{}.xml", path), StandIn(path, title));
    }
    EmbeddedFiles::SetSource(m_files);
    Start("Showcase").UntilShown("fox");
    LocalizationManager::Instance().Init();
    Template::Parse(kWindowLayer).Instantiate();
    // The layer gets a frame to come up before its manager is fetched.
    Game().Step();
    manager = WindowManager::Instance();
  }
  ~WindowsScenarioTest() override {
    Close();
    LocalizationManager::Instance().DebugInit("");
    EmbeddedFiles::SetSource(m_shipped);
  }

  // The name goes both on the included popup and on its component, so a window made from
  // "recovery_popup" reports just that as its WindowName().
  static std::string StandIn(std::string_view name, std::string_view title) {
    return fmt::format(R"(
      <Include template="ui/popup" name="{0}" title="{1}">
        <StandInWindow name="{0}" openStyle="FadeScale" contentContainer="#box"/>
      </Include>)",
                       name, title);
  }
  std::vector<std::string> Popups() { return Game().State()["popups"].get<std::vector<std::string>>(); }
  // Records the window's name when the popup opens, not when it is queued, so `opened` holds the
  // order of opening. The callback keeps a pointer to the fixture, which outlives the game because
  // the destructor closes it first.
  void Enqueue(UiElementType type) {
    manager->EnqueuePopup<BaseWindow>(type,
                                      [this](Handle<BaseWindow> popup) { opened.push_back(popup->WindowName()); });
  }

  Handle<WindowManager> manager;
  std::vector<std::string> opened;

 private:
  // Taken before the constructor's body installs the overlay, and declared before m_files, which
  // is built from it.
  std::shared_ptr<const AssetSource> m_shipped = EmbeddedFiles::Source();
  std::shared_ptr<OverlaySource> m_files = std::make_shared<OverlaySource>(m_shipped);
};

TEST_F(WindowsScenarioTest, PopupsQueuedBehindSettingsOpenOneAtATimeAndEscapeClosesOnlyTheTop) {
  // Opened with an empty callback, so settings never appears in `opened`.
  manager->EnqueuePopup<BaseWindow>(UiElementType::SettingsWindow, {});
  Game().Wait(1);
  const std::string settings = Popups().at(0);
  Enqueue(UiElementType::RecoveryPopup);
  Enqueue(UiElementType::RecoveryInterruptedPopup);
  Game().Wait(1);
  EXPECT_THAT(Popups(), ElementsAre(settings)) << "the queued popups wait";
  EXPECT_TRUE(opened.empty());

  // Closing settings frees the place for the first in the queue, while the second still waits.
  Game().Back();
  Game().Wait(1);
  EXPECT_THAT(opened, ElementsAre("recovery_popup"));
  EXPECT_THAT(Popups(), ElementsAre("recovery_popup")) << "one at a time";
  Game().Shot(m_folder.Path() / "first.png");

  Game().Back();
  Game().Wait(1);
  EXPECT_THAT(opened, ElementsAre("recovery_popup", "recovery_interrupted_popup"));
  EXPECT_THAT(Popups(), ElementsAre("recovery_interrupted_popup"));

  Game().Back();
  Game().Wait(1);
  EXPECT_THAT(Popups(), ElementsAre());
  // Popups() lists what is open; this also rules out one still waiting in the queue.
  EXPECT_FALSE(manager->AnyPopupShownOrQueued());
  EXPECT_TRUE(Game().IsShown("fox")) << "the back key went no further than the windows";
}

TEST_F(WindowsScenarioTest, ThePlayerPicksAChoiceOfTheSheet) {
  // Keeps every answer, so that a callback run twice would fail the check as surely as one never
  // run.
  std::vector<ActionSheetResult> results;
  const Handle<ImageActionSheetPopup> sheet =
      UIManager::Instance().CreateNewUIElement<ImageActionSheetPopup>(UiElementType::ImageActionSheetPopup);
  ASSERT_TRUE(sheet);
  // The sheet needs a picture to show, so it borrows the texture the showcase's fox already
  // displays.
  sheet->Init(
      {.Texture = World::Find("fox/picture")->GetComponent<RawImage>()->GetTexture()},
      [&](ActionSheetResult result) { results.push_back(result); }, ActionSheetPopup::Mode::Default);
  Game().Wait(0.5f);
  EXPECT_THAT(Popups(), ElementsAre("ActionSheet"));
  Game().Shot(m_folder.Path() / "sheet.png");

  // The quotes pick the button by its text instead of by a node name. The choice both reports
  // Restart and closes the sheet, with no back key.
  Game().Tap("\"Start over\"");
  Game().Wait(0.5f);
  EXPECT_THAT(results, ElementsAre(ActionSheetResult::Restart));
  EXPECT_THAT(Popups(), ElementsAre());
  EXPECT_FALSE(Game().IsShown("image_action_sheet"));
}

TEST_F(WindowsScenarioTest, ToastsComeAndGoByThemselves) {
  ASSERT_TRUE(manager->ShowToast("Finished pictures are hidden"));
  manager->ShowPolyToast("Saved to your pictures");
  Game().Wait(1);
  EXPECT_TRUE(Game().IsShown("\"Saved to your pictures\""));
  EXPECT_TRUE(Game().IsShown("\"Finished pictures are hidden\""));
  Game().Shot(m_folder.Path() / "toasts.png");
  // Seven seconds after showing, with no tap or key in between, both toasts must have left on
  // their own.
  Game().Wait(6);
  // This toast's node must be gone from the world, while the other need only be out of sight.
  EXPECT_EQ(World::Find("poly_toast"), nullptr);
  EXPECT_FALSE(Game().IsShown("\"Finished pictures are hidden\""));
  EXPECT_THAT(Popups(), ElementsAre()) << "toasts are not windows";
}

}  // namespace
}  // namespace dotloom
