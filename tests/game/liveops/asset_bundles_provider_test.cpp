/*
 * Runs the bundle provider against a server with queued answers, to check when it downloads, when
 * it uses the stored copy and when it tries again. A request carries the stored copy's date, or
 * the minimum date when no usable copy exists. A download replaces the copy, and the fresh-copy
 * callback runs, only if it loads as a bundle and can be written. On top of this the retry policy
 * adds growing waits, which a returning connection cuts short and a download that does not load
 * brings to an end.
 */
#include "game/liveops/services/asset_bundles_provider.h"

#include <gtest/gtest.h>

#include "base/files.h"
#include "engine/scene/time.h"
#include "liveops_fixture.h"
#include "support/zip_files.h"

namespace dotloom {
namespace {

constexpr char kServerPath[] = "ops_events/pfh/pfh_x/banner_pfh_x.top_banner_gp";

// The content tells one version from another. The bytes are copied by range, so zero bytes in the
// archive survive in the string.
std::string Zip(const std::string& content) {
  const Bytes zip = MakeZip({{"note.txt", content}});
  return std::string(zip.begin(), zip.end());
}

class AssetBundlesProviderTest : public LiveOpsTest {
 protected:
  AssetBundlesProviderTest() {
    // Some tests write a copy straight to this path before the provider has run, so its folder
    // must exist.
    std::filesystem::create_directories(std::filesystem::path(localPath).parent_path());
    AssetBundlesProvider::IsInternetAvailable = [this] { return online; };
  }
  // The hook is static and captures this fixture; left set, it would reach into a destroyed
  // object.
  ~AssetBundlesProviderTest() override { AssetBundlesProvider::IsInternetAvailable = nullptr; }

  BundlePtr Fetch(DateTime date) {
    return Run(provider.GetServerOrLocalAssetBundleAsync(kServerPath, localPath, date, [this] { ++freshCopies; }));
  }

