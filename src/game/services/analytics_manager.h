// Sends the analytics events.
#pragma once

#include <string>

#include "game/core/storage/game_data_error.h"

namespace dotloom {

class AnalyticsManager {
 public:
  static AnalyticsManager& Instance() {
    static AnalyticsManager instance;
    return instance;
  }

  // Called from workers too.
  void GameDataError(GDE_Type type, GDE_Mode mode, GDE_ErrorType errorType, const std::string& object,
                     const std::string& description, bool checkForAlreadyExistingError) {
    // PENDING: send "game_handled_exception".
  }

  void CompleteDailyDay() {
    // PENDING: send "dailyPicture_completedDay".
  }

  void CompleteDailyWeek() {
    // PENDING: send "dailyPicture_completedWeek".
  }

  void CompleteDailyMonth() {
    // PENDING: send "dailyPicture_completedMonth".
  }

  struct AnalyticInfo {
    std::string LastMenuPage;  // The last page of the menu that reported its screen.
  };
  AnalyticInfo LastInfo;

  void OpenScreen(const std::string& screen, bool inGame, bool send) {
    // PENDING: send "g_screen".
  }

  void ScreenAction(const std::string& screen, const std::string& action, bool inGame) {
    // PENDING: send "g_screen_action".
  }

  void SettingDisplayed(const std::string& screen) {
    // PENDING: send "g_settings_display".
  }

  void SettingAction(const std::string& action) {
    // PENDING: send "g_settings_action".
  }

  void PictureLongTap(int options) {
    // PENDING: send "game_menu_display" with the options count and the placement.
  }

  void AdsSetEnabled(bool value, const std::string& reason) {
    // PENDING: send "pa_ads_set_enabled" with "enabled" = "1" or "0" and "reason".
  }
};

}  // namespace dotloom
