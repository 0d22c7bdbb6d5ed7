#include "game/sdk/consent/consent_screens.h"

#include "engine/scene/templates.h"
#include "facade_fixture.h"
#include "game/sdk/consent/hyperlink_text.h"

namespace dotloom {
namespace {

class ConsentScreensTest : public FacadeTest {};

// The terms' options name the terms page, which the game has only as the device's own page: a tap on the link shows
// that page, as the settings' terms line does, and no address is opened in a browser.
TEST_F(ConsentScreensTest, TheTermsOptionsLinkOpensTheTermsPageTheSettingsOpen) {
  AnswerSilently(kConsent, {"ShowTerms", "CallNativeMethod"});
  StartFacade();
  const Handle<Node> canvas = Build("<Node name='canvas' anchor='stretch'><Canvas/></Node>");
  const Handle<Node> screen = Template::Load("consent/terms_options").Instantiate(canvas);
  StepFrames(2);
  calls.clear();

  screen->Find("panel/message")->GetComponent<HyperlinkText>()->LinkClicked.Raise("terms");
  EXPECT_EQ(CountCalls("ConsentPlugin.ShowTerms"), 1);
  EXPECT_EQ(CountCalls("Application.OpenURL"), 0);
}

}  // namespace
}  // namespace dotloom
