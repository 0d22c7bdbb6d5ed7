// Countdowns ticked once a frame, and the service that ticks them and tells when the app goes to the background.
#pragma once

#include <vector>

#include "base/event.h"
#include "engine/scene/component.h"

namespace dotloom {

class IUpdatable {
 public:
  virtual ~IUpdatable() = default;
  virtual void Update() = 0;
};

// Counts down in game time while something calls its Update.
class Timer : public IUpdatable {
 public:
  Timer(float interval, bool isLoop) : _interval(interval), _isLoop(isLoop), _time(interval) {}

  // Counts from the full interval, not paused.
  void Start() {
    _time = _interval;
    _isPaused = false;
  }
  void Pause() { _isPaused = true; }
  // Goes on from the time left.
  void Resume() { _isPaused = false; }
  void Update() override;

  Event<> OnTick;

 private:
  float _interval;
  bool _isLoop;
  float _time;
  bool _isPaused = false;
};

// One for the whole run, on a node that outlives scenes.
class UpdateService : public Component {
 public:
  static constexpr char kNodeName[] = "UpdateService";

  // Once; a second Add of the same object is ignored.
  void Add(IUpdatable* updatable);
  bool TryRemove(IUpdatable* updatable);

  Event<> OnApplicationPaused;
  Event<> OnApplicationContinued;

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnPause(bool paused) override;

 private:
  static inline std::vector<IUpdatable*> _updatableObjects;
};

}  // namespace dotloom
