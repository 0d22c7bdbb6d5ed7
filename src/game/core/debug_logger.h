// Two logging calls that the shipped game leaves silent.
#pragma once

#include <exception>
#include <string_view>

namespace dotloom::DebugLogger {

inline void LogException(const std::exception&) {}
inline void WriteCustomLog(std::string_view) {}

}  // namespace dotloom::DebugLogger
