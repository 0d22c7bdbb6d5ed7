#include "game/ui/settings/settings_window.h"

#include "engine/audio/mixer.h"
#include "engine/native/native_bridge.h"
#include "engine/render/screen.h"
#include "engine/scene/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/app_data/app_data.h"
#include "game/data_folder_fixture.h"
#include "game/ui/settings/about_window.h"
#include "game/ui/widgets/switcher.h"
#include "game/ui/window_manager.h"

namespace dotloom {
namespace {

class SettingsWindowTest : public DataFolderTest {
 protected:
  SettingsWindowTest() {
    Screen::Set({.size = {1080, 1920}});
    Build(R"(
      <Node name="ui">
        <Canvas/>
        <Node name="popups" anchor="stretch"/>
        <WindowManager popupParent="#popups" canvas="#."/>
      </Node>)");
    Template::Load("sound/audio_manager").Instantiate();
    Mixer::Played().Add(&m_listener, [this](const AudioClip&) { ++clicks; });
    // The SDK hears of every change of the sound setting.
    NativeBridge::RegisterHandler(
        &m_listener, "com.my.CorvaLuneWrapper", "ClAdsSetSoundMuted",
        [this](const NativeArguments& arguments) {
          // The value is the reverse of the setting: sounds turned on arrive here as false, sounds
          // turned off as true.
          mutedReports.push_back(arguments.at(0).As<bool>());
          return NativeValue();
        },
        1);
    // A question of the device is answered with its first button, the one that changes nothing.
    NativeBridge::Register(
        &m_listener, "com.helpers.DialogPlugin", "ShowDialog",
        [](const std::string&, const std::string&, const std::string&, const std::string&, const std::string& listener,
           const std::string& method) { NativeBridge::SendMessage(listener, method, "1"); });
    window = UIManager::Instance().CreateNewUIElement<SettingsWindow>(UiElementType::SettingsWindow);
    StepSeconds(0.5f);
  }
  // The screen is shared by the whole process, so the size set for these tests is taken back.
  ~SettingsWindowTest() override { Screen::Set({}); }

  Handle<Node> Line(std::string_view name) const { return window->GetNode()->Find(name); }
  bool Shows(std::string_view name) const { return Line(name)->IsActiveInTree(); }
  bool SwitchOf(std::string_view line) const { return Line(line)->Find("switch")->GetComponent<Switcher>()->Value(); }
  // Through the line's button, as a tap would.
  void Click(std::string_view line) {
    // Runs the click on the component directly, so a line that is hidden or out of view does not
    // stop it; a test that cares asks Shows first.
    Line(line)->GetComponent<Button>()->Click();
    StepSeconds(0.5f);
  }

  Handle<SettingsWindow> window;
  int clicks = 0;
  std::vector<bool> mutedReports;

