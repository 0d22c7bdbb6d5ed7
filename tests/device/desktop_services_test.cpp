#include <gmock/gmock.h>

#include <fstream>
#include <thread>

#include "base/files.h"
#include "base/strings.h"
#include "device/device.h"
#include "engine/assets/image_codec.h"
#include "engine/native/native_bridge.h"
#include "engine/platform/application.h"
#include "engine/platform/clipboard.h"
#include "engine/render/screen.h"
#include "engine/ui/text.h"
#include "support/temp_folder.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

// A device whose desktop programs are stand-ins that note their arguments, one a line, in a file of their own.
class DesktopServicesTest : public WorldTest {
 protected:
  DesktopServicesTest() {
    Application::Configure({.dataFolder = folder.Path() / "data"});
    std::filesystem::create_directories(folder.Path() / "bin");
    for (const char* program : {"xdg-open", "xdg-email"}) {
      const std::filesystem::path script = folder.Path() / "bin" / program;
      WriteFileAtomically(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$0.args\"\n");
      std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    m_path = std::getenv("PATH");
    setenv("PATH", (folder.Path() / "bin").c_str(), true);
    WriteFileAtomically(folder.Path() / "facts.json",
                        R"({"app": {"pictures_folder": ")" + (folder.Path() / "Pictures").string() + R"("}})");
    device.emplace(DeviceSettings{.factsFile = folder.Path() / "facts.json", .headless = true});
  }
  ~DesktopServicesTest() override {
    device.reset();
    setenv("PATH", m_path.c_str(), true);
    Application::Configure({});
  }

  // What the program was given, once it has noted as many arguments as expected or some seconds have passed.
  std::vector<std::string> ArgumentsOf(const char* program, size_t expected) {
    const std::filesystem::path file = folder.Path() / "bin" / (std::string(program) + ".args");
    std::vector<std::string> arguments;
    for (int tries = 0; tries < kPolls && arguments.size() < expected; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(kPollMilliseconds));
      const std::optional<Bytes> text = TryReadFile(file);
      arguments = text ? Split(Trim(AsText(*text)), '\n', EmptyParts::Skip) : std::vector<std::string>();
    }
    // Any program started for a refused link would have run by now too.
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMilliseconds * 5));
    const std::optional<Bytes> text = TryReadFile(file);
    return text ? Split(Trim(AsText(*text)), '\n', EmptyParts::Skip) : std::vector<std::string>();
  }
  static constexpr int kPolls = 250;
  static constexpr int kPollMilliseconds = 20;

  TempFolder folder;
  std::optional<Device> device;

 private:
  std::string m_path;
};

TEST_F(DesktopServicesTest, OnlyWebAndMailLinksLeaveAndEachAsOneArgument) {
  for (const char* url : {"file:///etc/passwd", "--help", "javascript:alert(1)", "https://dotloom.example/a b;c",
                          "mailto:help@dotloom.example", "ftp://x.example"}) {
    NativeBridge::Call("Application", "OpenURL", std::string(url));
  }
  // The two programs run side by side, so either may note its argument first.
  EXPECT_THAT(ArgumentsOf("xdg-open", 2),
              UnorderedElementsAre("https://dotloom.example/a b;c", "mailto:help@dotloom.example"));
}

TEST_F(DesktopServicesTest, MailGoesToOneWellFormedAddressInASingleArgument) {
  NativeBridge::Call("com.helpers.SendEmail", "Send", NativeValue(), std::string("Hi & bye"),
                     std::string("a@b.example --attach=/etc/passwd"), std::string("body"));
  NativeBridge::Call("com.helpers.SendEmail", "Send", NativeValue(), std::string("Hi & bye"),
                     std::string("help@dotloom.example"), std::string("a=1\nb"));
  EXPECT_THAT(ArgumentsOf("xdg-email", 1),
              ElementsAre("mailto:help@dotloom.example?subject=Hi%20%26%20bye&body=a%3D1%0Ab"));
}

TEST_F(DesktopServicesTest, SharingAnImageSavesACopyInThePicturesFolder) {
  const std::filesystem::path image = folder.Path() / "work.png";
  WriteFileAtomically(image, "png bytes");
  EXPECT_TRUE(NativeBridge::Call<bool>("com.helpers.share.ShareTool", "saveIntoGallery", image.string(),
                                       std::string("t"), std::string("d")));
  EXPECT_FALSE(NativeBridge::Call<bool>("com.helpers.share.ShareTool", "saveIntoGallery",
                                        (folder.Path() / "missing.png").string(), std::string("t"), std::string("d")));

  std::vector<std::string> copies;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path() / "Pictures")) {
    copies.emplace_back(AsText(ReadFile(entry.path())));
  }
  EXPECT_THAT(copies, ElementsAre("png bytes"));

  // The copy is in the gallery's table of shared images; the device's own table is empty.
  const auto table = [](const char* name) {
    return NativeBridge::Call<std::vector<std::string>>("android.provider.MediaStore$Images$Media", "managedQuery",
                                                        std::string(name), std::string("_data"));
  };
  const std::vector<std::string> shared = table("EXTERNAL_CONTENT_URI");
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_EQ(AsText(ReadFile(shared[0])), "png bytes");
  EXPECT_TRUE(table("INTERNAL_CONTENT_URI").empty());
}

