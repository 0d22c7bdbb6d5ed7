#include "game/saves/google_play_connector.h"

#include <gmock/gmock.h>

#include "base/files.h"
#include "engine/native/native_bridge.h"
#include "game/core/app_paths_config.h"
#include "game/data_folder_fixture.h"

namespace dotloom {
namespace {

using testing::ElementsAre;

// The account's slots, answering only when the test says so.
class SlotsStandIn : public Object {
 public:
  SlotsStandIn() {
    const char* slots = GooglePlayConnector::kNativeClass;
    NativeBridge::Register(this, slots, "IsAuthenticated", [this] { return signedIn; });
    NativeBridge::Register(this, slots, "Activate", [] {});
    NativeBridge::Register(this, slots, "Authenticate", [this](const std::string&) { calls.push_back("sign in"); });
    NativeBridge::Register(this, slots, "Open",
                           [this](const std::string& name, const std::string&) { calls.push_back("open " + name); });
    NativeBridge::Register(this, slots, "Read",
                           [this](const std::string& name, const std::string&) { calls.push_back("read " + name); });
    NativeBridge::Register(this, slots, "Commit",
                           [this](const std::string& name, const Bytes& data, const std::string&) {
                             calls.push_back("commit " + name + " " + std::string(data.begin(), data.end()));
                           });
  }

  // Hands over the noted calls and empties the list, so that an expectation sees just what was
  // sent since the previous one.
  std::vector<std::string> Calls() { return std::exchange(calls, {}); }

  bool signedIn = true;
  std::vector<std::string> calls;
};

class GooglePlayConnectorTest : public DataFolderTest {
 protected:
  GooglePlayConnectorTest() { std::filesystem::create_directories(AppPathsConfig::SavesPath()); }

  // Delivers an answer by listener and method name, as the native side does, then steps frames so
  // that the connector has acted on it before the test looks.
  void Answer(const std::string& method, const std::string& data) {
    NativeBridge::SendMessage(GooglePlayConnector::kListener, method, data);
    StepFrames();
  }
  void Opened(const std::string& name, const std::string& status = "Success") {
    Answer("SaveGameOpened", R"({"status":")" + status + R"(","name":")" + name + R"("})");
  }
  static void Write(const std::string& name, std::string_view text) {
    WriteFileAtomically(AppPathsConfig::SavesPath() + name, text);
  }
  static RequestInfo In(const std::string& name) { return RequestInfo(AppPathsConfig::SavesPath(), name, false); }

  // Declared before the connector, so that the handlers are registered when it is constructed and
  // outlive it.
  SlotsStandIn slots;
  GooglePlayConnector connector;
};

TEST_F(GooglePlayConnectorTest, OneSlotIsOpenedAtATimeAndDuplicatesCollapse) {
  Write("w.dat", "first");
  connector.Save(In("w.dat"));
  connector.Read(In("w.dat"));  // Behind the save of the same file.
  connector.Read(In("w.dat"));  // A second read of it is dropped.
  connector.Save(In("w.dat"));  // So is a second save.
  connector.Read(In("settings.sav"));
  EXPECT_THAT(slots.Calls(), ElementsAre("open w.dat")) << "only the head is opened";
  // Five requests came in and three stay: the save of w.dat, the read of w.dat and the read of
  // settings.sav.
  EXPECT_EQ(connector.Queue().size(), 3u);

  // The file changes after its save was queued, and the commit carries the new text: the contents
  // are taken when the slot opens, not when Save is called.
  Write("w.dat", "changed while waiting");
  Opened("w.dat");
  EXPECT_THAT(slots.Calls(), ElementsAre("commit w.dat changed while waiting", "open w.dat"));
  // The save has left the queue, so the same name now answers the read that stood behind it.
  Opened("w.dat");
  EXPECT_THAT(slots.Calls(), ElementsAre("read w.dat", "open settings.sav"));
  Opened("other.sav");  // Matches nothing queued: the head is opened again.
  EXPECT_THAT(slots.Calls(), ElementsAre("open settings.sav"));
  Opened("settings.sav", "NetworkError");  // A failed open drops its request and moves on.
  EXPECT_TRUE(connector.Queue().empty());
  EXPECT_TRUE(slots.Calls().empty());
}

TEST_F(GooglePlayConnectorTest, AnEmptyOrMissingFileIsNeverCommitted) {
  Write("empty.dat", "");
  connector.Save(In("empty.dat"));
  Opened("empty.dat");
  connector.Save(In("missing.dat"));
  Opened("missing.dat");
  // Both slots are opened, but no commit follows, and the requests still leave the queue, or they
  // would hold up whatever came next.
  EXPECT_THAT(slots.Calls(), ElementsAre("open empty.dat", "open missing.dat"));
  EXPECT_TRUE(connector.Queue().empty());
}

TEST_F(GooglePlayConnectorTest, SignedOutTheHeadWaitsAndNothingIsSent) {
  slots.signedIn = false;
  connector.Read(In("boosters.sav"));
  EXPECT_TRUE(slots.Calls().empty());
  EXPECT_EQ(connector.Queue().size(), 1u);

  // Signing in opens the record reads, behind the one that waited.
  connector.Init([](bool) {});
  EXPECT_THAT(slots.Calls(), ElementsAre("sign in"));
  // Raised before the answer is delivered, so that a query of IsAuthenticated made while handling
  // it is told yes.
  slots.signedIn = true;
  Answer("Authenticated", "1");
  EXPECT_EQ(connector.Queue().size(), 4u) << "the waiting boosters read and three other records";
  EXPECT_THAT(sentAnalytics.Names(), ElementsAre("backup_permission_action"));
}

}  // namespace
}  // namespace dotloom
