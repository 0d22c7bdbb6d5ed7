// The badge that shows how many answers from support the player has not read, on a tab.
#pragma once

#include "engine/tasks/task.h"
#include "game/ui/widgets/indicators.h"

namespace dotloom {

// Fields as TabBadge's.
class ZendeskTabBadge : public TabBadge {
 public:
  static constexpr float kPollSeconds = 3;

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  Task<> Listen();
  void OnCountChanged(int64_t count);
};

}  // namespace dotloom
