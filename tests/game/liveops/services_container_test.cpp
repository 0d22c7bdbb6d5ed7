/*
 * Fills the shared service container and checks that every service type looked up is there, that
 * the update service's node survives the unloading of a scene, and that OpsFabric turns a holiday
 * config into its state machine. The emptiness check has to come before RegisterServices, and the
 * fabric is built after it because it works on the filled container.
 */
#include "game/liveops/services/services_container.h"

#include <gtest/gtest.h>

#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/liveops/holiday/pfh_bundle_reader.h"
#include "game/liveops/holiday/pfh_state_machine.h"
#include "game/liveops/popups/reward_popup.h"
#include "game/liveops/services/asset_bundles_provider.h"
#include "game/liveops/services/library_provider.h"
#include "game/liveops/services/small_services.h"
#include "game/liveops/services/update_service.h"
#include "liveops_fixture.h"

namespace dotloom {
namespace {

using ServicesContainerTest = LiveOpsTest;

// Looks at root nodes only, by name, so a node that had been moved under a parent would count as
// missing.
int UpdateServiceNodes() {
  int count = 0;
  for (const Handle<Node>& root : World::Roots()) count += root->Name() == UpdateService::kNodeName;
  return count;
}

TEST_F(ServicesContainerTest, TheRegistrationFillsEverySlotAndTheFabricMakesTheHolidayMachine) {
  ServicesContainer& container = ServicesContainer::Container();
  EXPECT_FALSE(container.Single<IDataService>()) << "nothing is registered before the registration";
  ServicesRegisterer::RegisterServices(container, nullptr, nullptr, nullptr);

  EXPECT_TRUE(container.Single<UpdateService>());
  EXPECT_TRUE(container.Single<IServerInteractionService>());
  EXPECT_TRUE(container.Single<ILocalDataProvider>());
  EXPECT_TRUE(container.Single<IAssetBundlesProvider>());
  EXPECT_TRUE(container.Single<INotificationsService>());
  EXPECT_TRUE(container.Single<IUITransitService>());
  EXPECT_TRUE(container.Single<IDataService>());
  EXPECT_TRUE(container.Single<IPrefabLoadService>());
  EXPECT_TRUE(container.Single<ILibraryProvider>());
  EXPECT_TRUE(container.Single<ISavesService>());
  EXPECT_TRUE(container.Single<RewardsPagesFabric>());
  EXPECT_TRUE(container.Single<PfhBundleReader>());
  EXPECT_TRUE(container.Single<IImageProvider>());
  EXPECT_TRUE(container.Single<IRewardPopupService>());

  // The update service's object outlives a change of scene.
  const Handle<Scene> scene = World::CreateScene("Other");
  // The new scene is made the active one and then unloaded, so the active scene itself goes away.
  World::SetActiveScene(scene);
  World::UnloadScene(scene);
  // Frames are run before counting so that a removal or creation put off to a later frame has
  // happened. Exactly one node must be left: 0 means it went with the scene, 2 that it was made
  // twice.
  StepFrames(2);
  EXPECT_EQ(UpdateServiceNodes(), 1);

  const OpsFabric fabric(container, nullptr);
  auto config = std::make_shared<PfhServerConfig>();
  config->NameEvent = "pfh_2024";
  // GetEvent hands back a general pointer, so the cast is what proves the kind of machine made. A
  // null config gives a null machine.
  EXPECT_TRUE(std::dynamic_pointer_cast<PfhStateMachine>(fabric.GetEvent(config)));
  EXPECT_FALSE(fabric.GetEvent(nullptr));
}

}  // namespace
}  // namespace dotloom
