// The one log that every layer writes to, and the guard that keeps an exception from travelling further.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "base/object.h"

namespace dotloom {

enum class LogLevel { Info, Warning, Error, Exception };

struct LogEntry {
  LogLevel level = LogLevel::Info;
  std::string message;
  std::string context;  // For an exception: what was running when it was thrown.
};

// Safe on any thread. Hooks run on the thread that logs, one entry at a time; what a hook logs reaches no hook.
namespace Log {

void Info(std::string message);
void Warning(std::string message);
void Error(std::string message);
// An exception that nothing handled. Code that catches one and carries on logs an Error instead.
void Exception(const std::exception_ptr& error, std::string_view context = {});

void AddHook(Owner owner, std::function<void(const LogEntry&)> hook);
// Entries of this level and above also go to standard error. Warning at first.
void SetConsoleLevel(LogLevel level);
// How many unhandled exceptions have been logged.
int ExceptionCount();

}  // namespace Log

// "Type: what" of an exception.
std::string DescribeException(const std::exception_ptr& error);

// Runs a callback; an exception ends it and goes to the log. Answers whether it ran to its end.
template <class F>
bool Guard(F&& callback, std::string_view context = {}) {
  try {
    std::forward<F>(callback)();
    return true;
  } catch (...) {
    Log::Exception(std::current_exception(), context);
    return false;
  }
}

}  // namespace dotloom
