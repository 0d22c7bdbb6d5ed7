/*
 * Checks that a data folder has one owner at a time and that later callers hand their links to
 * that owner instead.
 */
#include "app/data_folder_lock.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace dotloom {
namespace {

TEST(DataFolderLockTest, EachOwnerInTurnGetsTheLinksEvenUnderALongPath) {
  const TempFolder temp;
  const std::filesystem::path folder = temp.Path() / std::string(200, 'x') / "data";
  for (const std::string link : {"zeraduv://first", "zeraduv://second"}) {
    std::optional<DataFolderLock> owner = DataFolderLock::TakeOrHandOver(folder, "zeraduv://own");
    ASSERT_TRUE(owner);
    EXPECT_FALSE(DataFolderLock::TakeOrHandOver(folder, link));
    EXPECT_FALSE(DataFolderLock::TakeOrHandOver(folder, ""));
    EXPECT_EQ(owner->NextHandOver(), link);
    // An empty link still counts as a hand-over, unlike nullopt, which says that nothing is
    // waiting.
    EXPECT_EQ(owner->NextHandOver(), "");
    EXPECT_EQ(owner->NextHandOver(), std::nullopt);
  }
}

}  // namespace
}  // namespace dotloom
