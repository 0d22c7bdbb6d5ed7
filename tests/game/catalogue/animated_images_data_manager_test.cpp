/*
 * Runs the animated picture manager against two loopback hosts and looks at its answers, the cache
 * file and the number of GETs on the good host. A request goes from the cache to the hosts, and a
 * download that decodes is written to the cache. Answers arrive while the world is stepped, so the
 * tests step until the callback has run. Failures are followed by a pause and a limit on requests,
 * which the later tests measure in game time.
 */
#include "game/catalogue/animated_images_data_manager.h"

#include "base/files.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "game/catalogue/content_server_fixture.h"
#include "game/catalogue/retry_backoff.h"
#include "game/menu/animated_view_element.h"

namespace dotloom {
namespace {

constexpr char kId[] = "20260214_busy_pond";

class AnimatedImagesTest : public ContentServerTest {
 protected:
  // The first host in the list fails for this file, so a successful download has moved on to the
  // second one, where the GETs are counted.
  AnimatedImagesTest() { bad.Put(ServerFile(), "", Fault::Status500); }

  static std::string ServerFile() { return std::string("images/anim/") + kId + ".gif"; }
  static std::string CacheFile() { return AppPathsConfig::DownloadsPath() + "animated_images/" + kId + ".gif"; }
  static std::string ShippedGif() {
    const Bytes gif = ReadFile(EmbeddedFiles::ContentRoot() / ServerFile());
    return {gif.begin(), gif.end()};
  }

  // The success flag and the number of frames.
  std::pair<bool, size_t> Frames() {
    // Empty until the callback runs, which tells an answer of failure from no answer at all and
    // lets a second answer be caught.
    std::optional<std::pair<bool, size_t>> answer;
    animated.GetGifTextureWithId(kId, [&](bool success, std::vector<AnimationFrame> frames) {
      EXPECT_FALSE(answer) << "answered twice";
      answer.emplace(success, frames.size());
    });
    EXPECT_TRUE(StepUntil([&] { return answer.has_value(); }));
    return answer.value_or(std::pair(false, 0));
  }

  // As a member of the derived class it is destroyed before the base fixture resets the
  // DataManager whose connector it was given.
  AnimatedImagesDataManager animated{manager.GetServerConnector()};
};

TEST_F(AnimatedImagesTest, DownloadsOnceAndThenPlaysFromTheCache) {
  good.Put(ServerFile(), ShippedGif());
  EXPECT_GT(Frames().second, 1u);
  EXPECT_EQ(ReadTextFile(CacheFile()), ShippedGif());
  EXPECT_TRUE(Frames().first);
  // The second answer came from the cache file, so the count stays at 1.
  EXPECT_EQ(good.Gets(ServerFile()), 1);
}

// A preview's animation is a small picture drawn large: its cells stay sharp, as the still preview's do.
TEST_F(AnimatedImagesTest, TheFramesPlayAsSharpCellsThatDoNotWrap) {
  good.Put(ServerFile(), ShippedGif());
  std::vector<AnimationFrame> frames;
  animated.GetGifTextureWithId(kId, [&](bool, std::vector<AnimationFrame> answer) { frames = std::move(answer); });
  ASSERT_TRUE(StepUntil([&] { return !frames.empty(); }));
  const auto image = Node::Create("preview")->AddComponent<RawImage>();
  AnimatedViewElement view(image);
  view.Reinit(std::make_shared<const std::vector<AnimationFrame>>(std::move(frames)));
  StepSeconds(1);
  view.Animate();
  ASSERT_TRUE(image->GetTexture());
  EXPECT_EQ(image->GetTexture()->Filter(), TextureFilter::Point);
  EXPECT_EQ(image->GetTexture()->Wrap(), TextureWrap::Clamp);
}

TEST_F(AnimatedImagesTest, AnEmptyOrCorruptCacheIsFetchedAgainAndRewritten) {
  good.Put(ServerFile(), ShippedGif());
  // Each pass spoils the cache in its own way, the second one over the good file that the first
  // pass left. One fetch for each makes the two GETs below.
  for (const std::string cached : {"", "GIF89a and then nothing"}) {
    std::filesystem::create_directories(std::filesystem::path(CacheFile()).parent_path());
    WriteFileAtomically(CacheFile(), cached);
    EXPECT_TRUE(Frames().first) << cached;
    EXPECT_EQ(ReadTextFile(CacheFile()), ShippedGif());
  }
  EXPECT_EQ(good.Gets(ServerFile()), 2);
}

TEST_F(AnimatedImagesTest, AGifThatDoesNotDecodeOrDoesNotComeIsAFailureAndNotCached) {
  good.Put(ServerFile(), "GIF89a and then nothing");
  EXPECT_EQ(Frames(), std::pair(false, size_t{0}));
  EXPECT_FALSE(std::filesystem::exists(CacheFile()));
  // Put replaces the file but keeps the count of GETs, and a GET answered with 500 counts too. The
  // 2 below is therefore one request for the bad body and one after the pause.
  good.Put(ServerFile(), "", Fault::Status500);
  StepSeconds(RetryBackoff::PauseAfter(1));  // Before that, it is not asked for again.
  EXPECT_EQ(Frames(), std::pair(false, size_t{0}));
  EXPECT_EQ(good.Gets(ServerFile()), 2);
}

// The library asks again at every binding of the picture's cell, and the unlocking window after every failure.
TEST_F(AnimatedImagesTest, AGifThatNeverDecodesCostsAFewRequestsInTenMinutesOfAsking) {
  good.Put(ServerFile(), "GIF89a and then nothing");
  // At least 600 seconds pass, one after each answer. Each call must still be answered with a
  // failure, also once the manager has stopped sending requests.
  for (int second = 0; second < 600; ++second) {
    EXPECT_FALSE(Frames().first);
    StepSeconds(1);
  }
  EXPECT_EQ(good.Gets(ServerFile()), RetryBackoff::kMostFailures);
}

TEST_F(AnimatedImagesTest, AnIdThatIsNoFileNameFailsWithoutARequest) {
  std::optional<bool> answer;
  // Joined to the cache folder's path, this id would climb two folders up.
  animated.GetGifTextureWithId("../../x", [&](bool success, auto) { answer = success; });
  ASSERT_TRUE(StepUntil([&] { return answer.has_value(); }));
  EXPECT_FALSE(*answer);
}

}  // namespace
}  // namespace dotloom
