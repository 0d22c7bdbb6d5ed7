// Runs the themed event: loads its definition, binds its targets to the catalogue's packs, follows its timeline each
// second, and answers the rest of the game's questions about it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/event.h"
#include "base/object.h"
#include "engine/scene/sole.h"
#include "engine/tasks/task.h"
#include "game/liveops/themed_event.h"

namespace dotloom {

class ImageInfo;
class ImagesInfo;
class SavedWorksList;
class Texture;

enum class EventState { NonActive = 0, Active = 1, Expired = 2, Undefined = 3, NotAvailable = 4 };

class EventManager : public Object {
 public:
  // A reset world starts with a new one, as a new start of the game does.
  static EventManager& Instance();

  // Raised with the new state whenever the themed event's state changes while the menu shows.
  Event<EventState> ChangeEventState;
  // Raised after the progress was recomputed for a completed picture.
  Event<> UpdateEventState;
  // Raised each second with the time left and the time until the start.
  Event<const std::string&, const std::string&> TimeUpdated;
  // Raised when the event's icon picture has arrived.
  Event<const std::shared_ptr<Texture>&> EventIconTextureChanged;

  std::shared_ptr<EventInfo> GetEventInfo() const { return m_info; }
  std::shared_ptr<EventProgress> GetEventProgress() const { return m_progress; }
  DateTime EventTimeStart() const { return m_start; }
  DateTime EventTimeFinish() const { return m_finish; }
  // The event's icon: the catalogue's bonus picture named by the definition; null until it has arrived.
  const std::shared_ptr<Texture>& EventIconTexture() const { return _eventIconTexture; }
  void SetEventIconTexture(std::shared_ptr<Texture> texture);

  // Switches the event on when the remote configuration asks for it; with `force`, the binding is done afresh.
  void Initialized(bool force);
  // Binds the definition to the catalogue; repeated on each catalogue update until every target's pack is found.
  void PostInitialized(bool force);
  bool IsInit() const { return m_isInit; }
  EventState State() const { return m_state; }
  void SetState(EventState state);
  bool IsEnableEvent() const;
  bool IsEventComplete() const;
  bool IsEventActiveButComplete() const { return IsInit() && IsEnableEvent() && IsEventComplete(); }
  bool IsEventNowActive() const { return IsInit() && !IsEventComplete() && IsEnableEvent(); }
  bool IsEventWasStarted() const;
  void EventWasStarted() const;
  // A picture was completed and its win screen has gone: the player's place moves on.
  void OnPictureComplete();
  // One second of the timeline; it lasts longer while the over popup waits for its turn.
  Task<> Tick();
  // Raises the time texts.
  void RefreshTimeTexts();
  // Once the menu shows, its banner strip asks the event again whether to show its banner.
  void RefreshBannersWhenMenuShows();

  // Popup bookkeeping; `popupType` is the name of the popup's window type, such as "EventStart".
  bool IsNeedToShowEventPopup(const std::string& popupType, bool isAllEvent) const;
  void SaveViewEventPopup(const std::string& popupType, bool state, bool isAllEvent) const;
  void SetDataViewEventPopup(const std::string& popupType) const;
  DateTime GetDataViewEventPopup(const std::string& popupType) const;
  bool IsPopupExpired(DateTime at) const;

  // Badges of the event tab and of the bonus tab.
  void OpenEventView() const;
  bool IsNeedToHideEventBadge() const;
  bool IsVisitedCurrentEvent() const { return IsNeedToHideEventBadge(); }
  void OpenBonusView() const;
  bool IsNeedToShowRewardBadge() const;

  // "event_format_*" filled with the two largest parts of the span; 0 and 0 once it is past.
  static std::string GetTimeFormat(TimeSpan left);
  std::string GetTimeFormatBanner() const;

