/*
 * Checks the command line, runs one bake and turns its result into an exit status, with errors
 * going to stderr. A run that makes and removes nothing prints nothing.
 */
#include <fmt/format.h>

#include <cstdlib>

#include "bake/bake.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    fmt::print(stderr,
               "Usage: dotloom-bake SOURCE OUTPUT\n"
               "Turns SOURCE/assets and SOURCE/content into OUTPUT/data and OUTPUT/content.\n");
    return EXIT_FAILURE;
  }
  try {
    // Whole days in UTC, whatever the local time zone.
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    const auto report = dotloom::bake::RunBake(argv[1], argv[2], today);
    if (report.made + report.removed > 0) {
      fmt::print("Baked {} files, kept {}, removed {}.\n", report.made, report.kept, report.removed);
    }
    return EXIT_SUCCESS;
  } catch (const std::exception& error) {
    fmt::print(stderr, "dotloom-bake: {}\n", error.what());
    return EXIT_FAILURE;
  }
}
