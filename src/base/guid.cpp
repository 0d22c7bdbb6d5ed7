#include "base/guid.h"

#include <array>
#include <random>
#include <string_view>

namespace dotloom {

std::string NewGuid() {
  constexpr std::string_view kDigits = "0123456789abcdef", kVariantDigits = "89ab";
  constexpr int kNibbleBits = 4, kNibblesPerDraw = 8;
  // A device of one's own per thread, and 32 bits a draw: every work record made on loading takes a fresh id.
  thread_local std::random_device entropy;
  std::array<uint32_t, 4> draws{};
  for (uint32_t& draw : draws) draw = entropy();
  std::string guid = "xxxxxxxx-xxxx-4xxx-vxxx-xxxxxxxxxxxx";
  int nibble = 0;
  for (char& c : guid) {
    if (c != 'x' && c != 'v') continue;
    const uint32_t value = draws[nibble / kNibblesPerDraw] >> (nibble % kNibblesPerDraw * kNibbleBits) & 0xF;
    ++nibble;
    c = c == 'x' ? kDigits[value] : kVariantDigits[value % kVariantDigits.size()];
  }
  return guid;
}

}  // namespace dotloom
