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

  enum class DeepLinkType { None = 0, ColdOrHot = 1, Cold = 2, Hot = 3 };
  struct AnalyticInfo {
    std::string LastMenuPage;  // The last page of the menu that reported its screen.
    DeepLinkType DeepLink = DeepLinkType::None;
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

  void AdsSetEnabled(bool value, const std::string& reason) {
    // PENDING: send "pa_ads_set_enabled" with "enabled" = "1" or "0" and "reason".
  }
  // The colouring board's reports.
  void GamescreenZoom(const std::string& action, const std::string& source, const std::string& imageId) {
    // PENDING: send "gamescreen_zoom" with the action, its source and the picture.
  }
  void ImageOpened(const std::string& imageId, int cells, int colors, int coloredCells, const std::string& difficulty,
                   const std::string& launch) {
    // PENDING: send the picture's opening with its size, progress, difficulty and launch word.
  }
  void ImageDone(const std::string& imageId, int cells, int colors, int bombs, int lassos, int seconds, int maxSequence,
                 bool firstTime, const std::string& difficulty) {
    // PENDING: send the picture's completion.
  }
  void BoosterUsed(const std::string& booster, const std::string& imageId) {
    // PENDING: send the use of a bomb, lasso or cell finder.
  }
  void LongTapsUsed(int amount, int cells, const std::string& imageId, bool isFinished, int allCells, int colors,
                    int bombs, int wands) {
    // PENDING: send the long taps of the picture since the last report.
  }

  void SendSplashShown1st() {
    // PENDING: send "first_splash_shown".
  }
  void MetaGameOpened(const std::string& placement) {
    // PENDING: send the meta-open event.
  }
  void SendLiveopsOnBoarding(int step, int steps) {
    // PENDING: send the themed event's onboarding step.
  }
  void GSInterDelay(const std::string& status, const std::string& delay) {
    // PENDING: send "gsinter_enable".
  }
};

}  // namespace dotloom
