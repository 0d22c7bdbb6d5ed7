// The first open of a 200 x 200 picture in a fresh process, by the real open path: from the driver's `open`, which
// starts the work as the menu's cell does, to the board taking input. The budget is 50 ms. The player left the work
// under way in an earlier sitting, so its files are on the disk; each launch is a driver of its own over a fresh copy
// of that data folder, whose virtual clock lets the scene's fades pass without wall time: what the stopwatch sees is
// the work of opening, drawing excluded. The picture comes from a loopback server over the bench's content
// (bench_content and bench_serve, next to this program).
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.h"

extern char** environ;

namespace dotloom {
namespace {

constexpr char kPicture[] = "20261206_shark";
// With a work under way the menu opens on it: the first cells of that list mean the menu has come. The player then
// looks at it for seven seconds, as in the window's figure, so that the start's own later work (its reminders are set
// five seconds in) is not taken for the open's.
constexpr std::string_view kToMenu = "until scene MenuScene\nuntil shown progress_list/grid/cell\nwait 7\nstate\n";

std::filesystem::path Beside(std::string_view program) {
  return std::filesystem::canonical("/proc/self/exe").parent_path() / program;
}

// A program in a child process, fed through one pipe and heard through another.
class Child {
 public:
  // A server is told to stop at the end; a driver quits at the end of its input.
  explicit Child(std::vector<std::string> arguments, bool server = false) : m_server(server) {
    int input[2], output[2];
    if (pipe(input) != 0 || pipe(output) != 0) throw std::runtime_error("no pipes");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    for (const int end : {input[0], input[1], output[0], output[1]}) posix_spawn_file_actions_addclose(&actions, end);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int failed = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    close(output[1]);
    m_input = input[1];
    m_output = output[0];
    if (failed) throw std::runtime_error("cannot start " + arguments[0]);
  }
  ~Child() {
    if (m_server) kill(m_pid, SIGTERM);
    Stop();
    close(m_output);
    int status = 0;
    waitpid(m_pid, &status, 0);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  void Send(std::string_view text) {
    if (write(m_input, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
      throw std::runtime_error("the child stopped reading");
    }
  }
  // Blocks until a whole line has come; empty once the child ended.
  std::string ReadLine() {
    std::string line;
    for (char c; read(m_output, &c, 1) == 1;) {
      if (c == '\n') return line.empty() ? " " : line;
      line += c;
    }
    return {};
  }
  void Stop() {
    if (m_input >= 0) close(m_input);
    m_input = -1;
  }

 private:
  bool m_server;
  pid_t m_pid = 0;
  int m_input = -1, m_output = -1;
};

std::vector<std::string> Driver(const std::filesystem::path& data, const std::string& host) {
  return {Beside("dotloom-drive").string(), "--data-dir", data.string(), "--content-host", host, "--seed", "1"};
}

// The folder's files, without the socket by which a running game takes a second start's link.
void CopyFiles(const std::filesystem::path& from, const std::filesystem::path& to) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(from)) {
    const std::filesystem::path target = to / std::filesystem::relative(entry.path(), from);
    if (entry.is_directory()) std::filesystem::create_directories(target);
    if (entry.is_regular_file()) std::filesystem::copy_file(entry.path(), target);
  }
}

void FirstOpen(benchmark::State& state) {
  const TempFolder folder;
  const std::filesystem::path content = folder.Path() / "content", left = folder.Path() / "left";
  std::filesystem::copy(Beside("content"), content, std::filesystem::copy_options::recursive);
  if (std::system(fmt::format("'{}' '{}' '{}'", Beside("bench_content").string(), DOTLOOM_SOURCE_DIR, content.string())
                      .c_str()) != 0) {
    return state.SkipWithError("bench_content failed");
  }
  Child server({Beside("bench_serve").string(), content.string()}, true);
  const std::string port = server.ReadLine();
  if (port.empty()) return state.SkipWithError("bench_serve did not start");
  const std::string host = "http://127.0.0.1:" + port;
  {
    Child player(Driver(left / "data", host));
    player.Send(
        fmt::format("until scene MenuScene\nuntil shown tab_library\nopen {}\ndismiss\npaint 1\nback\n"
                    "until scene MenuScene\nstate\n",
                    kPicture));
    if (player.ReadLine().empty()) return state.SkipWithError("the work was not left under way");
  }
  int launch = 0;
  for (auto _ : state) {
    const std::filesystem::path data = folder.Path() / fmt::format("launch{}", ++launch);
    CopyFiles(left, data);
    Child game(Driver(data / "data", host));
    game.Send(kToMenu);
    if (game.ReadLine().empty()) return state.SkipWithError("the driver ended before the menu came");
    const auto start = std::chrono::steady_clock::now();
    game.Send(fmt::format("open {}\nstate\n", kPicture));
    if (game.ReadLine().empty()) return state.SkipWithError("the picture did not open");
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(FirstOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace dotloom
