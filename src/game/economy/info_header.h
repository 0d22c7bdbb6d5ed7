// The header strip at a window's top: the tab title in the menu, or, while the coin economy is on, the coin badge
// with the balance still to be counted up, the reward of the picture being coloured and a hint on earning coins.
#pragma once

#include <map>
#include <vector>

#include "engine/scene/component.h"
#include "game/core/internet_reachability_controller.h"
#include "game/menu/main_menu_page.h"
#include "game/ui/windows/ui_element_type.h"

namespace dotloom {

class Button;
class CanvasGroup;
class Text;

// The tab titles' text keys.
enum class LockitKeysTabs : int32_t { library, daily, my_works, create, settings, about_title };
DOTLOOM_ENUM_NAMES(LockitKeysTabs, library, daily, my_works, create, settings, about_title)

// Fades the coin hint out at the next touch. Fields: canvasGroup.
class InfoHeaderHint : public Component {
 public:
  static constexpr float kFadeSeconds = 0.3f;
  void Describe(Fields& fields) override;

 protected:
  void OnUpdate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Task<> FadeOut();

  bool readyToClose = false;
  bool stateAnim = false;
  Handle<CanvasGroup> _canvasGroup;
  Routine _corutine;
};

// Fields: coinHint, coinHintText, coinBadge, rewardBadge, rewardBadgeNoWiFi, coinText, tabText, rewardText, hintButton
// (the control that shows the hint), isPopupElement, isCanChangeState.
class InfoHeader : public Component {
 public:
  static constexpr float kHintFadeSeconds = 0.3f;
  static constexpr float kStartDelay = 0.1f;

  // The coin economy is on and ready.
  static bool IsCoinPartOn();

  void SetState();
  void SetState(bool) { SetState(); }
  void SetState(NetworkReachability) { SetState(); }
  void SetCoinsAndTextView(bool state);
  void PopupOpened(UiElementType type);
  void PopupClosed(UiElementType type);
  void TabUpdated(MainMenuPage page);
  void ShowCoinHint();
  void SetupPageDictionary();
  void LockitUpdated(const std::string& locale);
  void SetForceCoinValue(int value);
  void DebugHintView(bool shown);
  void ShowCoinHintDebug(int) {}
  // The balance the label shows: what has landed, without the reward still in flight.
  static int ShownBalance();
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Task<> Initialize();
  Task<> FadeHintIn();
  bool FollowsInternet() const;
  int PictureReward() const;
  std::string HintText() const;
  std::string HintPlacement() const;

  std::vector<MainMenuPage> m_whiteBackPages;
  std::map<MainMenuPage, LockitKeysTabs> m_tabsLockitKeys;
  Handle<Node> m_coinHint;
  Handle<Text> m_coinHintText;
  Handle<Node> m_coinBadge;
  Handle<Node> m_rewardBadge;
  Handle<Node> m_rewardBadgeNoWiFi;
  Handle<Text> m_coinText;
  Handle<Text> m_tabText;
  Handle<Text> m_rewardText;
  Handle<Button> m_hintButton;
  bool isPopupElement = false;
  bool isCanChangeState = true;
  Handle<CanvasGroup> _canvasGroup;
  bool stateAnim = false;
  bool m_destroying = false;
  bool m_followsPopups = false;
};

// The small reward label of a library, my-works or next-picture cell. Fields: text.
class UICoinsElements : public Component {
 public:
  void SetReward(const std::string& reward);
  void Describe(Fields& fields) override;

 private:
  Handle<Text> text;
};

}  // namespace dotloom
