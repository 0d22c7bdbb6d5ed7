// Why a command could not be carried out, in one line.
#pragma once

#include <fmt/format.h>

#include <stdexcept>

namespace dotloom {

class DriveError : public std::runtime_error {
 public:
  template <class... Args>
  explicit DriveError(fmt::format_string<Args...> format, Args&&... args)
      : std::runtime_error(fmt::format(format, std::forward<Args>(args)...)) {}
};

}  // namespace dotloom
