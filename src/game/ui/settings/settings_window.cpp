/*
 * Shows the player's stored settings as switches and leads to help, tutorials, documents, the
 * about page and cloud backup. A static table ties each switch to its stored value, its command
 * and its analytics name, and both the refresh and the toggle work from it. A change announced by
 * AppData refreshes the switches, unless this window caused it and has marked it to be skipped.
 * Turning backup on may start a sign-in, whose failure dialog either tries again or turns the
 * setting off. Listeners on shared services are added during start-up and removed on destruction.
 */
#include "game/ui/settings/settings_window.h"

#include "engine/platform/application.h"
#include "engine/scene/fields.h"
#include "engine/tasks/waits.h"
#include "engine/ui/scroll_rect.h"
#include "game/coloring/tutorial/tutorial_window.h"
#include "game/core/app_data/app_data.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/core/app_data/player_prefs_wrapper.h"
#include "game/core/app_paths_config.h"
#include "game/core/exception_handler.h"
#include "game/core/internet_reachability_controller.h"
#include "game/debug/debug_controller.h"
#include "game/saves/cloud_manager.h"
#include "game/sdk/ab_switches.h"
#include "game/sdk/consent_manager.h"
#include "game/sdk/corva_lune_plugin_wrapper.h"
#include "game/sdk/tern_app_controller.h"
#include "game/services/analytics_manager.h"
#include "game/services/dialog_tool_wrapper.h"
#include "game/services/notifications_and_deep_links_receiver.h"
#include "game/services/share_wrapper.h"
#include "game/services/system_tools_wrapper.h"
#include "game/services/vibro_wrapper.h"
#include "game/services/zen_desk_manager.h"
#include "game/ui/settings/about_window.h"
#include "game/ui/settings/audio_manager.h"
#include "game/ui/widgets/switcher.h"
#include "game/ui/widgets/tap_detectors.h"
#include "game/ui/window_manager.h"
#include "game/ui/windows/ui_manager.h"
#include "game/ui/windows/window_popup.h"

