// The about page, which slides in over the settings: the game's version and legal lines, and the ways to the maker's
// other games and pages, the documents, the open-source licences and the consent module's privacy rights.
#pragma once

#include "game/menu/main_menu_sub_window.h"
#include "game/ui/windows/base_window.h"

namespace dotloom {

class SettingsWindow;
class Text;

// Fields, besides the window's: versionText, copyRightText, otherAppsButton, corvaLuneButton, privacyRightsButton.
class AboutWindow : public BaseWindow, public IMainMenuSubWindow {
 public:
  std::string WindowName() const override { return _windowName; }
  void DebugInit(int param) override;

  bool Inited() const override { return m_inited; }
  MainMenuPage GetMenuPage() const override { return MainMenuPage::About; }
  WindowOpenStyle GetOpenStyle(MainMenuPage) const override { return WindowOpenStyle::FromRight; }

  void Init(Handle<SettingsWindow> settingsWindow);
  // The privacy rights show outside the EU region; in it, the settings page has them.
  void SetupRegionDependentButtons();

  void OtherAppsButtonClick();
  void CorvaLuneButtonClick();
  void FacebookButtonClick();
  void TermsButtonClick();
  void PrivacyButtonClick();
  void LicensesButtonClick();
  void PrivacyRightsButtonClick();
  // The back arrow: it refreshes the settings page it returns to. The back key keeps the window's usual way, which
  // only closes this window.
  void BackArrowClick();
  // Leaves the settings too.
  void DoneButtonClick();

  void Describe(Fields& fields) override;

 protected:
  void PreInit() override;
  void InitUIHandlers() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Fill(bool showPromotions);

  std::string _windowName = "about";
  bool m_inited = false;  // Nothing sets it.
  Handle<SettingsWindow> m_settingsWindow;
  Handle<Text> m_versionText, m_copyRightText;
  Handle<Node> m_otherAppsButton, m_corvaLuneButton;
  Handle<Node> m_privacyRightsButton;
};

}  // namespace dotloom
