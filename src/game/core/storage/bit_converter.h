// Writes integers into a caller's buffer, least significant byte first.
#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <stdexcept>

namespace dotloom::BitConverterNonAlloc {

// Writes nothing and throws std::invalid_argument when the value does not fit at the offset.
void GetBytes(std::integral auto value, std::span<uint8_t> output, size_t offset) {
  if (offset > output.size() || output.size() - offset < sizeof value)
    throw std::invalid_argument("Array is too small");
  for (size_t i = 0; i < sizeof value; ++i)
    output[offset + i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> 8 * i);
}

}  // namespace dotloom::BitConverterNonAlloc
