/*
 * Keeps a flag that says whether a picture is open for colouring, with a routine that wakes each
 * second while it is set.
 */
#include "game/services/start_time_image_event_param.h"

#include "engine/scene/node.h"
#include "engine/scene/sole.h"
#include "engine/tasks/waits.h"

namespace dotloom {

Handle<StartTimeImageEventParam> StartTimeImageEventParam::Instance() {
  return Sole<StartTimeImageEventParam>::GetOrMake({.nodeName = "StartTimeImageEventParam"});
}

void StartTimeImageEventParam::OpenImage(std::shared_ptr<ISavedWorkData> savedWork) {
  // Otherwise the routine of a picture opened before would find the flag true again and run on
  // beside the new one.
  m_timer.Stop();
  m_savedWork = std::move(savedWork);
  m_isColoring = true;
  m_timer = StartRoutine(Tick());
}

void StartTimeImageEventParam::StopColoringImage() {
  m_isColoring = false;
  m_timer.Stop();
}

Task<> StartTimeImageEventParam::Tick() {
  while (m_isColoring) co_await WaitSeconds(kTickSeconds);
}

}  // namespace dotloom
