// The meta game's season: its length and end, its activation with the welcome window, the second timer with the time
// left, the end popup, the world's content bundle with the pictures and previews it needs, and the reconciliation of
// the stored progress with the player's saved works. One service lives as long as the process.
#pragma once

#include <memory>
#include <string>

#include "base/date_time.h"
#include "base/event.h"
#include "base/object.h"
#include "engine/tasks/task.h"
#include "game/economy/game_progress.h"

namespace dotloom {

class MetaContent;
class WindowManager;

// The two settings of the meta game.
namespace MetaDataSettings {
inline constexpr char kEndMetaPopupShowedKey[] = "_end_meta_popup_showed";
inline constexpr int kDefaultSessionStart = 6;
// The season's end has been shown to the player, or lies 30 days or more back.
bool IsEndMetaPopupShowed();
void SetEndMetaPopupShowed(bool shown);
// The first app session in which a season may start (remote "meta_session_start").
int MetaSessionStart();
}  // namespace MetaDataSettings

class MetaGameService : public Object {
 public:
  static constexpr char kBundleName[] = "meta_v2_gp";
  static constexpr char kContentTemplate[] = "metazonecontent";
  static constexpr int kDefaultDurationDays = 28;
  static constexpr int kEndPopupGraceDays = 30;
  static constexpr float kMenuActivationDelay = 2.05f;
  static constexpr float kPreviewImageLimit = 10;

  static inline Event<> OnActivateMeta;  // A season started.
  static inline Event<> Finished;        // The season's time ran out, or the world is complete.
  static inline Event<> InitFinished;    // The service became ready.
  // Every second while a season runs, with the time it has left.
  static inline Event<const std::string&> TimeUpdated;

  static MetaGameService& Instance();
  // Forgets the service, as a new process would.
  static void Reset();

  // ---- What the rest of the game asks; each reads the one service.
  static void Init() { Instance().Start(); }
  static bool Initialized() { return Instance().m_initialized; }
  static bool IsMetaEnd();
  // The local time has not passed the season's end.
  static bool IsCorrectTime();
  static bool IsMetaGameActive() { return IsCorrectTime() && !IsMetaEnd(); }
  static bool IsNeedToShowEndPopup();
  static std::string GetTimeFormat();
  static bool CanActivate(bool skipMinimalSession);
  static bool TryActivateMeta(bool showPopup = true, bool skipSessionCheck = false);
  static void ActivateMetaGame(int32_t finishTime, bool showPopup);
  static void OnMenuLoaded();
  static bool TryShowEndPopup();
  static void StartTimer() { Instance().RestartTimer(); }
  static Handle<MetaContent> Content() { return Instance().m_content; }
  static bool CanShowRateUs() { return Instance().m_canShowRateUs; }
  static void SetCanShowRateUs(bool can) { Instance().m_canShowRateUs = can; }
  static int DurationDays() { return Instance().m_durationDays; }

  // ---- Time, on the device's local wall clock counted as if it were UTC.
  static int64_t LocalNowSeconds();
  // Now plus the days, kept inside what the stored 32 bits can hold.
  static int32_t FinishAfterDays(int64_t days);
  // The text for a time left, in seconds; any negative time reads 0 and 0.
  static std::string FormatTimeLeft(int64_t seconds);

  // Loads the content when the bundle holds a usable world; none otherwise.
  static Handle<MetaContent> TakeContent(const std::shared_ptr<const class Bundle>& bundle);
  // Preloads the previews that are not on this device; calls back once all have one.
  static Task<> MetaDownloadAllSpritesPreview(Handle<MetaContent> content, Action<> callback);
  // Matches the stored count with what the saved works prove. True when the record changed.
  Task<bool> RecoverProgressIfNeed();

  // For tests: the content as if the bundle had delivered it.
  void SetContentForTests(Handle<MetaContent> content) { m_content = std::move(content); }
  void SetInitializedForTests(bool initialized) { m_initialized = initialized; }

 private:
  void Start();
  Task<> Load();
  Task<bool> GetBundle();
  void NotifyInitFinished();
  void RestartTimer();
  Task<> Timer();
  void ActivateWhenNoWindow(int32_t finishTime);
  static GameProgress& Progress();

  bool m_initialized = false;
  bool m_canShowRateUs = false;
  int m_durationDays = kDefaultDurationDays;
  Handle<MetaContent> m_content;  // On a node of its own that outlives the scenes.
  Routine m_timer;
  bool m_waitingForWindows = false;
  Handle<WindowManager> m_waitingOn;
};

}  // namespace dotloom
