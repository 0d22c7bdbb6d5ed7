// The saved files as the other side of their format sees them: C# classes of the saved records, read and written by
// the runtime's own binary formatter under mono, read every file that the game wrote, write a folder of their own
// with changes, which the game reads, colours and saves, and read the result again.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/categories_info.h"
#include "game/coloring/boosters_data.h"
#include "game/coloring/glitter/glitter_data.h"
#include "game/economy/game_progress.h"
#include "game/liveops/holiday/pfh_event_progress.h"
#include "game/voxel/custom_vox.h"
#include "scenarios/player_scripts.h"
#include "scenarios/scenario_fixture.h"

namespace dotloom {
namespace {

using PlayerScripts::kLaunch;
using testing::AllOf;
using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

// Of these five pictures only the daily one is painted to the end in the first play. The other
// four stay in progress, and the counts of 4 and 1 below rest on that.
constexpr char kUnfinished[] = "20261220_fox";
constexpr char kDaily[] = "20260101_daily";
constexpr char kModel[] = "20261213_pig_3d";
constexpr char kBook[] = "20261210_book1_tropical_fish";
constexpr char kBonus[] = "20261130_music_guitar";  // Its work becomes one of an old version, with its steps inside.

struct Output {
  // Stays at -1 when the program could not be started at all, so a check against 0 fails then too.
  int status = -1;
  std::vector<std::string> lines;
};

Output RunProgram(const std::string& command) {
  Output output;
  // Error output joins the normal output, so that a failed check can print the compiler's or the
  // runtime's messages.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return output;
  std::string text;
  char buffer[4096];
  // Reads until the program closes its output, and only then calls pclose; closing earlier could
  // cut off a program that is still writing.
  for (size_t read; (read = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, read);
  // This is a wait status and not the plain exit code: an exit with 1 arrives as 256. Only the
  // comparison with 0 is meaningful.
  output.status = pclose(pipe);
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) output.lines.push_back(line);
  return output;
}

// popen runs its command through the shell, so the shell's built-in `command -v` can be used; it
// succeeds only when the name is found.
bool HasProgram(const char* name) { return RunProgram(std::string("command -v ") + name).status == 0; }

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// The lines that begin with `start` and hold every one of `parts`.
std::vector<std::string> Lines(const Output& output, const std::string& start,
                               std::initializer_list<std::string> parts = {}) {
  // With no parts given, all_of is true and the start alone decides. The start is a plain prefix
  // and not a whole word: "set" also finds the lines that begin with "setting".
  std::vector<std::string> found;
  for (const std::string& line : output.lines) {
    if (!line.starts_with(start)) continue;
    if (std::ranges::all_of(parts, [&](const std::string& part) { return line.find(part) != std::string::npos; })) {
      found.push_back(line);
    }
  }
  return found;
}

// A file that can't be opened gives an empty list and no failure, so callers have to check the
// size themselves.
std::vector<std::string> FileLines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class DotnetSavedFilesTest : public ScenarioTest {
 protected:
  void SetUp() override {
    if (!HasProgram("mcs") || !HasProgram("mono")) {
      // On a build machine, where CI is set to any value, missing tools are a failure, so the test
      // can't drop out unnoticed; elsewhere it is skipped. Both macros return from SetUp, and the
      // test body does not run.
      if (std::getenv("CI")) FAIL() << "mcs and mono are needed here (Debian: mono-mcs mono-runtime)";
      GTEST_SKIP() << "mcs or mono is not installed (Debian: mono-mcs mono-runtime), so the saved files are not tried "
                      "with the runtime's own formatter";
    }
    const Output compiled = RunProgram(
        "mcs -nowarn:414 -out:" + Quoted(m_program) + " " +
        Quoted(std::filesystem::path(DOTLOOM_SOURCE_DIR) / "tests/scenarios/dotnet_saved_files/SavedFiles.cs"));
    // Without the compiled program nothing below could run, so this stops the test and prints the
    // compiler's messages.
    ASSERT_EQ(compiled.status, 0) << testing::PrintToString(compiled.lines);
  }

  Output Dotnet(const std::string& arguments) { return RunProgram("mono " + Quoted(m_program) + " " + arguments); }

  // Every object file of the folder read, none refused.
  Output ReadAll(const std::filesystem::path& folder) {
    // The checks here are EXPECT because a fatal assertion can't be used in a function that
    // returns a value. After a failure the caller still gets whatever lines were read.
    Output read = Dotnet("read " + Quoted(folder));
    EXPECT_EQ(read.status, 0) << testing::PrintToString(read.lines);
    EXPECT_THAT(Lines(read, "unreadable"), IsEmpty());
    return read;
  }

  // Ends back in the menu, so that scripts can be joined one after another. It suits pictures left
  // unfinished; the daily one, painted to 100, gets a script of its own.
  static std::string Play(const char* picture, int percent) {
    return fmt::format("open {}\ndismiss\npaint {}\nwait 3\ntap back\nuntil scene MenuScene\nwait 1\n", picture,
                       percent);
  }

  // The records of files that only downloads and events write, as the game's serializer writes them.
  static void WriteRecordsThatThisPlayLeavesOut(const std::filesystem::path& folder) {
    // The values come back in the checks on the first read: MaxVisibleCount as cubes=12, the two
    // colour counts as colours=2, CamSize as size=7.5, and ThroughLevelIdx as level=3.
    std::filesystem::create_directories(folder);
    CustomVox model;
    model.vox = Bytes{1, 2, 3};
    model.colorCount = CustomVox::ColorCounts{{1, 5}, {2, 7}};
    model.MaxVisibleCount = 12;
    model.Position = SerializableVector3{1, 2, 3};
    model.Rotation = SerializableQuaternion{0, 0, 0, 1};
    model.CamSize = 7.5f;
    CategoriesInfo categories;
    categories.Add(std::make_shared<CategoryInfo>(4, "animals", "category_animals"));
    PfhEventProgress progress;
    progress.ThroughLevelIdx = 3;
    progress.LastOpenedBonusImageId = "20261201_pfh_gloves";
    // A failed assertion returns from this helper only; the test goes on and then also misses the
    // records in what it reads.
    ASSERT_TRUE(Serializer::SaveToFile((folder / "model.asd").string(), model));
    ASSERT_TRUE(Serializer::SaveToFile((folder / "categories.bin").string(), categories));
    ASSERT_TRUE(Serializer::SaveToFile((folder / "progress.bin").string(), progress));
  }

  // Built from the base fixture's folder, which exists by then because base members are
  // constructed first.
  std::filesystem::path m_program = m_folder.Path() / "Dotloom.exe";
};

TEST_F(DotnetSavedFilesTest, TheRuntimesFormatterReadsWhatTheGameWroteAndTheGameColoursWhatItWrote) {
  // A copy, since the option is pointed at the other folder later while the files of this first
  // play are still needed.
  const std::filesystem::path gameFolder = m_options.game.application.dataFolder;
  Driver& first = Start();
  first.Run(std::string(kLaunch) + Play(kUnfinished, 30) +
            fmt::format("open {}\ndismiss\npaint 100\nwait 3\n", kDaily) + Play(kModel, 20) + Play(kBook, 10) +
            Play(kBonus, 10));
  EXPECT_EQ(first.State().value("works_in_progress", 0), 4);
  EXPECT_EQ(first.State().value("works_completed", 0), 1);
  DataManager::Instance().AddIdToImagesWithDoubleCoinsReward(kDaily);  // Saves the set; the close lets it land.
  Close();
  // Written after the close, in a subfolder of the game's data, so the same pass of ReadAll that
  // reads the game's own files covers these records.
  WriteRecordsThatThisPlayLeavesOut(gameFolder / "records");

  const Output written = ReadAll(gameFolder);
  EXPECT_EQ(Lines(written, "row Saves/swl.swl").size(), 5u);
  EXPECT_EQ(Lines(written, "row Saves/swl.swl", {"completed=1"}).size(), 1u);
  EXPECT_THAT(Lines(written, "row Saves/swl.swl", {kDaily, "completed=1", "cells=1936/1936"}), Not(IsEmpty()));
  EXPECT_THAT(Lines(written, "row Saves/swl.swl", {kModel, "3d=1"}), Not(IsEmpty()));
  EXPECT_THAT(Lines(written, "row Saves/swl.swl", {kBook, "book=1/1/0", "lists=20261210_book1_tropical_fish,"}),
              Not(IsEmpty()));
  // The kinds of picture come back whole, with the members of their base class.
  EXPECT_THAT(Lines(written, "work", {std::string("picture=") + kDaily, "kind=DailyImageInfo", "day=2026-01-01"}),
              Not(IsEmpty()));
  EXPECT_THAT(Lines(written, "work", {std::string("picture=") + kBook, "kind=BookImageInfo", "book=1/0"}),
              Not(IsEmpty()));
  EXPECT_THAT(Lines(written, "work", {std::string("picture=") + kBonus, "kind=BonusImageInfo", "bonus=pack_music"}),
              Not(IsEmpty()));
  EXPECT_THAT(Lines(written, "work", {std::string("picture=") + kModel, "cubes="}), Not(IsEmpty()));
  EXPECT_THAT(Lines(written, "boosters"), Contains("boosters bombs=5 wands=5 finders=5"));
  EXPECT_THAT(Lines(written, "glitter"), Not(IsEmpty()));
  EXPECT_THAT(Lines(written, "cloud"), Not(IsEmpty()));
  EXPECT_THAT(Lines(written, "setting"), Contains(StartsWith("setting dateOnFirstLauch=")));
  // The prefix also lets the "setting" lines through, so the daily picture's id is what picks out
  // the saved set.
  EXPECT_THAT(Lines(written, "set"), Contains(HasSubstr(kDaily)));
  EXPECT_THAT(Lines(written, "model records/model.asd"),
              Contains("model records/model.asd cubes=12 colours=2 size=7.5 turned=1"));
  EXPECT_THAT(Lines(written, "category"), Contains("category 4 animals category_animals"));
  EXPECT_THAT(Lines(written, "event"), Contains("event level=3 last=20261201_pfh_gloves"));
  for (const char* kind : {"ImageCounters", "BooksInfo", "EventInfo", "OneLanguageLockitInfo", "CashImage"}) {
    EXPECT_THAT(Lines(written, "read", {kind}), Not(IsEmpty())) << kind;
  }

  const std::filesystem::path dotnetFolder = m_folder.Path() / "dotnet";
  // The bonus picture is passed along to name the work that is to be written in the old form, with
  // its steps inside.
  const Output rewritten = Dotnet(fmt::format("rewrite {} {} {}", Quoted(gameFolder), Quoted(dotnetFolder), kBonus));
  ASSERT_EQ(rewritten.status, 0) << testing::PrintToString(rewritten.lines);
  const std::vector<std::string> oldWork = Lines(ReadAll(dotnetFolder), "work", {kBonus});
  ASSERT_EQ(oldWork.size(), 1u);
  // The line starts with "work " (5 characters), followed by the id, a uuid of 36 characters: 32
  // hex digits and 4 hyphens.
  const std::string workId = oldWork[0].substr(5, 36);
  const std::filesystem::path stepLog = dotnetFolder / "Saves" / (workId + ".dat.his");
  // No log may exist before the game starts on this folder; otherwise the later comparison would
  // not show that the game itself moved the steps out.
  ASSERT_FALSE(exists(stepLog)) << "the steps are inside the work's file";
  const std::vector<std::string> movedSteps = FileLines(gameFolder / "Saves" / (workId + ".dat.his"));

  // Set before the second Start, so this launch plays on the folder that the C# program wrote.
  m_options.game.application.dataFolder = dotnetFolder;
  Driver& second = Start();
  second.Run(kLaunch);
  EXPECT_EQ(second.State().value("works_in_progress", 0), 4);
  EXPECT_EQ(second.State().value("works_completed", 0), 1);
  // The rewritten numbers differ from the 5 of the first play and from each other, so neither old
  // values nor swapped members could pass.
  EXPECT_EQ(DataManager::Instance().BoostersData()->Bombs, 41);
  EXPECT_EQ(DataManager::Instance().BoostersData()->CellsFinders, 43);
  EXPECT_EQ(DataManager::Instance().GlitterData()->GlitterType, 3);
  // The balance is what was earned less what was spent: 120 - 20 = 100, the same figures that the
  // last read finds in the progress record.
  EXPECT_EQ(DataManager::Instance().GetGameProgress().MetaCoins(), 100);
  second.Run(fmt::format("open {}\ndismiss\n", kBonus));
  // The work was painted to 10 percent; the half percent of slack allows for a count of cells that
  // doesn't come out even.
  EXPECT_GE(second.State().value("percent", 0.0), 9.5);
  // The old work's steps went into its log on opening, in their order.
  const std::vector<std::string> log = FileLines(stepLog);
  ASSERT_GE(log.size(), movedSteps.size());
  EXPECT_EQ(std::vector(log.begin() + 1, log.begin() + movedSteps.size()),
            std::vector(movedSteps.begin() + 1, movedSteps.end()));
  second.Run(fmt::format("paint 100\nwait 3\nopen {}\ndismiss\npaint 100\nwait 3\n", kUnfinished));
  // The daily picture was already finished, and the bonus and the fox are finished here: 1 + 2 =
  // 3.
  EXPECT_EQ(second.State().value("works_completed", 0), 3);
  // Nothing in this play changes these three, so the game is asked to write them: the runtime must read them back.
  EXPECT_TRUE(DataManager::Instance().SaveGameProgress());
  EXPECT_TRUE(DataManager::Instance().SaveBoostersData());
  EXPECT_TRUE(DataManager::Instance().SaveGlitterData());
  Close();

  const Output result = ReadAll(dotnetFolder);
  EXPECT_THAT(Lines(result, "row Saves/swl.swl", {kBonus, "completed=1", "cells=1936/1936"}), Not(IsEmpty()));
  EXPECT_THAT(Lines(result, "row Saves/swl.swl", {kUnfinished, "completed=1"}), Not(IsEmpty()));
  // Still five rows: colouring went on in the existing works and started no new ones.
  EXPECT_EQ(Lines(result, "row Saves/swl.swl").size(), 5u);
  // The steps now live in the log beside the work, so its own file must hold none, while the kind
  // of picture has survived the game's saving.
  EXPECT_THAT(Lines(result, "work " + workId),
              Contains(AllOf(HasSubstr("kind=BonusImageInfo"), HasSubstr("completed=1"), HasSubstr("steps=0"))));
  EXPECT_THAT(Lines(result, "work", {std::string("picture=") + kDaily, "kind=DailyImageInfo", "day=2026-01-01"}),
              Not(IsEmpty()));
  EXPECT_THAT(Lines(result, "boosters"), Contains("boosters bombs=41 wands=42 finders=43"));
  EXPECT_THAT(Lines(result, "progress"), Contains(HasSubstr("earned=120 spent=20")));
  EXPECT_THAT(Lines(result, "glitter"), Contains(StartsWith("glitter type=3")));
  EXPECT_THAT(Lines(result, "photo Photos/phl.phl"), Not(IsEmpty()));
  // An entry from the C# side that the game has to carry through its own reading and saving of the
  // settings.
  EXPECT_THAT(Lines(result, "setting"), Contains("setting written_by=dotnet"));
  EXPECT_THAT(Lines(result, "cloud"), Not(IsEmpty()));
}

}  // namespace
}  // namespace dotloom
