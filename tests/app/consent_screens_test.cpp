// The consent screens and the device's privacy screen as a player would see them, and the links in their texts.
#include <gmock/gmock.h>

#include "base/files.h"
#include "base/strings.h"
#include "device/device.h"
#include "engine/assets/image_codec.h"
#include "engine/input/input.h"
#include "engine/input/pointer_event.h"
#include "engine/native/native_bridge.h"
#include "engine/platform/application.h"
#include "engine/scene/templates.h"
#include "engine/ui/canvas.h"
#include "game/sdk/consent/hyperlink_text.h"
#include "support/gl_fixture.h"
#include "support/temp_folder.h"

namespace dotloom {
namespace {

using testing::ElementsAre;
using testing::Field;
using testing::SizeIs;

TEST(HyperlinkTextFormatTest, ColoursEachWordOfALinkAndKeepsItsAddress) {
  const HyperlinkText::Formatted formatted = HyperlinkText::Format(
      R"(Read the <a href="https://x.example/terms">Terms of use</a>, then <a href='p'>this</a>.)",
      Color(1, 0.5f, 0, 1), nullptr);

  EXPECT_EQ(formatted.text,
            "Read the <color=#FF8000FF>Terms</color> <color=#FF8000FF>of</color> <color=#FF8000FF>use</color>, then "
            "<color=#FF8000FF>this</color>.");
  EXPECT_THAT(formatted.links,
              ElementsAre(Field(&HyperLinkData::Link, "https://x.example/terms"),
                          Field(&HyperLinkData::Link, "https://x.example/terms"),
                          Field(&HyperLinkData::Link, "https://x.example/terms"), Field(&HyperLinkData::Link, "p")));
  EXPECT_EQ(formatted.links[0].StartIndex, 26);  // The T of Terms, after its colour tag.
  EXPECT_EQ(HyperlinkText::HexOf(Color(0.5f, 0.5f / 255 * 255, 0, 0)), "80800000") << "127.5 rounds to even";

  const std::vector<std::string> links = {"first"};
  EXPECT_THAT(HyperlinkText::Format("<a>one two</a>", Color(), &links).links,
              ElementsAre(Field(&HyperLinkData::Link, "first"), Field(&HyperLinkData::Link, "")));
}

class ConsentScreensTest : public GlTest {
 protected:
  ConsentScreensTest() : GlTest({540, 960}) {}

  Handle<Node> Show(const std::string& templateName) {
    const Handle<Node> canvas = Build(R"(<Node name="canvas" anchor="stretch"><Canvas/></Node>)");
    const Handle<Node> screen = Template::Load(templateName).Instantiate(canvas);
    StepFrames(30);  // Past the slides and the link rectangles.
    const Bitmap shot = Shoot();
    if (const char* folder = std::getenv("DOTLOOM_SHOTS")) {
      WriteFileAtomically(std::filesystem::path(folder) / (ReplaceAll(templateName, "/", "_") + ".png"),
                          EncodePng(shot));
    }
    return screen;
  }
};

TEST_F(ConsentScreensTest, TheirLinkedWordsCanBeTapped) {
  const Handle<Node> screen = Show("consent/terms");
  const Handle<HyperlinkText> message = screen->Find("content/message")->GetComponent<HyperlinkText>();
  std::vector<std::string> tapped;
  message->LinkClicked.Add(Owner::Forever(), [&](const std::string& link) { tapped.push_back(link); });
  ASSERT_THAT(message->Links(), SizeIs(5));
  message->RebuildRects();
  ASSERT_THAT(message->Links()[3].Rects, SizeIs(1));

  const auto tapAt = [&](const Rect& local) {
    PointerEvent event;
    const Vec2 corner = message->GetNode()->GetRect().Min() + local.Center();
    event.position = LocalToScreen(*message->GetNode(), corner);
    message->OnPointerUp(event);
  };
  tapAt(message->Links()[3].Rects[0]);
  tapAt(Rect{0, 0, 1, 1});

  EXPECT_THAT(tapped, ElementsAre("privacy"));
}

TEST_F(ConsentScreensTest, EachScreenBuildsAndShows) {
  for (const char* name : {"consent/ads", "consent/terms_options", "consent/explanation"}) {
    const Handle<Node> screen = Show(name);
    ASSERT_TRUE(screen) << name;
    screen->Parent()->Destroy();
    StepFrames();
  }
}

TEST_F(ConsentScreensTest, TheDevicesPrivacyScreenSaysWhatBecomesOfThePlayersData) {
  TempFolder folder;
  Application::Configure({.dataFolder = folder.Path()});
  {
    class Device device(DeviceSettings{.headless = true});
    NativeBridge::Call("com.corvalune.consent2.orrin.ConsentPlugin", "ShowPrivacySettings");
    StepFrames(2);
    const Bitmap shot = Shoot();
    if (const char* shots = std::getenv("DOTLOOM_SHOTS")) {
      WriteFileAtomically(std::filesystem::path(shots) / "device_privacy.png", EncodePng(shot));
    }
    const Handle<Node> screen = device.Overlay()->Find("privacy");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->Find("box/title")->GetComponent<Text>()->GetText(), "Your privacy rights");
    NativeBridge::Call("com.corvalune.consent2.orrin.ConsentPlugin", "ShowTerms");
    StepFrames();
    EXPECT_EQ(device.Overlay()->ChildCount(), 1) << "one screen at a time";
    Input::Push(Keystroke{.key = Key::Back});
    StepFrames(2);
    EXPECT_EQ(device.Overlay()->ChildCount(), 0) << "the back key closes it";
    World::Reset();
  }
  Application::Configure({});
}

}  // namespace
}  // namespace dotloom
