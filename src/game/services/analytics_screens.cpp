// The events of screens and windows, the settings window, tutorials, notifications, cloud backup, recovery and save
// checks, and a few technical states.
#include <stdexcept>

#include "game/catalogue/records/image_info.h"
#include "game/services/analytics_manager.h"

namespace dotloom {
namespace {

// OpenScreen compares screen names with this text, so it must match the name that callers pass for
// that screen exactly.
constexpr char kMetaScreen[] = "MetaDefault";
constexpr char kGameScreen[] = "gamescreen";
constexpr char kMysteryType[] = "mystery";

// Pages are counted from 0 in code and from 1 in the event: index 0 gives "mystery_picture_1".
std::string MysteryScreen(int pageIndex) { return "mystery_picture_" + std::to_string(pageIndex + 1); }

}  // namespace

// Adds the picture held in LastInfo, so callers that pass isGameScene as true must have set it
// first. Otherwise this throws before their event is sent. The difficulty is added for 3D pictures
// as well.
void AnalyticsManager::AddGamePictureArgs(AnalyticsArgs& args) const {
  if (!LastInfo.ImageInfo) throw std::logic_error("LastInfo.ImageInfo is null");
  const ImageInfo& picture = *LastInfo.ImageInfo;
  args.Set("content_id", picture.Id)
      .Set("mode", m_sources.contentType(picture))
      .Set("category", picture.Category)
      .Set("content_type", picture.Is3D ? "3d" : "2d")
      .Set("difficulty", LastInfo.Difficult);
}

// Reports a change of screen together with where the player came from, then makes the new screen
// the last window. The old window has to be read before it is replaced.
void AnalyticsManager::OpenScreen(const std::string& screen, bool isGameScene, bool isNeedSend) {
  // Opening the window that is already the last one changes nothing and sends nothing, so repeated
  // calls are harmless to the counts.
  if (screen == LastInfo.LastWindow()) return;
  if (isNeedSend) {
    std::string placement = LastInfo.LastWindow();
    // The narrower case must be tested first. With a cold deep link and last window "A", opening
    // MetaDefault gives "A_deeplink"; any other screen, or another kind of deep link, gives plain
    // "deeplink".
    if (LastInfo.DeepLink == DeepLinkType::Cold && screen == kMetaScreen) {
      placement += "_deeplink";
    } else if (LastInfo.DeepLink != DeepLinkType::None) {
      placement = "deeplink";
    }
    AnalyticsArgs args;
    args.Set("screen", screen).Set("placement", placement);
    if (isGameScene) AddGamePictureArgs(args);
    SendAll(AnalyticsEvents::g_screen, args);
  }
  // Also done when isNeedSend is false, so the next event names the right placement even after a
  // screen that was not reported.
  LastInfo.SetLastWindow(screen);
}

// Leaves the last window alone, since an action happens within a screen and doesn't open one.
void AnalyticsManager::ScreenAction(const std::string& screen, const std::string& action, bool isGameScene) {
  AnalyticsArgs args;
  args.Set("screen", screen).Set("action", action);
  if (isGameScene) AddGamePictureArgs(args);
  SendAll(AnalyticsEvents::g_screen_action, args);
}

// Shares g_screen with OpenScreen but names the dialog under "id" instead of "screen". The last
// window stays as it is, so later events still name the screen beneath the dialog.
void AnalyticsManager::ShowNoInternetDialog() {
  AnalyticsArgs args;
  args.Set("id", "no_internet").Set("placement", LastInfo.LastWindow());
  SendAll(AnalyticsEvents::g_screen, args);
}

void AnalyticsManager::SendLibraryBannerDisplayed(const std::string& banner, int order, const std::string& type) {
  AnalyticsArgs args;
  args.Set("banner", banner).Set("number", order).Set("type", type);
  SendAll(AnalyticsEvents::library_banner_impression, args);
}

void AnalyticsManager::SendLibraryBannerAction(const std::string& banner, int order, const std::string& type) {
  AnalyticsArgs args;
  args.Set("banner", banner).Set("number", order).Set("type", type);
  SendAll(AnalyticsEvents::library_banner_action, args);
}

void AnalyticsManager::OpenBonusContent(const std::string& bonusPack) {
  AnalyticsArgs args;
  args.Set("name", bonusPack);
  SendAll(AnalyticsEvents::redeem_bonus, args);
}

// Takes the placement from LastMenuPage, then makes the settings window the last window. Unlike
// OpenScreen, it sends the event even if that window was the last one already.
void AnalyticsManager::SettingDisplayed(const std::string& windowName) {
  AnalyticsArgs args;
  args.Set("placement", LastInfo.LastMenuPage);
  SendAll(AnalyticsEvents::g_settings_display, args);
  LastInfo.SetLastWindow(windowName);
}

void AnalyticsManager::SettingAction(const std::string& action) {
  AnalyticsArgs args;
  // LastWindow() may by now be the settings window itself, so LastMenuPage is used here too and
  // keeps the placement equal to that of SettingDisplayed.
  args.Set("action", action).Set("placement", LastInfo.LastMenuPage);
  SendAll(AnalyticsEvents::g_settings_action, args);
}

// If the caller gives no placement, LastInfo.PreLastWindow is used, as in TutorAction and
// TutorClosed, so the three events of one tutorial can be matched. The step number is sent under
// the key "screen".
void AnalyticsManager::TutorOpened(const std::string& type, int step, const std::optional<std::string>& placement) {
  AnalyticsArgs args;
  args.Set("placement", placement.value_or(LastInfo.PreLastWindow)).Set("type", type).Set("screen", step);
  SendAll(AnalyticsEvents::g_tutorial_display, args);
}

void AnalyticsManager::TutorAction(const std::string& action, const std::string& type, int step,
                                   const std::optional<std::string>& placement) {
  AnalyticsArgs args;
  args.Set("placement", placement.value_or(LastInfo.PreLastWindow))
      .Set("action", action)
      .Set("type", type)
      .Set("screen", step);
  SendAll(AnalyticsEvents::g_tutorial_action, args);
}

void AnalyticsManager::TutorClosed(const std::string& type, int step, const std::optional<std::string>& placement) {
  AnalyticsArgs args;
  args.Set("placement", placement.value_or(LastInfo.PreLastWindow)).Set("type", type).Set("screen", step);
  SendAll(AnalyticsEvents::g_tutorial_finish, args);
}

void AnalyticsManager::MysteryTutorOpened(int pageIndex) {
  AnalyticsArgs args;
  args.Set("placement", kGameScreen).Set("type", kMysteryType).Set("screen", MysteryScreen(pageIndex));
  SendAll(AnalyticsEvents::g_tutorial_display, args);
}

void AnalyticsManager::MysteryTutorAction(const std::string& action, int pageIndex) {
  AnalyticsArgs args;
  args.Set("action", action)
      .Set("placement", LastInfo.PreLastWindow)
      .Set("type", kMysteryType)
      .Set("screen", MysteryScreen(pageIndex));
  SendAll(AnalyticsEvents::g_tutorial_action, args);
}

void AnalyticsManager::MysteryTutorClosed(int pageIndex) {
  AnalyticsArgs args;
  args.Set("type", kMysteryType).Set("placement", kGameScreen);
  SendAll(AnalyticsEvents::g_tutorial_finish, args);
}

void AnalyticsManager::TrackLocalNotificationByDay(int day, int text) {
  AnalyticsArgs args;
  args.Set("day", day).Set("text", text);
  SendAll(AnalyticsEvents::local_push_opened, args);
}

void AnalyticsManager::TrackReceiveLocalNotificationByDay(int day, int text) {
  AnalyticsArgs args;
  args.Set("day", day).Set("text", text);
  SendAll(AnalyticsEvents::local_push_received, args);
}

// Shared by events that differ in name alone; the caller picks the event, and the state travels as
// the text "on" or "off".
void AnalyticsManager::SendOnOff(AnalyticsEvents eventName, bool on) {
  AnalyticsArgs args;
  args.Set("action", on ? "on" : "off");
  SendAll(eventName, args);
}

namespace {
// Keeps the four keys identical in both recovery events. All the arguments are int, so their order
// is the one thing that ties a number to its key: finished before started, restored before left.
void SetRecoveryCounts(AnalyticsArgs& args, int finishedRestored, int finishedLeft, int startedRestored,
                       int startedLeft) {
  args.Set("finished_pictures_restored", finishedRestored)
      .Set("finished_pictures_left", finishedLeft)
      .Set("started_pictures_restored", startedRestored)
      .Set("started_pictures_left", startedLeft);
}
}  // namespace

void AnalyticsManager::ContentRecovery(int finishedRestored, int finishedLeft, int startedRestored, int startedLeft,
                                       bool finished) {
  AnalyticsArgs args;
  SetRecoveryCounts(args, finishedRestored, finishedLeft, startedRestored, startedLeft);
  // Sent as the number 1 or 0, whereas AdsSetEnabled and GSInterDelay send their flags as text.
  args.Set("is_finished", finished ? 1 : 0);
  SendAll(AnalyticsEvents::content_recovery, args);
}

void AnalyticsManager::RecoveryInterruptedDisplayed(int finishedRestored, int finishedLeft, int startedRestored,
                                                    int startedLeft, const std::string& errorMessage) {
  AnalyticsArgs args;
  SetRecoveryCounts(args, finishedRestored, finishedLeft, startedRestored, startedLeft);
  args.Set("error_message", errorMessage);
  SendAll(AnalyticsEvents::recovery_interrupted_displayed, args);
}

// Holds the player's answer to the window reported by RecoveryInterruptedDisplayed; the counts are
// in that event and are not repeated here.
void AnalyticsManager::RecoveryInterruptedAction(bool tryAgain) {
  AnalyticsArgs args;
  args.Set("action", tryAgain ? "try_again" : "proceed");
  SendAll(AnalyticsEvents::recovery_interrupted_action, args);
}

// The caller measures the time and passes it in whole seconds. It is 64 bits wide and goes into
// the event without being narrowed.
void AnalyticsManager::heavy_saves_validation_applied_finish(int fixed, int64_t seconds) {
  AnalyticsArgs args;
  args.Set("fixed", fixed).Set("time_1s", seconds);
  SendAll(AnalyticsEvents::heavy_saves_validation_applied_finish, args);
}

void AnalyticsManager::GameLog(const std::string& type, const std::string& source, const std::string& message) {
  AnalyticsArgs args;
  args.Set("type", type).Set("source", source).Set("message", message);
  SendAll(AnalyticsEvents::game_log, args);
}

void AnalyticsManager::AdsSetEnabled(bool value, const std::string& reason) {
  AnalyticsArgs args;
  // The flag goes out as the text "1" or "0", with the caller's reason unchanged beside it.
  args.Set("enabled", value ? "1" : "0").Set("reason", reason);
  SendAll(AnalyticsEvents::pa_ads_set_enabled, args);
}

void AnalyticsManager::GSInterDelay(bool state, const std::string& delay) {
  AnalyticsArgs args;
  args.Set("status", state ? "1" : "0").Set("delay", delay);
  SendAll(AnalyticsEvents::gsinter_enable, args);
}

void AnalyticsManager::GoogleSyncError(const std::string& info) {
  AnalyticsArgs args;
  args.Set("info", info);
  SendAll(AnalyticsEvents::status_event_gpg, args);
}

}  // namespace dotloom
