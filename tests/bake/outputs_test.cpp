/*
 * Runs the output updater again and again over one temporary folder and counts how many makers it
 * calls. Each run creates a new Outputs, so what it knows of earlier runs must come from the
 * folder itself. The tests change inputs, version, files and the list of paths between runs, then
 * check which files are remade, kept or removed.
 */
#include "bake/outputs.h"

#include <gmock/gmock.h>

#include <fstream>

#include "bake/sources.h"
#include "support/temp_folder.h"

namespace dotloom::bake {
namespace {

namespace fs = std::filesystem;
using testing::AllOf;
using testing::HasSubstr;
using testing::ThrowsMessage;

class OutputsTest : public testing::Test {
 protected:
  // Plans each path with its text as inputs and as bytes; the text "fail" throws. Returns how many makers ran.
  int Run(const std::map<std::string, std::string>& files, std::string_view version = "1") {
    std::atomic<int> calls = 0;
    Outputs outputs(m_folder.Path(), version);
    for (const auto& [path, text] : files) {
      // The maker runs later, inside Update(). The captured text refers to the map's own element,
      // so it is still valid after this loop step ends.
      outputs.Add(path, text, [&] {
        ++calls;
        if (text == "fail") throw std::runtime_error("broken");
        return ToBytes(text);
      });
    }
    outputs.Update();
    return calls;
  }

  fs::path File(const std::string& path) const { return m_folder.Path() / path; }

  TempFolder m_folder;
};

TEST_F(OutputsTest, MakesOnlyWhatChangedOrWasDamaged) {
  EXPECT_EQ(Run({{"data/a", "1"}, {"content/deep/b", "2"}}), 2);
  EXPECT_EQ(Run({{"data/a", "1"}, {"content/deep/b", "2"}}), 0);
  EXPECT_EQ(Run({{"data/a", "3"}, {"content/deep/b", "2"}}), 1);
  EXPECT_EQ(ReadSource(File("data/a")), "3");

  // Neither input changes here, so a count of 2 shows that the files on disk are checked too.
  std::ofstream(File("data/a")) << "torn";
  fs::remove(File("content/deep/b"));
  EXPECT_EQ(Run({{"data/a", "3"}, {"content/deep/b", "2"}}), 2);
  EXPECT_EQ(ReadSource(File("data/a")), "3");
}

TEST_F(OutputsTest, NewToolMakesEverythingButUnchangedFilesKeepTheirDates) {
  Run({{"content/a", "1"}});
  // An hour back makes a rewrite visible, since a rewritten file would get a current date.
  const auto old = fs::last_write_time(File("content/a")) - std::chrono::hours(1);
  fs::last_write_time(File("content/a"), old);
  Run({{"content/a", "1"}});
  // The new version calls the maker once more, but equal bytes must leave the file untouched.
  EXPECT_EQ(Run({{"content/a", "1"}}, "2"), 1);
  EXPECT_EQ(fs::last_write_time(File("content/a")), old);
}

TEST_F(OutputsTest, RemovesStaleFilesOnlyFromItsOwnTrees) {
  Run({{"data/a", "1"}, {"data/old/deeper/b", "2"}});
  // This file lies beside data and content, not inside them.
  std::ofstream(File("program")) << "not the bake's";
  Run({{"data/a", "1"}});
  EXPECT_FALSE(fs::exists(File("data/old")));
  EXPECT_TRUE(fs::exists(File("data/a")));
  EXPECT_TRUE(fs::exists(File("program")));
}

TEST_F(OutputsTest, FailuresAreNamedAndTriedAgain) {
  Run({{"data/a", "1"}});
  const auto run = [&] { Run({{"data/a", "fail"}, {"data/b", "2"}, {"data/c", "fail"}}); };
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_THAT(run,
                ThrowsMessage<std::runtime_error>(AllOf(HasSubstr("data/a: broken"), HasSubstr("data/c: broken"))));
  }
  // No maker runs, so data/b was made and recorded although its neighbours failed.
  EXPECT_EQ(Run({{"data/b", "2"}}), 0);
}

}  // namespace
}  // namespace dotloom::bake
