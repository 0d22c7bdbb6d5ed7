// The text keys of the holiday event's own text tables, which come in its bundles, and the names of its scene and
// bundle assets.
#pragma once

#include "game/core/scene_names.h"

namespace dotloom {

// Holds compile-time strings only, with no state and no functions: one struct names assets and the
// other names texts. SceneName is a reference bound to the constant in scene_names.h, so the
// scene's name is kept in one place and a change there reaches this struct by itself.
struct PfhConstants {
  static constexpr const auto& SceneName = scenes::kHolidays;
  // The scene settings of the balance bundle, whatever the name says.
  static constexpr char BalanceFileName[] = "GraphicsPfhConfig.asset";
  static constexpr char UiContainerFileName[] = "UiContainer.asset";
};

// Each value must match its table's key letter for letter, unusual spellings such as "minuts" and
// "notiffication" included. Changing a string here needs the same change in the tables, while
// renaming a member touches only the code.
struct PfhLocalizationKeys {
  static constexpr char TutorialTitleKey[] = "um_holiday_tutorial_title";
  static constexpr char TutorialSlide1Key[] = "um_holiday_tutorial_1";
  static constexpr char TutorialSlide2Key[] = "um_holiday_tutorial_2";
  static constexpr char TutorialSlide3Key[] = "um_holiday_tutorial_3";
  static constexpr char ContinueKey[] = "um_holiday_button_continue";
  static constexpr char TitleKey[] = "um_holiday_title";
  static constexpr char CompletedKey[] = "um_holiday_completed";
  static constexpr char HoursFormatKey[] = "um_holiday_format_hours";
  static constexpr char DateFormatKey[] = "um_holiday_format_date";
  static constexpr char MinutesFormatKey[] = "um_holiday_format_minuts";
  static constexpr char ColorNowKey[] = "um_holiday_button_color_now";
  static constexpr char MainKey[] = "um_holiday_button_main";
  static constexpr char RewardTitleKey[] = "um_holiday_reward_title";
  static constexpr char RewardBodyKey[] = "um_holiday_reward_body";
  static constexpr char GetRewardKey[] = "um_holiday_button_get_reward";
  static constexpr char FinishTitleKey[] = "um_holiday_finish_title";
  static constexpr char FinishBodyKey[] = "um_holiday_finish_body";
  // Member names and key strings don't run in parallel: this one ends in completed_title, while
  // CompletedKey is the plain um_holiday_completed. Go by the string when looking for a text.
  static constexpr char TimeIsUpKey[] = "um_holiday_completed_title";
  static constexpr char CompletedTimeIsUpDescriptionKey[] = "um_holiday_completed_time_is_up";
  static constexpr char ButtonOkKey[] = "um_holiday_button_ok";
  static constexpr char Notification1DayTitleKey[] = "um_holiday_notiffication_1d_title";
  static constexpr char Notification1DayBodyKey[] = "um_holiday_notiffication_1d_body";
  static constexpr char Notification2DayTitleKey[] = "um_holiday_notiffication_2d_title";
  static constexpr char Notification2DayBodyKey[] = "um_holiday_notiffication_2d_body";
  static constexpr char Notification5DayLeftTitleKey[] = "um_holiday_notiffication_5l_title";
  static constexpr char Notification5DayLeftBodyKey[] = "um_holiday_notiffication_5l_body";
  static constexpr char Notification3DayLeftTitleKey[] = "um_holiday_notiffication_3l_title";
  static constexpr char Notification3DayLeftBodyKey[] = "um_holiday_notiffication_3l_body";
  // Not the same text as Notification1DayTitleKey: the two keys differ only in 1l against 1d.
  static constexpr char Notification1DayLeftTitleKey[] = "um_holiday_notiffication_1l_title";
  static constexpr char Notification1DayLeftBodyKey[] = "um_holiday_notiffication_1l_body";
  // The banner's own.
  static constexpr char BannerEndsInKey[] = "um_holiday_start_time_title";
  static constexpr char BannerPlayKey[] = "um_holiday_banner_btn_play";
};

}  // namespace dotloom
