// The walk through every screen that docs/tour.txt takes, run once as a player's first day at one size, so that the
// walk never falls behind the game.
#include <gmock/gmock.h>

#include <fmt/format.h>

#include <regex>

#include "base/files.h"
#include "engine/assets/embedded_files.h"
#include "support/temp_folder.h"

namespace dotloom {
namespace {

// Runs the built driver program as a separate process, with docs/tour.txt as its standard input,
// and judges the walk from outside by exit status, error output and picture files. ShotsOf reads
// the same script for the names that must exist, so a shot added to the walk is checked with no
// change here. It takes lines that are exactly "shot", a space and one name without spaces;
// multiline lets ^ and $ match at every line.
std::vector<std::string> ShotsOf(const std::string& script) {
  static const std::regex shot(R"(^shot (\S+)$)", std::regex::multiline);
  std::vector<std::string> names;
  for (auto match = std::sregex_iterator(script.begin(), script.end(), shot); match != std::sregex_iterator();
       ++match) {
    names.push_back((*match)[1]);
  }
  return names;
}

TEST(TourTest, EveryScreenOfTheWalkIsReachedAndShotWithoutAWarning) {
  const TempFolder folder;
  const std::filesystem::path source = DOTLOOM_SOURCE_DIR;
  const std::filesystem::path shots = folder.Path() / "shots";
  // The cd makes the docs/ paths resolve, and the data and cloud folders lie in the temporary
  // folder, so no earlier run's saves reach the walk.
  const std::string command = fmt::format(
      "cd '{}' && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen '{}' --data-dir '{}' "
      "--cloud-dir '{}' --device docs/tour.json --seed 1 --size 540x960 --locale en-US --shots '{}' "
      "<docs/tour.txt >'{}' 2>'{}'",
      source.string(), (EmbeddedFiles::Root().parent_path() / "dotloom-drive").string(),
      (folder.Path() / "data").string(), (folder.Path() / "cloud").string(), shots.string(),
      (folder.Path() / "output").string(), (folder.Path() / "errors").string());
  const int status = std::system(command.c_str());
  const std::string errors = ReadTextFile(folder.Path() / "errors");
  EXPECT_EQ(status, 0) << errors;
  EXPECT_EQ(errors, "") << "the walk logs no warning";

  const std::vector<std::string> names = ShotsOf(ReadTextFile(source / "docs/tour.txt"));
  // Without a floor on the count, a script that yielded no names would pass the loop below
  // unchecked.
  EXPECT_GT(names.size(), 50u);
  for (const std::string& name : names) {
    // file_size throws on a missing file, so a missing shot counts as 0 bytes and the loop goes on
    // to name the others.
    EXPECT_GT(std::filesystem::exists(shots / name) ? std::filesystem::file_size(shots / name) : 0, 0u) << name;
  }
}

}  // namespace
}  // namespace dotloom
