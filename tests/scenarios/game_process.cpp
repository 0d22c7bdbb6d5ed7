/*
 * Runs the driver as a child process, with its script as standard input, its output in a pipe and
 * its errors in a file. The constructor starts it, RunFor reads the pipe until it ends or time is
 * up and then reaps the child, and Lines splits what was read. Call RunFor once per object, since
 * it gives up the process id.
 */
#include "scenarios/game_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

#include "base/files.h"
#include "engine/assets/embedded_files.h"

extern char** environ;

namespace dotloom {
namespace {

constexpr size_t kReadChunk = 4096;
constexpr mode_t kFileMode = 0644;
constexpr int kDrainMilliseconds = 5000;

// Ours, without a display: the driver needs none.
std::vector<std::string> Environment() {
  std::vector<std::string> variables;
  for (char** variable = environ; *variable; ++variable) {
    const std::string_view text = *variable;
    if (!text.starts_with("DISPLAY=") && !text.starts_with("WAYLAND_DISPLAY=")) variables.emplace_back(text);
  }
  return variables;
}

// The null at the end is how posix_spawn finds the end of the array. The pointers hold only while
// texts lives on unchanged.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

GameProcess::GameProcess(const std::vector<std::string>& arguments, const std::string& script,
                         const std::filesystem::path& errors) {
  // The script lies beside the errors file, so processes that run at once need folders of their
  // own.
  const std::filesystem::path input = errors.parent_path() / "script.txt";
  WriteFileAtomically(input, script);
  int output[2];
  // Close-on-exec keeps both ends out of other children; the dup2 below clears it on this child's
  // copy.
  if (::pipe2(output, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, kFileMode);

  // DOTLOOM_DRIVE may name a copy, so that a long run goes on while the driver is rebuilt.
  const char* copy = std::getenv("DOTLOOM_DRIVE");
  const std::string program = copy ? copy : (EmbeddedFiles::Root().parent_path() / "dotloom-drive").string();
  std::vector<std::string> words = {program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<std::string> environment = Environment();
  // The error number is the return value, not errno.
  const int failed =
      posix_spawn(&m_pid, program.c_str(), &actions, nullptr, Pointers(words).data(), Pointers(environment).data());
  // Our own write end has to go too: while it is open, the pipe never reports its end.
  posix_spawn_file_actions_destroy(&actions);
  ::close(output[1]);
  m_output = output[0];
  if (failed != 0) {
    m_pid = -1;
    throw std::runtime_error(std::string("cannot start the driver: ") + std::strerror(failed));
  }
}

GameProcess::~GameProcess() {
  if (m_pid > 0) {
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
  }
  if (m_output >= 0) ::close(m_output);
}

std::optional<int> GameProcess::RunFor(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  char chunk[kReadChunk];
  bool ended = false;
  bool killed = false;
  while (!ended) {
    // Worked out afresh each time round, so that steady output cannot stretch the limit.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd wanted{.fd = m_output, .events = POLLIN};
    if (::poll(&wanted, 1, static_cast<int>(left.count())) <= 0) continue;
    const ssize_t got = ::read(m_output, chunk, sizeof chunk);
    if (got > 0) m_printed.append(chunk, got);
    ended = got == 0;
  }
  if (!ended) killed = ::kill(m_pid, SIGKILL) == 0;
  // Whatever it printed before it died is still in the pipe. A program it started may hold the pipe open.
  for (pollfd wanted{.fd = m_output, .events = POLLIN}; !ended && ::poll(&wanted, 1, kDrainMilliseconds) > 0;) {
    const ssize_t got = ::read(m_output, chunk, sizeof chunk);
    if (got > 0) m_printed.append(chunk, got);
    // An error ends this loop as well, unlike the one above, which has a deadline to stop it.
    ended = got <= 0;
  }
  int status = 0;
  ::waitpid(m_pid, &status, 0);
  // Keeps the destructor from signalling an id that the system may have given to another process.
  m_pid = -1;
  // A child that exited just before the kill can still be signalled until it is reaped, so its
  // status has to agree. Otherwise exit code 3 gives 3, and death by signal 11 gives -11.
  if (killed && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return std::nullopt;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// Empty lines are kept: "a\n\nb" gives "a" and "", without the "b".
std::vector<std::string> GameProcess::Lines() const {
  std::vector<std::string> lines;
  // What follows the last line end was cut short.
  for (size_t start = 0, end; (end = m_printed.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(m_printed.substr(start, end - start));
  }
  return lines;
}

}  // namespace dotloom
