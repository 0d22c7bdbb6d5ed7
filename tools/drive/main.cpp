/*
 * The command-line program: it reads options, starts a Driver and feeds it standard input one line
 * at a time. The first failing line ends the run with a message on standard error and a failing
 * exit code, so standard output carries what the commands print.
 */
#include <CLI/CLI.hpp>
#include <iostream>

#include "drive/commands.h"
#include "drive/driver.h"
#include "engine/platform/stop_signals.h"

namespace dotloom {
namespace {

void AddDriveOptions(CLI::App& parser, DriveOptions& options) {
  const auto setNow = [&](const std::string& text) {
    if (!options.SetNow(text)) throw DriveError("--now: '{}' is not a time such as 2030-01-31T09:00:00Z", text);
  };
  parser
      .add_option_function<std::string>(
          "--now", setNow,
          "When the clock starts; an offset such as +02:00 sets\nthe time zone (default: the real time, in UTC)")
      ->type_name("ISO-TIME");
  parser.add_option("--seed", options.seed, "Makes the game's chance and the monkey repeatable")->type_name("N");
  parser.add_flag("--real-time", options.realTime, "Run at 60 frames a second, not as fast as possible");
  parser.add_option("--scene", options.scene, "Begin with this scene")->type_name("NAME");
  parser.add_option("--shots", options.shots, "The folder that shot saves relative names in")->type_name("DIR");
  // Taken from the live table, so commands that other files added while globals were initialised
  // are listed too.
  parser.footer("Commands, one a line on standard input:\n" + DescribeCommands() +
                "\nWHAT is a node's name or path, or its visible text in double quotes.\n"
                "X and Y are window pixels from the top left. # begins a comment line.");
}

void RunStandardInput(Driver& driver) {
  std::string line;
  for (int number = 1; !StopSignals::Received() && std::getline(std::cin, line); ++number) {
    try {
      // Flushed after each line, so a program at the other end of a pipe can read the answer
      // before it sends its next command.
      if (!(std::cout << driver.Run(line) << std::flush)) throw DriveError("cannot write to standard output");
    } catch (const std::exception& error) {
      // Numbers start at 1 and count blank and comment lines as well.
      throw DriveError("line {}: {}: {}", number, line, error.what());
    }
  }
}

void Drive(std::span<const char* const> arguments) {
  DriveOptions options;
  const std::optional<Options> game =
      ParseOptions({"dotloom-drive", "Plays Dotloom with no display, on a virtual clock.",
                    [&](CLI::App& parser) { AddDriveOptions(parser, options); }},
                   arguments);
  // No options to play with and yet no error: the program ends with success.
  if (!game) return;
  options.game = *game;
  StopSignals::Install();
  {
    // The inner block destroys the driver, and so closes the game, before the exceptions are
    // counted. One that reached a frame has already left as a DriveError.
    Driver driver(options);
    RunStandardInput(driver);
  }
  if (Log::ExceptionCount() > 0) throw DriveError("an exception was thrown while the game closed");
}

}  // namespace
}  // namespace dotloom

int main(int count, const char* arguments[]) {
  try {
    // Leaves out the program's own name.
    dotloom::Drive({arguments + 1, arguments + count});
    return EXIT_SUCCESS;
  } catch (const std::exception& error) {
    fmt::print(stderr, "dotloom-drive: {}\n", error.what());
    return EXIT_FAILURE;
  }
}
