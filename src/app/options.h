// The command line that the game and its driver share.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>

#include "engine/platform/application.h"
#include "engine/platform/window.h"

namespace CLI {
class App;
}

namespace dotloom {

struct Options {
  ApplicationSettings application;
  WindowOptions window;
  bool offline = false;
};

// What differs from one program to the other.
struct ProgramInfo {
  std::string name;
  std::string description;
  std::function<void(CLI::App&)> addOptions;
};

// The arguments come without the program's name. Defaults are filled in from the environment, and paths made absolute.
// Answers nothing after printing the help or the version; throws std::runtime_error, with one line, for a mistake.
std::optional<Options> ParseOptions(const ProgramInfo& program, std::span<const char* const> arguments);

}  // namespace dotloom
