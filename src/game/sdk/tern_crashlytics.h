// Sends the game's unhandled exceptions, and with `errorAsNonFatal` its logged errors too, to the native crash
// reporter as non-fatal reports: once per kind of failure, and once more marked as a repeat.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/log.h"
#include "engine/scene/component.h"

namespace dotloom {

class ITernExceptionLogger {
 public:
  virtual ~ITernExceptionLogger() = default;
  virtual void LogException(const std::string& message, const std::string& stacktrace) = 0;
};

// Turns a report into the native side's exception: a name, a reason and parsed frames.
class TernExceptionLoggerAndroid : public ITernExceptionLogger {
 public:
  // The groups are, in order: class, method, and with file information file and line.
  static constexpr char FrameArgsRegex[] = R"(\s?\(.*\))";
  static constexpr char FrameRegexWithoutFileInfo[] = R"(([^\s]+)\.([^\s\.]+)\s?\(.*\))";
  static constexpr char FrameRegexWithFileInfo[] = R"(([^\s]+)\.([^\s\.]+)\s?\(.*\) .*[/|\\](.+):(\d+))";
  static constexpr char kMissingFileName[] = "<filename unknown>";

  struct Frame {
    std::string className, method, file, line;
    bool operator==(const Frame&) const = default;
  };
  struct MessageParts {
    std::string name, reason;
  };

  void LogException(const std::string& message, const std::string& stacktrace) override;

  static MessageParts GetMessageParts(const std::string& message);
  static std::vector<Frame> ParseStackTraceString(const std::string& stacktrace);
  static void RecordCustomException(const std::string& name, const std::string& reason, const std::string& stack);
};

class TernCrashlytics : public Component {
 public:
  static constexpr char _SpamTag[] = "[spam] ";
  static constexpr size_t kKeyLength = 100;

  static ITernExceptionLogger& Implementation();

  // The de-duplication, then the reporter.
  static void LogException(const std::string& message, const std::string& stacktrace);
  static void LogExceptions(const std::string& message, const std::string& stacktrace, LogLevel type);
  static void LogErrorsAndExceptions(const std::string& message, const std::string& stacktrace, LogLevel type);
  // Forgets the counts and the hook, as a new process would.
  static void ResetForTests();

  // spamCount, errorAsNonFatal
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;

 private:
  int _spamCount = 2;
  bool _errorAsNonFatal = false;
};

}  // namespace dotloom
