/*
 * Checks the log of a work's steps: how a line of "x:y;" cells is parsed, how a step becomes text
 * again, and what the file holds when the log is left open, closed or cut short. The file tests
 * write through one History and read back through another, so they see what is on the disk and not
 * what the first still has in memory.
 */
#include "game/saves/history.h"

#include <gmock/gmock.h>

#include "base/files.h"
#include "support/temp_folder.h"

namespace dotloom {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

std::vector<ShortVector2> CellsOf(std::string_view line) { return History::ParseLine(line).Vectors; }

TEST(HistoryStepTest, ALineKeepsTheCellsThatReadAndSkipsTheRest) {
  // A bad cell costs itself and not its line: "3:5;x:1;7:8" gives 3:5 and 7:8, the last without
  // its semicolon. Three numbers make no cell, but an empty part between colons is passed over, so
  // "3::5" reads as 3:5. 40000 is above the 32767 that an int16_t holds, and negative coordinates
  // are dropped.
  const struct {
    std::string_view line;
    std::vector<ShortVector2> cells;
  } cases[] = {
      {"3:5;4:5;", {{int16_t{3}, int16_t{5}}, {int16_t{4}, int16_t{5}}}},
      {"3:5;x:1;7:8", {{int16_t{3}, int16_t{5}}, {int16_t{7}, int16_t{8}}}},
      {"3:5:7;", {}},
      {"3::5;", {{int16_t{3}, int16_t{5}}}},
      {"40000:1;", {}},
      {"-1:4;2:-3;", {}},
      {"   ", {}},
  };
  for (const auto& test : cases) EXPECT_EQ(CellsOf(test.line), test.cells) << test.line;
}

TEST(HistoryStepTest, CellsAndStepsInTheirTextForms) {
  HistoryStep step;
  // Neither a missing cell nor one with a negative coordinate leaves any text.
  step.Add(std::nullopt);
  step.Add(ShortVector2(int16_t{-1}, int16_t{2}));
  EXPECT_EQ(step.ToString(), "");
  // 70000 - 65536 = 4464, which is the x expected below.
  step.Add(ShortVector2(70000, 5));  // Only the low 16 bits stay.
  step.Add(ShortVector2(int16_t{3}, int16_t{0}));
  EXPECT_EQ(step.ToString(), "4464:5;3:0;");
}

class HistoryFileTest : public testing::Test {
 protected:
  static HistoryStep Step(std::string_view line) { return History::ParseLine(line); }
  std::vector<HistoryStep> Reread() {
    History again;
    again.Init(path);
    return again.Steps;
  }

  TempFolder folder;
  std::string path = folder.Path() / "work.dat.his";
};

TEST_F(HistoryFileTest, StepsReachTheFileAtOnceAndAreReadBackInOrder) {
  History log;
  log.Init(path);
  EXPECT_THAT(log.Steps, IsEmpty());
  log.AddSteps({Step("1:1;"), Step("2:2;3:3;"), HistoryStep{}});
  // Nothing closed the log: a crash now must not lose what the last save wrote.
  EXPECT_EQ(ReadTextFile(path),
            "\xEF\xBB\xBF"
            "1:1;\n2:2;3:3;\n\n");
  EXPECT_THAT(Reread(), ElementsAre(Step("1:1;"), Step("2:2;3:3;")));  // The empty step is gone.

  log.Close();
  // A step added after Close still reaches the file, behind the earlier ones, and Shuffle leaves
  // the order on the disk as it was.
  log.AddStep(Step("4:4;"));
  log.Shuffle();
  EXPECT_THAT(Reread(), ElementsAre(Step("1:1;"), Step("2:2;3:3;"), Step("4:4;")));
}

TEST_F(HistoryFileTest, EveryLineEndIsReadAndATornLastLineLosesOnlyItself) {
  WriteFileAtomically(path, std::string_view("\xEF\xBB\xBF"
                                             "1:1;\r\n2:2;\r3:3;\n4:4;5:"));
  History log;
  log.Init(path);
  EXPECT_THAT(log.Steps, ElementsAre(Step("1:1;"), Step("2:2;"), Step("3:3;")));
  // The new step must not be joined to the torn "4:4;5:", which has no line end. That whole line
  // is gone, its complete cell 4:4 included.
  log.AddStep(Step("6:6;"));
  EXPECT_THAT(Reread(), ElementsAre(Step("1:1;"), Step("2:2;"), Step("3:3;"), Step("6:6;")));
}

}  // namespace
}  // namespace dotloom