 private:
  Object m_listener;
};

// The name of each switch's line, the setting it shows, and what a fresh install shows.
const std::tuple<const char*, const StoredBool*, bool> kSwitches[] = {
    {"hide_completed", &AppData::HideCompleted, false},
    {"hide_3d", &AppData::Hide3D, false},
    {"hide_glitter", &AppData::HideSparkles, false},
    {"simple_swipe", &AppData::SimpleSwipeEnabled, true},
    {"vibro_right", &AppData::VibroRightEnabled, false},
    {"vibro_wrong", &AppData::VibroWrongEnabled, true},
    {"vibro_complete", &AppData::VibroCompleteEnabled, true},
    {"sounds", &AppData::SoundsEnabled, false},
    {"highlight_cells", &AppData::BulbMode, true},
    {"loupe", &AppData::LoupeEnabled, false},
    {"backup", &AppData::GPServiceEnable, false}};

// The second loop leaves out the last entry of kSwitches, so the backup must stay at the end of
// that table.
TEST_F(SettingsWindowTest, AFreshInstallShowsTheDefaultsAndEachLineTurnsItsOwnSetting) {
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->IsActiveAndEnabled());
  for (const auto& [line, setting, fresh] : kSwitches) {
    EXPECT_EQ(SwitchOf(line), fresh) << line;
    // Many lines share a default, so this pass alone would not notice two switches tied to each
    // other's settings. The clicks below do: a swapped pair would leave the clicked line's own
    // setting at its old value.
    EXPECT_EQ(setting->Get(), fresh) << line;
  }
  // The backup's sign-in turns it off again, so it is not clicked here.
  for (const auto& [line, setting, fresh] : std::span(kSwitches).first(std::size(kSwitches) - 1)) {
    if (!Shows(line)) continue;  // The haptic lines, below.
    Click(line);
    EXPECT_EQ(setting->Get(), !fresh) << line;
    EXPECT_EQ(SwitchOf(line), !fresh) << line;
  }
  EXPECT_FALSE(Shows("vibration")) << "a device that cannot vibrate has no haptic lines";
  EXPECT_FALSE(Shows("privacy_rights_line")) << "outside the EU region";
  EXPECT_TRUE(Shows("backup_card"));
}

TEST_F(SettingsWindowTest, OnlyTurningSoundsOnIsHeard) {
  // Sounds are still off here, so this change is silent.
  Click("hide_3d");
  EXPECT_EQ(clicks, 0);
  Click("sounds");
  EXPECT_EQ(clicks, 1) << "the click of the switch that turned sounds on";
  Click("sounds");
  // Turning sounds off adds no click, because the setting as it stands after the change decides:
  // heard when it has just become true, silent when it has just become false.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(mutedReports, (std::vector<bool>{false, true}));
}

TEST_F(SettingsWindowTest, ASwitchThatAnnouncesItsChangeSkipsTheRefreshThatFollowsOnce) {
  Click("simple_swipe");  // Its setter announces nothing, so the next announcement from elsewhere is skipped.
  AppData::HideCompleted.Set(true);
  StepFrames();
  // The setting is already true, but its announcement was the one skipped, so the switch still
  // shows the old value.
  EXPECT_FALSE(SwitchOf("hide_completed"));
  AppData::Hide3D.Set(true);
  StepSeconds(0.5f);
  // The skip is used up by now, so the announcement of the other setting also brings the line that
  // was passed over up to date.
  EXPECT_TRUE(SwitchOf("hide_completed"));
  EXPECT_TRUE(SwitchOf("hide_3d"));
}

TEST_F(SettingsWindowTest, ABackupWhoseSignInFailsAndIsNotRetriedGoesOff) {
  Click("backup");
  EXPECT_FALSE(AppData::GPServiceEnable.Get());
  EXPECT_FALSE(SwitchOf("backup"));
  EXPECT_FALSE(AppData::GPServiceShowPopupCheck.Get());
}

TEST_F(SettingsWindowTest, TheMessagesLineAppearsAfterTheFirstReportOfUnreadMessages) {
  window->EnableSupportNewMessages(2);
  EXPECT_TRUE(Shows("badge"));
  // A first report of 2 lights the badge, but the line stays hidden until a later report. The
  // report of 0 below then reveals the line and clears the badge, so the line depends on messages
  // having come before, not on the present count.
  EXPECT_FALSE(Shows("messages_line"));
  window->EnableSupportNewMessages(0);
  EXPECT_TRUE(Shows("messages_line"));
  EXPECT_FALSE(Shows("badge"));
  EXPECT_TRUE(SettingsWindow::IsGotSupportMessages());
}

TEST_F(SettingsWindowTest, AboutShowsTheVersionAndGoesBackOrLeavesBoth) {
  Click("about");
  const auto about = UIManager::Instance().GetUiElement<AboutWindow>();
  ASSERT_TRUE(about);
  EXPECT_EQ(about->GetNode()->Find("version")->GetComponent<Text>()->GetText(), "settings_version_with_number")
      << "without a table the key shows, which has no placeholder";
  EXPECT_TRUE(about->GetNode()->Find("privacy_rights_line")->IsActiveInTree()) << "outside the EU region";

  // The arrow refreshes the region's buttons of the page it returns to; the back key only closes the window.
  const auto stale = Line("privacy_rights_line");
  // Puts the line into a state that is wrong for this region, so a refresh leaves a trace: the
  // arrow must hide it again, while the back key further down must leave it showing.
  stale->SetActive(true);
  about->GetNode()->Find("back")->GetComponent<Button>()->Click();
  StepSeconds(0.5f);
  // A closed window may be destroyed or just switched off. The handle is tested first so that a
  // destroyed one is not dereferenced.
  EXPECT_TRUE(!about || !about->IsActiveAndEnabled());
  EXPECT_TRUE(window->IsActiveAndEnabled());
  EXPECT_FALSE(stale->IsActiveInTree());

  Click("about");
  stale->SetActive(true);
  const Handle<BaseWindow> top = UIManager::Instance().GetTopPopup();
  ASSERT_TRUE(top && top->WindowName() == "about");
  top->BackButtonClick();  // As the back key does.
  StepSeconds(0.5f);
  EXPECT_FALSE(top && top->IsActiveAndEnabled());
  EXPECT_TRUE(window->IsActiveAndEnabled());
  EXPECT_TRUE(stale->IsActiveInTree());
  // No refresh has hidden the line after the back key, so the test does it by hand before the last
  // part.
  stale->SetActive(false);

  Click("about");
  const auto again = UIManager::Instance().GetUiElement<AboutWindow>();
  ASSERT_TRUE(again);
  again->GetNode()->Find("done")->GetComponent<Button>()->Click();
  StepSeconds(0.5f);
  // Done closes this window and the settings behind it. If the window object outlives its closing,
  // it must also be left with the style that enters from the right.
  EXPECT_TRUE(!again || (!again->IsActiveAndEnabled() && again->OpenStyle() == WindowOpenStyle::FromRight));
  EXPECT_TRUE(!window || !window->IsActiveAndEnabled());
}

}  // namespace
}  // namespace dotloom
