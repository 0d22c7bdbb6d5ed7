/*
 * Holds the one A/B controller of a run and the flag that says its tests have all started, and
 * answers the game's questions about groups. InitializeAfterConsentAccepted creates the
 * controller, which registers its tests by enumerator name and starts; the flag goes up later,
 * when the SDK's event fires. GetAllGroups throws until the tests have started, and a world reset
 * clears both controller and flag. IsOldUser stands apart and only compares version numbers.
 */
#include <mutex>

#include "base/strings.h"
#include "engine/scene/sole.h"
#include "engine/scene/world.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/sdk/ab_test_gp.h"
#include "game/sdk/ab_tests.h"

namespace dotloom {

namespace {
std::atomic<bool> s_isInit = false;
std::unique_ptr<IABTest> s_controller;

// The groups are asked for once a run; a world that is reset asks again, as a new start does.
[[maybe_unused]] const bool kResetsWithWorld = ResetWithWorld([] {
  s_controller.reset();
  s_isInit = false;
});
}  // namespace

bool ABGroups::IsInit() { return s_isInit; }

// The pointer is borrowed: a world reset or SetControllerForTest destroys the object behind it, so
// ask again rather than keep it.
IABTest* ABGroups::AbController() { return s_controller.get(); }

std::map<std::string, std::string> ABTestGP::TestsAndGroups() const {
  std::map<std::string, std::string> groups;
  // The qualified name matters: without it the method would call itself.
  for (const auto& [test, group] : TernAbController::TestsAndGroups()) groups[test] = group;
  return groups;
}

void ABTestGP::Init() {
  std::vector<std::string> names;
  // A test left out of kAllABTests is not registered here, even if the enumeration has it.
  for (const ABTests test : kAllABTests) names.emplace_back(EnumName(test));
  AddTests(names);
  Initialize();
}

std::optional<std::string> ABTestGP::GetGroup(ABTests test) {
  std::string group;
  if (!TryGetGroup(std::string(EnumName(test)), group)) return std::nullopt;
  return group;
}

void ABTestIOS::Init() {
  std::vector<std::string> names;
  // Registers the enumerator names; the mapped "_out" texts are not used here.
  for (const auto& [test, name] : ABGroups::GetActiveTestsIos()) names.emplace_back(EnumName(test));
  AddTests(names);
  Initialize();
}

DOTLOOM_COMPONENT(AbTestOption)

void ABGroups::InitializeAfterConsentAccepted() {
  if (s_controller) return;
  auto controller = std::make_unique<ABTestGP>();
  // Raised on the thread that delivers the SDK's messages; the frame loop polls the flag.
  controller->AllTestsStarted.Add(Owner::Forever(), [] { s_isInit = true; });
  // Taken before the move, which leaves the local pointer null. Init runs last, so AbController()
  // already answers if the tests start during that call.
  ABTestGP& started = *controller;
  s_controller = std::move(controller);
  started.Init();
}

std::string ABGroups::GetAllGroups() {
  if (!s_controller || !s_controller->IsAllTestsStarted()) {
    throw TernAbInitializationException(TernAbController::kNotStarted);
  }
  std::string text;
  for (const ABTests test : {ABTests::ab_animatedpic_new, ABTests::ab_animatedpic2_new, ABTests::ab_mysterypic_new}) {
    text += EnumName(test) + " = " + s_controller->GetGroup(test).value_or("") + ", ";
  }
  return text;
}

bool ABGroups::IsOldUser(const std::string& minVersion, bool defaultValue) {
  // Dotted numbers compared part by part; a missing part counts as 0.
  const auto parse = [](std::string_view text) -> std::optional<std::vector<int>> {
    std::vector<int> parts;
    for (const std::string& part : Split(text, '.')) {
      const std::optional<int> number = ParseNumber<int>(part);
      if (!number || *number < 0) return std::nullopt;
      parts.push_back(*number);
    }
    return parts;
  };
  const std::optional<std::vector<int>> installed = parse(AppData::InstallApplicationVersion.Get().value_or(""));
  const std::optional<std::vector<int>> minimum = parse(minVersion);
  if (!installed || !minimum) return defaultValue;
  // The first differing part decides, as a number: 1.9 is older than 1.10 because 9 < 10. 2 and
  // 2.0 tie, and a tie is not old.
  for (size_t i = 0; i < std::max(installed->size(), minimum->size()); ++i) {
    const int a = i < installed->size() ? (*installed)[i] : 0;
    const int b = i < minimum->size() ? (*minimum)[i] : 0;
    if (a != b) return a < b;
  }
  return false;
}

std::map<ABTests, std::string> ABGroups::GetActiveTestsIos() {
  return {{ABTests::ab_gsintercell_new, "ab_gsintercell_new_out"}, {ABTests::ab_glitter_new, "ab_glitter_new_out"}};
}

void ABGroups::SetControllerForTest(std::unique_ptr<IABTest> controller, bool allStarted) {
  s_controller = std::move(controller);
  // Reads the pointer after the move, so a null controller gives false even with allStarted set.
  s_isInit = s_controller && allStarted;
}

}  // namespace dotloom