namespace dotloom {
namespace {

constexpr float kScrolledBelowHeader = 400;  // Where the content has slid under the status bar.
constexpr int kStatusBarLight = 1;
constexpr int kStatusBarDark = 4;
// Devices below this level write to support by mail: 19 gets the mail, 20 the support desk.
constexpr int kFirstApiLevelWithSupportDesk = 20;
constexpr float kSignInDelay = 0.15f;
constexpr char kGotSupportMessagesKey[] = "isGotSupportMessages";
constexpr char kDebugBonusLink[] = "zeraduv://bonus?pack=pack_music";

// Can be null, so callers test it and treat its absence as outside the EU or as nothing to show.
TernAppController* Tern() { return CorvaLunePluginWrapper::Instance().AppController(); }

void Click() {
  // Without an audio manager the click is silent.
  if (const auto audio = AudioManager::Instance()) audio->PlayClick();
}

void Report(const std::string& action) { AnalyticsManager::Instance().SettingAction(action); }

const char* OnOff(bool on) { return on ? "on" : "off"; }

}  // namespace

// One switch, the setting it stands for, and what a click reports.
struct SettingsWindow::SwitchRow {
  const char* command;  // The name of its line's node.
  // A pointer to a member, not to a switch: the table is shared, and the switch is found through
  // the window at hand.
  Handle<Switcher> SettingsWindow::* switcher;
  // The address also identifies the row, as the checks for the backup and sound settings show.
  const StoredBool* setting;
  bool skipsNextRefresh;  // Its setter may announce the change, which must not move the switch a second time.
  const char* action;     // Followed by "on" or "off".
  void (SettingsWindow::*handler)();
};

// The backup switch comes last, since creation leaves it out.
const SettingsWindow::SwitchRow SettingsWindow::kSwitchRows[] = {
    {"hide_completed", &SettingsWindow::m_showCompletedSwitcher, &AppData::HideCompleted, true, "hide_colored_",
     &SettingsWindow::ShowCompletedButtonClick},
    {"hide_3d", &SettingsWindow::m_show3DSwitcher, &AppData::Hide3D, true, "hide_3d_",
     &SettingsWindow::Show3DButtonClick},
    {"hide_glitter", &SettingsWindow::m_showSparkles, &AppData::HideSparkles, true, "hide_sparkles_",
     &SettingsWindow::ShowSparklesButtonClick},
    {"simple_swipe", &SettingsWindow::m_simpleSwpieSwitch, &AppData::SimpleSwipeEnabled, true, "simple_swipe_",
     &SettingsWindow::LongtapCorrectButtonClick},
    {"vibro_right", &SettingsWindow::m_vibroRightSwitcher, &AppData::VibroRightEnabled, false, "haptic_coloring_",
     &SettingsWindow::VibroRightButtonClick},
    {"vibro_wrong", &SettingsWindow::m_vibroWrongSwitcher, &AppData::VibroWrongEnabled, false, "haptic_mistake_",
     &SettingsWindow::VibroWrongButtonClick},
    {"vibro_complete", &SettingsWindow::m_vibroCompleteSwitcher, &AppData::VibroCompleteEnabled, false, "haptic_color_",
     &SettingsWindow::VibroCompleteButtonClick},
    {"sounds", &SettingsWindow::m_soundsSwitcher, &AppData::SoundsEnabled, false, "sound_effects_",
     &SettingsWindow::SoundButtonClick},
    {"highlight_cells", &SettingsWindow::m_highlightCellsSwitcher, &AppData::BulbMode, false, "cells_selection_",
     &SettingsWindow::HighlightCellsClick},
    {"loupe", &SettingsWindow::m_loupeSwitcher, &AppData::LoupeEnabled, false, "mGlass_", &SettingsWindow::LoupeClick},
    {"backup", &SettingsWindow::m_saveGPSwitcher, &AppData::GPServiceEnable, false, "backup_",
     &SettingsWindow::GPServiceButtonClick},
};

// The order of the rows above is part of the code. The click handlers pick rows by number and the
// backup handler takes the last, so a new row means renumbering the handlers after it and must
// stand before the backup.
DOTLOOM_COMPONENT(SettingsWindow)

void SettingsWindow::Describe(Fields& fields) {
  BaseWindow::Describe(fields);
  fields("showCompletedSwitcher", m_showCompletedSwitcher)("show3DSwitcher", m_show3DSwitcher);
  fields("showSparkles", m_showSparkles)("simpleSwpieSwitch", m_simpleSwpieSwitch);
  fields("vibroRightSwitcher", m_vibroRightSwitcher)("vibroWrongSwitcher", m_vibroWrongSwitcher);
  fields("vibroCompleteSwitcher", m_vibroCompleteSwitcher)("soundsSwitcher", m_soundsSwitcher);
  fields("highlightCellsSwitcher", m_highlightCellsSwitcher)("loupeSwitcher", m_loupeSwitcher);
  fields("saveGPSwitcher", m_saveGPSwitcher)("vibroParts", m_vibroParts)("vibroWrong", _vibroWrong);
  fields("saveGPService", m_saveGPService)("saveGPSeporator", m_saveGPSeporator);
  fields("saveIOSSeporator", m_saveIOSSeporator)("newMessages", m_newMessages);
  fields("newMessagesBadge", m_newMessagesBadge)("privacyPreferencesButton", m_privacyPreferencesButton);
  fields("privacyRightsButton", m_privacyRightsButton)("supportButton", m_supportButton);
  fields("scroll", scroll)("scrollTransform", scrollTransform)("debugButtons", m_debugButtons);
}

// ---- Life cycle

void SettingsWindow::PreInit() {
  // From here on a change of a setting made elsewhere also reaches the switches, as long as the
  // window is active.
  AppData::ChangePopupState().Add(this, &SettingsWindow::UpdateSettings);
  // The backup switch is filled in later, by the refresh that runs when the window is enabled.
  ShowStoredValues(/*withBackup=*/false);
  ShowVibrationRows();
  m_saveGPService->SetActive(true);
  m_saveGPSeporator->SetActive(true);
  // This separator is optional in the layout, unlike the two nodes above it.
  if (m_saveIOSSeporator) m_saveIOSSeporator->SetActive(false);
  CorvaLunePluginWrapper::Instance().OrrinFocusChanged.Add(this, [this](bool focused) {
    // The consent module may have changed the region's answer while it was in front.
    if (focused) SetupRegionDependentButtons();
  });
  DebugController::Instance()->OnEnableLogView.Add(this, [](bool) {});
  if (m_supportButton) m_supportButton->onLongTap.Add(this, &SettingsWindow::SupportButtonLongtap);
  DebugInitOnce();
}

void SettingsWindow::InitUIHandlers() {
  BaseWindow::InitUIHandlers();
  const auto add = [this](const char* name, void (SettingsWindow::*handler)()) {
    Commands[name] = std::make_shared<SimpleActionClickCommand>(Bind(this, handler));
  };
  // The table gives the switches their commands, so a new row needs no line here.
  for (const SwitchRow& row : kSwitchRows) add(row.command, row.handler);
  add("tutorial", &SettingsWindow::TutorialButtonClick);
  add("tutorial_3d", &SettingsWindow::Tutorial3DButtonClick);
  add("help", &SettingsWindow::SupportButtonClick);
  // The line of the player's own support messages, which appears once support has answered.
  add("messages", &SettingsWindow::OpenZendeskMessages);
  add("share_app", &SettingsWindow::ShareAppButtonClick);
  add("rate_us", &SettingsWindow::RateUsButtonClick);
  add("more_apps", &SettingsWindow::MoreAppsButtonClick);
  add("terms", &SettingsWindow::TermsButtonClick);
  add("privacy", &SettingsWindow::PrivacyButtonClick);
  add("privacy_preferences", &SettingsWindow::PrivacyPrefsButtonClick);
  add("privacy_rights", &SettingsWindow::PrivacyRightsButtonClick);
  add("about", &SettingsWindow::AboutButtonClick);
  add("done", &SettingsWindow::DoneButtonClick);
  add("header", &SettingsWindow::MoveToTop);
  add("debug_toast", &SettingsWindow::DebugShowToast);
  add("debug_bonus", &SettingsWindow::GetBonus);
  add("debug_memory", &SettingsWindow::MemoryTool);
}

void SettingsWindow::OnFirstFrame() {
  BaseWindow::OnFirstFrame();
  // The unforced call writes to the status bar only when the scroll crosses the limit.
  scroll->OnValueChanged.Add(this, [this](Vec2) { SetStatusBar(/*force=*/false); });
  // Later counts arrive through this event, while enabling the window shows the last one known.
  ZenDeskManager::Instance()->OnCountChanged.Add(this, &SettingsWindow::EnableSupportNewMessages);
}

void SettingsWindow::OnEnable() {
  BaseWindow::OnEnable();
  lastRes = false;
  // Forced, because lastRes tells what this window set last and not what another has set since.
  SetStatusBar(/*force=*/true);
  UpdateSettings();
  // Shows the known count at once instead of waiting for a new check to answer.
  EnableSupportNewMessages(ZenDeskManager::Instance()->LastMessagesCount());
  SetupRegionDependentButtons();
  // A way to a page that the game does not have is not offered.
  if (const Handle<Node> moreApps = GetNode()->Find("list/content/more_card/more_apps_line"))
    moreApps->SetActive(AppPathsConfig::HasPage(AppPathsConfig::kMoreAppsUrl));
}

void SettingsWindow::OnDisable() {
  BaseWindow::OnDisable();
  // Asks once more on leaving, since the player may have read or written messages during the
  // visit.
  ZenDeskManager::Instance()->CheckNewMessages();
  // Closing is what ends a visit, so the settings reach the cloud once its copy has been merged in.
  if (CloudManager* cloud = CloudManager::Instance(); cloud && cloud->IsSettingsSynced()) cloud->SaveSettings();
}

void SettingsWindow::OnFocus(bool focused) {
  // Answers may have come in while the game was in the background.
  if (focused) ZenDeskManager::Instance()->CheckNewMessages();
}

void SettingsWindow::OnDestroy() {
  // These sources are shared and live outside the window, so a listener left behind would be
  // called on a destroyed object.
  AppData::ChangePopupState().RemoveAll(this);
  ZenDeskManager::Instance()->OnCountChanged.RemoveAll(this);
  CorvaLunePluginWrapper::Instance().OrrinFocusChanged.RemoveAll(this);
  DebugController::Instance()->OnEnableLogView.RemoveAll(this);
  BaseWindow::OnDestroy();
}

// ---- The window's identity

void SettingsWindow::SendScreenOpened() { AnalyticsManager::Instance().SettingDisplayed(WindowName()); }

void SettingsWindow::CloseButtonClick() {
  // The window manager may be absent, and then the click is still heard.
  if (const auto windows = WindowManager::Instance()) windows->CloseMe(this);
  Click();
}

void SettingsWindow::BackButtonClick() {
  BaseWindow::BackButtonClick();
  Report("system_back");
}

WindowOpenStyle SettingsWindow::GetOpenStyle(MainMenuPage previousPage) const {
  // The about page enters from the right, so on the way back from it this window enters from the
  // left.
  return previousPage == MainMenuPage::About ? WindowOpenStyle::FromLeft : m_openStyle;
}

// ---- Switches

void SettingsWindow::ShowStoredValues(bool withBackup) {
  for (const SwitchRow& row : kSwitchRows) {
    // On creation the backup row is left out, and a refresh includes it.
    if (row.setting == &AppData::GPServiceEnable && !withBackup) continue;
    // The second argument makes the switch take its state without an animation. A switch missing
    // from the layout is passed over.
    if (const Handle<Switcher>& switcher = this->*row.switcher) switcher->UpdateState(row.setting->Get(), true);
  }
}

void SettingsWindow::ShowVibrationRows() {
  const bool vibrates = VibroWrapper::IsVibroAvailable();
  // A device that cannot vibrate does not show these rows.
  for (const Handle<Node>& part : m_vibroParts) part->SetActive(vibrates);
  // Decided by its own test switch, after the loop, so this answer stands even if the node is also
  // one of the parts above.
  _vibroWrong->SetActive(AbColorSwitcher::Instance().IsEnabledHaptic());
}

void SettingsWindow::UpdateSettings() {
  // The mark is used up by one refresh. After a click on a marked row, a refresh set off by the
  // setter ends here, and the switch is left to the animated update in ToggleSetting.
  if (!GetNode()->IsActiveInTree() || isHandleChanges) {
    isHandleChanges = false;
    return;
  }
  // Rereads the stored values instead of trusting what the switches show, so a change made
  // elsewhere, by the cloud for instance, appears too.
  ShowStoredValues(/*withBackup=*/true);
  ShowVibrationRows();
}

void SettingsWindow::ToggleSetting(const SwitchRow& row) {
  // Must come before the setter, which may announce the change while it is still running.
  if (row.skipsNextRefresh) isHandleChanges = true;
  // The stored value decides, not the look of the switch. If hide_completed is off, this gives
  // true, stores it, and reports "hide_colored_on".
  const bool value = !row.setting->Get();
  row.setting->Set(value);
  (this->*row.switcher)->UpdateState(value, /*fast=*/false);
  Click();  // After the change, so that switching sounds on is heard and switching them off is not.
  // The plugin keeps a sound state of its own, which has to follow the new setting.
  if (row.setting == &AppData::SoundsEnabled) CorvaLunePluginWrapper::Instance().UpdateSoundState();
  Report(std::string(row.action) + OnOff(value));
}

// These numbers are positions in kSwitchRows, counted from 0: row 3 is simple_swipe and row 9 is
// loupe.
void SettingsWindow::ShowCompletedButtonClick() { ToggleSetting(kSwitchRows[0]); }
void SettingsWindow::Show3DButtonClick() { ToggleSetting(kSwitchRows[1]); }
void SettingsWindow::ShowSparklesButtonClick() { ToggleSetting(kSwitchRows[2]); }
void SettingsWindow::LongtapCorrectButtonClick() { ToggleSetting(kSwitchRows[3]); }
void SettingsWindow::VibroRightButtonClick() { ToggleSetting(kSwitchRows[4]); }
void SettingsWindow::VibroWrongButtonClick() { ToggleSetting(kSwitchRows[5]); }
void SettingsWindow::VibroCompleteButtonClick() { ToggleSetting(kSwitchRows[6]); }
void SettingsWindow::SoundButtonClick() { ToggleSetting(kSwitchRows[7]); }
void SettingsWindow::HighlightCellsClick() { ToggleSetting(kSwitchRows[8]); }
void SettingsWindow::LoupeClick() { ToggleSetting(kSwitchRows[9]); }

// ---- Cloud backup

void SettingsWindow::GPServiceButtonClick() {
  // The backup row is the last of the eleven, so this picks number 10. The setting is already
  // changed when the next line reads it.
  ToggleSetting(kSwitchRows[std::size(kSwitchRows) - 1]);
  // Switching off needs no sign-in, and clears the popup check along with it.
  if (!AppData::GPServiceEnable.Get()) return AppData::GPServiceShowPopupCheck.Set(false);
  // A player who is already signed in needs nothing more.
  if (CloudManager* cloud = CloudManager::Instance(); cloud && cloud->IsSignedIn()) return;
  StartRoutine(SignInLater());
}

Task<> SettingsWindow::SignInLater() {
  // The wait runs as a routine, so the click handler returns at once and the switch can move in
  // the meantime.
  co_await WaitSeconds(kSignInDelay);
  SignIn();
}

void SettingsWindow::SignIn() {
  CloudManager* cloud = CloudManager::Instance();
  // A missing cloud manager and a missing network give the same message, and no sign-in is
  // attempted.
  if (!cloud || !InternetReachabilityController::IsAvailable()) return OnSignInFailed("gp_autorization_error_body2");
  cloud->InitGP(Bind(this, [this](bool signedIn) {
    // Success needs no work here, since the switch and the setting are already on.
    if (signedIn) return;
    // Shows the stored values again before the dialog asks what to do.
    UpdateSettings();
    OnSignInFailed("gp_autorization_error_body1");
  }));
}

void SettingsWindow::OnSignInFailed(const std::string& bodyKey) {
  const auto answer = [this](bool retry) {
    // A retry runs the whole sign-in again, network check included. If it fails, this dialog
    // returns, until the player signs in or declines.
    if (retry) return SignIn();
    // Without a sign-in nothing is backed up, so the switch must not say otherwise.
    AppData::GPServiceEnable.Set(false);
    AppData::GPServiceShowPopupCheck.Set(false);
    // Setting the value alone is not relied on to move the switch, so it is moved here with its
    // animation.
    m_saveGPSwitcher->UpdateState(false, /*fast=*/false);
  };
  DialogToolWrapper::ShowGPServiceErrorDialog(Bind(this, answer), bodyKey, "gp_autorization_error_yes",
                                              "gp_autorization_error_no");
}

// ---- Support

void SettingsWindow::SupportButtonClick() {
  // Old devices go to mail without a click sound, and both ways are reported as "help".
  if (SystemToolsWrapper::GetAndroidApiLevel() < kFirstApiLevelWithSupportDesk) {
    ExceptionHandler::Instance()->SendToEmail();
  } else {
    ZenDeskManager::Instance()->OpenHelp();
    Click();
  }
  Report("help");
}

void SettingsWindow::MessageButtonClick() {
  if (SystemToolsWrapper::GetAndroidApiLevel() < kFirstApiLevelWithSupportDesk) {
    // Returns early, so the mail way makes no click sound.
    return ExceptionHandler::Instance()->SendToEmail();
  }
  ZenDeskManager::Instance()->OpenAnswer();
  Click();
}

void SettingsWindow::OpenZendeskMessages() {
  ZenDeskManager::Instance()->ShowHelpMessages();
  Report("help_messages");
}

// A long tap on the same button that opens help mails the log instead.
void SettingsWindow::SupportButtonLongtap() { ExceptionHandler::Instance()->SendLogToEmail(); }

// The key's presence is the answer, and its value is not read.
bool SettingsWindow::IsGotSupportMessages() { return PlayerPrefsWrapper::Exists(kGotSupportMessagesKey); }

void SettingsWindow::SetIsGotSupportMessages(bool value) {
  // False is ignored, so the mark cannot be taken back through this method.
  if (!value) return;
  PlayerPrefsWrapper::SetInt(kGotSupportMessagesKey, 1);
  // Written out at once, so that the mark survives if the game is closed abruptly.
  PlayerPrefsWrapper::Flush();
}

void SettingsWindow::EnableSupportNewMessages(int64_t count) {
  // The badge follows the present count and the row follows the lasting mark. Once the mark is
  // stored, a count of 0 hides the badge and still shows the row.
  const bool gotBefore = IsGotSupportMessages();
  if (count > 0 && !gotBefore) SetIsGotSupportMessages(true);
  m_newMessages->SetActive(gotBefore);
  m_newMessagesBadge->SetActive(count > 0);
}

// ---- Other entries

void SettingsWindow::TutorialButtonClick() {
  if (const auto windows = WindowManager::Instance()) {
    // The first argument tells the tutorial where it was opened from, the second which kind it is.
    // The report below is sent even if no tutorial opened.
    if (const auto tutorial = windows->OpenTutorial()) tutorial->Init("settings", "2D");
  }
  Report("how_to_color_2d");
  Click();
}

void SettingsWindow::Tutorial3DButtonClick() {
  if (const auto windows = WindowManager::Instance()) {
    if (const auto tutorial = windows->OpenTutorial3D()) tutorial->Init("settings", "3D");
  }
  Report("how_to_color_3d");
  Click();
}

void SettingsWindow::ShareAppButtonClick() {
  // The click and the report come before the share call, so they do not depend on how sharing
  // ends.
  Click();
  Report("share_app");
  ShareWrapper::ShareApp();
}

void SettingsWindow::OpenUrl(const std::string& url) { SystemToolsWrapper::OpenUrl(url); }

// The documents are the device's own pages, which say what this game does with the player's data.
void SettingsWindow::TermsButtonClick() {
  if (TernAppController* tern = Tern()) tern->ShowTerms();
}
void SettingsWindow::PrivacyButtonClick() {
  if (TernAppController* tern = Tern()) tern->ShowPrivacyPolicy();
}
void SettingsWindow::MoreAppsButtonClick() {
  // Checked here as well as on enabling, where the line is hidden only if its node is found at the
  // expected path.
  if (AppPathsConfig::HasPage(AppPathsConfig::kMoreAppsUrl)) OpenUrl(AppPathsConfig::kMoreAppsUrl);
}

// The device's own rating dialog, as a phone offers it inside the game.
void SettingsWindow::RateUsButtonClick() {
  Report("rate_us");
  CorvaLunePluginWrapper::Instance().ShowRate(0);
}

void SettingsWindow::AboutButtonClick() {
  Click();
  if (const auto about = UIManager::Instance().CreateNewUIElement<AboutWindow>(UiElementType::AboutWindow)) {
    // Gives the about page its way back: its arrow refreshes this window and its done button
    // closes it.
    about->Init(this);
  }
  // The consent module is told of the click even when the about page could not be created.
  ConsentManager::ExecuteAboutClick();
  Report("about");
}

void SettingsWindow::PrivacyPrefsButtonClick() {
  Click();
  // Without a controller nothing opens, yet the click is heard and reported.
  if (TernAppController* tern = Tern()) tern->ShowPrivacyPreferences();
  Report("privacy_preferences");
}

void SettingsWindow::PrivacyRightsButtonClick() {
  Click();
  if (TernAppController* tern = Tern()) tern->ShowPrivacyRights();
  Report("privacy_rights");
}

void SettingsWindow::SetupRegionDependentButtons() {
  TernAppController* tern = Tern();
  // An unknown region counts as outside the EU, so both buttons are hidden, and the about page
  // offers the privacy rights instead.
  const bool isEu = tern && tern->IsEuRegion();
  m_privacyPreferencesButton->SetActive(isEu);
  m_privacyRightsButton->SetActive(isEu);
}

void SettingsWindow::DoneButtonClick() {
  if (const auto windows = WindowManager::Instance()) windows->CloseMe(this);
  Report("done");
}

void SettingsWindow::MoveToTop() {
  // On the vertical axis 1 is the top and 0 the bottom.
  scroll->SetNormalizedPosition(Axis::Vertical, 1);
  // Speed left over from a swipe would otherwise carry the list away from the top again.
  scroll->StopMovement();
}

void SettingsWindow::SetStatusBar(bool force) {
  const bool scrolled = scrollTransform->AnchoredPosition().y > kScrolledBelowHeader;
  // Scrolling calls this many times over, so the style is sent only on a crossing. Going from 390
  // to 410 sets the dark style once, and going on to 450 sends nothing.
  if (force || scrolled != lastRes) {
    SystemToolsWrapper::SetStatusBarStyle(scrolled ? kStatusBarDark : kStatusBarLight, /*defaultStyle=*/true);
  }
  // Kept up to date after a forced call too, so the next scroll compares with the right side of
  // the limit.
  lastRes = scrolled;
}

// ---- For developers

void SettingsWindow::DebugInitOnce() {
  // The layout carries the developer buttons in every build, and this hides them outside debug
  // ones.
  for (const Handle<Node>& button : m_debugButtons) button->SetActive(Application::IsDebug());
}

void SettingsWindow::DebugShowToast() {
  UIManager::Instance().CreateNewUIElement<WindowPopup>(UiElementType::RateUsPopup);
}

void SettingsWindow::GetBonus() { NotificationsAndDeepLinksReceiver::DebugGetBonus(kDebugBonusLink); }

// Reads the present state and stores its opposite, so the same button turns the tool on and off.
void SettingsWindow::MemoryTool() { AppData::SetEnableMemoryTool(!AppData::IsEnableMemoryTool()); }

void SettingsWindow::DebugInit(int param) {
  constexpr float kPercent = 100;
  // The parameter is how far down to scroll, in percent: 0 is the top, 25 gives 0.75, and 100 is
  // the bottom.
  scroll->SetNormalizedPosition(Axis::Vertical, 1 - static_cast<float>(param) / kPercent);
  // Shows the message row and its badge whatever the real count is, until the next count sets them
  // again.
  m_newMessages->SetActive(true);
  m_newMessagesBadge->SetActive(true);
}

}  // namespace dotloom
