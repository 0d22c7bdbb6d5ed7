#include <gmock/gmock.h>

#include "game/sdk/consent/consent_screens.h"
#include "game/sdk/e_privacy.h"

namespace dotloom {
namespace {

TEST(TernTextWithLinksTest, MarksTheFirstMatchOfEachUrl) {
  TernTextWithLinks notice("Read the Terms and the Terms, at a.b or axb");
  notice.urls = {{"terms", "  Terms "}, {"site", "a.b"}};
  EXPECT_EQ(notice.Message(), "Read the <a>Terms</a> and the Terms, at <a>a.b</a> or axb");
  EXPECT_TRUE(TernTextWithLinks().Urls().empty());

  // The consent screens' copy takes the value as it is written, so its dot matches only a dot.
  CorvaLune::GdprV2::TernTextWithLinks consent{"axb or a.b", {{"site", " a.b"}}};
  EXPECT_EQ(consent.Message(), "axb or <a>a.b</a>");
  EXPECT_THAT(consent.Urls(), testing::ElementsAre("site"));
}

}  // namespace
}  // namespace dotloom
