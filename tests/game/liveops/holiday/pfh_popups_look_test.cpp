// How the holiday event's popups lay out the texts the event hands them, through real drawing.
#include <gmock/gmock.h>

#include "../popup_look_fixture.h"
#include "base/strings.h"
#include "engine/scene/node.h"
#include "engine/text/arabic_shaper.h"
#include "engine/ui/text.h"
#include "game/analytics_stand_in.h"
#include "game/liveops/holiday/pfh_popups.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/localization/lockit_info.h"
#include "game/ui/windows/ui_manager.h"

namespace dotloom {
namespace {

// Both popups get their strings straight from the test, already shaped, so what is checked is how
// each popup breaks long right-to-left text into lines.
class PfhPopupsLookTest : public PopupLookTest {
 protected:
  PfhPopupsLookTest() {
    m_texts.DebugInit("ar");
    // The table is Arabic but holds no texts, so the language is set while the wording comes from
    // the test alone.
    m_texts.ApplyLockit(std::make_shared<OneLanguageLockitInfo>("ar", TextsByName{}, "ar"));
  }
  // The localization manager is a singleton that outlives the test, so the language set in the
  // constructor is undone here; otherwise later tests in the same process would start in Arabic.
  ~PfhPopupsLookTest() override { m_texts.DebugInit(""); }

  // Shaped as the event's texts come, for drawing from left to right.
  static std::string Sentence(const std::vector<std::string>& words) { return ShapeArabic(Join(words, " ")); }

  // A wrapped Arabic text must start on its top line and end on its bottom one.
  static void ExpectReadsDownwards(const Text& text, const std::vector<std::string>& words) {
    // The wrapped text carries its line breaks as newlines. Two lines are the minimum, since on a
    // single line front and back would be the same and the order would go unproved.
    const std::vector<std::string> lines = Split(text.GetText(), '\n');
    ASSERT_GE(lines.size(), 2u) << text.GetText();
    // A word shaped alone matches its form inside the sentence because Arabic letters do not join
    // across a space. Breaking the left-to-right string naively would put the opening words on the
    // bottom line.
    EXPECT_THAT(lines.front(), testing::HasSubstr(ShapeArabic(words.front())));
    EXPECT_THAT(lines.back(), testing::HasSubstr(ShapeArabic(words.back())));
  }

  AnalyticsStandIn m_sentAnalytics;
  LocalizationManager& m_texts = LocalizationManager::Instance();
};

const std::vector<std::string> kWords = {"لوّن", "صور",   "الحدث", "واحدة", "تلو",   "الأخرى", "لإكمال",
                                         "كل",  "مرحلة", "قبل",   "أن",    "ينتهي", "الوقت",  "المحدد"};

TEST_F(PfhPopupsLookTest, TheTutorialAndTheEventOverWindowWrapArabicFromTheTopDown) {
  const auto tutorial = UIManager::Instance().CreateNewUIElement<PfhTutorialPopup>(UiElementType::PfhTutorialPopup);
  ASSERT_TRUE(tutorial);
  const TutorialPageData page{nullptr, Sentence(kWords), Sentence({"متابعة"})};
  tutorial->Init(Sentence({"طريقة", "اللعب"}), {page, page, page}, nullptr, nullptr, Color(0.9f, 0.2f, 0.3f, 1));
  const auto over = UIManager::Instance().CreateNewUIElement<PfhEventOverWindow>(UiElementType::PfhEventOverPopup);
  ASSERT_TRUE(over);
  over->Init("", Sentence(kWords), "", "", nullptr, Color(0.9f, 0.2f, 0.3f, 1));
  // Frames have to pass before the labels are read, so that both popups are open and laid out.
  StepSeconds(0.6f);
  Save(Shoot(), "pfh_tutorial_ar.png");

  ExpectReadsDownwards(*tutorial->GetNode()->Find("box/content/strip/pages/first/description")->GetComponent<Text>(),
                       kWords);
  ExpectReadsDownwards(*over->GetNode()->Find("box/content/description")->GetComponent<Text>(), kWords);
}

}  // namespace
}  // namespace dotloom
