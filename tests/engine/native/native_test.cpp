/*
 * Checks calls by name into registered handlers, messages queued for the main thread, and child
 * programs. Handlers and listeners are tied to the life of an Object, so the tests keep those
 * objects on the stack. Run and Launch deliver their results while frames are stepped, whereas
 * RunHere blocks its own thread and needs no frames.
 */
#include <fcntl.h>
#include <gmock/gmock.h>

#include <csignal>
#include <thread>

#include "base/files.h"
#include "engine/native/native_bridge.h"
#include "engine/native/programs.h"
#include "support/real_time.h"
#include "support/temp_folder.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

using namespace NativeBridge;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;
using NativeBridgeTest = WorldTest;
using ProgramsTest = WorldTest;

TEST_F(NativeBridgeTest, ACallReachesTheLatestLivingHandlerThatFits) {
  const Object device;
  Register(&device, "Tool", "Greet",
           [](const std::optional<std::string>& name) { return "hi " + name.value_or("you"); });
  Register(&device, "Tool", "Greet", [](const std::vector<std::string>& names, int index) { return names.at(index); });
  {
    const Object standIn;
    Register(&standIn, "Tool", "Greet", [](const std::string&) { return "stand-in"; });
    EXPECT_EQ(Call<std::string>("Tool", "Greet", "Ann"), "stand-in");
  }
  // With standIn gone its handler is gone too. The latest one left wants a list and an index, so
  // the call falls to the optional name.
  EXPECT_EQ(Call<std::string>("Tool", "Greet", "Ann"), "hi Ann");
  EXPECT_EQ(Call<std::string>("Tool", "Greet", std::nullopt), "hi you");
  EXPECT_EQ(Call<std::string>("Tool", "Greet", std::vector<std::string>{"a", "b"}, 1), "b");
}

TEST_F(NativeBridgeTest, AnUnknownMistypedOrFailingCallIsAnErrorThatNamesIt) {
  const Object device;
  Register(&device, "Tool", "Set", [](int level) {
    if (level < 0) throw std::out_of_range("negative");
  });
  EXPECT_NO_THROW(Call("Tool", "Set", 1));
  // In turn: too few arguments, too many, text, a bool, a number too large for int, and a value
  // the handler throws on. Nothing is converted to fit, and each error names the call.
  for (const NativeArguments& arguments : std::vector<NativeArguments>{{}, {1, 2}, {"1"}, {true}, {1L << 32}, {-1}}) {
    EXPECT_THAT([&] { Invoke("Tool", "Set", arguments); }, ThrowsMessage<NativeError>(HasSubstr("Tool.Set")));
  }
  EXPECT_THROW(Call("Other", "Set", 1), NativeError);
  EXPECT_THROW(Call<bool>("Tool", "Set", 1), NativeError);
}

TEST_F(NativeBridgeTest, MessagesArriveLaterInOrderOnTheMainThread) {
  const Object game;
  std::vector<std::string> heard;
  for (const char* receiver : {"A", "B"}) {
    Messages(receiver).Add(&game, [&, receiver, main = std::this_thread::get_id()](auto& name, auto& data) {
      EXPECT_EQ(std::this_thread::get_id(), main);
      heard.push_back(fmt::format("{}{}{}", receiver, name, data));
      // Sent during delivery, so it queues behind A3, which was already waiting.
      if (name == "1") SendMessage("A", "4");
    });
  }
  SendMessage("A", "1", "x");
  // Joining before the next send fixes B2's place ahead of A3.
  std::thread([] { SendMessage("B", "2"); }).join();
  SendMessage("A", "3");
  EXPECT_TRUE(heard.empty());
  StepFrames(2);
  EXPECT_THAT(heard, ElementsAre("A1x", "B2", "A3", "A4"));
}