  std::string localPath = Downloads() + "ops_events/pfh/pfh_x/banner_pfh_x.top_banner_gp";
  AssetBundlesProvider provider{local, server};
  int freshCopies = 0;
  bool online = true;
};

TEST_F(AssetBundlesProviderTest, AFreshDownloadIsStoredAndDatedAndANotNewerAnswerUsesTheCopy) {
  const DateTime stored(2024, 1, 1);
  server->Queue(kServerPath, {Zip("v1"), DateTime(2024, 2, 1)});
  ASSERT_TRUE(Fetch(stored));
  EXPECT_EQ(server->requests.at(0).date, DateTime::Min()) << "no copy yet, so the server must send the file";
  EXPECT_TRUE(std::filesystem::exists(localPath));
  EXPECT_EQ(freshCopies, 1);

  // Nothing newer: the stored copy loads, and its date stays.
  const BundlePtr cached = Fetch(stored);
  ASSERT_TRUE(cached);
  // With a copy on disk the caller's date goes out as it is, and loading that copy costs no
  // further request.
  EXPECT_EQ(server->requests.at(1).date, stored);
  EXPECT_EQ(server->requests.size(), 2u);
  EXPECT_EQ(freshCopies, 1);
}

TEST_F(AssetBundlesProviderTest, ADamagedCopyIsDeletedAndFetchedAgainWithoutADate) {
  WriteFileAtomically(localPath, std::string_view("not a zip"));
  // This answer sends the provider to the stored copy, which does not load. Asking again with the
  // same date would bring the same answer, so the second request must go without one.
  server->Queue(kServerPath, {});  // Not newer.
  server->Queue(kServerPath, {Zip("v2"), DateTime(2024, 2, 1)});
  ASSERT_TRUE(Fetch(DateTime(2024, 1, 1)));
  ASSERT_EQ(server->requests.size(), 2u);
  EXPECT_EQ(server->requests[1].date, DateTime::Min());
  EXPECT_EQ(ReadTextFile(localPath), Zip("v2"));
}

TEST_F(AssetBundlesProviderTest, ADownloadThatDoesNotLoadLeavesTheStoredCopyAndItsDate) {
  const std::string good = Zip("good");
  WriteFileAtomically(localPath, std::string_view(good));
  server->Queue(kServerPath, {"<html>maintenance</html>", DateTime(2024, 2, 1)});
  // The good copy is kept on disk, but this call still ends without a bundle.
  EXPECT_FALSE(Fetch(DateTime(2024, 1, 1)));
  EXPECT_EQ(ReadTextFile(localPath), good);
  EXPECT_EQ(freshCopies, 0);
}

TEST_F(AssetBundlesProviderTest, AFailedWriteStillGivesTheBundleButDoesNotAdvanceTheDate) {
  server->Queue(kServerPath, {Zip("v1"), DateTime(2024, 2, 1)});
  const ScopedWriteFault full("banner_pfh_x");
  EXPECT_TRUE(Fetch(DateTime::Min()));
  // Were the date to move on while an older copy stayed on disk, the server would find nothing
  // newer and the old copy would stay in use.
  EXPECT_EQ(freshCopies, 0);
}

TEST_F(AssetBundlesProviderTest, WithTheServerDownTheBannerRetriesAfter60120240And300Seconds) {
  std::vector<int> retryFrames;
  int frame = 0;
  int tries = 0;
  // Empty while the routine runs; a null bundle inside means that it ended without one.
  std::optional<BundlePtr> result;
  // The lambda object is gone after this statement while its coroutine runs on, so everything it
  // needs is passed as a parameter, not captured.
  Routine::Start(
      Owner::Forever(),
      [](AssetBundlesProvider* provider, std::string localPath, int* tries, std::optional<BundlePtr>* out) -> Task<> {
        out->emplace(co_await provider->GetServerOrLocalAssetBundleWithRetryPolicyAsync(
            kServerPath, localPath, DateTime::Min(), {}, [tries] { ++*tries; }));
      }(&provider, localPath, &tries, &result));
  size_t seen = server->requests.size();
  EXPECT_EQ(seen, 2u) << "a first attempt and the fetch without a date";
  // The cap only keeps retries without end from hanging the test; the expected waits add up to 720
  // s.
  while (!result && frame < 60 * 60 * 20) {
    StepFrames();
    ++frame;
    // Several requests within one frame count as a single retry.
    if (server->requests.size() != seen) {
      retryFrames.push_back(frame);
      seen = server->requests.size();
    }
  }
  ASSERT_TRUE(result);
  EXPECT_FALSE(*result);
  const std::vector<int> waits{60, 120, 240, 300};
  ASSERT_EQ(retryFrames.size(), waits.size());
  for (size_t i = 0; i < waits.size(); ++i) {
    // Each wait is measured from the retry before it, the first from the start: the second retry
    // is due 60 + 120 = 180 s in.
    const int waited = retryFrames[i] - (i == 0 ? 0 : retryFrames[i - 1]);
    EXPECT_NEAR(waited, waits[i] * Time::kFramesPerSecond, 2) << "retry " << i;
  }
  EXPECT_EQ(tries, 5) << "before each wait and once at the end";
}

TEST_F(AssetBundlesProviderTest, TheInternetComingBackRetriesAtOnceWithoutUsingUpTheWait) {
  online = false;
  std::optional<BundlePtr> result;
  Routine::Start(Owner::Forever(),
                 [](AssetBundlesProvider* provider, std::string localPath, std::optional<BundlePtr>* out) -> Task<> {
                   out->emplace(co_await provider->GetServerOrLocalAssetBundleWithRetryPolicyAsync(
                       kServerPath, localPath, DateTime::Min(), {}, {}));
                 }(&provider, localPath, &result));
  StepSeconds(10);
  online = true;
  StepFrames(2);
  EXPECT_EQ(server->requests.size(), 3u) << "retried as the internet came back";
  // That retry failed; the same 60 s wait starts again from its full length.
  StepSeconds(59);
  // Had the old wait gone on with its remaining 50 s, a fourth request would have been made by
  // now.
  EXPECT_EQ(server->requests.size(), 3u);
  server->Queue(kServerPath, {Zip("late"), DateTime(2024, 2, 1)});
  StepSeconds(2);
  ASSERT_TRUE(StepUntil([&] { return result.has_value(); }));
  EXPECT_TRUE(*result);
}

TEST_F(AssetBundlesProviderTest, ARetriedDownloadThatDoesNotLoadEndsTheRetries) {
  std::optional<BundlePtr> result;
  int tries = 0;
  Routine::Start(
      Owner::Forever(),
      [](AssetBundlesProvider* provider, std::string localPath, int* tries, std::optional<BundlePtr>* out) -> Task<> {
        out->emplace(co_await provider->GetServerOrLocalAssetBundleWithRetryPolicyAsync(
            kServerPath, localPath, DateTime::Min(), {}, [tries] { ++*tries; }));
      }(&provider, localPath, &tries, &result));
  // The first two requests have already failed, so this answer is left for the retry after 60 s.
  server->Queue(kServerPath, {"<html>maintenance</html>", DateTime(2024, 2, 1)});
  StepSeconds(61);
  ASSERT_TRUE(StepUntil([&] { return result.has_value(); }));
  EXPECT_FALSE(*result);
  EXPECT_EQ(server->requests.size(), 3u) << "no retry after the download";
  // Called before the one wait and not again at the end, unlike when the waits run out.
  EXPECT_EQ(tries, 1);
  EXPECT_FALSE(std::filesystem::exists(localPath));
}

}  // namespace
}  // namespace dotloom
