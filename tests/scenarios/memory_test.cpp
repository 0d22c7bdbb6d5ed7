// Playing on and on must not make the game grow: round after round of opening a picture, colouring some of it and
// leaving, the resident memory may grow by under 5% once the first rounds have filled the caches. CI plays a short
// run; DOTLOOM_MEMORY_ROUNDS sets a longer one.
#include <fmt/format.h>

#include <cstdlib>
#include <fstream>

#include "game/core/main_manager.h"
#include "scenarios/scenario_fixture.h"

namespace dotloom {
namespace {

constexpr int kWarmRounds = 10;
constexpr int kShortRounds = 30;
constexpr double kMostGrowth = 0.05;
// Pictures of several sizes, one of them glittering, taken in turn so that each round opens another.
constexpr const char* kPictures[] = {"20261220_fox", "20261220_strawberry", "20261220_tropical_fish",
                                     "20261220_unicorn"};

int Rounds() {
  const char* rounds = std::getenv("DOTLOOM_MEMORY_ROUNDS");
  return rounds && *rounds ? std::max(kWarmRounds + 1, std::atoi(rounds)) : kShortRounds;
}

// In kilobytes, as the kernel counts them.
long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmRSS:")) return std::stol(line.substr(line.find_first_of("0123456789")));
  }
  throw std::runtime_error("no VmRSS in /proc/self/status");
}

class MemoryTest : public ScenarioTest {};

TEST_F(MemoryTest, OpeningColouringAndLeavingRoundAfterRoundDoesNotGrow) {
  Driver& game = Start();
  game.Run("until scene MenuScene\nuntil shown tab_library\ndismiss\n");
  const int rounds = Rounds();
  long warm = 0;
  for (int round = 1; round <= rounds; ++round) {
    const char* picture = kPictures[round % std::size(kPictures)];
    // Each visit colours one more percent of the picture, so that no round is idle and none finishes it.
    const int visit = (round - 1) / static_cast<int>(std::size(kPictures)) + 1;
    game.Run(fmt::format("open {}\ndismiss\npaint {}\nback\nuntil scene {}\ndismiss\n", picture, visit,
                         MainManager::kMenuScene));
    if (round == kWarmRounds) warm = ResidentKilobytes();
  }
  const long last = ResidentKilobytes();
  const double growth = static_cast<double>(last - warm) / static_cast<double>(warm);
  RecordProperty("resident_kb_after_warm_rounds", std::to_string(warm));
  RecordProperty("resident_kb_at_end", std::to_string(last));
  fmt::print("{} rounds: {} kB after round {}, {} kB at the end, {:+.2f}%\n", rounds, warm, kWarmRounds, last,
             growth * 100);
  EXPECT_LT(growth, kMostGrowth) << warm << " kB after round " << kWarmRounds << ", " << last << " kB after " << rounds;
  EXPECT_EQ(game.State().value("works_in_progress", 0), std::ssize(kPictures));
}

}  // namespace
}  // namespace dotloom
