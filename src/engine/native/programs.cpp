#include "engine/native/programs.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <poll.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "base/files.h"
#include "base/strings.h"

namespace dotloom::Programs {
namespace {

constexpr size_t kMaxOutput = size_t{1} << 20;
constexpr int kSignalExitBase = 128;
constexpr int kNoDescriptor = -1;
constexpr int kPollMilliseconds = 50;  // How soon a blocked wait sees a stop request.
// How long a program that was asked to stop may take to tidy up before it is killed.
constexpr auto kInterruptGrace = std::chrono::milliseconds(500);

std::optional<std::filesystem::path> Find(const std::string& name) {
  const char* searchPath = std::getenv("PATH");
  if (!searchPath || !IsSafeFileName(name)) return std::nullopt;
  for (const std::filesystem::path folder : Split(searchPath, ':')) {
    const std::filesystem::path file = folder / name;
    std::error_code ignored;
    if (folder.is_absolute() && is_regular_file(file, ignored) && access(file.c_str(), X_OK) == 0) return file;
  }
  return std::nullopt;
}

// The child gets none of our descriptors, which include the data folder's lock, and none of our signal settings.
class SpawnSettings {
 public:
  explicit SpawnSettings(int output) {
    posix_spawn_file_actions_init(&m_files);
    if (output == kNoDescriptor) {
      posix_spawn_file_actions_addopen(&m_files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    } else {
      posix_spawn_file_actions_adddup2(&m_files, output, STDOUT_FILENO);
    }
    posix_spawn_file_actions_addopen(&m_files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&m_files, STDERR_FILENO + 1);

    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_init(&m_attributes);
    posix_spawnattr_setsigmask(&m_attributes, &none);
    posix_spawnattr_setsigdefault(&m_attributes, &all);
    posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
  }
  ~SpawnSettings() {
    posix_spawn_file_actions_destroy(&m_files);
    posix_spawnattr_destroy(&m_attributes);
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;

  std::optional<pid_t> Spawn(const std::string& name, std::vector<std::string> arguments) const {
    const auto file = Find(name);
    if (!file) return std::nullopt;
    arguments.insert(arguments.begin(), name);
    std::vector<char*> pointers;
    for (std::string& argument : arguments) {
      if (argument.find('\0') != argument.npos) return std::nullopt;
      pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, file->c_str(), &m_files, &m_attributes, pointers.data(), environ) != 0) return std::nullopt;
    return pid;
  }

 private:
  posix_spawn_file_actions_t m_files;
  posix_spawnattr_t m_attributes;
};

// The exit code, once the child has ended. It may not be asked again after that.
std::optional<int> Reap(pid_t pid) {
  int status = 0;
  const pid_t ended = waitpid(pid, &status, WNOHANG);
  if (ended == 0) return std::nullopt;
  if (ended < 0) return EXIT_FAILURE;
  return WIFEXITED(status) ? WEXITSTATUS(status) : kSignalExitBase + WTERMSIG(status);
}

Task<> AwaitExit(pid_t pid, Action<int> onExit) {
  std::optional<int> exitCode;
  do {
    co_await NextFrame();
  } while (!(exitCode = Reap(pid)));
  if (onExit) onExit(*exitCode);
}

// A program whose output is wanted, and which ends no later than this object.
class Child {
 public:
  Child(const std::string& name, const std::vector<std::string>& arguments) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    m_output = ends[0];
    fcntl(m_output, F_SETFL, O_NONBLOCK);
    m_pid = SpawnSettings(ends[1]).Spawn(name, arguments);
    close(ends[1]);
  }
  ~Child() {
    if (m_output != kNoDescriptor) close(m_output);
    if (!m_pid) return;
    kill(-*m_pid, SIGKILL);  // It leads a group of its own, which holds whatever it started.
    waitpid(*m_pid, nullptr, 0);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool IsRunning() const { return m_pid.has_value(); }
  // Until there is output to read, or the time runs out.
  void AwaitOutput(int milliseconds) const {
    pollfd wanted{.fd = m_output, .events = POLLIN};
    // Once the output has ended the pipe is always ready, and only time may pass.
    if (poll(&wanted, 1, milliseconds) != 0 && !(wanted.revents & POLLIN)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
  }
  const ProgramResult& Result() const { return m_result; }

  // As Ctrl+C would: a program gets the chance to undo what it has shown, such as a notification that it waits on.
  void Interrupt() {
    if (!m_pid) return;
    kill(-*m_pid, SIGINT);
    const auto deadline = std::chrono::steady_clock::now() + kInterruptGrace;
    while (m_pid && std::chrono::steady_clock::now() < deadline) {
      AwaitOutput(kPollMilliseconds / 5);
      Poll();
    }
  }

  void Poll() {
    if (const auto exitCode = Reap(*m_pid)) {
      m_pid.reset();
      m_result.exitCode = *exitCode;
    }
    // One read empties a pipe of the usual size, and an endless writer cannot hold up the frame.
    char buffer[size_t{64} << 10];
    const ssize_t count = read(m_output, buffer, sizeof buffer);
    if (count > 0) m_result.output.append(buffer, std::min<size_t>(count, kMaxOutput - m_result.output.size()));
  }

 private:
  std::optional<pid_t> m_pid;
  int m_output = kNoDescriptor;
  ProgramResult m_result;
};

}  // namespace

bool IsInstalled(const std::string& name) { return Find(name).has_value(); }

bool Launch(const std::string& name, const std::vector<std::string>& arguments, Action<int> onExit) {
  const auto pid = SpawnSettings(kNoDescriptor).Spawn(name, arguments);
  if (pid) Routine::Start(Owner::Forever(), AwaitExit(*pid, std::move(onExit)));
  return pid.has_value();
}

Task<std::optional<ProgramResult>> Run(std::string name, std::vector<std::string> arguments, CancellationToken token) {
  token.ThrowIfCanceled();
  Child child(name, arguments);
  if (!child.IsRunning()) co_return std::nullopt;
  while (child.IsRunning()) {
    co_await NextFrame(token);
    child.Poll();
  }
  co_return child.Result();
}

std::optional<ProgramResult> RunHere(const std::string& name, const std::vector<std::string>& arguments,
                                     std::stop_token stop) {
  Child child(name, arguments);
  if (!child.IsRunning()) return std::nullopt;
  while (child.IsRunning() && !stop.stop_requested()) {
    child.AwaitOutput(kPollMilliseconds);
    child.Poll();
  }
  child.Interrupt();
  return child.Result();
}

}  // namespace dotloom::Programs
