/*
 * Drives the live-ops core from remote lists and server configs to running events, with machines
 * that only write down what they are told. Remote sends the switched-on and withdrawn names, the
 * scripted server gives the event configs, and the core makes a machine through the replaced
 * creator for an event it admits. Time comes from a clock set by hand, while stepped frames make
 * the core's timer check it. Creator, extra registrations, test controller and services are shared
 * by the process, so the destructor puts them back.
 */
#include "game/liveops/ops_core.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/files.h"
#include "engine/platform/application.h"
#include "engine/scene/node.h"
#include "engine/scene/templates.h"
#include "game/analytics_stand_in.h"
#include "game/liveops/banners/ops_banner.h"
#include "game/liveops/services/update_service.h"
#include "game/liveops/states/state_machine.h"
#include "game/sdk/ab_tests.h"
#include "game/sdk/facade_fixture.h"
#include "liveops_fixture.h"

namespace dotloom {
namespace {

constexpr char kConfigPath[] = "ops_events/config.json";

// Records what the core tells it.
class RecordingMachine : public OpsStateMachine {
 public:
  // Does nothing, but gives Start a real state to enter.
  struct State : IState {
    void Enter() override {}
    void Exit() override {}
  };

  explicit RecordingMachine(std::shared_ptr<OpsServerConfig> config) : OpsStateMachine(std::move(config)) {
    AddState<State>(std::make_unique<State>());
  }

  // Answered from the log, so a machine counts as timed out from the moment OnTimedOut is called,
  // as a real one would.
  bool IsTimedOut() const override { return Count("timed out") > 0; }
  bool IsUnpublished() const override { return Count("unpublished") > 0; }
  void Start() override {
    log.push_back("start");
    Enter<State>();
  }
  void SaveConfig() override { log.push_back("save"); }
  bool TryOpenOpsWindow() override {
    log.push_back("open");
    return true;
  }
  void GetNotificationsData(std::vector<LocalNotification::NotificationData>&) override {}
  void OnTimedOut() override { log.push_back("timed out"); }
  void OnConfigUpdated() override { log.push_back("config"); }
  void Unpublish() override { log.push_back("unpublished"); }
  // Ties a level to one event by its name: "level_pfh_b" belongs to pfh_b alone.
  bool HasLevel(const std::string& imageId) const override { return imageId == "level_" + Name(); }

  const std::string& Name() const { return GetOpsServerConfig()->NameEvent; }
  int Count(const std::string& entry) const { return static_cast<int>(std::ranges::count(log, entry)); }

  std::vector<std::string> log;
};

class TestBannerModel : public OpsBannerModel {
 public:
  explicit TestBannerModel(std::string name)
      : OpsBannerModel("Header", std::move(name), Color::White(), Color::White(), DateTime(2024, 4, 1), nullptr,
                       nullptr, "Ends in", "Play") {}
};

// Reports the tests as started and gives no group, so the core does not have to wait for them.
class AllStarted : public IABTest {
 public:
  std::map<std::string, std::string> TestsAndGroups() const override { return {}; }
  void Init() override {}
  std::optional<std::string> GetGroup(ABTests) override { return std::nullopt; }
  bool IsAllTestsStarted() const override { return true; }
};

// Gives one event as a JSON object. The callers put the brackets and commas around it when the
// server has to send a list.
std::string Config(const std::string& name, const std::string& start, const std::string& finish) {
  return R"({"EventType": 1, "TimeToStart": ")" + start + R"(", "TimeToFinish": ")" + finish + R"(", "NameEvent": ")" +
         name + R"("})";
}

