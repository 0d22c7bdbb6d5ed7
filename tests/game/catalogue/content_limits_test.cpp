/*
 * Checks the size cap and deadline that a request gets from the kind of file its path names. The
 * kinds are looked up for sample addresses first, then every embedded file is held against the cap
 * of its own kind. Deadlines are static state that a test may scale and World::Reset puts back.
 */
#include "game/catalogue/content_limits.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "engine/assets/embedded_files.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

class ContentLimitsTest : public WorldTest {};

TEST_F(ContentLimitsTest, EachServerFileHasItsKindAndEveryShippedFileFitsItsCapTenTimesOver) {
  using enum ContentKind;
  const std::pair<const char*, ContentKind> kinds[] = {
      {"data/testlibrary/lib6.v2.json", List},
      {"zeraduv-api-url.json", List},
      {"https://survey.example.invalid/survey?type=survey_ad", List},
      {"/images/20261220_fox.png", Picture},
      {"http://127.0.0.1:8/images/20261220_FOX.PNG?v=2#top", Picture},
      {"images/20261129_bus_3d.3d", Model},
      {"images/anim/20260214_busy_pond.gif", Animation},
      {"data/lockit/lockit_pt_BR.bin", TextTable},
      {"top_banners.banners.gp", Bundle},
      {"data/meta/v2/meta_v2_gp", Bundle},
      {"ops_events/pfh/pfh_holiday/balance_pfh_holiday.balance_gp", Bundle},
  };
  // The kind has to come out the same for a bare path, a leading slash, a full address, capital
  // letters and a query or fragment after the name.
  for (const auto& [path, kind] : kinds) EXPECT_EQ(ContentLimits::KindOf(path), kind) << path;

  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(EmbeddedFiles::ContentRoot())) {
    if (!entry.is_regular_file()) continue;
    ++files;
    const std::string path = entry.path().string();
    // A file may take up at most a tenth of its cap: one of 2 MB needs a cap of 20 MB or more.
    EXPECT_LE(entry.file_size() * 10, ContentLimits::Of(ContentLimits::KindOf(path)).maxBytes) << path;
  }
  // Guards against a wrong or empty folder, with which the loop would pass without checking
  // anything.
  EXPECT_GT(files, 1000);
}

TEST_F(ContentLimitsTest, ARequestTakesTheShorterOfItsKindsDeadlineAndTheCallersAndAHeadIsShort) {
  const auto picture = [](HttpMethod method, float timeout) {
    return ContentLimits::RequestFor(method, "http://127.0.0.1:8/images/a.png", timeout);
  };
  const float kind = ContentLimits::Of(ContentKind::Picture).deadlineSeconds;
  // A timeout of 0 means that the caller sets none, so the kind's deadline holds. A caller can
  // shorten it, as with 5, but not lengthen it.
  EXPECT_EQ(picture(HttpMethod::Get, 0).timeoutSeconds, kind);
  EXPECT_EQ(picture(HttpMethod::Get, 5).timeoutSeconds, 5);
  EXPECT_EQ(picture(HttpMethod::Get, 10 * kind).timeoutSeconds, kind);
  EXPECT_EQ(picture(HttpMethod::Head, 0).timeoutSeconds, ContentLimits::kHeadSeconds);
  EXPECT_EQ(picture(HttpMethod::Get, 0).maxBytes, ContentLimits::Of(ContentKind::Picture).maxBytes);
  EXPECT_TRUE(picture(HttpMethod::Get, 0).playerWaits);
  EXPECT_FALSE(ContentLimits::RequestFor(HttpMethod::Get, "data/booklist.json").playerWaits);

  ContentLimits::ScaleDeadlinesForTest(0.5f);
  EXPECT_EQ(picture(HttpMethod::Get, 0).timeoutSeconds, kind / 2);
  // The scale must not outlast the reset, or it would shorten the deadlines of later tests.
  World::Reset();
  EXPECT_EQ(picture(HttpMethod::Get, 0).timeoutSeconds, kind);
}

}  // namespace
}  // namespace dotloom
