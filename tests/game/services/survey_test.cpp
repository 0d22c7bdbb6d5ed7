/*
 * Checks the survey window, its request popup and the text input's helpers. The fixture catches
 * analytics events as plain strings and opens the window from its template, after which tests
 * choose options by node path and press the buttons. Progress is also written to stored app data
 * while a page is open, so a later run can report what an interrupted one left behind. The same
 * storage holds the completed survey's request until the network can take it.
 */
#include "game/services/survey_window.h"

#include <gmock/gmock.h>

#include "engine/native/native_bridge.h"
#include "engine/net/network.h"
#include "engine/scene/templates.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/toggle.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/core/main_manager.h"
#include "game/data_folder_fixture.h"
#include "game/services/analytics_manager.h"
#include "game/services/helpers.h"
#include "game/services/survey_page.h"
#include "game/ui/window_manager.h"

namespace dotloom {
namespace {

using testing::ElementsAre;

// Being an Object as well lets the fixture itself own the native handlers it registers.
class SurveyTest : public DataFolderTest, public Object {
 protected:
  SurveyTest() {
    NativeBridge::Register(this, AnalyticsManager::kWrapperClass, AnalyticsManager::kSendMethod,
                           [this](const std::string& name, const std::optional<std::string>& json) {
                             // An event is stored as its name, a space and its JSON, or with
                             // nothing after the space when it has none. The tests compare whole
                             // strings, so the order of the JSON fields matters too.
                             sent.push_back(name + " " + json.value_or(""));
                           });
  }

  Handle<SurveyWindow> OpenSurvey() {
    const Handle<SurveyWindow> survey = Template::Load("survey_window").Instantiate<SurveyWindow>(root);
    // The first argument comes back as the difficulty in the reports, the second as the value of
    // the completed request.
    survey->Init("easy", "organic");
    StepFrames();
    return survey;
  }
  void Choose(const Handle<SurveyWindow>& survey, const std::string& option) {
    survey->GetNode()->Find(option)->GetComponent<Toggle>()->SetOn(true);
  }

