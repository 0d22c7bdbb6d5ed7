// The main manager's parts that need no running game: the bounded wait for the themed event and the delay report.
#include "game/core/main_manager.h"

#include <gtest/gtest.h>

#include "support/world_fixture.h"

namespace dotloom {
namespace {

using MainManagerTest = WorldTest;

TEST_F(MainManagerTest, AThemedEventThatNeverDecidesIsGivenUpAfterItsPatience) {
  const Handle<Node> host = Node::Create("host");
  bool decided = false, waited = false;
  const auto wait = [](bool* decided, bool* waited) -> Task<> {
    co_await MainManager::WaitForThemedEvent([decided] { return *decided; });
    *waited = true;
  };
  Routine::Start(host.Get(), wait(&decided, &waited));
  StepSeconds(MainManager::kThemedEventPatienceSeconds - 0.1f);
  EXPECT_FALSE(waited);
  StepSeconds(0.2f);
  EXPECT_TRUE(waited);

  // One that has decided ends the wait on the frame it is asked.
  waited = false;
  decided = true;
  Routine::Start(host.Get(), wait(&decided, &waited));
  EXPECT_TRUE(waited);
}

TEST_F(MainManagerTest, TheDelayReportSendsTheRemoteTextOrTheDefaultWithoutQuotes) {
  EXPECT_EQ(MainManager::GsInterDelayText(std::nullopt),
            "{super-easy:72000,easy:180,3D:72000,medium:360,hard:480,fullscreen:600}");
  EXPECT_EQ(MainManager::GsInterDelayText(""), "");
  EXPECT_EQ(MainManager::GsInterDelayText(R"({"easy":5})"), "{easy:5}");
}

}  // namespace
}  // namespace dotloom
