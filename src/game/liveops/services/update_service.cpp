/*
 * Ticks the registered objects once a frame and passes the app's pause and return on as events.
 * The list holds plain pointers it does not own, so an object must be taken out with TryRemove
 * before it is destroyed.
 */
#include "game/liveops/services/update_service.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/scene/time.h"

namespace dotloom {

void Timer::Update() {
  if (_isPaused) return;
  _time -= Time::Delta();
  if (_time > 0) return;
  OnTick.Raise();
  if (_isLoop) _time = _interval;
}

void UpdateService::Add(IUpdatable* updatable) {
  if (std::ranges::find(_updatableObjects, updatable) == _updatableObjects.end())
    _updatableObjects.push_back(updatable);
}

bool UpdateService::TryRemove(IUpdatable* updatable) {
  const auto found = std::ranges::find(_updatableObjects, updatable);
  if (found == _updatableObjects.end()) return false;
  _updatableObjects.erase(found);
  return true;
}

void UpdateService::OnCreate() {
  GetNode()->MakePersistent();
  // The list is static and outlives the component, so a new service starts by dropping pointers
  // left from an earlier one.
  _updatableObjects.clear();
}

void UpdateService::OnUpdate() {
  // The length is read afresh at each step: a tick may add or remove objects.
  for (size_t i = 0; i < _updatableObjects.size(); ++i) _updatableObjects[i]->Update();
}

void UpdateService::OnPause(bool paused) {
  if (paused) {
    OnApplicationPaused.Raise();
  } else {
    OnApplicationContinued.Raise();
  }
}

DOTLOOM_COMPONENT(UpdateService)

}  // namespace dotloom
