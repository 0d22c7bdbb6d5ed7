/*
 * Passes logged failures to the native crash reporter and holds back repeats. The first
 * TernCrashlytics created installs a log hook, which queues errors and exceptions for the main
 * thread. There they are filtered by level and counted by the start of their stack text, and those
 * let through are split into name, reason and frames for the native call. Counts, hook and
 * reporter are file-level state shared by all instances, so they do not end with the component.
 */
#include "game/sdk/tern_crashlytics.h"

#include <fmt/format.h>

#include <regex>

#include "base/strings.h"
#include "engine/scene/fields.h"
#include "game/sdk/tern_native_android.h"

namespace dotloom {

namespace {

std::unique_ptr<ITernExceptionLogger> _Implementation;
int _SpamCount = 2;
// Has no lock: the hook reaches it only through the main-thread queue, and direct callers of
// LogException must keep to that thread too. It gains an entry for each new key and is emptied
// only by ResetForTests.
std::map<size_t, int> _Exceptions;  // Occurrences by stack-trace key.
bool _IsInitialized = false;
// The hook is tied to this object and not to the component, and captures no component pointer.
std::unique_ptr<Object> s_hookOwner;

// Our exceptions carry what was running in place of a native stack: that, or the message when there is nothing else.
std::string StackOf(const LogEntry& entry) { return entry.context.empty() ? entry.message : entry.context; }

}  // namespace

// ---- Reporter

TernExceptionLoggerAndroid::MessageParts TernExceptionLoggerAndroid::GetMessageParts(const std::string& message) {
  // A colon of a scope, as in "std::runtime_error", is part of the name.
  size_t colon = message.find(':');
  // For "std::runtime_error: disk full" the colon at 3 is followed by another, so the search
  // resumes at 5 and stops at 18: name "std::runtime_error", reason "disk full".
  while (colon != std::string::npos && colon + 1 < message.size() && message[colon + 1] == ':') {
    colon = message.find(':', colon + 2);
  }
  if (colon == std::string::npos) return {"Exception", message};
  return {std::string(Trim(message.substr(0, colon))), std::string(Trim(message.substr(colon + 1)))};
}

std::vector<TernExceptionLoggerAndroid::Frame> TernExceptionLoggerAndroid::ParseStackTraceString(
    const std::string& stacktrace) {
  const std::vector<std::string> lines = Split(stacktrace, '\n');
  if (lines.empty()) return {};
  const std::regex withFile(FrameRegexWithFileInfo), withoutFile(FrameRegexWithoutFileInfo);
  // The first line alone chooses the pattern for the whole trace, and must match it exactly once.
  const auto matchesOnce = [&](const std::regex& pattern) {
    return std::distance(std::sregex_iterator(lines[0].begin(), lines[0].end(), pattern), std::sregex_iterator()) == 1;
  };
  const bool hasFileInfo = matchesOnce(withFile);
  // A trace that does not open with a frame gives no frames, even if later lines would match.
  if (!hasFileInfo && !matchesOnce(withoutFile)) return {};
  const std::regex& pattern = hasFileInfo ? withFile : withoutFile;

  std::vector<Frame> frames;
  for (const std::string& line : lines) {
    std::smatch match;
    if (!std::regex_search(line, match, pattern) || !match[1].matched || !match[2].matched) continue;
    // Defaults for a line without file information: "Game.Board.Load (int x)" gives class
    // "Game.Board", method "Load", the class again as file, and line "0".
    Frame frame{match[1].str(), match[2].str(), match[1].str(), "0"};
    if (hasFileInfo && match[3].matched) frame.file = match[3].str();
    if (hasFileInfo && match[4].matched) frame.line = match[4].str();
    if (frame.file == kMissingFileName) frame.file = frame.className;
    frames.push_back(std::move(frame));
  }
  return frames;
}

void TernExceptionLoggerAndroid::RecordCustomException(const std::string& name, const std::string& reason,
                                                       const std::string& stack) {
  std::vector<std::string> elements;
  for (const Frame& frame : ParseStackTraceString(stack)) {
    // "Game.Board.Load (int x) (at src/board.cpp:42)" becomes "Game.Board.Load(board.cpp:42)"; the
    // pattern drops the directories.
    elements.push_back(fmt::format("{}.{}({}:{})", frame.className, frame.method, frame.file, frame.line));
  }
  // The raw stack goes into the text as well, so lines that did not parse as frames still reach
  // the report.
  TernNativeAndroid::CallStatic(AndroidModule::Crashlytics, "LogOrrinException", false,
                                fmt::format("{} : {}. {}", name, reason, stack), elements);
}

void TernExceptionLoggerAndroid::LogException(const std::string& message, const std::string& stacktrace) {
  const MessageParts parts = GetMessageParts(message);
  RecordCustomException(parts.name, parts.reason, stacktrace);
}

// ---- De-duplication

ITernExceptionLogger& TernCrashlytics::Implementation() {
  if (!_Implementation) _Implementation = std::make_unique<TernExceptionLoggerAndroid>();
  return *_Implementation;
}

void TernCrashlytics::LogException(const std::string& message, const std::string& stacktrace) {
  // Only the first 100 characters count, and the message does not: different messages with the
  // same stack start share one count.
  const size_t key = std::hash<std::string_view>()(std::string_view(stacktrace).substr(0, kKeyLength));
  const int count = ++_Exceptions[key];
  // With a _SpamCount of 2 the first occurrence goes out as it is, the second with the tag, and
  // later ones not at all. A value of 1 or less means no tagged report, as this branch takes the
  // first occurrence.
  if (count == 1) {
    Implementation().LogException(message, stacktrace);
  } else if (count == _SpamCount) {
    Implementation().LogException(_SpamTag + message, stacktrace);
  }
}

void TernCrashlytics::LogExceptions(const std::string& message, const std::string& stacktrace, LogLevel type) {
  if (type == LogLevel::Exception) LogException(message, stacktrace);
}

void TernCrashlytics::LogErrorsAndExceptions(const std::string& message, const std::string& stacktrace, LogLevel type) {
  if (type == LogLevel::Exception || type == LogLevel::Error) LogException(message, stacktrace);
}

void TernCrashlytics::Describe(Fields& fields) {
  Component::Describe(fields);
  fields("spamCount", _spamCount)("errorAsNonFatal", _errorAsNonFatal);
}

void TernCrashlytics::OnCreate() {
  // Later components change nothing: the settings of the first one hold from then on.
  if (_IsInitialized) return;
  _SpamCount = _spamCount;
  const auto forward = _errorAsNonFatal ? &TernCrashlytics::LogErrorsAndExceptions : &TernCrashlytics::LogExceptions;
  s_hookOwner = std::make_unique<Object>();
  Log::AddHook(Owner(s_hookOwner.get()), [forward](const LogEntry& entry) {
    // Keeps ordinary entries off the queue. Errors pass even without errorAsNonFatal, and
    // LogExceptions then drops them.
    if (entry.level != LogLevel::Exception && entry.level != LogLevel::Error) return;
    // Entries come from any thread, and the native side is reached from the frame.
    OrrinMainThreadDispatcher::EnqueueStatic([forward, entry] {
      // A report that cannot go, as where there is no native side, is not worth another.
      try {
        forward(entry.message, StackOf(entry), entry.level);
      } catch (const std::exception&) {
      }
    });
  });
  _IsInitialized = true;
}

void TernCrashlytics::ResetForTests() {
  _Exceptions.clear();
  _SpamCount = 2;
  _IsInitialized = false;
  _Implementation.reset();
  s_hookOwner.reset();
}

DOTLOOM_COMPONENT(TernCrashlytics)

}  // namespace dotloom
