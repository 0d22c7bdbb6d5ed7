/*
 * Checks what reaches the native crash log from logged exceptions and errors: how repeats are held
 * down, how a message splits into name and reason, and how a stack trace becomes frames. The
 * fixture answers LogOrrinException and keeps the texts and the latest frames. The reporter's
 * state is static, so it is reset before and after each test.
 */
#include "game/sdk/tern_crashlytics.h"

#include <gmock/gmock.h>

#include "engine/scene/node.h"
#include "sdk_fixture.h"

namespace dotloom {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Frame = TernExceptionLoggerAndroid::Frame;

class TernCrashlyticsTest : public SdkTest {
 protected:
  static constexpr char kCrashlytics[] = "com.corvalune.wrappers.Crashlytics";

  TernCrashlyticsTest() {
    TernCrashlytics::ResetForTests();
    Answer(kCrashlytics, "LogOrrinException",
           [this](const std::string& message, const std::vector<std::string>& frames) {
             reports.push_back(message);
             lastFrames = frames;
           });
  }
  ~TernCrashlyticsTest() override { TernCrashlytics::ResetForTests(); }

  void AddReporter(const std::string& fields = "") {
    Build("<Node><TernCrashlytics " + fields + "/></Node>");
    StepFrames();
  }

  std::vector<std::string> reports;
  std::vector<std::string> lastFrames;
};

TEST_F(TernCrashlyticsTest, AFailureIsReportedOnceAndOnceMoreAsARepeat) {
  AddReporter();
  for (int i = 0; i < 5; ++i) {
    Log::Exception(std::make_exception_ptr(std::runtime_error("the board is empty")),
                   "Board.Fill (at /src/board.cpp:42)");
  }
  ExpectExceptions(5);
  StepFrames();
  // The first failure is reported plainly and one repeat with the [spam] mark; the other three are
  // dropped.
  EXPECT_THAT(reports,
              ElementsAre("std::runtime_error : the board is empty. Board.Fill (at /src/board.cpp:42)",
                          "[spam] std::runtime_error : the board is empty. Board.Fill (at /src/board.cpp:42)"));

  // Two traces that agree in their first 100 characters are one failure; errors are not reported by default.
  reports.clear();
  const std::string head(TernCrashlytics::kKeyLength, 'x');
  TernCrashlytics::LogException("first", head + "a");
  TernCrashlytics::LogException("second", head + "b");
  TernCrashlytics::LogException("third", head + "c");
  Log::Error("only logged");
  StepFrames();
  // The second message counts as a repeat although its text differs, and the third is dropped. The
  // mark goes in before the split at the colon: "[spam] second" has no colon, so the name is
  // Exception and the mark lands in the reason.
  EXPECT_THAT(reports, ElementsAre("Exception : first. " + head + "a", "Exception : [spam] second. " + head + "b"));
}

TEST_F(TernCrashlyticsTest, TheSettingsChooseTheRepeatAndWhetherErrorsCount) {
  AddReporter(R"(spamCount="1" errorAsNonFatal="true")");
  AddReporter(R"(spamCount="3")");  // Later reporters change nothing.
  for (int i = 0; i < 3; ++i) Log::Error("Save: the disk is full");
  StepFrames();
  // An error has its own text where an exception has its trace, so the message appears twice. With
  // spamCount 1 three equal errors give a single report, without the mark.
  EXPECT_THAT(reports, ElementsAre("Save : the disk is full. Save: the disk is full"));
}

TEST_F(TernCrashlyticsTest, MessagesSplitAtTheirFirstColon) {
  // A double colon does not split, so a C++ type name stays whole. A text without a separator gets
  // the name Exception.
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"NullReferenceException: Object reference not set", "NullReferenceException", "Object reference not set"},
      {"no colon here", "Exception", "no colon here"},
      {"Type: a: b", "Type", "a: b"},
      {"std::runtime_error: full", "std::runtime_error", "full"},
  };
  for (const auto& [message, name, reason] : cases) {
    const auto parts = TernExceptionLoggerAndroid::GetMessageParts(message);
    EXPECT_EQ(parts.name, name) << message;
    EXPECT_EQ(parts.reason, reason) << message;
  }
}

TEST_F(TernCrashlyticsTest, FramesComeWithTheirFileWhenTheFirstLineHasOne) {
  // The first line settles the form for the whole trace. When it has a file, later lines without
  // one are skipped; when it has none, the class stands in for the file and the line is 0. If the
  // first line does not read at all, the result is empty, though a later line would read.
  EXPECT_THAT(
      TernExceptionLoggerAndroid::ParseStackTraceString(
          "Game.Board.Fill (System.Int32 x) (at C:\\src\\game/Board.cs:42)\nskip me\nGame.Run (x) (at a/b.cs:7)"),
      ElementsAre(Frame{"Game.Board", "Fill", "Board.cs", "42"}, Frame{"Game", "Run", "b.cs", "7"}));
  EXPECT_THAT(TernExceptionLoggerAndroid::ParseStackTraceString("Game.Board.Fill (System.Int32 x)"),
              ElementsAre(Frame{"Game.Board", "Fill", "Game.Board", "0"}));
  EXPECT_THAT(TernExceptionLoggerAndroid::ParseStackTraceString("Game.Board.Fill (x) (at <filename unknown>:0)"),
              ElementsAre(Frame{"Game.Board", "Fill", "Game.Board", "0"}));
  EXPECT_THAT(TernExceptionLoggerAndroid::ParseStackTraceString("nothing to read\nGame.Run (x)"), IsEmpty());

  TernExceptionLoggerAndroid().LogException("E: why", "Game.Board.Fill (x) (at /src/Board.cs:42)");
  EXPECT_THAT(lastFrames, ElementsAre("Game.Board.Fill(Board.cs:42)"));
}

}  // namespace
}  // namespace dotloom
