// The driver as a process of its own, fed a script on its standard input, which a test may kill at any moment.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dotloom {

class GameProcess {
 public:
  // Starts dotloom-drive with these arguments, its errors going to a file, and hands it the whole script.
  GameProcess(const std::vector<std::string>& arguments, const std::string& script,
              const std::filesystem::path& errors);
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  // Reads what it prints until it ends or the time is up; then SIGKILL, unless it has ended. Answers its exit status,
  // or none when it was killed.
  std::optional<int> RunFor(std::chrono::milliseconds limit);
  // The complete lines it printed.
  std::vector<std::string> Lines() const;

 private:
  int m_pid = -1;
  int m_output = -1;
  std::string m_printed;
};

}  // namespace dotloom
