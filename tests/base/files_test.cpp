#include "base/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/temp_folder.h"

namespace dotloom {
namespace {

struct Files : testing::Test {
  Files() { WriteFileAtomically(file, "the old content"); }
  auto Count() const { return std::distance(std::filesystem::directory_iterator(folder.Path()), {}); }

  TempFolder folder;
  std::filesystem::path file = folder.Path() / "save";
};

TEST_F(Files, AWriteThatFailsAtAnyStepLeavesTheOldFileAndNothingElse) {
  for (const WriteStep step : {WriteStep::Open, WriteStep::Write, WriteStep::Sync, WriteStep::Rename}) {
    const ScopedWriteFault fault("save", step);
    EXPECT_THROW(WriteFileAtomically(file, "new"), FileError);
    EXPECT_EQ(ReadTextFile(file), "the old content");
    EXPECT_EQ(Count(), 1);
  }
  WriteFileAtomically(file, "new");
  EXPECT_EQ(ReadTextFile(file), "new");
}

TEST_F(Files, AWriterKilledHalfWayLeavesTheOldFile) {
  const auto dieWhileWriting = [&] {
    const ScopedWriteFault fault([](auto&, WriteStep step) { return step == WriteStep::Write ? raise(SIGKILL) : 0; });
    WriteFileAtomically(file, "new");
  };
  EXPECT_EXIT(dieWhileWriting(), testing::KilledBySignal(SIGKILL), "");
  EXPECT_EQ(Count(), 2);
  // Also from folders below, which a link to a folder is not.
  const std::filesystem::path below = folder.Path() / "a" / "b";
  std::filesystem::create_directories(below);
  WriteFileAtomically(below / "kept", "kept");
  WriteFileAtomically(below / ".unfinished-write-torn", "torn");
  TempFolder elsewhere;
  WriteFileAtomically(elsewhere.Path() / ".unfinished-write-linked", "not ours");
  std::filesystem::create_directory_symlink(elsewhere.Path(), folder.Path() / "link");
  RemoveUnfinishedWrites(folder.Path());
  EXPECT_EQ(Count(), 3);  // The file, its folder and the link.
  EXPECT_EQ(ReadTextFile(file), "the old content");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(below), {}), 1);
  EXPECT_TRUE(std::filesystem::exists(elsewhere.Path() / ".unfinished-write-linked"));

  std::vector<std::pair<std::string, bool>> listed;
  for (const FolderEntry& entry : ListFolder(folder.Path())) listed.emplace_back(entry.name, entry.isFolder);
  std::ranges::sort(listed);
  EXPECT_EQ(listed, (std::vector<std::pair<std::string, bool>>{{"a", true}, {"link", false}, {"save", false}}));
  EXPECT_TRUE(ListFolder(folder.Path() / "absent").empty());
}

TEST_F(Files, AWriteKeepsAFilePrivateAndReplacesNoPipeOrDevice) {
  using std::filesystem::perms;
  permissions(file, perms::owner_read | perms::owner_write);
  WriteFileAtomically(file, "new");
  EXPECT_EQ(status(file).permissions(), perms::owner_read | perms::owner_write);

  const auto pipe = folder.Path() / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), S_IRWXU), 0);
  EXPECT_THROW(WriteFileAtomically(pipe, "new"), FileError);
  EXPECT_TRUE(is_fifo(pipe));
}

TEST_F(Files, OnlyRegularFilesWithinTheLimitAreRead) {
  ASSERT_EQ(mkfifo((folder.Path() / "pipe").c_str(), S_IRWXU), 0);
  for (const char* name : {"pipe", ".", "missing"}) EXPECT_FALSE(TryReadFile(folder.Path() / name)) << name;
  EXPECT_FALSE(TryReadFile(file, 14));
  EXPECT_TRUE(TryReadFile(file, 15));
}

TEST(SafeNames, NothingLeavesItsFolder) {
  for (const char* name : {"20240309_cat.ast", "#pack one", "..a", "猫"}) EXPECT_TRUE(IsSafeFileName(name)) << name;
  const std::string unsafe[] = {"",
                                ".",
                                "..",
                                "../a",
                                "/a",
                                "a/",
                                "a//b",
                                "a/../b",
                                "a\\b",
                                "a\n",
                                {"a\0b", 3},
                                "\xC0\xAF",
                                std::string(256, 'a')};
  for (const auto& name : unsafe) EXPECT_FALSE(IsSafeFileName(name) || IsSafeRelativePath(name)) << name;
  EXPECT_FALSE(IsSafeFileName("a/b"));
  EXPECT_TRUE(IsSafeRelativePath("a/b"));
}

}  // namespace
}  // namespace dotloom
