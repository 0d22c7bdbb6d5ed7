// The one place through which the game reports what the player does: one operation per kind of happening, each
// collecting its parameters in a fixed order and handing the event to the app's native analytics class.
//
//   AnalyticsManager::Instance().ScreenAction("win_screen", "share", false);
//
// Any operation may be called from any thread; the state between events belongs to the main thread.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/object.h"
#include "engine/scene/sole.h"
#include "game/coloring/image_open_type.h"
#include "game/core/storage/game_data_error.h"
#include "game/services/analytics_args.h"
#include "game/services/analytics_events.h"

namespace dotloom {

class ImageInfo;
struct SavedWorkInfo;
struct StoredText;
struct ViewInfo;

// What the events read of the rest of the game. The defaults ask the game's own stores; a test stands in for them.
struct AnalyticsSources {
  // The distinct pictures with a completed work, deleted works included.
  std::function<int()> completedPictureCount;
  // The first index row of the picture's saved works; null when it has none.
  std::function<std::shared_ptr<SavedWorkInfo>(const std::string& pictureId)> firstSavedWork;
  // Whether any saved work, kept or deleted, of any picture of the book exists.
  std::function<bool(int bookId)> bookHasAnySave;
  // Whether the book exists and every one of its pictures has a completed work; none when the book is unknown.
  std::function<std::optional<bool>(int bookId)> bookCompleted;
  // The picture's content-type word.
  std::function<std::string(const ImageInfo&)> contentType;
  // The height in cells of the picture's cached preview, or the error that kept it from being read.
  std::function<int(const ImageInfo&, std::string& error)> previewHeight;
  // The picture's glitter type number.
  std::function<int(const ImageInfo&)> glitterType;
  // The coin parameters of opening, continuing or leaving a picture, and of completing one.
  std::function<void(AnalyticsArgs&, const ImageInfo&, ImageOpenType, const std::string& difficulty)> coinsOpen;
  std::function<void(AnalyticsArgs&, const ImageInfo&, const std::string& difficulty)> coinsComplete;
  // Whether the themed event is decided, its analytics id and type, its stage from 0, and its pictures.
  std::function<bool()> eventIsInit;
  std::function<std::string()> eventAnalyticsId;
  std::function<std::string()> eventType;
  std::function<int()> eventStage;
  std::function<bool(const ImageInfo&)> isEventImage;
  std::function<int()> eventSavedImages;
  // The second coin test and the colour-switch test are on; the coin manager is ready.
  std::function<bool()> coins2On;
  std::function<bool()> coinsOn;
  std::function<bool()> colorSwitcherOn;
  // Forgets the library's remembered scroll position.
  std::function<void()> clearLibraryPosition;
  // The picture's record in the saved view list, made when missing; null while the list is not loaded.
  std::function<ViewInfo*(const std::string& pictureId)> viewInfo;

  static AnalyticsSources Game();
};

// The steps of the themed event's introduction; only the last three are reported.
enum class EventOnBoarding { EventStart = 1, FirstImageStart = 2, FirstImageComplete = 3, ShowTutor = 4 };

class AnalyticsManager : public Object {
 public:
  // The steps of EventOnBoarding.
  static constexpr int kOnBoardingSteps = 4;

  enum class DeepLinkType { None = 0, ColdOrHot = 1, Cold = 2, Hot = 3 };

  // The state that events need between calls.
  class AnalyticInfo {
   public:
    const std::string& LastWindow() const { return _lastWindow; }
    // The last window becomes the one before it, and the screen was no longer reached from outside.
    void SetLastWindow(std::string windowName);
    // The screen the picture being coloured was opened from.
    void SetCurrentWindowForGameScreen() { LastWindowForGameScreen = _lastWindow; }

    std::shared_ptr<dotloom::ImageInfo> ImageInfo;
    std::string Difficult;
    int LongTapBombCount = 0;
    int LongTapWandCount = 0;
    ImageOpenType Continued = ImageOpenType::New;
    DeepLinkType DeepLink = DeepLinkType::None;
    std::string PreLastWindow;
    int MenuOptions = 0;
    bool IsCompletedBook = false;
    std::string LastMenuPage;
    std::string LastWindowForGameScreen;

   private:
    std::string _lastWindow;
  };

  struct EventInfo {
    AnalyticsEvents eventName = AnalyticsEvents::Undefined;
    AnalyticsArgs args;
  };

  // The glitter state of a picture: its type, cells and colours.
  struct GlitterValues {
    int type = 0;
    int cells = 0;
    int colours = 0;
  };

  // What the events tell of a saved work.
  struct WorkValues {
    int bombsUsed = 0;
    int wandsUsed = 0;
    int timeToWork = 0;
    int maxSequenceLevel = 0;
  };

