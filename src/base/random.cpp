#include "base/random.h"

#include <cmath>
#include <limits>
#include <mutex>
#include <random>

namespace dotloom::Random {
namespace {

std::mutex g_mutex;
std::function<uint64_t()> g_source;

std::mt19937_64& Generator() {
  static std::mt19937_64 generator = [] {
    std::random_device entropy;
    std::seed_seq seed{entropy(), entropy(), entropy(), entropy()};
    return std::mt19937_64(seed);
  }();
  return generator;
}

}  // namespace

void Seed(uint64_t seed) {
  const std::scoped_lock lock(g_mutex);
  Generator().seed(seed);
}

void SetSource(std::function<uint64_t()> nextBits) {
  const std::scoped_lock lock(g_mutex);
  g_source = std::move(nextBits);
}

uint64_t Bits() {
  const std::scoped_lock lock(g_mutex);
  return g_source ? g_source() : Generator()();
}

float Value() {
  constexpr int kBits = std::numeric_limits<float>::digits;
  return std::ldexp(static_cast<float>(Bits() >> (64 - kBits)), -kBits);
}

int Range(int from, int to) {
  const int64_t width = int64_t{to} - from;
  const auto steps = static_cast<int64_t>(static_cast<unsigned __int128>(Bits()) * std::abs(width) >> 64);
  return static_cast<int>(width < 0 ? from - steps : from + steps);
}

float Range(float from, float to) { return std::lerp(from, to, Value()); }

}  // namespace dotloom::Random
