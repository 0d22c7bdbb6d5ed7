// The names under which analytics events are sent. Each is sent spelled exactly as its enumerator; the numbers are
// internal and never leave the program.
#pragma once

#include "base/enum_names.h"

namespace dotloom {

// clang-format off
DOTLOOM_NAMED_ENUM(AnalyticsEvents,
  Undefined, PhotosScr_opened, g_hint_needed, g_hint_use, g_hint_add, g_zoom_use, g_game_finish, g_game_start,
  g_game_continue, g_picture_share, g_game_click, g_game_quit, g_game_message, g_palette_scroll, g_boosters_show,
  g_longtap_use, g_start_screen, g_screen, g_screen_action, g_book_start, g_book_finish, g_tutorial_display,
  g_tutorial_action, g_tutorial_finish, g_settings_display, g_settings_action, solved1, solved2, solved3, solved5,
  solved10, solved20, solved30, solved50, solved75, solved100, push_opened, push_permission_display,
  push_permission_action, local_push_received, local_push_opened, extra_boosters_popup_skipped, backup_restore,
  backup_request_display, backup_request_action, backup_permission_action, redeem_bonus, library_banner_impression,
  library_banner_action, dailyPicture_completedDay, dailyPicture_completedWeek, dailyPicture_completedMonth,
  game_menu_display, game_menu_action, first_library_displayed, first_picture_opened, first_gamescreen_longtap,
  first_splash_shown, gamescreen_ok, every5game, every10game, every30game, every50game, every75game, every100game,
  liveops_start, liveops_onboarding, liveops_level_start, liveops_level_finish, liveops_popup_open,
  liveops_popup_close, liveops_finish, liveops_reward_received, liveops_stage_finish, liveops_show_banner, meta_open,
  meta_item_placed, meta_quit, meta_finish, meta_stage_finish, gsinter_enable, status_event_gpg, survey_consent_shown,
  survey_result, game_currency_hint, got_game_currency, spent_game_currency, game_handled_exception, content_recovery,
  recovery_interrupted_displayed, recovery_interrupted_action, game_log, pa_ads_set_enabled, coins_get, coins_spend,
  coins_hint, g_gamescreen_action, g_streak_status, heavy_saves_validation_applied_start,
  heavy_saves_validation_applied_finish, lo_screen, lo_screen_action, lo_level_start, lo_level_finish,
  lo_stage_finish, lo_reward_claim, lo_show_banner, lo_show_loading)
// clang-format on

}  // namespace dotloom
