/*
 * Drives the slot calls of the native bridge against a real folder on disk, and checks both the
 * messages that come back and the files left behind. A test calls NativeBridge::Call with the
 * listener's name, the fixture's handler gathers each message as a name and data pair, and
 * Answers() steps the frames and takes what has arrived. Open starts a new device over a chosen
 * cloud folder, so one test can go through several runs. Tests that use slots sign in first, since
 * an Open made while signed out is answered with NotAuthorized.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gmock/gmock.h>

#include "base/files.h"
#include "device/device.h"
#include "engine/native/native_bridge.h"
#include "engine/platform/application.h"
#include "support/temp_folder.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

using testing::ElementsAre;
using testing::Pair;

constexpr char kSlots[] = "com.helpers.SavedGames";
constexpr char kListener[] = "SlotsTest";

class DeviceCloudTest : public WorldTest {
 protected:
  DeviceCloudTest() {
    // Registered once, ahead of the first device, so the messages of every later run land in the
    // same list.
    NativeBridge::Messages(kListener).Add(
        &listener, [this](const std::string& name, const std::string& data) { answers.emplace_back(name, data); });
    Open(folder.Path() / "cloud");
  }
  ~DeviceCloudTest() override {
    // The device goes while its folders are still configured; clearing the settings first would
    // leave it alive without them.
    device.reset();
    Application::Configure({});
  }

  // A new run of the program over the given cloud folder.
  void Open(const std::filesystem::path& cloud) {
    // The old device must be gone before the folders change. emplace alone would destroy it only
    // after Configure had already moved them.
    device.reset();
    Application::Configure({.dataFolder = folder.Path() / "data", .cloudFolder = cloud});
    device.emplace(DeviceSettings{.headless = true});
  }
  // The exchange empties the list, so an expectation sees only what came since the last call.
  // Calling it and dropping the result throws away the answers of a test's setup.
  std::vector<std::pair<std::string, std::string>> Answers() {
    StepFrames();
    return std::exchange(answers, {});
  }
  static bool SignedIn() { return NativeBridge::Call<bool>(kSlots, "IsAuthenticated"); }
  // Answers are compared as exact text, so the key order and the lack of spaces count. The name
  // goes in unescaped, which does for the plain names used here.
  static std::string Opened(const std::string& name) { return R"({"name":")" + name + R"(","status":"Success"})"; }

  TempFolder folder;
  std::optional<Device> device;
  Object listener;
  std::vector<std::pair<std::string, std::string>> answers;
};

TEST_F(DeviceCloudTest, SlotsAnswerInOrderAndAnAbsentSlotReadsEmpty) {
  EXPECT_FALSE(SignedIn());
  NativeBridge::Call(kSlots, "Open", "boosters.sav", kListener);
  EXPECT_THAT(Answers(), ElementsAre(Pair("SaveGameOpened", testing::HasSubstr("NotAuthorized"))));

  NativeBridge::Call(kSlots, "Authenticate", kListener);
  // Looks at the field itself, because Answers() would step the frames and let the answer in.
  EXPECT_TRUE(answers.empty()) << "the answer comes on a later frame";
  EXPECT_THAT(Answers(), ElementsAre(Pair("Authenticated", "1")));

  // All four calls are made before a frame is stepped, so the answers must keep the order of the
  // calls, and the second Read must see the Commit ahead of it.
  NativeBridge::Call(kSlots, "Open", "a.dat", kListener);
  NativeBridge::Call(kSlots, "Read", "a.dat", kListener);
  // The content has a newline of its own: the read gives "Success\nx\ny", where only the first
  // newline parts the status from the content.
  NativeBridge::Call(kSlots, "Commit", "a.dat", Bytes{'x', '\n', 'y'}, kListener);
  NativeBridge::Call(kSlots, "Read", "a.dat", kListener);
  EXPECT_THAT(Answers(), ElementsAre(Pair("SaveGameOpened", Opened("a.dat")), Pair("ReadSave", "Success\n"),
                                     Pair("UpdateSave", Opened("a.dat")), Pair("ReadSave", "Success\nx\ny")));
  EXPECT_EQ(ReadTextFile(folder.Path() / "cloud" / "a.dat"), "x\ny");

  Open(folder.Path() / "cloud");
  EXPECT_FALSE(SignedIn()) << "every run starts signed out";
}

TEST_F(DeviceCloudTest, ANameThatIsNoFileNameIsRefusedAndTouchesNothing) {
  NativeBridge::Call(kSlots, "Authenticate", kListener);
  Answers();
  for (const std::string name : {"../x", "a/b", ".write-check", ".lock", ""}) {
    NativeBridge::Call(kSlots, "Open", name, kListener);
    NativeBridge::Call(kSlots, "Commit", name, Bytes{'x'}, kListener);
    // With a good slot opened, the bad name beside it is the only reason left to refuse the pair.
    NativeBridge::Call(kSlots, "Open", "ok.swl", kListener);
    NativeBridge::Call(kSlots, "CommitTogether", std::vector<std::string>{name, "ok.swl"},
                       std::vector<std::string>{"x", "y"}, "", kListener);
    EXPECT_THAT(Answers(), ElementsAre(Pair("SaveGameOpened", testing::HasSubstr("BadInputError")),
                                       Pair("UpdateSave", testing::HasSubstr("BadInputError")),
                                       Pair("SaveGameOpened", Opened("ok.swl")),
                                       Pair("UpdateSave", testing::HasSubstr("BadInputError"))))
        << name;
  }
  // This is where "../x" would land when joined to the cloud folder.
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "x"));
  // Hidden files count here too, so not even a lock or a trial file may remain. It also shows that
  // opening the absent ok.swl creates nothing, and that the refused pair did not write its good
  // half.
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path() / "cloud"));
}

// Slots committed together are written only while the last one still holds what the game read of it; another
// machine's turn at the folder holds them off for a bounded time.
TEST_F(DeviceCloudTest, SlotsCommittedTogetherWaitForTheirTurnAndGoOnlyOverWhatWasRead) {
  const auto together = [](std::vector<std::string> names, std::vector<std::string> contents,
                           const std::string& expected) {
    NativeBridge::Call(kSlots, "CommitTogether", std::move(names), std::move(contents), expected, kListener);
  };
  const std::filesystem::path cloud = folder.Path() / "cloud";
  NativeBridge::Call(kSlots, "Authenticate", kListener);
  NativeBridge::Call(kSlots, "Open", "i.swl", kListener);
  together({"i.swl"}, {"v1"}, "");  // An absent slot holds nothing.
  EXPECT_THAT(Answers(), ElementsAre(Pair("Authenticated", "1"), Pair("SaveGameOpened", Opened("i.swl")),
                                     Pair("UpdateSave", Opened("i.swl"))));

  // i.swl holds "v1", so expecting "v0" is a conflict. w.dat stands first in the list and still
  // must not appear: the comparison with the last slot decides for the whole group.
  together({"w.dat", "i.swl"}, {"work", "v2"}, "v0");
  EXPECT_THAT(Answers(), ElementsAre(Pair("UpdateSave", testing::HasSubstr("ConflictError"))));
  EXPECT_FALSE(std::filesystem::exists(cloud / "w.dat"));
  together({"w.dat", "i.swl"}, {"work", "v2"}, "v1");
  EXPECT_THAT(Answers(), ElementsAre(Pair("UpdateSave", Opened("i.swl"))));
  EXPECT_EQ(ReadTextFile(cloud / "w.dat"), "work");
  EXPECT_EQ(ReadTextFile(cloud / "i.swl"), "v2");

  {
    // A flock belongs to the open file description, so this descriptor shuts the device out even
    // from within the same process. There is no O_CREAT: the commits above must have left the lock
    // file, or the assertion below fails.
    const int other = ::open((cloud / ".lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    // The expected content is right this time, so only the held lock can stop the write.
    together({"i.swl"}, {"v3"}, "v2");
    EXPECT_THAT(Answers(), ElementsAre(Pair("UpdateSave", testing::HasSubstr("TimeoutError"))));
    ::close(other);
  }
  EXPECT_EQ(ReadTextFile(cloud / "i.swl"), "v2");

  // The listing names the slots with their sizes, and none of the folder's own files.
  WriteFileAtomically(cloud / ".unfinished-write-1-1", std::string_view("cut short"));
  // Sizes are in bytes: "v2" is 2 and "work" is 4. The folder also holds .lock and the cut-short
  // write, and neither may be listed.
  NativeBridge::Call(kSlots, "List", kListener);
  EXPECT_THAT(Answers(), ElementsAre(Pair("Listed", R"({"slots":[{"name":"i.swl","size":2},{"name":"w.dat","size":4}],)"
                                                    R"("status":"Success"})")));
}

TEST_F(DeviceCloudTest, AFolderThatCannotBeMadeRefusesTheSignIn) {
  // A plain file as the parent makes creating the folder fail for every user, which taking away
  // permissions would not do for root.
  WriteFileAtomically(folder.Path() / "file", std::string_view("not a folder"));
  Open(folder.Path() / "file" / "cloud");
  NativeBridge::Call(kSlots, "Authenticate", kListener);
  EXPECT_THAT(Answers(), ElementsAre(Pair("Authenticated", "0")));
  EXPECT_FALSE(SignedIn());
}

TEST_F(DeviceCloudTest, AFailedWriteLeavesTheSlotAsItWas) {
  NativeBridge::Call(kSlots, "Authenticate", kListener);
  NativeBridge::Call(kSlots, "Open", "s.sav", kListener);
  NativeBridge::Call(kSlots, "Commit", "s.sav", Bytes{'o', 'l', 'd'}, kListener);
  Answers();
  {
    // The fault covers the second Commit alone; the first has already put "old" in place.
    const ScopedWriteFault full("s.sav");
    NativeBridge::Call(kSlots, "Commit", "s.sav", Bytes{'n', 'e', 'w'}, kListener);
  }
  EXPECT_THAT(Answers(), ElementsAre(Pair("UpdateSave", testing::HasSubstr("InternalError"))));
  EXPECT_EQ(ReadTextFile(folder.Path() / "cloud" / "s.sav"), "old");
}

}  // namespace
}  // namespace dotloom
