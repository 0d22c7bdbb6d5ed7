// The game's A/B controller on this platform: the SDK's controller with every test of ABTests registered.
#pragma once

#include "game/sdk/ab_tests.h"
#include "game/sdk/tern_ab_controller.h"

namespace dotloom {

class ABTestGP : public TernAbController, public IABTest {
 public:
  std::map<std::string, std::string> TestsAndGroups() const override;
  // Registers the tests in enumeration order and starts the controller.
  void Init() override;
  std::optional<std::string> GetGroup(ABTests test) override;
  bool IsAllTestsStarted() const override { return TernAbController::IsAllTestsStarted(); }
};

}  // namespace dotloom