TEST_F(ProgramsTest, ArgumentsPassUntouchedAndOutputAndExitCodeComeBack) {
  EXPECT_EQ(StepToResult(Programs::Run("printf", {"%s|", "a b", "$(id); *"})).value().output, "a b|$(id); *|");
  // More than a pipe holds by default on Linux, so the output has to be read while the program
  // still runs.
  EXPECT_EQ(StepToResult(Programs::Run("head", {"-c", "300000", "/dev/zero"})).value().output.size(), 300'000u);

  // Opened without O_CLOEXEC, so a plain fork and exec would hand it on; exit code 1 says the
  // program does not have it.
  const int lock = open("/dev/null", O_RDONLY);
  EXPECT_EQ(StepToResult(Programs::Run("test", {"-e", fmt::format("/proc/self/fd/{}", lock)})).value().exitCode, 1);
  close(lock);

  int exitCode = 0;
  ASSERT_TRUE(Programs::Launch("sh", {"-c", "exit 3"}, [&](int code) { exitCode = code; }));
  EXPECT_TRUE(StepUntil([&] { return exitCode == 3; }));

  EXPECT_FALSE(Programs::IsInstalled("no-such-program"));
  EXPECT_FALSE(Programs::Launch("no-such-program", {}));
  EXPECT_FALSE(StepToResult(Programs::Run("no-such-program", {})));
}

TEST_F(ProgramsTest, AProgramEndsWithTheRoutineThatWaitsForIt) {
  const TempFolder temp;
  const auto file = temp.Path() / "pid";
  // sh -c takes the argument after the script as $0, here the file, and exec keeps the process id
  // that was written.
  const Routine waiting =
      Routine::Start(Owner::Forever(), AsTask(Programs::Run("sh", {"-c", "echo $$ > $0; exec sleep 600", file})));
  // The redirection creates the file before the id is in it, hence the size check.
  ASSERT_TRUE(StepUntil([&] { return exists(file) && file_size(file) > 0; }));
  const pid_t pid = std::stoi(ReadTextFile(file));
  ASSERT_EQ(kill(pid, 0), 0);
  waiting.Stop();
  StepFrames();
  // An ended child that nobody has waited for would still answer 0, so -1 means it was reaped too.
  EXPECT_EQ(kill(pid, 0), -1);
}

TEST(ProgramsHere, BlockTheirThreadUntilTheProgramEndsOrIsStopped) {
  const auto result = Programs::RunHere("sh", {"-c", "printf 'a b'; exit 4"});
  ASSERT_TRUE(result);
  EXPECT_EQ(result->output, "a b");
  EXPECT_EQ(result->exitCode, 4);
  EXPECT_FALSE(Programs::RunHere("no-such-program", {}));

  // A program that would run for ten minutes ends with the thread's stop: one that tidies up on the interrupt gets
  // to do so (a notifier takes its notification away), and one that ignores it is killed after a moment's grace.
  // Each touches the file it is given once its trap is set, and is stopped only then.
  struct Case {
    const char* script;
    const char* output;
  };
  // The first dies of the interrupt. The second's shell runs its trap only between commands, hence
  // the short sleeps. The third's ignored signal stays ignored across exec, so it takes a kill to
  // end it.
  for (const Case& test :
       {Case{"echo up; : > \"$0\"; exec sleep 600", "up\n"},
        Case{"trap 'echo tidied; exit 0' INT; echo up; : > \"$0\"; while :; do sleep 0.02; done", "up\ntidied\n"},
        Case{"trap '' INT; echo up; : > \"$0\"; exec sleep 600", "up\n"}}) {
    SCOPED_TRACE(test.script);
    const TempFolder temp;
    const auto ready = temp.Path() / "ready";
    std::optional<ProgramResult> stopped;
    std::jthread waiting(
        [&](std::stop_token stop) { stopped = Programs::RunHere("sh", {"-c", test.script, ready}, stop); });
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!exists(ready) && std::chrono::steady_clock::now() < limit) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(exists(ready));
    const auto before = std::chrono::steady_clock::now();
    waiting.request_stop();
    // The thread writes stopped, so it is read only after the join.
    waiting.join();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->output, test.output);
  }
}

}  // namespace
}  // namespace dotloom
