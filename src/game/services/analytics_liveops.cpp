// The events of the themed event, the holiday preparation event, the meta game, coins and the survey.
#include "game/core/app_data/app_data_keys.h"
#include "game/services/analytics_manager.h"

namespace dotloom {
namespace {

// These two texts are the values of "lo_type", which tells the themed event's reports from those
// of the preparation event.
constexpr char kThemedType[] = "default";
constexpr char kPreparationType[] = "event_preparation";

// Pairs a booster's name in the reports with the amount won, so that one loop can send them all.
struct RewardKind {
  const char* type;
  int count;
};

}  // namespace

// The id is read at the moment of sending and set first, so it leads the parameters of every event
// built on this.
AnalyticsArgs AnalyticsManager::LiveopsArgs() const {
  AnalyticsArgs args;
  args.Set("id", m_sources.eventAnalyticsId());
  return args;
}

// Asks and records in one step, so call it only when the event is about to be sent: a second call
// with the same id answers false. Only the latest id is kept. For ids e1, e1, e2, e1 the answers
// are true, false, true, true.
bool AnalyticsManager::FirstForEvent(const StoredText& storedId) const {
  // Leaves the stored id untouched, so a call made too early doesn't use up the one report.
  if (!m_sources.eventIsInit()) return false;
  const std::string id = m_sources.eventAnalyticsId();
  // Without a loaded event there is no id to report.
  if (id.empty() || storedId.Get() == id) return false;
  storedId.Set(id);
  return true;
}

void AnalyticsManager::SendLiveopsStart() {
  // Start and banner keep separate stored ids, so sending one doesn't silence the other.
  if (!FirstForEvent(AppData::CurrentLiveopsIdForLaunch)) return;
  AnalyticsArgs args = LiveopsArgs();
  args.Set("type", m_sources.eventType()).Set("lo_type", kThemedType);
  SendAll(AnalyticsEvents::liveops_start, args);
}

void AnalyticsManager::LiveopsShowBanner() {
  if (!FirstForEvent(AppData::CurrentLiveopsIdForBanner)) return;
  AnalyticsArgs args = LiveopsArgs();
  args.Set("lo_type", kThemedType);
  SendAll(AnalyticsEvents::liveops_show_banner, args);
}

void AnalyticsManager::SendLiveopsOnBoarding(int step, int totalSteps) {
  AnalyticsArgs args = LiveopsArgs();
  args.Set("step", step).Set("total_steps", totalSteps).Set("lo_type", kThemedType);
  SendAll(AnalyticsEvents::liveops_onboarding, args);
}

void AnalyticsManager::SendLiveopsLevelStart(const std::string& difficulty, const std::string& pictureId) {
  AnalyticsArgs args = LiveopsArgs();
  args.Set("difficulty_level", difficulty).Set("level_id", pictureId).Set("lo_type", kThemedType);
  SendAll(AnalyticsEvents::liveops_level_start, args);
}

void AnalyticsManager::SendLiveopsLevelFinish(const std::string& difficulty, const std::string& pictureId,
                                              int seconds) {
  AnalyticsArgs args = LiveopsArgs();
  args.Set("difficulty_level", difficulty)
      .Set("time_1s", seconds)
      .Set("level_id", pictureId)
      .Set("lo_type", kThemedType);
  SendAll(AnalyticsEvents::liveops_level_finish, args);
}

void AnalyticsManager::SendLiveopsPopupOpen(const std::string& type, const std::optional<std::string>& placement) {
  AnalyticsArgs args = LiveopsArgs();
  // Only an absent placement falls back to the window before the last; an empty text is sent as it
  // is.
  args.Set("placement", placement.value_or(LastInfo.PreLastWindow)).Set("type", type).Set("lo_type", kThemedType);
  SendAll(AnalyticsEvents::liveops_popup_open, args);
}

void AnalyticsManager::SendLiveopsPopupClose(const std::string& type, const std::string& action) {
  AnalyticsArgs args = LiveopsArgs();
  args.Set("type", type).Set("action", action).Set("lo_type", kThemedType);
  SendAll(AnalyticsEvents::liveops_popup_close, args);
}

void AnalyticsManager::SendLiveopsFinish(const std::string& reason) {
  AnalyticsArgs args = LiveopsArgs();
  // The event's stage is sent one higher, so stage 0 goes out as "1".
  args.Set("reason", reason).Set("stage", m_sources.eventStage() + 1).Set("lo_type", kThemedType);
  SendAll(AnalyticsEvents::liveops_finish, args);
}

// Sends one event per kind of reward rather than one for the whole. With 2 wands, no bombs, 1 cell
// finder and picture p7, three events go out: booster_wand with 2, booster_cellFinder with 1, and
// picture with 1 and content id p7. Unlike most themed events, these carry no event id.
void AnalyticsManager::SendLiveopsGetReward(const std::string& pictureId, int wands, int bombs, int cellsFinders) {
  // Read once, so that all events of one reward name the same stage.
  const int stage = m_sources.eventStage() + 1;
  // Captures by reference, the stage included, so it must not be kept beyond this call.
  const auto send = [&](const char* type, int amount, const std::string& contentId) {
    AnalyticsArgs args;
    args.Set("type", type)
        .Set("reward_amount", amount)
        .Set("content_id", contentId)
        .Set("stage", stage)
        .Set("lo_type", kThemedType);
    SendAll(AnalyticsEvents::liveops_reward_received, args);
  };
  // The rows run bombs, wands, cell finders, while the parameters begin with wands; each count has
  // to stay beside its own name.
  for (const RewardKind& kind : {RewardKind{"booster_grenade", bombs}, RewardKind{"booster_wand", wands},
                                 RewardKind{"booster_cellFinder", cellsFinders}}) {
    // Boosters belong to no picture, so their content id is "0"; kinds with nothing won are
    // skipped.
    if (kind.count > 0) send(kind.type, kind.count, "0");
  }
  if (!pictureId.empty()) send("picture", 1, pictureId);
}

void AnalyticsManager::LiveopsStageFinish() {
  AnalyticsArgs args = LiveopsArgs();
  // The stage is read when this is called: at stage 2 it sends "3", but once the event has moved
  // on to 3 it would send "4".
  args.Set("stage", m_sources.eventStage() + 1).Set("lo_type", kThemedType);
  SendAll(AnalyticsEvents::liveops_stage_finish, args);
}

// The two screen events of the preparation event carry neither an id nor "lo_type", unlike its
// other events.
void AnalyticsManager::SendPreparationScreen(const std::string& type, const std::string& placement) {
  AnalyticsArgs args;
  args.Set("type", type).Set("placement", placement);
  SendAll(AnalyticsEvents::lo_screen, args);
}

void AnalyticsManager::SendPreparationScreenAction(const std::string& type, const std::string& action) {
  AnalyticsArgs args;
  args.Set("type", type).Set("action", action);
  SendAll(AnalyticsEvents::lo_screen_action, args);
}

// The milestone goes out exactly as given, without the 1 that themed stages gain, so the caller
// settles where counting starts.
void AnalyticsManager::SendPreparationLevelStart(const std::string& difficulty, const std::string& pictureId,
                                                 int milestone) {
  AnalyticsArgs args;
  args.Set("difficulty_level", difficulty)
      .Set("level_id", pictureId)
      .Set("stage", milestone)
      .Set("lo_type", kPreparationType);
  SendAll(AnalyticsEvents::lo_level_start, args);
}

// Bombs are reported under "booster_splash_used", a different word from the one the rewards use.
void AnalyticsManager::SendPreparationLevelFinish(const std::string& difficulty, const std::string& pictureId,
                                                  int seconds, int bombsUsed, int wandsUsed, int milestone) {
  AnalyticsArgs args;
  args.Set("difficulty_level", difficulty)
      .Set("time_1s", seconds)
      .Set("level_id", pictureId)
      .Set("lo_type", kPreparationType)
      .Set("stage", milestone)
      .Set("booster_splash_used", bombsUsed)
      .Set("booster_wand_used", wandsUsed);
  SendAll(AnalyticsEvents::lo_level_finish, args);
}

void AnalyticsManager::SendPreparationMilestoneFinished(int milestone) {
  AnalyticsArgs args;
  args.Set("stage", milestone).Set("lo_type", kPreparationType);
  SendAll(AnalyticsEvents::lo_stage_finish, args);
}

// One event holds the whole reward, so amounts of 0 and an empty picture id are sent too, where
// the themed event leaves them out.
void AnalyticsManager::SendPreparationGetReward(const std::string& pictureId, int wands, int bombs, int cellsFinders) {
  AnalyticsArgs args;
  args.Set("bombs", bombs)
      .Set("wand", wands)
      .Set("cell_finder", cellsFinders)
      .Set("content_id", pictureId)
      .Set("lo_type", kPreparationType);
  SendAll(AnalyticsEvents::lo_reward_claim, args);
}

// Sent at every call; unlike the themed banner, no stored id holds back repeats, so that is up to
// the caller.
void AnalyticsManager::PreparationShowBanner() {
  AnalyticsArgs args;
  args.Set("lo_type", kPreparationType);
  SendAll(AnalyticsEvents::lo_show_banner, args);
}

void AnalyticsManager::PreparationShowLoading() {
  AnalyticsArgs args;
  args.Set("lo_type", kPreparationType);
  SendAll(AnalyticsEvents::lo_show_loading, args);
}

void AnalyticsManager::MetaGameOpened(const std::optional<std::string>& source) {
  AnalyticsArgs args;
  // An absent source becomes the last window, not the one before it as for themed popups.
  args.Set("placement", source.value_or(LastInfo.LastWindow()));
  SendAll(AnalyticsEvents::meta_open, args);
}

// Shared by the events that report progress; the caller picks the name, and the percentage is
// worked out here from the same two numbers that are sent.
void AnalyticsManager::SendMetaProgress(AnalyticsEvents eventName, int progress, int total) {
  AnalyticsArgs args;
  args.Set("progress", progress).Set("progress_total", total).Set("progress_percentage", Percentage(progress, total));
  SendAll(eventName, args);
}

void AnalyticsManager::MetaFinish(const std::string& status) {
  AnalyticsArgs args;
  args.Set("status", status);
  SendAll(AnalyticsEvents::meta_finish, args);
}

void AnalyticsManager::MetaStageFinish(int stage) {
  AnalyticsArgs args;
  args.Set("stage", stage);
  SendAll(AnalyticsEvents::meta_stage_finish, args);
}

void AnalyticsManager::CoinsGet(int reward, int balance, bool usedRewardedBooster, const std::string& pictureId,
                                const std::string& accessStatus) {
  AnalyticsArgs args;
  args.Set("coins_get", reward)
      .Set("coins_volume", balance)
      .Set("booster", usedRewardedBooster ? 1 : 0)
      .Set("content_id", pictureId)
      .Set("premium", accessStatus);
  SendAll(AnalyticsEvents::coins_get, args);
}

void AnalyticsManager::CoinsSpend(int spent, int balance, const std::string& type, const std::string& pictureId,
                                  const std::string& contentType, const std::string& difficulty) {
  AnalyticsArgs args;
  args.Set("coins_spend", spent)
      .Set("coins_volume", balance)
      .Set("type", type)
      .Set("content_id", pictureId)
      .Set("content_type", contentType);
  // The key is left out altogether, not sent empty, when there is no difficulty or the content is
  // "3d": "hard" with "3d" sends no difficulty.
  if (!difficulty.empty() && contentType != "3d") args.Set("difficulty", difficulty);
  SendAll(AnalyticsEvents::coins_spend, args);
}

void AnalyticsManager::CoinsHint(const std::string& placement, const std::string& type) {
  AnalyticsArgs args;
  args.Set("placement", placement).Set("type", type);
  SendAll(AnalyticsEvents::coins_hint, args);
}

void AnalyticsManager::SurveyConsentShown(const std::string& difficulty, bool accepted) {
  AnalyticsArgs args;
  args.Set("difficulty", difficulty).Set("action", accepted ? "accept" : "cancel");
  SendAll(AnalyticsEvents::survey_consent_shown, args);
}

// A closed survey still reports its step, response and text as passed in; only "action" tells it
// from a continued one.
void AnalyticsManager::SurveyResult(const std::string& difficulty, int step, int response, const std::string& text,
                                    bool closed) {
  AnalyticsArgs args;
  args.Set("difficulty", difficulty)
      .Set("step", step)
      .Set("response", response)
      .Set("text", text)
      .Set("action", closed ? "close" : "continue");
  SendAll(AnalyticsEvents::survey_result, args);
}

}  // namespace dotloom