  std::vector<std::string> sent;
  Handle<Node> root = Build("<Node><Canvas/></Node>");
};

// Steps in a report count from one, and so do the responses: "fine" is the second option and gives
// 2. A page closed without a choice reports 0.
TEST_F(SurveyTest, EachAnsweredPageIsReportedAndAnEmptyAnswerSaysSo) {
  const Handle<SurveyWindow> survey = OpenSurvey();
  EXPECT_FALSE(survey->ContinueEnabled());
  Choose(survey, "pages/liking/options/fine");
  EXPECT_TRUE(survey->ContinueEnabled());
  survey->Continue();
  survey->CloseButtonClick();  // Nothing chosen on the second page.
  EXPECT_THAT(sent, ElementsAre(R"(survey_result {"difficulty":"easy","step":"1","response":"2","text":"empty",)"
                                R"("action":"continue"})",
                                R"(survey_result {"difficulty":"easy","step":"2","response":"0","text":"empty",)"
                                R"("action":"close"})"));
  // The stored page is erased once it is reported, or the next run would send it again.
  EXPECT_EQ(AppData::SurveyStepResult.Get(), std::nullopt);
}

TEST_F(SurveyTest, ReachingTheLastPageReportsTheCompletedSurveyForItsNetwork) {
  // The offline switch outlasts the test, so it is turned back at the end.
  Network::SetOffline(true);  // The report is kept until it can be sent.
  const Handle<SurveyWindow> survey = OpenSurvey();
  Choose(survey, "pages/liking/options/fine");
  survey->Continue();
  EXPECT_EQ(AppData::PendingSurveyCompletedRequest.Get(), std::nullopt);
  Choose(survey, "pages/wishes/options/animals");
  survey->Continue();
  EXPECT_EQ(AppData::PendingSurveyCompletedRequest.Get(), "organic");
  // The last page has no choice to wait for, so its button is enabled straight away.
  EXPECT_TRUE(survey->ContinueEnabled());
  Network::SetOffline(false);
}

TEST_F(SurveyTest, TheCloseButtonFirstClosesTheOpenTextBox) {
  const Handle<SurveyWindow> survey = OpenSurvey();
  // Continue moves on even with nothing chosen; the disabled state concerns the button, not this
  // call.
  survey->Continue();
  Choose(survey, "pages/wishes/options/other");
  // Gives the text box time to finish opening, since the first close press is meant for it.
  StepSeconds(0.5f);
  survey->CloseButtonClick();
  EXPECT_EQ(sent.size(), 1u) << "only the first page was reported";
  // Pages count from zero here, so 1 is the second page, reported elsewhere as step 2.
  EXPECT_EQ(survey->CurrentPage(), 1);
}

TEST_F(SurveyTest, EndingTheEditUnveilsTheChoicesAndAWrappedAnswerShowsTheFade) {
  const Handle<SurveyWindow> survey = OpenSurvey();
  survey->Continue();
  Choose(survey, "pages/wishes/options/other");
  StepSeconds(0.5f);
  const Handle<Node> page = survey->GetNode()->Find("pages/wishes");
  EXPECT_FLOAT_EQ(page->Find("overlay")->GetComponent<CanvasGroup>()->Alpha(), 1);
  const Handle<InputField> field = page->Find("input/field")->GetComponent<InputField>();
  // 81 characters with a single space, the one place where the line can break between words. The
  // fade follows the text at once, without a frame step.
  field->SetText(std::string(40, 'w') + " " + std::string(40, 'w'));
  EXPECT_TRUE(page->Find("input/fade")->IsActiveSelf()) << "one long line, wrapped";
  field->SetText("short");
  EXPECT_FALSE(page->Find("input/fade")->IsActiveSelf());
  field->Unfocus();
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(page->Find("overlay")->GetComponent<CanvasGroup>()->Alpha(), 0);
}

TEST_F(SurveyTest, APageOrARequestLeftOpenByAnInterruptedRunIsReportedOnce) {
  OpenSurvey();
  // Choosing an option is enough to store the page; neither button is pressed. The window is
  // looked up in the world because the handle from OpenSurvey was not kept.
  Choose(Handle<SurveyWindow>(World::FindComponent<SurveyWindow>()), "pages/liking/options/love");
  AppData::SurveyRequestWasOpened.Set("medium");
  sent.clear();

  SurveyWindow::SendUnsentAnalytics();
  // The second call must find nothing, as the first one removes the record it reports.
  SurveyWindow::SendUnsentAnalytics();
  SurveyRequestPopup::SendUnsentAnalytics();
  SurveyRequestPopup::SendUnsentAnalytics();
  EXPECT_THAT(sent, ElementsAre(R"(survey_result {"difficulty":"easy","step":"1","response":"1","text":"empty",)"
                                R"("action":"close"})",
                                R"(survey_consent_shown {"difficulty":"medium","action":"cancel"})"));
  EXPECT_FALSE(SurveyRequestPopup::TryShow("easy"));

  // The records fail in different ways: text in place of a number, a number far beyond any integer
  // type, the largest 32-bit integer, which has no next step number, a negative page, and
  // 4294967296, which would become 0 if cut to 32 bits. The count stays at the two events sent
  // above.
  for (const char* damaged : {R"({"Difficulty":"easy","Page":"two"})", R"({"Page":1e300})", R"({"Page":2147483647})",
                              R"({"Page":-1})", R"({"ItemId":4294967296})"}) {
    AppData::SurveyStepResult.Set(damaged);
    SurveyWindow::SendUnsentAnalytics();
    EXPECT_EQ(sent.size(), 2u) << damaged << " is a damaged record, and dropped";
    EXPECT_EQ(AppData::SurveyStepResult.Get(), std::nullopt);
  }
}

// Back after longer than the return-to-library time, the player goes back to the library, except from a survey.
TEST_F(SurveyTest, ASurveyOnTopKeepsThePlayerWhereTheyWereAfterALongAbsence) {
  NativeBridge::Register(this, Helpers::CorvaLuneWrapper, "GetTimeForReturnLibrary", [] { return 1800; });
  Build(R"(<Node><Canvas/><Node name="screens" anchor="stretch"/><Node name="popups" anchor="stretch"/>)"
        R"(<WindowManager uiParent="#screens" popupParent="#popups" canvas="#."/></Node>)");
  StepFrames();
  // One second more than the 1800 allowed. Asking does not use up the stored time, so the answer
  // can turn true again after a window is destroyed.
  AppData::EndSessionTime.Set(Clock::Now() - TimeSpan::FromSeconds(1801));
  EXPECT_TRUE(MainManager::IsForceQuitRequired());

  for (const UiElementType type : {UiElementType::Survey, UiElementType::SurveyRequestPopup}) {
    const Handle<BaseWindow> survey = UIManager::Instance().CreateNewUIElement<BaseWindow>(type);
    ASSERT_TRUE(survey) << static_cast<int>(type);
    StepSeconds(0.5f);
    EXPECT_FALSE(MainManager::IsForceQuitRequired()) << static_cast<int>(type);
    survey->GetNode()->Destroy();
    StepFrames();
    EXPECT_TRUE(MainManager::IsForceQuitRequired()) << static_cast<int>(type);
  }
}

TEST(SurveyInputTest, KeepsNoEmojiAndCountsToItsLimit) {
  // The fox lies outside the 16-bit range and needs a surrogate pair in UTF-16, while é fits in
  // one unit and stays. Both spaces around the fox remain.
  EXPECT_EQ(SurveyInput::WithoutSurrogates("more 🦊 foxes, é"), "more  foxes, é");
  EXPECT_EQ(SurveyInput::CounterText(12), "12/500");
  // At the limit the count is wrapped in a colour tag, and the limit itself is left plain.
  EXPECT_EQ(SurveyInput::CounterText(500), "<color=black>500</color>/500");
}

}  // namespace
}  // namespace dotloom
