// Makes a player's data folder holding made-up works, for the window benchmarks' launches.
//   bench_works FOLDER COUNT
// The data goes to FOLDER/data and the cloud slots to FOLDER/cloud, as --data-dir and --cloud-dir then name them.
#include <fmt/format.h>

#include <cstdlib>

#include "made_up_works.h"

int main(int argc, char** argv) {
  if (argc != 3 || std::atoi(argv[2]) <= 0) {
    fmt::print(stderr, "Usage: bench_works FOLDER COUNT\n");
    return EXIT_FAILURE;
  }
  try {
    std::filesystem::remove_all(argv[1]);
    dotloom::Driver game(dotloom::bench::GameOn(argv[1]));
    game.Run("until scene MenuScene\nuntil shown tab_library\n");
    dotloom::bench::AddMadeUpWorks(std::atoi(argv[2]));
    return EXIT_SUCCESS;
  } catch (const std::exception& error) {
    fmt::print(stderr, "bench_works: {}\n", error.what());
    return EXIT_FAILURE;
  }
}
