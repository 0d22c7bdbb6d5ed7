#include "base/random.h"

#include <cmath>
#include <limits>
#include <mutex>
#include <optional>
#include <random>

namespace dotloom::Random {
namespace {

std::mutex g_mutex;
std::function<uint64_t()> g_source;
std::optional<uint64_t> g_seed;
uint32_t g_streamsMade = 0;  // Since the last seed, so that two streams of one name draw apart too.

std::mt19937_64& Generator() {
  static std::mt19937_64 generator = [] {
    std::random_device entropy;
    std::seed_seq seed{entropy(), entropy(), entropy(), entropy()};
    return std::mt19937_64(seed);
  }();
  return generator;
}

int RangeOf(uint64_t bits, int from, int to) {
  const int64_t width = int64_t{to} - from;
  const auto steps = static_cast<int64_t>(static_cast<unsigned __int128>(bits) * std::abs(width) >> 64);
  return static_cast<int>(width < 0 ? from - steps : from + steps);
}

// FNV-1a, the same on every machine.
uint64_t HashOf(std::string_view name) {
  uint64_t hash = 14695981039346656037u;
  for (const char c : name) hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211u;
  return hash;
}

std::mt19937_64 StreamGenerator(std::string_view name) {
  std::optional<uint64_t> seed;
  uint32_t made = 0;
  {
    const std::scoped_lock lock(g_mutex);
    seed = g_seed;
    made = g_streamsMade++;
  }
  if (!seed) {
    std::random_device entropy;
    std::seed_seq sequence{entropy(), entropy(), entropy(), entropy()};
    return std::mt19937_64(sequence);
  }
  const uint64_t nameHash = HashOf(name);
  std::seed_seq sequence{static_cast<uint32_t>(*seed), static_cast<uint32_t>(*seed >> 32),
                         static_cast<uint32_t>(nameHash), static_cast<uint32_t>(nameHash >> 32), made};
  return std::mt19937_64(sequence);
}

}  // namespace

Stream::Stream(std::string_view name) : m_generator(StreamGenerator(name)) {}

int Stream::Range(int from, int to) { return RangeOf(m_generator(), from, to); }

void Seed(uint64_t seed) {
  const std::scoped_lock lock(g_mutex);
  Generator().seed(seed);
  g_seed = seed;
  g_streamsMade = 0;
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

int Range(int from, int to) { return RangeOf(Bits(), from, to); }

float Range(float from, float to) { return std::lerp(from, to, Value()); }

}  // namespace dotloom::Random
