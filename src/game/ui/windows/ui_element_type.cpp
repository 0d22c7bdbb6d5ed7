/*
 * Holds the table that leads from a window type to the template its node is made from. The UI
 * manager consults it when it has no live node of the type, and makes nothing for a type without a
 * row.
 */
#include "game/ui/windows/ui_element_type.h"

namespace dotloom::UiConstants {

// A path may include folders: Win gives templates/win_window.xml and EventStart gives
// templates/Prefabs/eventstart_window.xml. A type without a row, such as LicensesWindow, can still
// be opened through AddElement, which takes a ready node.
const std::map<UiElementType, std::string>& UiPrefabNames() {
  using enum UiElementType;
  // Built on the first call and kept until the program exits, so the returned reference stays
  // valid and no other static's initialization order matters. Keep one row per type: with two rows
  // for the same key the map keeps the first and silently drops the second.
  static const std::map<UiElementType, std::string> names = {
      {Creation, "creation_window"},
      {Tutorial2D, "tutorial_window"},
      {Tutorial3D, "tutorial_window_3d"},
      {TutorialAtStartX, "tutorial_window_at_start_X"},
      {TutorialAtStartIpad, "tutorial_window_at_start_IPad"},
      {TutorialAtStart, "tutorial_window_at_start"},
      {Filer, "filter_window"},
      {EventStart, "Prefabs/eventstart_window"},
      {EventComplete, "Prefabs/eventcomplete_window"},
      {EventIsOver, "Prefabs/eventover_window"},
      {EventTutor, "Prefabs/eventtutorial_window"},
      {EventReward, "Prefabs/eventreward_window"},
      {Unlocking, "unlocking_window"},
      {PromoBoost, "promo_boost_window"},
      {Splash, "splash"},
      {UnlockBonus, "unlock_bonus_window"},
      {Win, "win_window"},
      {Book, "book_window"},
      {AchievementInfo, "achievement_info_window"},
      {AchievementClaim, "achievement_claim_window"},
      {AchievementHint, "achievement_hint_window"},
      {CoinsTutorial, "coins_tutorial"},
      {CoinsWinscreen, "meta_coins_winscreen"},
      {CoinsWinscreenAuto, "coins_winscreen_auto"},
      {CoinsAtStart, "coins_reward_start"},
      {CoinsTipAtStart, "coins_tip_at_start"},
      {MetaDefaultPopup, "meta_default_window"},
      {MetaEndTimePopup, "meta_time_end"},
      {MetaReward, "meta_reward_window"},
      {MetaNotEnoughCoins, "meta_not_enough_coin_window"},
      {MetaColorTutorial, "meta_tutorial_window_color"},
      {MetaWelcome, "meta_welcome_window"},
      {SettingsWindow, "settings_window"},
      {AboutWindow, "about_window"},
      {RateUsPopup, "Prefabs/RateUsWindow"},
      {RecoveryPopup, "recovery_popup"},
      {RecoveryInterruptedPopup, "recovery_interrupted_popup"},
      {StartInterAnimPopup, "start_inter_anim_popup"},
      {TutorialNewBooster, "tutorial_new_booster"},
      {ImageActionSheetPopup, "image_action_sheet_popup"},
      {ImageActionSheetPopupTablet, "image_action_sheet_popup_tablet"},
      {MysteryTutorialWindow, "Mystery/tutorial_mystery"},
      {DoubleTapTutorialWindow, "DoubleTap/tutorial_double_tap"},
      {PfhResourcesIsLoadingPopup, "Ops/PFH/pfh_loading_anim_popup"},
      {PfhNoInternetConnectionPopup, "Ops/PFH/pfh_no_internet_connection_popup"},
      {PfhSomethingWrongPopup, "Ops/PFH/pfh_something_wrong_popup"},
      {PfhTutorialPopup, "Ops/PFH/pfh_tutorial_window"},
      {PfhEventOverPopup, "Ops/PFH/pfh_event_over_popup"},
      {OpsRewardPopup, "Ops/ops_reward_popup"},
  };
  return names;
}

}  // namespace dotloom::UiConstants
