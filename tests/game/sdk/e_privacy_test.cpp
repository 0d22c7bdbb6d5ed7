/*
 * Checks how the privacy notice state is read from the consent module and how its changes reach
 * listeners. The state is asked for directly, while changes come as JSON messages and are passed
 * on within the delivery, with no frame stepped.
 */
#include "game/sdk/e_privacy.h"

#include <gmock/gmock.h>

#include "base/json.h"
#include "sdk_fixture.h"

namespace dotloom {
namespace {

using testing::ElementsAre;

class EPrivacyTest : public SdkTest {
 protected:
  static constexpr char kConsent[] = "com.corvalune.consent2.orrin.ConsentPlugin";

  EPrivacyTest() {
    AnswerSilently(kConsent, {"SubscribeOnEPrivacyChange"});
    // Reads the field at the time of the call, so a test can change the number between two
    // questions.
    Answer(kConsent, "IsEPrivacyNeedToShow", [this] { return nativeState; });
  }

  int nativeState = 0;
  std::vector<EPrivacyState> changes;
};

// The consent module's numbers: 0 a notification, 1 a popup, anything else none; changes arrive on the thread that
// delivers them, without waiting for a frame.
TEST_F(EPrivacyTest, TheNoticeFollowsTheConsentModulesNumbersAndItsChangesComeAtOnce) {
  EPrivacy privacy;
  privacy.Initialize();
  // A second initialisation must not subscribe again.
  privacy.Initialize();
  EXPECT_EQ(CountCalls("ConsentPlugin.SubscribeOnEPrivacyChange"), 1);
  const std::pair<int, EPrivacyState> cases[] = {
      {0, EPrivacyState::Notification}, {1, EPrivacyState::Popup}, {2, EPrivacyState::None}, {-1, EPrivacyState::None}};
  for (const auto& [native, state] : cases) {
    nativeState = native;
    EXPECT_EQ(privacy.IsEPrivacyNeedToShow(), state) << native;
  }

  // This change is lost, not kept for later: the listener added next does not receive it.
  Deliver("EPrivacyPendingChange", R"({"needToShow":1,"frequency":3})");  // No one listens yet.
  privacy.PrivacyPendingChange.Add(Owner::Forever(), [this](EPrivacyState state) { changes.push_back(state); });
  Deliver("EPrivacyPendingChange", R"({"needToShow":1,"frequency":3})");
  // The name differs from the next message in the case of its first letter. The list holds a
  // single Notification, so just one of the two may get through.
  Deliver("ePrivacyPendingChange", R"({"needToShow":0,"frequency":3})");
  Deliver("EPrivacyPendingChange", R"({"needToShow":0,"frequency":3})");
  EXPECT_THAT(changes, ElementsAre(EPrivacyState::Popup, EPrivacyState::Notification));
  EXPECT_THROW(Deliver("EPrivacyPendingChange", "not json"), JsonError) << "the failure goes back to the channel";
}

}  // namespace
}  // namespace dotloom
