// Sends the analytics events.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "game/core/storage/game_data_error.h"

namespace dotloom {

class ImageInfo;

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
    std::string Difficult;     // The open picture's difficulty.
    int LongTapBombCount = 0, LongTapWandCount = 0;
    DeepLinkType DeepLink = DeepLinkType::None;
  };
  AnalyticInfo LastInfo;

  void OpenScreen(const std::string& screen, bool inGame, bool send) {
    // PENDING: send "g_screen".
  }

  void ScreenAction(const std::string& screen, const std::string& action, bool inGame) {
    // PENDING: send "g_screen_action".
  }

  void BookStart(const ImageInfo& picture) {
    // PENDING: send "g_book_start" with "book_id" and "placement" unless a picture of the book has a saved work or a
    // deleted one.
  }

  void heavy_saves_validation_applied_start() {
    // PENDING: send "heavy_saves_validation_applied_start".
  }

  void heavy_saves_validation_applied_finish(int32_t fixedSaves, int64_t seconds) {
    // PENDING: send "heavy_saves_validation_applied_finish" with "fixed" and "time_1s".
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
  // The colouring board's reports. Glitter data is (type, cells, colours).
  using GlitterFigures = std::optional<std::tuple<int, int, int>>;
  void GamescreenZoom(const std::string& type, const std::string& method, const std::shared_ptr<ImageInfo>& picture) {
    // PENDING: send "g_zoom_use", each type and method at most once per picture.
  }
  void ImageOpened(const std::shared_ptr<ImageInfo>& picture, int cells, int colors, int coloredCells,
                   const std::string& difficulty, const std::string& placement, const GlitterFigures& glitter) {
    // PENDING: send the picture's opening.
  }
  void ImageDone(const std::shared_ptr<ImageInfo>& picture, int cells, int colors, int bombs, int lassos, int time,
                 int maxSequence, bool firstTimeCompleted, int doubleTapSwitches, int paletteSwitches,
                 const std::string& difficulty, const GlitterFigures& glitter) {
    // PENDING: send the picture's completion.
  }
  void CompleteImageCount() {
    // PENDING: count a completed picture, with milestone events.
  }
  void BombUsed(int count) {
    // PENDING: report a bomb used.
  }
  void LassoUsed(int count) {
    // PENDING: report a lasso used.
  }
  void CellsFinderUsed(int count) {
    // PENDING: report a cell finder used.
  }
  void CellsFinderClicked(int count) {
    // PENDING: send "g_hint_needed" for the cell finder.
  }
  void LongtapsUsed(int amount, int cells, const std::string& imageId, bool isFinished, int allCells, int colors,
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
  // The colouring screen's events.
  void SendFirstPicture() {
    // PENDING: send "first_picture_opened".
  }
  void GamescreenZoom(const std::string& type, const std::string& method, const ImageInfo& picture) {
    // PENDING: send "gamescreen_zoom".
  }
  void Palette_scroll() {
    // PENDING: send "g_palette_scroll".
  }
  void Boosters_show() {
    // PENDING: send "g_boosters_show".
  }
  void SendFirstLongtap() {
    // PENDING: send "first_gamescreen_longtap".
  }
  void GameScreenOk() {
    // PENDING: send "gamescreen_ok".
  }
  void BombClicked(int count) {
    // PENDING: send the bomb's booster tap with the count.
  }
  void LassoClicked(int count) {
    // PENDING: send the wand's booster tap with the count.
  }
  void TryEventLongTap() {
    // PENDING: send the stroke's booster counters, if any, and reset them.
  }
  void RewardAdd(int wands, int bombs, int cellsFinders, const std::string& reason) {
    // PENDING: send "reward_add" for each positive count.
  }
};

}  // namespace dotloom
