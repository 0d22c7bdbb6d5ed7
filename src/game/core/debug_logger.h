// Two log operations that record nothing here.
#pragma once

#include <string>

namespace dotloom::DebugLogger {

inline void LogException(const std::string&) {}
inline void WriteCustomLog(const std::string&) {}

}  // namespace dotloom::DebugLogger
