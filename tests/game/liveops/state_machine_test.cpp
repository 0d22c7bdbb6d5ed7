/*
 * Tests how the event state machine changes states, names its folders and reports banners, and how
 * its loading state stores files and dates. TestMachine holds three states that write to a journal
 * and, when given a container, the loading, failed-banner and clearing states as well. Tests call
 * Enter and then read the journal, the active state or the files on disk. The resource test
 * registers its services before it builds the machine, and feeds the loading state through answers
 * queued on the fixture's server.
 */
#include "game/liveops/states/state_machine.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/files.h"
#include "game/liveops/services/asset_bundles_provider.h"
#include "game/liveops/services/library_provider.h"
#include "game/liveops/states/base_states.h"
#include "liveops_fixture.h"
#include "support/zip_files.h"

namespace dotloom {
namespace {

struct Journal {
  std::vector<std::string> entries;
};

// Writes its entries and exits into the journal; the first one enters the second from inside its Enter.
template <int N>
class JournalState : public IState {
 public:
  // Keeps a reference, so the journal has to outlive every call of Enter and Exit. Without a
  // callback, entering only writes its line.
  JournalState(Journal& journal, std::function<void()> onEnter = {}) : m_journal(journal), m_onEnter(onEnter) {}
  void Enter() override {
    m_journal.entries.push_back("enter " + std::to_string(N));
    // Runs after the entry is written. If the callback enters another state, this state's "exit"
    // therefore follows its "enter" in the journal.
    if (m_onEnter) m_onEnter();
  }
  void Exit() override { m_journal.entries.push_back("exit " + std::to_string(N)); }

 private:
  Journal& m_journal;
  std::function<void()> m_onEnter;
};

// Gives the abstract loading state the one override it needs to be created, and makes its two
// fetch steps public so that a test can run each alone, without the whole loading sequence.
class TestResourcesState : public LoadEventResourcesState {
 public:
  using LoadEventResourcesState::FetchBalanceAssetBundleAsync;
  using LoadEventResourcesState::FetchEventLibraryAsync;
  using LoadEventResourcesState::LoadEventResourcesState;
  Event<std::shared_ptr<OpsBannerModel>>& BannerWasLoaded() override { return m_banner; }

 private:
  Event<std::shared_ptr<OpsBannerModel>> m_banner;
};

class TestMachine : public OpsStateMachine {
 public:
  // The journal member is already built when this body runs, so the states can take a reference to
  // it.
  explicit TestMachine(std::string name, ServicesContainer* container = nullptr)
      : OpsStateMachine(MakeConfig(std::move(name))) {
    AddState<JournalState<1>>(std::make_unique<JournalState<1>>(journal));
    AddState<JournalState<2>>(std::make_unique<JournalState<2>>(journal));
    // Enters state 2 while the Enter of state 3 is still running, which is the nested change the
    // first test checks.
    AddState<JournalState<3>>(std::make_unique<JournalState<3>>(journal, [this] { Enter<JournalState<2>>(); }));
    if (container) {
      // Registered under the base type, since that is the type Enter and GetState are asked for; a
      // test that needs the public fetch steps casts the result back.
      AddState<LoadEventResourcesState>(std::make_unique<TestResourcesState>(*this, *container));
      AddState<EventBannerLoadingFailedState>(std::make_unique<EventBannerLoadingFailedState>(*this, *container));
      AddState<ClearResourcesState>(std::make_unique<ClearResourcesState>(*this, *container));
    }
  }

  bool IsTimedOut() const override { return false; }
  bool IsUnpublished() const override { return false; }
  void Start() override {}
  void SaveConfig() override {}
  bool TryOpenOpsWindow() override { return false; }
  void GetNotificationsData(std::vector<LocalNotification::NotificationData>&) override {}
  // Passes the end of the event to the active state if that state listens for it. With no active
  // state, or one that does not listen, the cast gives null and nothing happens.
  void OnTimedOut() override {
    if (auto* receiver = dynamic_cast<ITimeOutReceiver*>(ActiveState())) receiver->OnTimedOut();
  }
  void OnConfigUpdated() override {}
  void Unpublish() override {
    if (auto* receiver = dynamic_cast<IUnpublishedReceiver*>(ActiveState())) receiver->OnUnpublish();
  }
  bool HasLevel(const std::string&) const override { return false; }

