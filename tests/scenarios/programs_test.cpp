// The two programs as a shell sees them.
#include <gmock/gmock.h>
#include <sys/wait.h>

#include <future>

#include "base/files.h"
#include "engine/assets/embedded_files.h"
#include "scenarios/scenario_fixture.h"

namespace dotloom {
namespace {

using testing::HasSubstr;

// Runs shell scripts against the installed programs and checks their exit status and combined
// output. Scripts name the data folder relative to the test's folder, so "data" is also the folder
// of a game that Start opens in this process, which lets tests pit a second process against a
// running one.
class ProgramsTest : public ScenarioTest {
 protected:
  // Runs in the test's folder, with the programs on the path and no display. Answers the exit status.
  int Shell(std::string_view script) {
    // The parentheses make the redirection cover the whole script, and keep its exit inside the
    // subshell. A script can still set a display variable again for its own command.
    const int status = std::system(
        fmt::format("cd '{}' && unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER && PATH='{}':$PATH && ({}) >output 2>&1",
                    m_folder.Path().string(), EmbeddedFiles::Root().parent_path().string(), script)
            .c_str());
    m_output = ReadTextFile(m_folder.Path() / "output");
    return WEXITSTATUS(status);
  }

  // Standard output and standard error of the last Shell call only, since the file is overwritten.
  std::string m_output;
};

TEST_F(ProgramsTest, AFailureIsOneLineAndAFailingStatus) {
  // In the case with yes, the pipeline's own status is that of true, so the driver's goes through
  // the file status; yes has its standard error closed to keep its complaint out of the one line.
  const std::pair<const char*, const char*> cases[] = {
      {"dotloom --frobnicate", "--frobnicate"},
      {"touch file; dotloom --data-dir file/data", "cannot write to the data folder"},
      {"dotloom --data-dir data", "no display"},
      {"DISPLAY=:4321 dotloom --data-dir data", "cannot open the display"},
      {"echo state | dotloom-drive --data-dir data >/dev/full", "standard output"},
      {"yes state 2>&- | { dotloom-drive --data-dir data; echo $? >status; } | true; exit $(cat status)",
       "standard output"},
      {"dotloom-drive --now teatime", "--now"},
      {"printf 'wait 0.1\\ntap nothing\\nstate' | dotloom-drive --data-dir data", "line 2: tap nothing"},
  };
  for (const auto& [script, reason] : cases) {
    EXPECT_EQ(Shell(script), 1) << script;
    EXPECT_THAT(m_output, HasSubstr(reason));
    EXPECT_EQ(std::ranges::count(m_output, '\n'), 1) << m_output;
  }
}

TEST_F(ProgramsTest, TheDriverPlaysItsStandardInput) {
  ASSERT_EQ(Shell("printf 'shot a.png\\nstate\\n' | dotloom-drive --data-dir data --scene Showcase --size 300x600"), 0);
  EXPECT_THAT(m_output, HasSubstr(R"("scene":"Showcase")"));
  EXPECT_EQ(DecodeImage(ReadFile(m_folder.Path() / "a.png")).value().height, 600);
}

TEST_F(ProgramsTest, ASecondStartHandsOverItsLink) {
  Driver& game = Start("");
  std::string received;
  const Object listener;
  // Appending makes a link that arrives twice fail the comparison.
  Application::LinkReceived().Add(&listener, [&](const std::string& link) { received += link; });

  EXPECT_EQ(Shell("dotloom --data-dir data zeraduv://daily && dotloom --data-dir data"), 0) << m_output;
  EXPECT_EQ(Shell("dotloom-drive --data-dir data </dev/null"), 1);
  game.Step();
  EXPECT_EQ(received, "zeraduv://daily");
}

TEST_F(ProgramsTest, AStartIsNotTurnedAwayByAGameThatIsClosing) {
  Start("");
  const Object listener;
  std::future<std::optional<DataFolderLock>> next;
  World::WasReset().Add(&listener, [&] {
    // A deferred task would run only at get, after Close; async tries for the folder while the
    // game is still closing.
    next = std::async(std::launch::async, DataFolderLock::TakeOrHandOver, m_folder.Path() / "data", "zeraduv://daily");
    next.wait_for(std::chrono::milliseconds(100));
  });
  Close();
  // A value means the lock was taken, not the link handed over.
  EXPECT_TRUE(next.get());
}

TEST_F(ProgramsTest, SignalsEndTheGameInGoodOrder) {
  // The signal also names the data folder, so the second run cannot find the first one's cache
  // folder and stop waiting too early.
  for (const char* signal : {"INT", "TERM"}) {
    // The cache folder is made after the signal handlers are in place.
    const std::string script = fmt::format(
        "SDL_VIDEODRIVER=offscreen dotloom --data-dir {0} & "
        "while [ ! -d {0}/cache ] && kill -0 $!; do sleep 0.05; done; kill -{0} $!; wait $!",
        signal);
    // A game killed by the signal would give 128 plus its number: 130 for INT, 143 for TERM.
    EXPECT_EQ(Shell(script), 0) << m_output;
  }
}

}  // namespace
}  // namespace dotloom
