// The process-wide values of the top banners, and the version as a number.
#include "game/core/session_data.h"

#include <gtest/gtest.h>

namespace dotloom {
namespace {

TEST(SessionDataTest, TheVersionLosesItsPointsAndATwoDigitOneIsPadded) {
  // Points are dropped and a two-digit result gets a zero, so 5.2 becomes 520 and sorts below
  // 5.21. A single digit is not padded, 5.2.1 and 5.21 give the same number, and text that is not
  // a number gives 0.
  const std::pair<const char*, int> cases[] = {{"5.2", 520}, {"5.21", 521}, {"5.2.1", 521}, {"12.3", 123},
                                               {"7", 7},     {"", 0},       {"1.x", 0},     {"beta", 0}};
  for (const auto& [version, number] : cases) EXPECT_EQ(SessionData::VersionNumber(version), number) << version;
}

TEST(SessionDataTest, TheBannerLookStartsAsTheDefaultAndTheBonusTextsEmpty) {
  // These values live as long as the process, so the checks hold only while nothing earlier in the
  // run has changed them.
  const EventBannerData& look = SessionData::EventBannerData();
  EXPECT_EQ(look.GradientDirection, GradientDirection::Vertical);
  EXPECT_EQ(look.ButtonColor, (Color{1, 0.83f, 0.129f, 1}));
  EXPECT_EQ(look.ButtonTextColor, (Color{0, 0, 0, 1}));
  EXPECT_EQ(look.GradientFirst, Color::White());
  EXPECT_TRUE(SessionData::ActualBonusPack.empty());
  EXPECT_TRUE(SessionData::ActualBonusLink.empty());
}

}  // namespace
}  // namespace dotloom