class OpsCoreTest : public FacadeTest {
 protected:
  // The data folder and the replaced creator, registration and test controller have to be in place
  // before the facade starts.
  OpsCoreTest() {
    Application::Configure({.dataFolder = folder.Path()});
    std::filesystem::create_directories(AppPathsConfig::DownloadsPath() + "ops_events");
    OpsFabric::AddCreator(OpsEventType::PFH, [this](ServicesContainer&, std::shared_ptr<OpsServerConfig> config) {
      auto machine = std::make_shared<RecordingMachine>(std::move(config));
      // The test shares ownership, so a machine can still be asked for its log after the core has
      // dropped it.
      machines.push_back(machine);
      return std::shared_ptr<IStateMachine>(machine);
    });
    ServicesRegisterer::ExtraRegistrations().push_back([this](ServicesContainer& container) {
      container.RegisterSingle<IDataService>(std::make_shared<DataService>(server, local));
    });
    ABGroups::SetControllerForTest(std::make_unique<AllStarted>(), true);
    StartFacade();
  }
  ~OpsCoreTest() override {
    // Takes off the entry that the constructor pushed last. Left there, it would call back into a
    // destroyed fixture.
    ServicesRegisterer::ExtraRegistrations().pop_back();
    OpsFabric::AddCreator(OpsEventType::PFH, previousCreator);
    ABGroups::SetControllerForTest(nullptr, false);
    World::Reset();
    ServicesContainer::Reset();
    Application::Configure({});
  }

