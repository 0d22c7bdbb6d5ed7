// The A/B tests that the game registers with the SDK, and the registry that waits until all have started.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "base/enum_names.h"

namespace dotloom {

// The names are those under which the SDK reports groups.
enum class ABTests {
  ab_colorsorted_new,
  ab_gsintercell_new,
  ab_coins2_new,
  ab_animatedpic_new,
  ab_animatedpic2_new,
  ab_glitter_new,
  ab_coins3_new,
  ab_coins3_old,
  ab_pfh_new,
  ab_mysterypic_new,
};
DOTLOOM_ENUM_NAMES(ABTests, ab_colorsorted_new, ab_gsintercell_new, ab_coins2_new, ab_animatedpic_new,
                   ab_animatedpic2_new, ab_glitter_new, ab_coins3_new, ab_coins3_old, ab_pfh_new, ab_mysterypic_new)

inline constexpr ABTests kAllABTests[] = {
    ABTests::ab_colorsorted_new,  ABTests::ab_gsintercell_new, ABTests::ab_coins2_new, ABTests::ab_animatedpic_new,
    ABTests::ab_animatedpic2_new, ABTests::ab_glitter_new,     ABTests::ab_coins3_new, ABTests::ab_coins3_old,
    ABTests::ab_pfh_new,          ABTests::ab_mysterypic_new,
};

// The game's controllers of the SDK's A/B tests.
class IABTest {
 public:
  virtual ~IABTest() = default;
  virtual std::map<std::string, std::string> TestsAndGroups() const = 0;
  virtual void Init() = 0;
  // Throws while not all tests have started. Nothing, or an empty text, when the SDK has no group for it.
  virtual std::optional<std::string> GetGroup(ABTests test) = 0;
  virtual bool IsAllTestsStarted() const = 0;
};

namespace ABGroups {

// Written once, on the thread that delivers the SDK's messages; the frame loop polls it.
bool IsInit();
// None until InitializeAfterConsentAccepted.
IABTest* AbController();

// Once, from start-up: creates the controller, hooks its all-tests-started event and starts it.
void InitializeAfterConsentAccepted();

// "name = group, " for the animated and mystery tests, always ending in ", ". Throws before all tests started.
std::string GetAllGroups();
// Whether the version that was first installed is lower than minVersion.
bool IsOldUser(const std::string& minVersion, bool defaultValue);
std::map<ABTests, std::string> GetActiveTestsIos();

// Stands a controller in for the SDK's, as a test does; null forgets it and IsInit.
void SetControllerForTest(std::unique_ptr<IABTest> controller, bool allStarted);

}  // namespace ABGroups

}  // namespace dotloom
