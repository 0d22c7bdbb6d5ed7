/*
 * Builds event banners from their models through the fabric and checks the nodes that come out.
 * The fabric picks a builder by the kind of model, fills texts and colours in and hangs the banner
 * under the given parent. The language is state shared by the whole process, so the test that
 * changes it sets it back at its end.
 */
#include "game/liveops/banners/ops_banner.h"

#include <gmock/gmock.h>

#include "engine/scene/node.h"
#include "engine/ui/gradient.h"
#include "engine/ui/layout/layout_element.h"
#include "engine/ui/text.h"
#include "game/liveops/holiday/pfh_banner.h"
#include "game/liveops/services/services_container.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/windows/windows_fixture.h"

namespace dotloom {
namespace {

// A model kind that the fabric has no builder for. Asking for its banner gives an empty handle.
class OtherModel : public OpsBannerModel {
 public:
  OtherModel() : OpsBannerModel("", "other", {}, {}, {}, nullptr, nullptr, "", "") {}
};

// Compares channel by channel, alpha included, and passes only below a difference of 0.001.
// Colours worked out along a gradient need not be equal to the last bit.
MATCHER_P(NearColor, expected, "") {
  constexpr float kTolerance = 1e-3f;
  return std::abs(arg.r - expected.r) < kTolerance && std::abs(arg.g - expected.g) < kTolerance &&
         std::abs(arg.b - expected.b) < kTolerance && std::abs(arg.a - expected.a) < kTolerance;
}

class OpsBannerTest : public WindowsTest {
 protected:
  OpsBannersFabric fabric{std::make_shared<PrefabLoadService>()};
};

TEST_F(OpsBannerTest, ABannerTakesItsModelsTextsAndColoursAndKeepsThemAcrossALanguageChange) {
  const Color top(0.1f, 0.2f, 0.6f, 1);
  const Color bottom(0.9f, 0.2f, 0.3f, 1);
  const auto model = std::make_shared<PfhBannerModel>("Winter", "pfh_winter", top, bottom, DateTime(2030, 1, 1),
                                                      nullptr, nullptr, "Ends in:", "Play");
  const Handle<Node> parent = popups;
  const Handle<OpsBanner> banner = fabric.GetBanner(model, parent);
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->GetNode()->Parent(), parent);
  EXPECT_EQ(banner->AnalyticName(), "pfh_winter") << "taps and removals find the event by it";
  const Handle<Gradient> gradient = banner->GetNode()->Find("background")->GetComponent<Gradient>();
  ASSERT_TRUE(gradient);
  const Rect rect = gradient->GetNode()->GetRect();
  // The lower edge of the rect is Min().y, so the bottom colour is expected there and the top
  // colour at Max().y.
  EXPECT_THAT(gradient->ColorAt({rect.Center().x, rect.Min().y}), NearColor(bottom));
  EXPECT_THAT(gradient->ColorAt({rect.Center().x, rect.Max().y}), NearColor(top));

  const Handle<Text> header = banner->GetNode()->Find("heading")->GetComponent<Text>();
  // Stands for a language change. The heading came as ready text from the model, so translating
  // must not replace it.
  banner->TranslateTexts();
  EXPECT_EQ(header->GetText(), "Winter");

  EXPECT_FALSE(fabric.GetBanner(std::make_shared<OtherModel>(), parent)) << "a model without a builder";
}

TEST_F(OpsBannerTest, TheTimeLeftFollowsItsLabelInTheDirectionOfReading) {
  for (const auto& [locale, labelOnTheRight] : {std::pair("de", false), std::pair("ar", true)}) {
    LocalizationManager::Instance().DebugInit(locale);
    const auto model = std::make_shared<PfhBannerModel>("Winter", "pfh_winter", Color::White(), Color::White(),
                                                        DateTime(2030, 1, 1), nullptr, nullptr, "Ends in:", "Play");
    const Handle<OpsBanner> banner = fabric.GetBanner(model, popups);
    ASSERT_TRUE(banner);
    // No frame is stepped here, so the layout is rebuilt by hand before the positions are read.
    RebuildLayoutNow(*banner->GetNode());
    const float label = banner->GetNode()->Find("time/ends")->WorldRect().Center().x;
    const float left = banner->GetNode()->Find("time/left")->WorldRect().Center().x;
    // In German the label stands left of the time, so label > left is false. In Arabic the order
    // is mirrored and it is true.
    EXPECT_EQ(label > left, labelOnTheRight) << locale;
  }
  LocalizationManager::Instance().DebugInit("");
}

}  // namespace
}  // namespace dotloom
