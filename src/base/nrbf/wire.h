// The numbers of the MS-NRBF format that only its parser and its writer need.
#pragma once

#include <cstdint>

namespace dotloom::Nrbf {

enum class RecordType : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
};

enum class ArrayShape : uint8_t { Single, Jagged };

inline constexpr int32_t kMajorVersion = 1, kMinorVersion = 0;
inline constexpr int32_t kNoHeaders = -1;

// A string's length comes seven bits to a byte, lowest first; the top bit says that more follow.
inline constexpr int kLengthBits = 7;
inline constexpr uint8_t kMoreLength = 0x80;
inline constexpr int kMaxLengthBytes = 5;

}  // namespace dotloom::Nrbf