  Handle<OpsCore> StartCore() {
    const Handle<Node> node = Node::Create("OpsCore");
    core = node->AddComponent<OpsCore>();
    core->InitOpsCore(nullptr, core);
    return core;
  }
  void Remote(const std::string& active, const std::string& unpublished = "[]") {
    // The lists travel as text inside the JSON: active is a string that itself holds an array,
    // such as ["pfh_a"]. That is why a test can send a list that does not parse while the message
    // around it does.
    SendConfig(ToJsonText(Json{{"active_events", active}, {"unpublished_events", unpublished}}));
    Settle();
  }
  // Lets the fetch and the copy's write finish.
  void Settle() {
    // Five frames with 2 ms of sleep between them. Frames alone are not enough, because file work
    // runs on workers in real time.
    for (int i = 0; i < 5; ++i) {
      StepFrames();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // Gives the first machine with the name, or null. The pointer is good only while something still
  // owns the machine, and the list here does so until it is cleared.
  RecordingMachine* Machine(const std::string& name) {
    for (const auto& machine : machines) {
      if (machine->Name() == name) return machine.get();
    }
    return nullptr;
  }

  TempFolder folder;
  ManualClock clock{DateTime(2024, 3, 10, 12)};
  std::shared_ptr<ScriptedServer> server = std::make_shared<ScriptedServer>();
  std::shared_ptr<LocalDataProvider> local = std::make_shared<GPLocalDataProvider>();
  std::vector<std::shared_ptr<RecordingMachine>> machines;
  // Read as the fixture is built, before the constructor's body puts its own creator in, so the
  // destructor can restore the earlier one.
  OpsFabric::Creator previousCreator = OpsFabric::CreatorOf(OpsEventType::PFH);
  Handle<OpsCore> core;
  AnalyticsStandIn sentAnalytics;
};

TEST_F(OpsCoreTest, AdmitsSwitchedOnEventsInsideTheirWindowAndWithdrawsOrTimesThemOut) {
  // The clock stands at noon on 10 March. So pfh_a and pfh_c are inside their windows, pfh_b has
  // five seconds left and pfh_late starts ten days later.
  server->Always(kConfigPath, {"[" + Config("pfh_a", "2024-03-01T00:00:00", "2024-03-31T00:00:00") + "," +
                                   Config("pfh_b", "2024-03-01T00:00:00", "2024-03-10T12:00:05") + "," +
                                   Config("pfh_c", "2024-03-01T00:00:00", "2024-03-31T00:00:00") + "," +
                                   Config("pfh_late", "2024-03-20T00:00:00", "2024-03-31T00:00:00") + "]",
                               DateTime(2024, 3, 1)});
  StartCore();
  Remote(R"(["pfh_a", "pfh_b", "pfh_c", "pfh_late"])", R"(["pfh_c"])");
  ASSERT_TRUE(Machine("pfh_a"));
  ASSERT_TRUE(Machine("pfh_b"));
  EXPECT_FALSE(Machine("pfh_c")) << "withdrawn wins over switched on";
  EXPECT_FALSE(Machine("pfh_late")) << "not yet inside its window";
  // A new event saves its config before it starts, so that a later run can restart it from its
  // folder.
  EXPECT_EQ(Machine("pfh_a")->log, (std::vector<std::string>{"save", "start"}));
  EXPECT_TRUE(core->IsCheckTimerRunning());
  EXPECT_TRUE(core->IsOpsLevel("level_pfh_b"));

  // At its last second it still runs; a tick later it is timed out.
  clock.Set(DateTime(2024, 3, 10, 12, 0, 5));
  // The clock and the frames are separate: the time is set first, then enough frames run for the
  // timer to check it. At 12:00:05, the finish itself, the event is still inside its window.
  StepSeconds(1.1f);
  EXPECT_EQ(Machine("pfh_b")->Count("timed out"), 0);
  clock.Set(DateTime(2024, 3, 10, 12, 0, 6));
  StepSeconds(1.1f);
  EXPECT_EQ(Machine("pfh_b")->Count("timed out"), 1);
  EXPECT_FALSE(core->IsOpsLevel("level_pfh_b"));

  // Dropped from the switched-on list: timed out, not withdrawn. Withdrawn: Unpublish.
  Remote(R"(["pfh_late"])", R"(["pfh_a"])");
  EXPECT_EQ(Machine("pfh_a")->Count("unpublished"), 1);
  EXPECT_EQ(Machine("pfh_a")->Count("timed out"), 0);
  // pfh_late is switched on now, but its window is still closed, so nothing is active.
  EXPECT_EQ(core->ActiveOpsEvents().size(), 0u);
}

TEST_F(OpsCoreTest, AMalformedRemoteListIsLoggedKeepsTheListsAndTheTimerStillStarts) {
  server->Always(kConfigPath,
                 {"[" + Config("pfh_a", "2024-03-01T00:00:00", "2024-03-31T00:00:00") + "]", DateTime(2024, 3, 1)});
  // Sent before the core exists, so the bad list is the first one it meets at its start.
  SendConfig(ToJsonText(Json{{"active_events", "not json"}}));
  StartCore();
  Settle();
  EXPECT_TRUE(core->IsCheckTimerRunning());
  EXPECT_TRUE(core->ActiveEvents().empty());
  Remote(R"(["pfh_a"])");
  ASSERT_TRUE(Machine("pfh_a"));
  // This parses, unlike the text above, but it is an object and not a list of names. The names
  // from before stay, and pfh_a is not taken for switched off.
  Remote(R"({"a": 1})");
  EXPECT_EQ(core->ActiveEvents(), (std::vector<std::string>{"pfh_a"}));
  EXPECT_EQ(Machine("pfh_a")->Count("timed out"), 0);
}

TEST_F(OpsCoreTest, AFailedFetchKeepsThePreviousListAndTheRunningEvents) {
  // Queued once and not set for good, so the next fetch of this path finds no answer.
  server->Queue(kConfigPath,
                {"[" + Config("pfh_a", "2024-03-01T00:00:00", "2024-03-31T00:00:00") + "]", DateTime(2024, 3, 1)});
  Remote(R"(["pfh_a"])");
  StartCore();
  Settle();
  ASSERT_TRUE(core->Configs());
  ASSERT_TRUE(Machine("pfh_a"));
  // The server is down and the copy is gone: no list, so nothing changes.
  std::filesystem::remove(AppPathsConfig::DownloadsPath() + kConfigPath);
  // An empty list would time pfh_a out if it were applied. As the configs could not be had, the
  // list and the running event both stay as they were.
  Remote(R"([])");
  ASSERT_TRUE(core->Configs());
  EXPECT_EQ(core->Configs()->size(), 1u);
  EXPECT_EQ(Machine("pfh_a")->Count("timed out"), 0);
}

TEST_F(OpsCoreTest, StoredEventsRestartFromTheirFolderAndAStoredUnsafeNameIsIgnored) {
  const std::string pfh = AppPathsConfig::DownloadsPath() + "ops_events/pfh/";
  // The third folder has a harmless name, but the event name in its config is "..". The name from
  // the config is what counts, so two machines are made and not three.
  for (const auto& [folderName, name, finish] : {std::tuple{"pfh_old", "pfh_old", "2024-03-05T00:00:00"},
                                                 {"pfh_now", "pfh_now", "2024-03-31T00:00:00"},
                                                 {"evil", "..", "2024-03-31T00:00:00"}}) {
    std::filesystem::create_directories(pfh + folderName);
    WriteFileAtomically(pfh + folderName + "/config.json",
                        std::string_view(Config(name, "2024-03-01T00:00:00", finish)));
  }
  StartCore();
  EXPECT_EQ(machines.size(), 2u);
  ASSERT_TRUE(Machine("pfh_now"));
  // There is no "save" here, since the config was read from the event's own folder.
  EXPECT_EQ(Machine("pfh_now")->log, (std::vector<std::string>{"start"}));
  // Its time has passed: timed out before it starts, and then started from the finished list.
  ASSERT_TRUE(Machine("pfh_old"));
  EXPECT_EQ(Machine("pfh_old")->log, (std::vector<std::string>{"timed out", "start"}));
}

TEST_F(OpsCoreTest, AMachineThatEndsItsCleanUpIsDroppedAfterItsCallAndItsEventMayStartAgain) {
  server->Always(kConfigPath,
                 {"[" + Config("pfh_a", "2024-03-01T00:00:00", "2024-03-31T00:00:00") + "]", DateTime(2024, 3, 1)});
  Remote(R"(["pfh_a"])", R"(["pfh_a"])");
  StartCore();
  Settle();
  EXPECT_TRUE(machines.empty()) << "withdrawn";
  Remote(R"(["pfh_a"])");
  ASSERT_EQ(machines.size(), 1u);
  // A weak pointer, so the test can see when the core lets go without keeping the machine alive
  // itself.
  std::weak_ptr<RecordingMachine> first = machines[0];
  // Gives up the test's share. From here on the core's hold is what keeps the machine alive.
  machines.clear();
  Remote(R"([])");
  ASSERT_EQ(first.lock()->Count("timed out"), 1);
  ASSERT_EQ(core->FinishedOpsEvents().size(), 1u);

  // Its clean-up ends inside one of its own calls: it must outlive that call.
  first.lock()->Finished().Raise();
  EXPECT_TRUE(core->FinishedOpsEvents().empty());
  // The machine has left the finished list but still exists, as its own call may be running. It is
  // gone two frames later.
  EXPECT_FALSE(first.expired());
  StepFrames(2);
  EXPECT_TRUE(first.expired());

  // Switched on again, its config gets a new machine at the next check.
  Remote(R"(["pfh_a"])");
  StepSeconds(1.1f);
  ASSERT_EQ(machines.size(), 1u);
  EXPECT_EQ(machines[0]->Count("start"), 1);
}

TEST_F(OpsCoreTest, OpensTheNamedEventOrTheOneThatFinishesLast) {
  server->Always(kConfigPath, {"[" + Config("pfh_a", "2024-03-01T00:00:00", "2024-03-31T00:00:00") + "," +
                                   Config("pfh_b", "2024-03-01T00:00:00", "2024-04-30T00:00:00") + "]",
                               DateTime(2024, 3, 1)});
  StartCore();
  Remote(R"(["pfh_a", "pfh_b"])");
  // Without a name the latest finish decides: pfh_b ends on 30 April and pfh_a on 31 March, so
  // pfh_b opens.
  EXPECT_TRUE(core->TryOpenOpsWindow(std::nullopt, true));
  EXPECT_EQ(Machine("pfh_b")->Count("open"), 1);
  EXPECT_TRUE(core->TryOpenOpsWindow("pfh_a", false));
  EXPECT_EQ(Machine("pfh_a")->Count("open"), 1);
  // An unknown name opens nothing and does not fall back to another event.
  EXPECT_FALSE(core->TryOpenOpsWindow("pfh_none", false));
}

TEST_F(OpsCoreTest, BannersAreListedOnceRemovedByEventNameAndForgottenByTheNextGame) {
  server->Always(kConfigPath,
                 {"[" + Config("pfh_a", "2024-03-01T00:00:00", "2024-03-31T00:00:00") + "]", DateTime(2024, 3, 1)});
  StartCore();
  Remote(R"(["pfh_a"])");
  RecordingMachine* machine = Machine("pfh_a");
  ASSERT_TRUE(machine);
  int updates = 0;
  OpsCore::OnBannersUpdated.Add(core.Get(), [&] { ++updates; });
  const auto first = std::make_shared<TestBannerModel>("pfh_a");
  // Five calls add three banners. The same model a second time and the null are ignored, while
  // another model of the same event name counts as a new banner.
  machine->BannerWasLoadedInState(first);
  machine->BannerWasLoadedInState(first);
  machine->BannerWasLoadedInState(std::make_shared<TestBannerModel>("pfh_a"));
  machine->BannerWasLoadedInState(std::make_shared<TestBannerModel>("pfh_b"));
  machine->BannerWasLoadedInState(nullptr);
  EXPECT_EQ(OpsCore::BannersModelsCount(), 3);
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(std::ranges::count(sentAnalytics.Names(), "lo_show_banner"), 3);
  // Every banner of the event goes at once; another event's stays.
  machine->RequestBannerRemoval();
  ASSERT_EQ(OpsCore::BannersModelsCount(), 1);
  EXPECT_EQ(OpsCore::BannersModels->front()->AnalyticName, "pfh_b");
  // Nothing of pfh_a is left, so this removal changes nothing and raises no update.
  machine->RequestBannerRemoval();
  EXPECT_EQ(updates, 4);

  // A game started again in the same process begins with no banners.
  core->GetNode()->Destroy();
  StepFrames();
  StartCore();
  EXPECT_EQ(OpsCore::BannersModelsCount(), 0);
}

TEST_F(OpsCoreTest, TheStartTemplateCarriesTheInstallerThatMakesTheUpdateService) {
  // The main manager makes the core from this template.
  const Handle<Node> node = Template::Load("liveops/ops_core").Instantiate();
  core = node->GetComponent<OpsCore>();
  const Handle<ProjectInstaller> installer = node->GetComponent<ProjectInstaller>();
  ASSERT_TRUE(core && installer);
  core->InitOpsCore(nullptr, core);
  ASSERT_TRUE(installer->GetUpdateService());
  // The installer and the container must give the same object. Two services would split the timers
  // between them.
  EXPECT_EQ(installer->GetUpdateService(), ServicesContainer::Container().Single<UpdateService>());
}

TEST_F(OpsCoreTest, TheCheckTimerStopsInTheBackgroundAndTicksOnceOnReturn) {
  StartCore();
  Settle();
  // The service is asked for after the core has started, because that start is what makes it
  // available in the container.
  auto updates = ServicesContainer::Container().Single<UpdateService>();
  ASSERT_TRUE(updates);
  Timer timer(1, true);
  int ticks = 0;
  timer.OnTick.Add(Owner::Forever(), [&] { ++ticks; });
  // Added twice on purpose. Were the timer advanced twice a frame, the 1.1 seconds it runs would
  // count as 2.2 and it would tick twice.
  updates->Add(&timer);
  updates->Add(&timer);
  updates->OnApplicationPaused.Add(Owner::Forever(), [&] { timer.Pause(); });
  updates->OnApplicationContinued.Add(Owner::Forever(), [&] { timer.Resume(); });
  StepSeconds(0.5f);
  updates->OnApplicationPaused.Raise();
  // Ten minutes pass while the timer is paused and must not count. It has 0.5 s from before and
  // gets 0.6 s after the return, which makes 1.1 s and so one tick of its one-second period.
  StepSeconds(600);
  EXPECT_EQ(ticks, 0);
  updates->OnApplicationContinued.Raise();
  StepSeconds(0.6f);
  EXPECT_EQ(ticks, 1) << "added twice, ticked once a frame";
  // The first removal takes the timer out completely, although it was added twice, so the second
  // finds nothing.
  EXPECT_TRUE(updates->TryRemove(&timer));
  EXPECT_FALSE(updates->TryRemove(&timer));
}

}  // namespace
}  // namespace dotloom