  // The app's native class and the method that takes every event.
  static constexpr char kWrapperClass[] = "com.my.CorvaLuneWrapper";
  static constexpr char kSendMethod[] = "SendAnalyticEvent";

  static AnalyticsManager& Instance();
  // Forgets the errors already reported.
  void OnWorldReset();

  // Created on the main thread, which it remembers.
  explicit AnalyticsManager(AnalyticsSources sources = AnalyticsSources::Game());

  AnalyticInfo LastInfo;

  // Sends one event under its enumerator's name; no parameters go out as no JSON at all.
  void SendAll(AnalyticsEvents eventName, const AnalyticsArgs& args = {});
  // Off the main thread the event is handed over to it, and goes out at the start of the next frame.
  void FireEvent(const std::string& eventName, const AnalyticsArgs& args);

  // Counts one completed picture and sends the every-N events it reaches.
  void CompleteImageCount();
  // The solved-N event of the count that ImageDone keeps, when it is one of the milestones.
  void SolvedEvent();
  int GetGameNumberComplete() const { return m_sources.completedPictureCount(); }
  // Reports a data or file failure; with the check on, each distinct message once a run.
  void GameDataError(GDE_Type type, GDE_Mode mode, GDE_ErrorType errorType, const std::string& object,
                     const std::string& description = {}, bool checkForAlreadyExistingError = false);
  std::vector<std::string> GameDataErrorList() const;
  // Sends the events held back until consent, which nothing holds back.
  void OnAcceptedGdpr();

  // Pictures, colouring and boosters.
  void SendImageClick(const ImageInfo& picture, const std::string& placement, int impressionsCount, int librarySpot,
                      bool forceImageInfo);
  void BookStart(const ImageInfo& picture);
  void ImageOpened(const ImageInfo& picture, int pixelCount, int colorCount, int coloredPixels,
                   const std::string& difficulty, const std::optional<std::string>& placement = std::nullopt,
                   const std::optional<GlitterValues>& glitter = std::nullopt);
  // `indexRow` is the first row of the picture's saved works, as the workbook holds it.
  void ImageStartOrContinueFromBackground(const ImageInfo& picture, int pixelCount, int colorCount, int coloredPixels,
                                          const std::string& difficulty, std::shared_ptr<SavedWorkInfo> indexRow,
                                          const std::optional<GlitterValues>& glitter = std::nullopt);
  void SendFirstPicture() { SendAll(AnalyticsEvents::first_picture_opened); }
  void GameMessage(const ImageInfo& picture, const std::string& type, int value, const std::string& difficultLevel);
  void GamescreenZoom(const std::string& type, const std::string& method, const ImageInfo& picture);
  void SendPremPaletteSwitch(bool on, const std::string& placement, const ImageInfo& picture);
  void Palette_scroll() { SendAll(AnalyticsEvents::g_palette_scroll); }
  void Boosters_show() { SendAll(AnalyticsEvents::g_boosters_show); }
  void LongtapsUsed(int amount, int cells, const std::string& pictureId, bool isFinished, int pixelsTotal,
                    int colorsTotal, int bombsUsed, int wandsUsed);
  void SendFirstLongtap() { SendAll(AnalyticsEvents::first_gamescreen_longtap); }
  void GameScreenOk() { SendAll(AnalyticsEvents::gamescreen_ok); }
  void GameScreenBack(const ImageInfo& picture, int pixelCount, int colorCount, const std::optional<WorkValues>& work,
                      int coloredPixels, int coloredColors, std::optional<int> paletteSwitches,
                      std::optional<int> doubleTapSwitches, const std::string& difficulty,
                      const std::optional<GlitterValues>& glitter = std::nullopt);

  void BombClicked(int count) { BoosterClicked(count, kBomb); }
  void LassoClicked(int count) { BoosterClicked(count, kWand); }
  void CellsFinderClicked(int count) { BoosterClicked(count, kCellsFinder); }
  void BombUsed(int count) { BoosterUsed(count, kBomb); }
  void LassoUsed(int count) { BoosterUsed(count, kWand); }
  void CellsFinderUsed(int count) { BoosterUsed(count, kCellsFinder); }
  // Sends the boosters fired by long taps since the last call, bombs first, and sets their counts to 0.
  void TryEventLongTap();
  void BombAddClick(int count, const std::string& reason) { BoosterAddClick(count, reason, kBomb); }
  void LassoAddClick(int count, const std::string& reason) { BoosterAddClick(count, reason, kWand); }
  void CellsFinderAddClick(int count, const std::string& reason) { BoosterAddClick(count, reason, kCellsFinder); }
  // One event for each kind of booster that was added.
  void RewardAdd(int wands, int bombs, int cellsFinders, const std::string& reason);