// The game shows its "saved to your pictures" toast for a gallery save, and reports nothing for a share that failed.
TEST_F(DesktopServicesTest, ASharedImageIsAnsweredAsAGallerySave) {
  std::vector<std::string> answers;
  Object listener;
  NativeBridge::Messages("ShareWrapper").Add(Owner(&listener), [&](const std::string& name, const std::string& data) {
    if (name == "ShareImageCallback") answers.push_back(data);
  });
  const std::filesystem::path image = folder.Path() / "work.png";
  WriteFileAtomically(image, "png bytes");
  for (const std::filesystem::path& path : {image, folder.Path() / "missing.png"}) {
    NativeBridge::Call("com.helpers.share.ShareTool", "shareImage", std::string("Share image.."),
                       std::string("Subject"), std::string("text"), path.string());
  }
  StepFrames();
  EXPECT_THAT(answers, ElementsAre("SaveIntoGalleryActivity", ""));
}

TEST_F(DesktopServicesTest, ACopyInThePicturesFolderIsNamedByWhatItHolds) {
  // A shared picture is JPEG data under a ".png" name.
  const std::filesystem::path image = folder.Path() / "work.png";
  WriteFileAtomically(image, EncodeJpeg(Bitmap::Filled(4, 4, {255, 0, 0, 255}), 100));
  ASSERT_TRUE(NativeBridge::Call<bool>("com.helpers.share.ShareTool", "saveIntoGallery", image.string(),
                                       std::string("t"), std::string("d")));
  std::vector<std::string> endings;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path() / "Pictures")) {
    endings.push_back(entry.path().extension().string());
  }
  EXPECT_THAT(endings, ElementsAre(".jpg"));
}

// A link or a mail with no program to take it, or one that fails, is not a silent nothing; a shared text is copied.
TEST_F(DesktopServicesTest, ThePlayerIsToldWhatBecameOfALinkAMailOrASharedText) {
  // What the toast says once the programs started so far have had time to end; empty without one.
  const auto toastText = [this] {
    for (int frame = 0; frame < 100; ++frame) {
      StepFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const Handle<Node> toast = device->Overlay()->Find("toast/pill/text");
    return toast ? toast->GetComponent<Text>()->GetText() : std::string();
  };
  NativeBridge::Call("Application", "OpenURL", std::string("https://dotloom.example/"));
  EXPECT_EQ(toastText(), "");  // The stand-in opened it.

  WriteFileAtomically(folder.Path() / "bin" / "xdg-open", "#!/bin/sh\nexit 3\n");  // No browser behind it.
  NativeBridge::Call("Application", "OpenURL", std::string("https://dotloom.example/"));
  EXPECT_EQ(toastText(), "No program on this computer could open the link");

  std::filesystem::remove(folder.Path() / "bin" / "xdg-email");
  NativeBridge::Call("com.helpers.SendEmail", "Send", NativeValue(), std::string("Hi"),
                     std::string("help@dotloom.example"), std::string("body"));
  EXPECT_EQ(toastText(), "No mail program on this computer could write the message");

  NativeBridge::Call("com.helpers.share.ShareTool", "share", std::string(), std::string("title"),
                     std::string("Come and try it!"));
  EXPECT_EQ(Clipboard::Text(), "Come and try it!");
  EXPECT_EQ(toastText(), "Copied, ready to paste wherever you want to share it");

  // A page that the device draws after it does not hide it.
  NativeBridge::Call("com.helpers.share.ShareTool", "share", std::string(), std::string("title"), std::string("Hi"));
  NativeBridge::Call("com.corvalune.consent2.orrin.ConsentPlugin", "ShowPrivacyPolicy");
  StepFrames(2);
  const Handle<Node> overlay = device->Overlay();
  EXPECT_EQ(overlay->Child(overlay->ChildCount() - 1)->Name(), "toast");
}

TEST_F(DesktopServicesTest, ThePhonesFactsAreThoseTheGameExpects) {
  EXPECT_EQ(NativeBridge::Call<int>("com.my.CorvaLuneWrapper", "GetTimeForReturnLibrary"), 1800);
  EXPECT_GE(NativeBridge::Call<int>("com.halvemoor.ZeraduvMainActivity", "GetSystemMemorySize"), 2100);
  EXPECT_LT(std::stoll(NativeBridge::Call<std::string>("com.my.CorvaLuneWrapper", "GetBookLaunchDate")), 1700000000);
}

}  // namespace
}  // namespace dotloom
