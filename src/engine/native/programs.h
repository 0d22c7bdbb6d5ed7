// Starts the desktop's other programs, any of which may be missing. Arguments reach them as they are, through no
// shell; the caller sees to it that text from outside cannot pass for an option.
#pragma once

#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "base/event.h"
#include "engine/tasks/waits.h"

namespace dotloom {

struct ProgramResult {
  int exitCode = 0;    // After a signal, 128 and its number.
  std::string output;  // The first megabyte of its standard output.
};

namespace Programs {

// Whether a program of this name is on the PATH.
bool IsInstalled(const std::string& name);

// Starts a program that may outlive the game, and answers whether it started. Bind the callback to its owner.
bool Launch(const std::string& name, const std::vector<std::string>& arguments, Action<int> onExit = {});

// Waits for a program, which is killed if the wait ends first. Nothing when it could not be started.
Task<std::optional<ProgramResult>> Run(std::string name, std::vector<std::string> arguments,
                                       CancellationToken token = {});

// The same on any thread, blocking it: for those who must not wait on frames, which stop while the window is minimised.
// A stop request interrupts the program (SIGINT), kills it if it has not ended half a second later, and answers what
// it gave so far.
std::optional<ProgramResult> RunHere(const std::string& name, const std::vector<std::string>& arguments,
                                     std::stop_token stop = {});

}  // namespace Programs

}  // namespace dotloom