  void ImageDone(const ImageInfo& picture, int pixelCount, int colorCount, int bombsUsed, int wandsUsed, int seconds,
                 int sequence, bool firstCompletion, std::optional<int> doubleTapSwitches,
                 std::optional<int> paletteSwitches, const std::string& difficulty,
                 const std::optional<GlitterValues>& glitter = std::nullopt);
  void CompleteDailyDay() { SendAll(AnalyticsEvents::dailyPicture_completedDay); }
  void CompleteDailyWeek() { SendAll(AnalyticsEvents::dailyPicture_completedWeek); }
  void CompleteDailyMonth() { SendAll(AnalyticsEvents::dailyPicture_completedMonth); }

  void PictureLongTap(int options);
  void PictureRestarted() { GameMenuAction("restart"); }
  void PictureDeleted() { GameMenuAction("delete"); }
  void PictureCanceled() { GameMenuAction("close"); }
  void PictureContinued() { GameMenuAction("continue"); }
  void PictureShare(const std::string& mode, const std::string& via, bool watermark);

  static std::string ConvertGlitterTypeToAnalyticsGlitterType(int glitterType);

  // Screens, settings, tutorials, notifications, saves and technical states.
  // Does nothing when the screen is the last one; throws for a game screen while no picture is set.
  void OpenScreen(const std::string& screen, bool isGameScene, bool isNeedSend);
  void ScreenAction(const std::string& screen, const std::string& action, bool isGameScene);
  void StartScreenOpen() { SendAll(AnalyticsEvents::g_start_screen); }
  void PhotosOpened() { SendAll(AnalyticsEvents::PhotosScr_opened); }
  void SendFirstLibrary() { SendAll(AnalyticsEvents::first_library_displayed); }
  void SendSplashShown1st() { SendAll(AnalyticsEvents::first_splash_shown); }
  void SendLibraryBannerDisplayed(const std::string& banner, int order, const std::string& type);
  void SendLibraryBannerAction(const std::string& banner, int order, const std::string& type);
  void OpenBonusContent(const std::string& bonusPack);
  void ShowNoInternetDialog();

  void SettingDisplayed(const std::string& windowName);
  void SettingAction(const std::string& action);
  void TutorOpened(const std::string& type, int step, const std::optional<std::string>& placement = std::nullopt);
  void TutorAction(const std::string& action, const std::string& type, int step,
                   const std::optional<std::string>& placement = std::nullopt);
  void TutorClosed(const std::string& type, int step, const std::optional<std::string>& placement = std::nullopt);
  void MysteryTutorOpened(int pageIndex);
  void MysteryTutorAction(const std::string& action, int pageIndex);
  void MysteryTutorClosed(int pageIndex);

  void PushOpened() { SendAll(AnalyticsEvents::push_opened); }
  void TrackLocalNotificationByDay(int day, int text);
  void TrackReceiveLocalNotificationByDay(int day, int text);
  // The permission request is not reported.
  void PushPermissionRequest() {}
  void PushPermissionAction(bool result) {}

  void Backup_restore() { SendAll(AnalyticsEvents::backup_restore); }
  void Backup_request_displayed() { SendAll(AnalyticsEvents::backup_request_display); }
  void Backup_request_action(bool on) { SendOnOff(AnalyticsEvents::backup_request_action, on); }
  void Backup_permission_action(bool on) { SendOnOff(AnalyticsEvents::backup_permission_action, on); }
  void ContentRecovery(int finishedRestored, int finishedLeft, int startedRestored, int startedLeft, bool finished);
  void RecoveryInterruptedDisplayed(int finishedRestored, int finishedLeft, int startedRestored, int startedLeft,
                                    const std::string& errorMessage);
  void RecoveryInterruptedAction(bool tryAgain);
  void heavy_saves_validation_applied_start() { SendAll(AnalyticsEvents::heavy_saves_validation_applied_start); }
  void heavy_saves_validation_applied_finish(int fixed, int64_t seconds);
  void GameLog(const std::string& type, const std::string& source, const std::string& message);

  void AdsSetEnabled(bool value, const std::string& reason);
  void GSInterDelay(bool state, const std::string& delay);
  // For a caller that has the state as "1" or "0" already.
  void GSInterDelay(const char* state, const std::string& delay) {
    GSInterDelay(std::string_view(state) == "1", delay);
  }
  void GoogleSyncError(const std::string& info);
  // The skipped booster offer is not reported.
  void AlertBoostersExtraSkipped(const std::string& reason) {}

