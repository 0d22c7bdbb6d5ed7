// The daily page against a content server on loopback whose catalogue never lists today's picture.
#include "game/menu/tabs/daily_view.h"

#include "base/strings.h"
#include "engine/net/http.h"
#include "game/catalogue/content_server_fixture.h"
#include "game/catalogue/retry_backoff.h"

namespace dotloom {
namespace {

// Each new catalogue builds the page again, which looks for today's picture again: asked for the catalogue at every
// look, a server that never lists the picture would be asked without end.
TEST_F(ContentServerTest, ADailyPageWithoutTodaysPictureAsksForTheCatalogueAFewTimesARun) {
  manager.SetImagesInfo(CatalogueOf({Picture("20260101_dog")}));
  bad.Put(library, CatalogueJson({"20260101_dog"}));
  int asks = 0;
  const Object owner;
  Http::Sent().Add(&owner, [&](const HttpRequest& request) {
    if (request.method == HttpMethod::Head && Contains(request.url, library)) ++asks;
  });
  DailyView daily;
  for (int second = 0; second < 600; ++second) {  // Ten minutes of looks, a second apart.
    daily.PrepareTodayPicture();
    ASSERT_TRUE(StepUntil([&] { return manager.GetServerConnector().RequestsInProgress() == 0; }));
    StepSeconds(1);
  }
  EXPECT_EQ(asks, RetryBackoff::kMostFailures);
}

}  // namespace
}  // namespace dotloom
