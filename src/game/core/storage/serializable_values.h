// Vectors, rotations, colours and rectangles as saved files hold them.
#pragma once

#include <string_view>

#include "base/color.h"
#include "base/math.h"

namespace dotloom {

namespace Nrbf {
// Declared only, as Describe takes it by reference; users of these values need not include the
// format's header.
class Members;
}

struct SerializableVector2 {
  static constexpr std::string_view kClassName = "SerializableVector2";
  float x = 0, y = 0;

  void Describe(Nrbf::Members& members);
  // Compares the floats exactly, with no tolerance, so a value that went through arithmetic may
  // differ from its saved copy.
  bool operator==(const SerializableVector2&) const = default;
};

struct SerializableVector3 {
  static constexpr std::string_view kClassName = "SerializableVector3";
  float x = 0, y = 0, z = 0;

  static SerializableVector3 From(Vec3 v) { return {v.x, v.y, v.z}; }
  Vec3 ToVector3() const { return {x, y, z}; }
  void Describe(Nrbf::Members& members);
  bool operator==(const SerializableVector3&) const = default;
};

struct SerializableQuaternion {
  static constexpr std::string_view kClassName = "SerializableQuaternion";
  // The default is all zeros, which is not the identity rotation; that one has w = 1.
  float x = 0, y = 0, z = 0, w = 0;

  static SerializableQuaternion From(Quat q) { return {q.x, q.y, q.z, q.w}; }
  // Quat is built with w first, while this struct keeps w last. Passing the fields in their own
  // order would compile and give another rotation.
  Quat ToQuaternion() const { return {w, x, y, z}; }
  void Describe(Nrbf::Members& members);
  // Compares components, not rotations: q and -q turn a vector alike yet are unequal here.
  bool operator==(const SerializableQuaternion&) const = default;
};

// Holds no alpha, so a translucent colour comes back opaque after a round trip.
struct SerializableColor {
  static constexpr std::string_view kClassName = "SerializableColor";
  uint8_t r = 0, g = 0, b = 0;

  static SerializableColor White() { return From(Color::White()); }
  // Throws std::overflow_error for a channel that does not round to a byte.
  static SerializableColor From(Color color);
  // Goes through Color32, since the channels are bytes from 0 to 255 and Color's run from 0 to 1.
  Color ToOrrinEngineColor() const { return Color32{r, g, b, UINT8_MAX}; }
  void Describe(Nrbf::Members& members);
  bool operator==(const SerializableColor&) const = default;
};

struct SerializableRect {
  static constexpr std::string_view kClassName = "SerializableRect";
  float x = 0, y = 0, width = 0, height = 0;

  // Stores a position and a size, not two corners, in the same order that ToRect passes them back.
  static SerializableRect From(Rect r) { return {r.x, r.y, r.width, r.height}; }
  Rect ToRect() const { return {x, y, width, height}; }
  void Describe(Nrbf::Members& members);
  bool operator==(const SerializableRect&) const = default;
};

}  // namespace dotloom
