// The settings page of the main menu: switches bound to the player's settings, the tutorials, support, sharing,
// rating, the documents, the consent module's privacy screens and the way to the about page.
#pragma once

#include "game/menu/main_menu_sub_window.h"
#include "game/ui/windows/base_window.h"

namespace dotloom {

class ButtonLongtap;
class ScrollRect;
class Switcher;
struct StoredBool;

// Fields, besides the window's: one switch for each setting (showCompletedSwitcher, show3DSwitcher, showSparkles,
// simpleSwpieSwitch, vibroRightSwitcher, vibroWrongSwitcher, vibroCompleteSwitcher, soundsSwitcher,
// highlightCellsSwitcher, loupeSwitcher, saveGPSwitcher), vibroParts, vibroWrong, saveGPService, saveGPSeporator,
// saveIOSSeporator, newMessages, newMessagesBadge, privacyPreferencesButton, privacyRightsButton, supportButton,
// scroll, scrollTransform, debugButtons.
class SettingsWindow : public BaseWindow, public IMainMenuSubWindow {
 public:
  std::string WindowName() const override { return "settings"; }
  bool EnableBanner() const override { return false; }
  void SendScreenOpened() override;
  void CloseButtonClick() override;
  void BackButtonClick() override;
  void DebugInit(int param) override;

  bool Inited() const override { return IsActiveAndEnabled(); }
  MainMenuPage GetMenuPage() const override { return MainMenuPage::Settings; }
  WindowOpenStyle GetOpenStyle(MainMenuPage previousPage) const override;

  void ShowCompletedButtonClick();
  void Show3DButtonClick();
  void ShowSparklesButtonClick();
  void LongtapCorrectButtonClick();
  void VibroRightButtonClick();
  void VibroWrongButtonClick();
  void VibroCompleteButtonClick();
  void SoundButtonClick();
  void HighlightCellsClick();
  void LoupeClick();
  void GPServiceButtonClick();

  void TutorialButtonClick();
  void Tutorial3DButtonClick();
  void SupportButtonClick();
  void SupportButtonLongtap();
  void MessageButtonClick();
  void OpenZendeskMessages();
  void ShareAppButtonClick();
  void TermsButtonClick();
  void PrivacyButtonClick();
  void MoreAppsButtonClick();
  void RateUsButtonClick();
  void AboutButtonClick();
  void PrivacyPrefsButtonClick();
  void PrivacyRightsButtonClick();
  void DoneButtonClick();
  void MoveToTop();
  void DebugShowToast();
  void GetBonus();
  void MemoryTool();

  // The privacy buttons show only in the EU region. The about window calls this when it goes back.
  void SetupRegionDependentButtons();
  void UpdateSettings();
  void EnableSupportNewMessages(int64_t count);
  // Whether support has ever had messages for the player. Only true is stored.
  static bool IsGotSupportMessages();
  static void SetIsGotSupportMessages(bool value);

  void Describe(Fields& fields) override;

 protected:
  void PreInit() override;
  void InitUIHandlers() override;
  void OnEnable() override;
  void OnFirstFrame() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnFocus(bool focused) override;

 private:
  struct SwitchRow;
  static const SwitchRow kSwitchRows[];

  void ToggleSetting(const SwitchRow& row);
  void ShowStoredValues(bool withBackup);
  void ShowVibrationRows();
  void SetStatusBar(bool force);
  void DebugInitOnce();
  Task<> SignInLater();
  void SignIn();
  void OnSignInFailed(const std::string& bodyKey);
  void OpenUrl(const std::string& url);

  Handle<Switcher> m_showCompletedSwitcher, m_show3DSwitcher, m_showSparkles, m_simpleSwpieSwitch, m_vibroRightSwitcher,
      m_vibroWrongSwitcher, m_vibroCompleteSwitcher, m_soundsSwitcher, m_highlightCellsSwitcher, m_loupeSwitcher,
      m_saveGPSwitcher;
  std::vector<Handle<Node>> m_vibroParts;
  Handle<Node> _vibroWrong;
  Handle<Node> m_saveGPService, m_saveGPSeporator, m_saveIOSSeporator;
  Handle<Node> m_newMessages, m_newMessagesBadge;
  Handle<Node> m_privacyPreferencesButton, m_privacyRightsButton;
  Handle<ButtonLongtap> m_supportButton;
  Handle<ScrollRect> scroll;
  Handle<Node> scrollTransform;
  std::vector<Handle<Node>> m_debugButtons;

  bool isHandleChanges = false;
  bool lastRes = false;
};

}  // namespace dotloom
