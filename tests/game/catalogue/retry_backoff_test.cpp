#include "game/catalogue/retry_backoff.h"

#include <gmock/gmock.h>

#include "engine/scene/world.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

class ContentRetriesTest : public WorldTest {};

// The run's record of failed files is one for the process, and a new world begins it afresh, as a new run would.
TEST_F(ContentRetriesTest, IsSharedByItsCallersAndForgetsEveryFailureWhenTheWorldIsReset) {
  for (int failure = 0; failure < RetryBackoff::kMostFailures; ++failure) ContentRetries().Failed("images/a.png");
  ContentRetries().Failed("images/b.png");
  EXPECT_EQ(&ContentRetries(), &ContentRetries());
  EXPECT_TRUE(ContentRetries().GaveUp("images/a.png"));
  EXPECT_FALSE(ContentRetries().MayTry("images/b.png"));

  World::Reset();
  EXPECT_FALSE(ContentRetries().GaveUp("images/a.png"));
  EXPECT_TRUE(ContentRetries().MayTry("images/a.png"));
  EXPECT_TRUE(ContentRetries().MayTry("images/b.png"));
}

}  // namespace
}  // namespace dotloom
