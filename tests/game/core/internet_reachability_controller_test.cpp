// Reachability changes reach subscribers at the next poll, once however many subscribe.
#include "game/core/internet_reachability_controller.h"

#include <gmock/gmock.h>

#include "support/world_fixture.h"

namespace dotloom {
namespace {

class ReachabilityTest : public WorldTest {
 protected:
  // The offline switch belongs to the whole process, so it is put back here, where a failed check
  // cannot skip it.
  ~ReachabilityTest() override { Network::SetOffline(false); }
};

TEST_F(ReachabilityTest, AChangeIsHeardWithinAPollAndAChangeUndoneBetweenPollsIsNot) {
  // Starting online makes the later switch a real change for the controller to notice.
  Network::SetOffline(false);
  const Handle<InternetReachabilityController> controller = InternetReachabilityController::Instance();
  EXPECT_EQ(InternetReachabilityController::Instance(), controller);
  std::vector<NetworkReachability> first, second;
  controller->SubscribeToInternetStatusChange(Owner::Forever(),
                                              [&first](NetworkReachability r) { first.push_back(r); });
  controller->SubscribeToInternetStatusChange(Owner::Forever(),
                                              [&second](NetworkReachability r) { second.push_back(r); });

  Network::SetOffline(true);
  // The poll falls between 1.9 and 2.1 seconds: nothing is heard before it, and one call comes
  // after it.
  StepSeconds(1.9f);
  EXPECT_TRUE(first.empty());
  StepSeconds(0.2f);
  EXPECT_THAT(first, testing::ElementsAre(NetworkReachability::NotReachable));
  EXPECT_EQ(second, first);  // One poll for both.

  // The connection is back for half a second only. The next poll finds the same offline state as
  // the last one, so nobody is called.
  Network::SetOffline(false);
  StepSeconds(0.5f);
  Network::SetOffline(true);
  StepSeconds(2);
  EXPECT_EQ(first.size(), 1u);
  EXPECT_FALSE(InternetReachabilityController::IsAvailable());
}

}  // namespace
}  // namespace dotloom
