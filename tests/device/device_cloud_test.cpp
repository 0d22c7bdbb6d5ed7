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
    NativeBridge::Messages(kListener).Add(
        &listener, [this](const std::string& name, const std::string& data) { answers.emplace_back(name, data); });
    Open(folder.Path() / "cloud");
  }
  ~DeviceCloudTest() override {
    device.reset();
    Application::Configure({});
  }

  // A new run of the program over the given cloud folder.
  void Open(const std::filesystem::path& cloud) {
    device.reset();
    Application::Configure({.dataFolder = folder.Path() / "data", .cloudFolder = cloud});
    device.emplace(DeviceSettings{.headless = true});
  }
  std::vector<std::pair<std::string, std::string>> Answers() {
    StepFrames();
    return std::exchange(answers, {});
  }
  static bool SignedIn() { return NativeBridge::Call<bool>(kSlots, "IsAuthenticated"); }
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
  EXPECT_TRUE(answers.empty()) << "the answer comes on a later frame";
  EXPECT_THAT(Answers(), ElementsAre(Pair("Authenticated", "1")));

  NativeBridge::Call(kSlots, "Open", "a.dat", kListener);
  NativeBridge::Call(kSlots, "Read", "a.dat", kListener);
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
  for (const std::string name : {"../x", "a/b", ".write-check", ""}) {
    NativeBridge::Call(kSlots, "Open", name, kListener);
    NativeBridge::Call(kSlots, "Commit", name, Bytes{'x'}, kListener);
    EXPECT_THAT(Answers(), ElementsAre(Pair("SaveGameOpened", testing::HasSubstr("BadInputError")),
                                       Pair("UpdateSave", testing::HasSubstr("BadInputError"))))
        << name;
  }
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "x"));
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path() / "cloud"));
}

TEST_F(DeviceCloudTest, AFolderThatCannotBeMadeRefusesTheSignIn) {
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
    const ScopedWriteFault full("s.sav");
    NativeBridge::Call(kSlots, "Commit", "s.sav", Bytes{'n', 'e', 'w'}, kListener);
  }
  EXPECT_THAT(Answers(), ElementsAre(Pair("UpdateSave", testing::HasSubstr("InternalError"))));
  EXPECT_EQ(ReadTextFile(folder.Path() / "cloud" / "s.sav"), "old");
}

}  // namespace
}  // namespace dotloom
