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
#include "engine/ui/text.h"
#include "game/sdk/consent/hyperlink_text.h"
#include "game/ui/localization/localization_manager.h"
#include "support/gl_fixture.h"
#include "support/temp_folder.h"

namespace dotloom {
namespace {

using testing::AnyOf;
using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;
using testing::Not;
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
  ConsentScreensTest() : GlTest({540, 960}) { UseLocale("en-US"); }
  ~ConsentScreensTest() override {
    Application::Configure({});
    LocalizationManager::Instance().DebugInit("");
  }

  void UseLocale(const std::string& locale) {
    Application::Configure({.dataFolder = m_data.Path(), .locale = locale});
    LocalizationManager::Instance().DebugInit("");
    LocalizationManager::Instance().Init();
  }

  Handle<Node> Show(const std::string& templateName) {
    const Handle<Node> canvas = Build(R"(<Node name="canvas" anchor="stretch"><Canvas/></Node>)");
    const Handle<Node> screen = Template::Load(templateName).Instantiate(canvas);
    StepFrames(30);  // Past the slides and the link rectangles.
    const Bitmap shot = Shoot();
    if (const char* folder = std::getenv("DOTLOOM_SHOTS")) {
      WriteFileAtomically(
          std::filesystem::path(folder) / (Application::Locale() + "_" + ReplaceAll(templateName, "/", "_") + ".png"),
          EncodePng(shot));
    }
    return screen;
  }

  TempFolder m_data;
};

// The message comes from the text table after the screen is shown; its linked words, however many the language
// makes of a link, still lead where their tags say.
TEST_F(ConsentScreensTest, TheirLinkedWordsCanBeTappedInEveryWriting) {
  struct Case {
    const char* locale;
    size_t words;   // Coloured link words in the terms screen's message.
    size_t policy;  // One of the privacy policy's words (right-to-left text is in the order it is drawn).
  };
  for (const Case& language : {Case{"en-US", 5, 3}, Case{"de-DE", 2, 1}, Case{"ar", 4, 1}, Case{"ja-JP", 2, 1}}) {
    SCOPED_TRACE(language.locale);
    UseLocale(language.locale);
    const Handle<Node> screen = Show("consent/terms");
    const Handle<HyperlinkText> message = screen->Find("content/message")->GetComponent<HyperlinkText>();
    std::vector<std::string> tapped;
    message->LinkClicked.Add(Owner::Forever(), [&](const std::string& link) { tapped.push_back(link); });
    ASSERT_THAT(message->Links(), SizeIs(language.words));
    EXPECT_THAT(message->GetText(), Not(HasSubstr("href"))) << "no tag is left to show";
    message->RebuildRects();
    ASSERT_THAT(message->Links()[language.policy].Rects, SizeIs(testing::Ge(1)));

    // Where the word is drawn, and the message's lower left corner, which no link reaches.
    const auto tapAt = [&](Vec2 local) {
      PointerEvent event;
      event.position = LocalToScreen(*message->GetNode(), local);
      message->OnPointerUp(event);
    };
    tapAt(message->Links()[language.policy].Rects[0].Center());
    tapAt(message->GetNode()->GetRect().Min() + Vec2(1, 1));

    EXPECT_THAT(tapped, ElementsAre("privacy"));
    screen->Parent()->Destroy();
    StepFrames();
  }
}

// Each screen shows its texts from the table: no key and no link tag is left on it, in scripts of every direction.
TEST_F(ConsentScreensTest, EachScreenShowsItsTextsInEachLanguage) {
  for (const char* locale : {"en-US", "de-DE", "ar", "ja-JP"}) {
    UseLocale(locale);
    for (const char* name : {"consent/terms", "consent/ads", "consent/terms_options", "consent/explanation"}) {
      SCOPED_TRACE(fmt::format("{} {}", locale, name));
      const Handle<Node> screen = Show(name);
      ASSERT_TRUE(screen);
      size_t shown = 0;
      for (const Handle<Text>& text : screen->GetComponentsInChildren<Text>()) {
        EXPECT_THAT(text->GetText(), Not(AnyOf(HasSubstr("consent_"), HasSubstr("href"))));
        shown += !text->GetText().empty();
      }
      EXPECT_GE(shown, 3u) << "a title, a message and a button at least";
      screen->Parent()->Destroy();
      StepFrames();
    }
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
