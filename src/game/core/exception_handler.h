// Keeps a log file of the errors and exceptions of a run, headed by the machine's facts, and writes to support.
#pragma once

#include <string>
#include <string_view>
#include <thread>

#include "base/log.h"
#include "engine/scene/component.h"

namespace dotloom {

class ExceptionHandler : public Component {
 public:
  // A file holds this many writes; the next one starts it anew.
  static constexpr int kWritesPerFile = 50;

  // Made on first use, on a node of its own that outlives every scene.
  static Handle<ExceptionHandler> Instance();

  // Once a run. Listens to the log from then on and writes the header when there is no file.
  void Initialize();
  // Writes the header, but only when the file is missing.
  void GetSystemInfo();
  // Only errors and exceptions are kept.
  void HandleLog(const std::string& message, const std::string& stackTrace, LogLevel kind);
  // Appends one write; the write after the last one that a file holds deletes it first. Throws FileError.
  void SaveLogToFile(std::string_view text);
  std::string LogFilePath() const;

  // A message to support with the log file attached, and one without.
  void SendLogToEmail();
  void SendToEmail();

 protected:
  void OnCreate() override;

 private:
  std::string ver;  // The version's digits, which name the file.
  std::string fullLog;
  bool initialized = false;
  std::thread::id m_mainThread;
};

}  // namespace dotloom
