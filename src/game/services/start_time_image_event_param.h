// Follows whether a picture is being coloured, a second at a time, from the moment it is opened until it is left.
// It keeps no count and reports nothing.
#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "engine/tasks/task.h"

namespace dotloom {

class ISavedWorkData;

class StartTimeImageEventParam : public Component {
 public:
  static constexpr float kTickSeconds = 1;

  // Made on first use, on a scene object that outlives scene changes.
  static Handle<StartTimeImageEventParam> Instance();

  void OpenImage(std::shared_ptr<ISavedWorkData> savedWork);
  void StopColoringImage();
  bool IsColoring() const { return m_isColoring; }

 private:
  Task<> Tick();

  bool m_isColoring = false;
  std::shared_ptr<ISavedWorkData> m_savedWork;
  Routine m_timer;
};

}  // namespace dotloom
