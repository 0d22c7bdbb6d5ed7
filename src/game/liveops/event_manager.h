// Runs the themed event.
#pragma once

#include "base/event.h"

#include <memory>
#include <string>
#include <vector>

namespace dotloom {

class ImageInfo;

enum class EventState { NonActive = 0, Active = 1, Expired = 2, Undefined = 3, NotAvailable = 4 };

struct EventInfo {
  std::string rewardPack;
  std::string AnalyticsEvents;  // The event's id in analytics.
  std::string ColorBack;        // The win window's background for the event's pictures, as "#RRGGBB".
  // PENDING: the rest of the description.
};

class EventManager {
 public:
  static EventManager& Instance() {
    static EventManager instance;
    return instance;
  }

  // Raised with the new state whenever the themed event's state changes.
  Event<EventState> ChangeEventState;

  std::shared_ptr<EventInfo> GetEventInfo() const {
    // PENDING: the loaded event.
    return nullptr;
  }

  // Loads the event's configuration; with `force`, from the server even when a copy is cached.
  void Initialized(bool force) {
    // PENDING: load the themed event and decide its state.
  }
  bool IsInit() const {
    // PENDING: true once the event has been decided.
    return true;
  }
  EventState State() const {
    // PENDING: the event's state.
    return EventState::NotAvailable;
  }
  bool IsEnableEvent() const {
    // PENDING: whether the event runs for this player.
    return false;
  }
  bool IsEventComplete() const {
    // PENDING: whether every stage of the event is done.
    return false;
  }
  // An event picture was completed: the current target's reward is earned when it can be taken.
  void GetEventReward() {
    // PENDING: mark the target's reward and add its boosters.
  }
  // How many of the event's pictures have a saved work.
  int GetSaveImageInEvent() const {
    // PENDING: count the event's pictures with a saved work.
    return 0;
  }
  bool IsEventImage(const ImageInfo& image) const {
    // PENDING: whether the picture is one of the event's.
    return false;
  }
  std::vector<std::string> GetImageInEvent() const {
    // PENDING: the ids of the event's pictures.
    return {};
  }
  // The event's pictures open to the player now.
  std::vector<std::shared_ptr<ImageInfo>> GetAvailableEventImage(bool forceUpdate) const {
    // PENDING: the pictures of the stages reached.
    return {};
  }
  // The pictures that the next target opens; none without a next target.
  std::vector<std::shared_ptr<ImageInfo>> GetImagesInNextTarget() const {
    // PENDING: the next target's pictures.
    return {};
  }
  bool IsEventActiveButComplete() const {
    // PENDING: whether the event runs with every target reached.
    return false;
  }
  bool isCanShowAnimationReward = false;  // The event still wants to show its reward animation.
  bool MetaRewardShowing = false;
  void ResetRewardPopupStatus() {
    // PENDING: forget the reward popup's state.
  }
  // How many pictures a target of the current stage asks for, from 0.
  int GetImageInTarget(int target) const {
    // PENDING: the target's picture count.
    return 0;
  }
  // Where the player stands: the stage and the target within it, from 0.
  int CurrentStage() const {
    // PENDING: the stage of the saved progress.
    return 0;
  }
  int CurrentTargetInStage() const {
    // PENDING: the target of the saved progress.
    return 0;
  }
  // The pictures of a stage, from 0.
  std::vector<std::shared_ptr<ImageInfo>> GetImageInStage(int stage) const {
    // PENDING: the stage's pictures.
    return {};
  }
};

}  // namespace dotloom
