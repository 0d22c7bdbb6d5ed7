// From launching the game to a library that takes input, over a data folder with 2,000 works. The budget is 400 ms
// beyond the start screen's set holds and fades. The game is the driver's, in a process of its own: its clock is
// virtual, so the holds and fades pass without wall time, and what the stopwatch sees is the work of starting up,
// drawing excluded.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>

#include "made_up_works.h"
#include "support/temp_folder.h"

extern char** environ;

namespace dotloom {
namespace {

constexpr double kMillisecondsPerSecond = 1000;
// With works under way the menu opens on them: this waits for their first cells, and the state line that follows
// tells the stopwatch.
constexpr std::string_view kScript = "until scene MenuScene\nuntil shown progress_list/grid/cell\nstate\n";

std::filesystem::path Program() { return std::filesystem::canonical("/proc/self/exe").parent_path() / "dotloom-drive"; }

// A driver in a child process, fed through one pipe and heard through another.
class Child {
 public:
  explicit Child(const std::filesystem::path& data) {
    int input[2], output[2];
    if (pipe(input) != 0 || pipe(output) != 0) throw std::runtime_error("no pipes");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    for (const int end : {input[0], input[1], output[0], output[1]}) posix_spawn_file_actions_addclose(&actions, end);
    const std::string program = Program().string(), folder = data.string();
    std::vector<char*> arguments{const_cast<char*>(program.c_str()), const_cast<char*>("--data-dir"),
                                 const_cast<char*>(folder.c_str()), nullptr};
    const int failed = posix_spawn(&m_pid, program.c_str(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    close(output[1]);
    m_input = input[1];
    m_output = output[0];
    if (failed) throw std::runtime_error("cannot start " + program);
  }
  ~Child() {
    close(m_input);
    close(m_output);
    int status = 0;
    waitpid(m_pid, &status, 0);
  }

  // User and system time of all its threads so far. A loaded machine stretches the wall time, and not this.
  double CpuSeconds() const {
    std::ifstream file(fmt::format("/proc/{}/stat", m_pid));
    std::string stat((std::istreambuf_iterator<char>(file)), {});
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));  // The name may hold spaces.
    std::vector<std::string> values{std::istream_iterator<std::string>(fields), {}};
    constexpr size_t kUserTime = 11, kSystemTime = 12;  // Counted from the state, the third field.
    if (values.size() <= kSystemTime) return 0;
    return static_cast<double>(std::stoll(values[kUserTime]) + std::stoll(values[kSystemTime])) /
           static_cast<double>(sysconf(_SC_CLK_TCK));
  }

  void Send(std::string_view text) {
    if (write(m_input, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
      throw std::runtime_error("the driver stopped reading");
    }
  }
  // Blocks until a whole line has come, or the driver ended.
  bool ReadLine() {
    for (char c; read(m_output, &c, 1) == 1;) {
      if (c == '\n') return true;
    }
    return false;
  }

 private:
  pid_t m_pid = 0;
  int m_input = -1, m_output = -1;
};

// Where the works are made: a temporary folder, or DOTLOOM_BENCH_DATA's, which is emptied first and kept for a look.
std::filesystem::path WorkFolder(const TempFolder& temporary) {
  const char* kept = std::getenv("DOTLOOM_BENCH_DATA");
  if (!kept || !*kept) return temporary.Path();
  std::filesystem::remove_all(kept);
  std::filesystem::create_directories(kept);
  return kept;
}

void LaunchToLibrary(benchmark::State& state) {
  const TempFolder temporary;
  const DriveOptions options = bench::GameOn(WorkFolder(temporary));
  {
    Driver game(options);
    game.Run("until scene MenuScene\nuntil shown tab_library\n");
    bench::AddMadeUpWorks(bench::kWorks);
  }
  double cpuSeconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    Child child(options.game.application.dataFolder);
    child.Send(kScript);
    if (!child.ReadLine()) return state.SkipWithError("the driver ended before the library took input");
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    cpuSeconds += child.CpuSeconds();
  }
  state.counters["cpu_ms"] = cpuSeconds * kMillisecondsPerSecond / static_cast<double>(state.iterations());
}
BENCHMARK(LaunchToLibrary)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace dotloom
