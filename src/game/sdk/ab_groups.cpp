#include <mutex>

#include "base/strings.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/sdk/ab_tests.h"

namespace dotloom {

namespace {
std::atomic<bool> s_isInit = false;
std::unique_ptr<IABTest> s_controller;
}  // namespace

bool ABGroups::IsInit() { return s_isInit; }

IABTest* ABGroups::AbController() { return s_controller.get(); }

void ABGroups::InitializeAfterConsentAccepted() {
  // PENDING: create the ABTestGP over the SDK's A/B controller, hook its AllTestsStarted (which sets IsInit) and Init.
}

std::string ABGroups::GetAllGroups() {
  if (!s_controller || !s_controller->IsAllTestsStarted()) {
    throw std::logic_error("Application needs to wait for event AllTestsStarted");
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
  s_isInit = s_controller && allStarted;
}

}  // namespace dotloom