  // Grants the current target's reward when its pictures are all completed and it was not granted yet; answers the
  // target's reward either way.
  EventReward GetEventReward();
  bool IsCanGetReward() const;
  // How many of the event's pictures have a completed work.
  int GetSaveImageInEvent() const;
  int GetCountSaveImageInEvent() const { return GetSaveImageInEvent(); }
  bool EventComplete() const;
  bool IsEventImage(const ImageInfo& image) const;
  bool IsEventImage(const std::string& id) const;
  // The ids of the event's pictures, stage by stage.
  std::vector<std::string> GetImageInEvent() const;
  // The event's pictures open to the player now.
  std::vector<std::shared_ptr<ImageInfo>> GetAvailableEventImage(bool forceUpdate) const;
  // The pictures that the next target opens; none without a next target.
  std::vector<std::shared_ptr<ImageInfo>> GetImagesInNextTarget() const;
  bool isCanShowAnimationReward = false;  // A reward was just granted; its animation and popup are still to come.
  bool IsCanShowAnimationReward() const { return isCanShowAnimationReward; }
  bool MetaRewardShowing = false;
  void MetaRewardHasClosed() {}
  void ResetRewardPopupStatus() { isCanShowAnimationReward = false; }
  bool IsCurrentTargetComplete(int target, bool rewardPending) const;
  bool IsLastTargetInStagesComplete() const { return CurrentTargetInStage() == kTargetsInStage - 1; }
  // The progress bar plays once for each newly completed picture.
  bool GetEventAnimationShow() const;
  void SetEventAnimationShow() const;

  // The pictures of a target of the current stage, from 0, and how many they are.
  std::vector<std::shared_ptr<ImageInfo>> GetImageInTarget(int target) const;
  int GetCountImageInTarget(int target) const { return GetCountImageInTarget(CurrentStage(), target); }
  int GetCountImageInTarget(int stage, int target) const;
  // Where the player stands: the stage and the target within it, from 0.
  int CurrentStage() const { return m_progress ? m_progress->CurrentStage : 0; }
  int CurrentTargetInStage() const { return m_progress ? m_progress->CurrentTargetInStage : 0; }
  // The pictures of a stage, from 0.
  std::vector<std::shared_ptr<ImageInfo>> GetImageInStage(int stage) const;
  int GetCountImageInStage(int stage) const;
  int GetSaveImageCountInStage(int stage) const;
  // How many pictures of a target of the current stage are completed.
  int GetSaveImageCountInTarget(int target) const;
  // The first stage that holds the picture; the last stage when none does.
  int GetStageImage(const ImageInfo& image) const;
  // Level counters of the event, kept per event.
  int GetLevelStartCount() const;
  void IncLevelStartCount() const;
  int GetLevelFinishCount() const;
  void IncLevelFinishCount() const;
  // How many of these pictures have a work that is or once was completed.
  int GetCompletedCount(const std::vector<std::string>& ids) const { return Completed(ids); }

 private:
  friend EventManager& PerWorld<EventManager>();
  EventManager() = default;
  // The key of a stored value of this event.
  std::string Key(const std::string& suffix) const;
  bool Guarded() const { return m_isInit && m_info && IsEnableEvent(); }
  void OnLibraryUpdated();
  bool BindTargets();
  void RequestIcon(const ImagesInfo& catalogue);
  void StartTimeline();
  Task<> ShowOverPopup();
  int Completed(const std::vector<std::string>& ids) const;

  std::shared_ptr<EventInfo> m_info;
  std::shared_ptr<EventProgress> m_progress;
  std::shared_ptr<Texture> _eventIconTexture;
  bool m_iconRequested = false;
  DateTime m_start;
  DateTime m_finish;
  EventState m_state = EventState::Undefined;
  bool m_isInit = false;
  bool m_force = false;
  bool m_timelineStarted = false;
  bool m_bannerRefreshDue = false;
  mutable bool isEventComplete = false;
  mutable std::optional<std::vector<std::shared_ptr<ImageInfo>>> countImageinEvent;
  std::string m_eventTimeString;
  std::string m_eventTimeStringForBanner;
};

namespace EventLoader {
// The remote definition when there is a good one, else the one shipped with the game; none when neither reads.
std::shared_ptr<EventInfo> LoadEvent();
}  // namespace EventLoader

}  // namespace dotloom
