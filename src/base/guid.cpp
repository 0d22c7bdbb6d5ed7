#include "base/guid.h"

#include <array>
#include <random>
#include <string_view>

namespace dotloom {

namespace {

// A generator of one's own per thread, seeded once with 256 bits of the system's entropy. Every work record made on
// loading takes a fresh id, and a draw from the device itself can cost microseconds (a virtual machine's hardware
// seed instruction retries until it has one), so the device is asked only for the seed.
std::mt19937_64& Generator() {
  thread_local std::mt19937_64 generator = [] {
    std::random_device entropy;
    std::array<std::random_device::result_type, 8> seed{};
    for (auto& word : seed) word = entropy();
    std::seed_seq sequence(seed.begin(), seed.end());
    return std::mt19937_64(sequence);
  }();
  return generator;
}

}  // namespace

std::string NewGuid() {
  constexpr std::string_view kDigits = "0123456789abcdef", kVariantDigits = "89ab";
  constexpr int kNibbleBits = 4, kNibblesPerDraw = 16;
  std::array<uint64_t, 2> draws{Generator()(), Generator()()};
  std::string guid = "xxxxxxxx-xxxx-4xxx-vxxx-xxxxxxxxxxxx";
  int nibble = 0;
  for (char& c : guid) {
    if (c != 'x' && c != 'v') continue;
    const uint64_t value = draws[nibble / kNibblesPerDraw] >> (nibble % kNibblesPerDraw * kNibbleBits) & 0xF;
    ++nibble;
    c = c == 'x' ? kDigits[value] : kVariantDigits[value % kVariantDigits.size()];
  }
  return guid;
}

}  // namespace dotloom