  // The themed event, the holiday preparation event, the meta game, coins and the survey.
  void SendLiveopsStart();
  void SendLiveopsOnBoarding(int step, int totalSteps);
  void SendLiveopsLevelStart(const std::string& difficulty, const std::string& pictureId);
  void SendLiveopsLevelFinish(const std::string& difficulty, const std::string& pictureId, int seconds);
  void SendLiveopsPopupOpen(const std::string& type, const std::optional<std::string>& placement = std::nullopt);
  void SendLiveopsPopupClose(const std::string& type, const std::string& action);
  void SendLiveopsFinish(const std::string& reason);
  void SendLiveopsGetReward(const std::string& pictureId, int wands, int bombs, int cellsFinders);
  void LiveopsStageFinish();
  void LiveopsShowBanner();

  void SendPreparationScreen(const std::string& type, const std::string& placement);
  void SendPreparationScreenAction(const std::string& type, const std::string& action);
  void SendPreparationLevelStart(const std::string& difficulty, const std::string& pictureId, int milestone);
  void SendPreparationLevelFinish(const std::string& difficulty, const std::string& pictureId, int seconds,
                                  int bombsUsed, int wandsUsed, int milestone);
  void SendPreparationMilestoneFinished(int milestone);
  void SendPreparationGetReward(const std::string& pictureId, int wands, int bombs, int cellsFinders);
  void PreparationShowBanner();
  void PreparationShowLoading();

  void MetaGameOpened(const std::optional<std::string>& source = std::nullopt);
  void MetaItemPlaced(int progress, int total) { SendMetaProgress(AnalyticsEvents::meta_item_placed, progress, total); }
  void MetaGameClose(int progress, int total) { SendMetaProgress(AnalyticsEvents::meta_quit, progress, total); }
  void MetaFinish(const std::string& status);
  void MetaStageFinish(int stage);

  void CoinsGet(int reward, int balance, bool usedRewardedBooster, const std::string& pictureId,
                const std::string& accessStatus);
  void CoinsSpend(int spent, int balance, const std::string& type, const std::string& pictureId,
                  const std::string& contentType, const std::string& difficulty);
  void CoinsHint(const std::string& placement, const std::string& type);

  void SurveyConsentShown(const std::string& difficulty, bool accepted);
  void SurveyResult(const std::string& difficulty, int step, int response, const std::string& text, bool closed);

  // 100 × part ÷ whole in single precision, with two decimals.
  static std::string Percentage(int part, int whole);

 private:
  static constexpr char kBomb[] = "booster_splash";
  static constexpr char kWand[] = "booster_wand";
  static constexpr char kCellsFinder[] = "booster_cellsfinder";

  void BoosterClicked(int count, const char* type);
  void BoosterUsed(int count, const char* type);
  void BoosterAddClick(int count, const std::string& reason, const char* type);
  void GameMenuAction(const std::string& action);
  void SendOnOff(AnalyticsEvents eventName, bool on);
  void SendMetaProgress(AnalyticsEvents eventName, int progress, int total);
  void ImageStartOrContinue(const ImageInfo& picture, const std::shared_ptr<SavedWorkInfo>& first, int pixelCount,
                            int colorCount, int coloredPixels, const std::string& difficulty,
                            const std::optional<std::string>& placement, const std::optional<GlitterValues>& glitter);
  void ImageFinish(const ImageInfo& picture, int pixelCount, int colorCount, int bombsUsed, int wandsUsed, int seconds,
                   int sequence, std::optional<int> doubleTapSwitches, std::optional<int> paletteSwitches,
                   const std::string& difficulty, const std::optional<GlitterValues>& glitter);
  // "booster_*" parameters of g_hint_needed and g_hint_use, for the picture being coloured.
  AnalyticsArgs BoosterArgs(int count, const char* type) const;
  // content_id, mode, category, content_type and difficulty of the picture being coloured.
  void AddGamePictureArgs(AnalyticsArgs& args) const;
  // The difficulty of a 2D picture's cached preview; none, and an error logged, when it cannot be read.
  std::optional<std::string> PreviewDifficulty(const ImageInfo& picture) const;
  // Adds the liveops_ event's id first; the rest follows.
  AnalyticsArgs LiveopsArgs() const;
  // Whether a once-per-event-id event may go out; stores the id when it may.
  bool FirstForEvent(const StoredText& storedId) const;
  static void GlitterGGame(AnalyticsArgs& args, const std::optional<GlitterValues>& glitter);

  // The picture's record of the once-per-picture events, kept in the view list so that they hold across runs.
  ViewInfo* ViewRecord(const std::string& pictureId) const;

  AnalyticsSources m_sources;
  std::thread::id _mainThread;
  mutable std::mutex m_errorsLock;
  std::vector<std::string> m_gameDataErrorList;
  bool sendEventsBeforeGdprCallbackSubscribed = false;
  std::vector<EventInfo> m_eventsBeforeGdpr;
};

}  // namespace dotloom
