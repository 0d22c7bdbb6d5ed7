/*
 * Takes every entry through Write, which filters its texts, prints it to standard error if its
 * level is high enough, and hands it to the hooks whose owners are alive. One process-wide state
 * holds hooks and settings under one mutex, so entries from several threads follow one another. An
 * entry logged while a hook runs is still printed but goes no further.
 */
#include "base/log.h"

#include <array>
#include <cstdio>
#include <mutex>
#include <vector>

#include "base/strings.h"
#include "base/type_name.h"

namespace dotloom {
namespace {

struct Hook {
  Owner owner;
  std::function<void(const LogEntry&)> callback;
};

struct LogState {
  // Recursive, because a hook that logs or adds a hook locks it again on the same thread.
  std::recursive_mutex mutex;
  std::vector<Hook> hooks;
  LogLevel consoleLevel = LogLevel::Warning;
  bool inHook = false;
  // Atomic, since Log::Exception raises it and ExceptionCount reads it without the lock.
  std::atomic<int> exceptionCount = 0;
};

LogState& State() {
  static auto* const state = new LogState;  // Never freed: static destructors may still log.
  return *state;
}

void Print(const LogEntry& entry) {
  // Indexed by the level's number, so the order must follow LogLevel.
  static constexpr std::array kLabels{"info", "warning", "error", "exception"};
  const std::string where = entry.context.empty() ? "" : " (in " + entry.context + ")";
  std::fprintf(stderr, "%s: %s%s\n", kLabels[static_cast<size_t>(entry.level)], entry.message.c_str(), where.c_str());
}

// Messages carry text from outside (ids, addresses, server errors): written as they came, a newline in one would forge
// a line of its own, an escape sequence would steer the terminal, and an address would give away its password.
std::string Clean(std::string_view text) { return WithoutCredentials(EscapeControls(text)); }

void Write(LogEntry entry) {
  entry.message = Clean(entry.message);
  entry.context = Clean(entry.context);
  LogState& state = State();
  const std::lock_guard lock(state.mutex);
  if (entry.level >= state.consoleLevel) Print(entry);
  // Ends the recursion. If a hook throws, Guard calls Log::Exception, which comes back here with
  // inHook set: the error is printed, but does not reach the same hook again.
  if (state.inHook) return;
  state.inHook = true;
  std::erase_if(state.hooks, [](const Hook& hook) { return !hook.owner.IsAlive(); });
  // Walks a copy, because a hook may call AddHook, and growing the vector would invalidate the
  // loop's iterators.
  for (const Hook& hook : std::vector(state.hooks)) Guard([&] { hook.callback(entry); }, "a log hook");
  state.inHook = false;
}

}  // namespace

void Log::Info(std::string message) { Write({LogLevel::Info, std::move(message)}); }
void Log::Warning(std::string message) { Write({LogLevel::Warning, std::move(message)}); }
void Log::Error(std::string message) { Write({LogLevel::Error, std::move(message)}); }

void Log::Exception(const std::exception_ptr& error, std::string_view context) {
  ++State().exceptionCount;
  Write({LogLevel::Exception, DescribeException(error), Demangle(context)});
}

void Log::AddHook(Owner owner, std::function<void(const LogEntry&)> hook) {
  const std::lock_guard lock(State().mutex);
  State().hooks.push_back({std::move(owner), std::move(hook)});
}

void Log::SetConsoleLevel(LogLevel level) {
  const std::lock_guard lock(State().mutex);
  State().consoleLevel = level;
}

int Log::ExceptionCount() { return State().exceptionCount; }

std::string DescribeException(const std::exception_ptr& error) {
  try {
    // Rethrowing is the only way to look inside an exception_ptr. A null one must not be rethrown,
    // so it falls through to the empty text.
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& thrown) {
    return TypeName(typeid(thrown)) + ": " + thrown.what();
  } catch (...) {
    return "An exception of unknown type";
  }
  return {};
}

}  // namespace dotloom
