// Writes integers into a caller's buffer, least significant byte first.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>

namespace dotloom::BitConverterNonAlloc {

static_assert(std::endian::native == std::endian::little, "Values are copied in memory order");

// Copies the value's bytes in memory order. Writes nothing and throws std::invalid_argument when they do not fit.
inline void GetBytesGeneric(const void* value, int valueSize, std::span<uint8_t> output, int offset) {
  if (offset < 0 || valueSize < 0 || static_cast<size_t>(offset) > output.size() ||
      output.size() - offset < static_cast<size_t>(valueSize)) {
    throw std::invalid_argument("Array is too small");
  }
  std::memcpy(output.data() + offset, value, valueSize);
}

// A bool is one byte, 1 or 0.
void GetBytes(std::integral auto value, std::span<uint8_t> output, int offset) {
  GetBytesGeneric(&value, sizeof value, output, offset);
}

}  // namespace dotloom::BitConverterNonAlloc
