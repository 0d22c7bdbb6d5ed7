#include "game/ui/settings/about_window.h"

#include "base/format.h"
#include "engine/platform/application.h"
#include "engine/scene/fields.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/core/app_paths_config.h"
#include "game/menu/main_menu.h"
#include "game/sdk/corva_lune_plugin_wrapper.h"
#include "game/sdk/tern_app_controller.h"
#include "game/services/system_tools_wrapper.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/settings/licenses_window.h"
#include "game/ui/settings/settings_window.h"
#include "game/ui/window_manager.h"
#include "game/ui/windows/ui_manager.h"

namespace dotloom {
namespace {

// Can be null, so callers test it before use.
TernAppController* Tern() { return CorvaLunePluginWrapper::Instance().AppController(); }

}  // namespace

DOTLOOM_COMPONENT(AboutWindow)

void AboutWindow::Describe(Fields& fields) {
  BaseWindow::Describe(fields);
  fields("versionText", m_versionText)("copyRightText", m_copyRightText)("otherAppsButton", m_otherAppsButton);
  fields("corvaLuneButton", m_corvaLuneButton)("privacyRightsButton", m_privacyRightsButton);
}

void AboutWindow::PreInit() {
  // The region answer may have changed by the time focus returns, so the button is set again.
  CorvaLunePluginWrapper::Instance().OrrinFocusChanged.Add(this, [this](bool focused) {
    if (focused) SetupRegionDependentButtons();
  });
}

void AboutWindow::OnDestroy() {
  // The wrapper is shared and its listener holds this window, so the listener has to go before the
  // window does.
  CorvaLunePluginWrapper::Instance().OrrinFocusChanged.RemoveAll(this);
  BaseWindow::OnDestroy();
}

void AboutWindow::InitUIHandlers() {
  // The base registers its commands first, so a name repeated below replaces the base's entry.
  BaseWindow::InitUIHandlers();
  const auto add = [this](const char* name, void (AboutWindow::*handler)()) {
    Commands[name] = std::make_shared<SimpleActionClickCommand>(Bind(this, handler));
  };
  add("other_apps", &AboutWindow::OtherAppsButtonClick);
  add("website", &AboutWindow::CorvaLuneButtonClick);
  add("social", &AboutWindow::FacebookButtonClick);
  add("terms", &AboutWindow::TermsButtonClick);
  add("privacy", &AboutWindow::PrivacyButtonClick);
  add("licenses", &AboutWindow::LicensesButtonClick);
  add("privacy_rights", &AboutWindow::PrivacyRightsButtonClick);
  add("back", &AboutWindow::BackArrowClick);
  add("done", &AboutWindow::DoneButtonClick);
}

void AboutWindow::OnEnable() {
  BaseWindow::OnEnable();
  Fill(/*showPromotions=*/true);
}

// Hides both promotional buttons whatever pages the game has, and fills the same texts as a normal
// opening.
void AboutWindow::DebugInit(int) { Fill(/*showPromotions=*/false); }

void AboutWindow::Fill(bool showPromotions) {
  // A way to a page that the game does not have is not offered.
  m_otherAppsButton->SetActive(showPromotions && AppPathsConfig::HasPage(AppPathsConfig::kMoreAppsUrl));
  m_corvaLuneButton->SetActive(showPromotions && (AppPathsConfig::HasPage(AppPathsConfig::kWebsiteUrl) ||
                                                  AppPathsConfig::HasPage(AppPathsConfig::kSocialPageUrl)));
  const LocalizationManager& texts = LocalizationManager::Instance();
  // The translated string is a pattern, and the version goes into its placeholder.
  m_versionText->SetText(Format(texts.GetString("settings_version_with_number"), Application::Version()));
  // Two separately translated strings share one label, and the first is fetched with the Arabic
  // correction turned off.
  m_copyRightText->SetText(texts.GetString("about_copyright_1", /*fixArabic=*/false) + "\n" +
                           texts.GetString("about_copyright_2"));
}

void AboutWindow::Init(Handle<SettingsWindow> settingsWindow) {
  m_settingsWindow = std::move(settingsWindow);
  SetupRegionDependentButtons();
}

void AboutWindow::SetupRegionDependentButtons() {
  TernAppController* tern = Tern();
  // Without a controller the region counts as outside the EU, so the button shows here. The
  // settings window makes the opposite choice from the same test, so the rights are offered on one
  // of the two pages and not on both.
  m_privacyRightsButton->SetActive(!(tern && tern->IsEuRegion()));
}

void AboutWindow::OtherAppsButtonClick() { SystemToolsWrapper::OpenUrl(AppPathsConfig::kMoreAppsUrl); }
void AboutWindow::CorvaLuneButtonClick() { SystemToolsWrapper::OpenUrl(AppPathsConfig::kWebsiteUrl); }
void AboutWindow::FacebookButtonClick() { SystemToolsWrapper::OpenUrl(AppPathsConfig::kSocialPageUrl); }
void AboutWindow::TermsButtonClick() {
  if (TernAppController* tern = Tern()) tern->ShowTerms();
}
void AboutWindow::PrivacyButtonClick() {
  if (TernAppController* tern = Tern()) tern->ShowPrivacyPolicy();
}
void AboutWindow::LicensesButtonClick() {
  UIManager::Instance().CreateNewUIElement<LicensesWindow>(UiElementType::LicensesWindow);
}

void AboutWindow::PrivacyRightsButtonClick() {
  if (TernAppController* tern = Tern()) tern->ShowPrivacyRights();
}

void AboutWindow::BackArrowClick() {
  // The settings page is brought up to date before this window uncovers it. The handle is empty if
  // Init was not called.
  if (m_settingsWindow) m_settingsWindow->SetupRegionDependentButtons();
  if (const auto windows = WindowManager::Instance()) windows->CloseMe(this);
}

void AboutWindow::DoneButtonClick() {
  // The style stays changed while the canvas is set up and both windows close, and the last line
  // puts back the usual one.
  m_openStyle = WindowOpenStyle::FromBottom;
  InitCanvas(m_versionText->GetNode()->GetComponentInParents<Canvas>(), /*setClosePosition=*/false);
  // The settings go first, so that closing this window does not lead back to them.
  if (m_settingsWindow) m_settingsWindow->CloseFastButtonClick();
  if (const auto windows = WindowManager::Instance()) windows->CloseMe(this);
  // The manager is asked for again after the close, and the main menu may be absent.
  if (const auto windows = WindowManager::Instance(); windows && windows->GetMainMenu()) {
    windows->GetMainMenu()->UpdateTabs();
  }
  m_openStyle = WindowOpenStyle::FromRight;
}

}  // namespace dotloom
