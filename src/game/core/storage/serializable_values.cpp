/*
 * Converts a colour to bytes and lists the named members of each value type for the saved format.
 * The quoted names belong to that format, so renaming a C++ field must leave them alone.
 */
#include "game/core/storage/serializable_values.h"

#include <stdexcept>
#include <utility>

#include "base/nrbf/nrbf.h"

namespace dotloom {

SerializableColor SerializableColor::From(Color color) {
  const auto toByte = [](float channel) {
    const int rounded = RoundToInt(channel * UINT8_MAX);
    // The range is checked after rounding: 1.001 gives 255.255, which rounds to 255 and passes,
    // while 1.2 gives 306 and throws.
    if (!std::in_range<uint8_t>(rounded)) throw std::overflow_error("A colour channel does not fit a byte");
    return static_cast<uint8_t>(rounded);
  };
  // Alpha is dropped here, and its range is not checked.
  return {toByte(color.r), toByte(color.g), toByte(color.b)};
}

void SerializableVector2::Describe(Nrbf::Members& members) { members.Properties("X", x, "Y", y); }

void SerializableVector3::Describe(Nrbf::Members& members) { members.Properties("X", x, "Y", y, "Z", z); }

void SerializableQuaternion::Describe(Nrbf::Members& members) { members.Properties("X", x, "Y", y, "Z", z, "W", w); }

void SerializableColor::Describe(Nrbf::Members& members) { members.Properties("R", r, "G", g, "B", b); }

void SerializableRect::Describe(Nrbf::Members& members) {
  members.Properties("X", x, "Y", y, "Width", width, "Height", height);
}

}  // namespace dotloom
