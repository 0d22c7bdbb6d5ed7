// The game's A/B controller on this platform: the SDK's controller with every test of ABTests registered.
#pragma once

#include "engine/scene/component.h"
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

// The same for the other platform, which registers only its own tests; never made here.
class ABTestIOS : public ABTestGP {
 public:
  void Init() override;
};

// A marker component for a test's option in a screen; it does nothing.
class AbTestOption : public Component {};

}  // namespace dotloom