  Journal journal;

 private:
  // Static because it supplies the base class's constructor argument, at a time when no member of
  // the machine exists yet.
  static std::shared_ptr<OpsServerConfig> MakeConfig(std::string name) {
    auto config = std::make_shared<PfhServerConfig>();
    config->NameEvent = std::move(name);
    return config;
  }
};

class StateMachineTest : public LiveOpsTest {};

// The frames whose behaviour only an event type can give cannot be registered as they are; the working ones can.
struct Payload {};
// Checked at compile time: giving one of these frames its last missing body stops the build here.
// Payload only fills the template parameter.
static_assert(std::is_abstract_v<IdleState> && std::is_abstract_v<LoadEventResourcesState> &&
              std::is_abstract_v<EventScreenState<Payload>> && std::is_abstract_v<LoadEventScreenState<Payload>> &&
              std::is_abstract_v<LoadWorkbookState<Payload>> && std::is_abstract_v<WorkbookState<Payload>> &&
              std::is_abstract_v<WorkbookFinishState<Payload>>);
static_assert(!std::is_abstract_v<PendingToStartState> && !std::is_abstract_v<EventBannerLoadingFailedState> &&
              !std::is_abstract_v<ShowResultPopupState> && !std::is_abstract_v<ClearResourcesState>);

TEST_F(StateMachineTest, EnteringTheActiveStateDoesNothingAndAStateMayEnterAnotherFromItsEnter) {
  TestMachine machine("pfh_a");
  machine.Enter<JournalState<1>>();
  machine.Enter<JournalState<1>>();
  // The second Enter of state 1 leaves neither an "exit 1" nor another "enter 1".
  EXPECT_EQ(machine.journal.entries, (std::vector<std::string>{"enter 1"}));
  machine.Enter<JournalState<3>>();
  EXPECT_EQ(machine.journal.entries, (std::vector<std::string>{"enter 1", "exit 1", "enter 3", "exit 3", "enter 2"}));
  // When the nested Enter returns, the outer one must not put state 3 back as the active state.
  EXPECT_EQ(machine.ActiveState(), machine.GetState<JournalState<2>>());
}

TEST_F(StateMachineTest, AnEventsFoldersFollowItsNameAndItsPrefix) {
  // The middle folder is the name up to its first underscore: "a_b_c" gives "a", and "winter",
  // having none, is used whole for both folders.
  const std::pair<const char*, const char*> cases[] = {
      {"pfh_2023", "ops_events/pfh/pfh_2023"}, {"winter", "ops_events/winter/winter"}, {"a_b_c", "ops_events/a/a_b_c"}};
  for (const auto& [name, folder] : cases) {
    TestMachine machine(name);
    EXPECT_EQ(machine.GetEventFolderPath(), folder);
    // Downloads() is joined as it is, with no separator added, while GetPathToFile puts a slash
    // before the file name.
    EXPECT_EQ(machine.GetLocalFolderPath(), Downloads() + folder);
    EXPECT_EQ(machine.GetPathToFile("progress.bin"), Downloads() + folder + "/progress.bin");
  }
}

TEST_F(StateMachineTest, BannerReportsWithNothingAttachedDoNothing) {
  TestMachine machine("pfh_a");
  machine.RequestBannerRemoval();
  machine.BannerWasLoadedInState(nullptr);
  std::vector<std::string> removed;
  machine.OnBannerShouldBeRemoved.Add(Owner::Forever(), [&](std::string name) { removed.push_back(name); });
  machine.RequestBannerRemoval();
  // One entry only: the request made before the listener was added is not delivered to it later.
  EXPECT_EQ(removed, (std::vector<std::string>{"pfh_a"}));
}

TEST_F(StateMachineTest, TheResourceStateKeepsItsDatesAndStoresThemOnlyOnceACopyIsWritten) {
  ServicesContainer& container = ServicesContainer::Container();
  container.RegisterSingle<ILocalDataProvider>(local);
  container.RegisterSingle<IAssetBundlesProvider>(std::make_shared<AssetBundlesProvider>(local, server));
  container.RegisterSingle<ILibraryProvider>(std::make_shared<LibraryProvider>(server));
  TestMachine machine("pfh_a", &container);
  const std::string folder = machine.GetLocalFolderPath();
  EXPECT_TRUE(std::filesystem::is_directory(folder)) << "made before anything is fetched";
  // Written before the state is first entered, because that is when the dates are read. The folder
  // must exist by now, which building the machine has seen to.
  WriteFileAtomically(folder + "/last_dates.json", std::string_view("{damaged"));

  machine.Enter<LoadEventResourcesState>();
  auto* state = dynamic_cast<TestResourcesState*>(machine.GetState<LoadEventResourcesState>());
  ASSERT_TRUE(state->LastFilesUpdateDates());
  EXPECT_EQ(state->LastFilesUpdateDates()->LibraryLastUpdate, DateTime::Min()) << "damaged dates start afresh";

  // A library the server lists but that is empty is not stored, and its date stays.
  server->Queue("ops_events/pfh/pfh_a/images.json", {"[]", DateTime(2024, 3, 1)});
  EXPECT_FALSE(Run(state->FetchEventLibraryAsync({})));
  EXPECT_FALSE(std::filesystem::exists(folder + "/images.json"));
  // Holds if the dates file is absent or still has its damaged text, so it fails only if the
  // refused library caused new dates to be written.
  EXPECT_FALSE(std::filesystem::exists(folder + "/last_dates.json") &&
               ReadTextFile(folder + "/last_dates.json") != "{damaged");

  // A library whose pictures lack their ids, or whose ids could name other files, is refused as a whole.
  for (const char* list : {R"([{"name": "x"}])", R"([{"ID": "../../Saves/x"}])", R"([{"ID": ".."}])"}) {
    // Each list gets its own queued answer with a valid date, so only the content can be the
    // reason for the refusal.
    server->Queue("ops_events/pfh/pfh_a/images.json", {list, DateTime(2024, 3, 1)});
    EXPECT_FALSE(Run(state->FetchEventLibraryAsync({}))) << list;
  }

  // The balance bundle cannot be written: it is still used, and its date does not move.
  const std::string zip = [] {
    const Bytes bytes = MakeZip({{"balance.txt", "1"}});
    return std::string(bytes.begin(), bytes.end());
  }();
  server->Queue("ops_events/pfh/pfh_a/balance_pfh_a.balance_gp", {zip, DateTime(2024, 3, 1)});
  {
    // Makes writes of the balance file fail until the end of this block; the fetch after it writes
    // normally.
    const ScopedWriteFault full("balance_pfh_a");
    EXPECT_TRUE(Run(state->FetchBalanceAssetBundleAsync({})));
  }
  // The date stands for the copy on disk. Had it moved without a file written, later requests
  // would ask only for something newer than a copy that does not exist.
  EXPECT_EQ(state->LastFilesUpdateDates()->BalanceBundleLastUpdate, DateTime::Min());
  // The same file and date as before, now without the write fault: this time the copy is stored
  // and the date moves.
  server->Queue("ops_events/pfh/pfh_a/balance_pfh_a.balance_gp", {zip, DateTime(2024, 3, 1)});
  EXPECT_TRUE(Run(state->FetchBalanceAssetBundleAsync({})));
  EXPECT_NE(state->LastFilesUpdateDates()->BalanceBundleLastUpdate, DateTime::Min());

  // Entering again keeps the dates in memory and does not read the file.
  WriteFileAtomically(folder + "/last_dates.json", std::string_view("{}"));
  // Another state has to be entered in between, as entering the active state does nothing. The
  // file now holds an empty object, so a date other than the minimum can only come from memory.
  machine.Enter<EventBannerLoadingFailedState>();
  machine.Enter<LoadEventResourcesState>();
  EXPECT_NE(state->LastFilesUpdateDates()->BalanceBundleLastUpdate, DateTime::Min());

  // After a failed banner, the end of the event clears its resources.
  machine.Enter<EventBannerLoadingFailedState>();
  // Reaches the failed-banner state through the machine's OnTimedOut, which passes it on because
  // that state listens for the end of the event.
  machine.OnTimedOut();
  EXPECT_EQ(machine.ActiveState(), machine.GetState<ClearResourcesState>());
}

}  // namespace
}  // namespace dotloom
