/*
 * Reads a model record out of JSON strictly and lists its members for the record codec. The
 * constructor fetches each member through Member, which separates missing (an error) from null
 * (the field keeps its default), then passes the value to a helper that checks its kind. Refusals
 * leave as JsonError from the constructor, so no half-read record reaches a caller.
 */
#include "game/voxel/custom_vox.h"

#include <nlohmann/json.hpp>

#include "base/strings.h"

namespace dotloom {
namespace {

// Being noreturn, it lets the helpers below end on a refusal without a value to return.
[[noreturn]] void Refuse(std::string_view key, std::string_view expected) {
  throw JsonError("The model's \"" + std::string(key) + "\" is not " + std::string(expected));
}

// Every member must be there, though it may be null.
const Json* Member(const Json& data, const std::string& key) {
  if (!data.is_object()) throw JsonError("A model's data is not an object");
  const auto found = data.find(key);
  if (found == data.end()) throw JsonError("A model lacks \"" + key + "\"");
  return found->is_null() ? nullptr : &*found;
}

// A number written without a decimal point.
int64_t Whole(const Json& value, std::string_view key) {
  // The library's integer test also accepts unsigned values, and one above INT64_MAX would turn
  // negative in the conversion, so it is refused.
  if (value.is_number_integer() && (value.is_number_unsigned() ? value.get<uint64_t>() <= INT64_MAX : true)) {
    return value.get<int64_t>();
  }
  Refuse(key, "a whole number");
}

// A number written with one.
double Decimal(const Json& value, std::string_view key) {
  // The kind as written decides, not the value: 5.0 passes and 5 is refused.
  if (!value.is_number_float()) Refuse(key, "a number with a decimal point");
  return value.get<double>();
}

// Position axes are read as whole numbers and rotation axes as decimals; `whole` picks which, so a
// position of 1.0 is refused.
float Axis(const Json& object, const char* axis, std::string_view key, bool whole) {
  if (!object.is_object() || !object.contains(axis)) Refuse(key, "a vector");
  // Indexing a const object by an absent key is undefined in this library, so the check for the
  // axis has to come first.
  const Json& value = object[axis];
  return whole ? static_cast<float>(Whole(value, key)) : static_cast<float>(Decimal(value, key));
}

int32_t Int32(std::string_view text, std::string_view key) {
  const auto number = ParseNumber<int32_t>(text);
  if (!number) Refuse(key, "a table of decimal counts");
  return *number;
}

}  // namespace

CustomVox::CustomVox(const Json& data) {
  if (data.is_null()) return;
  // The key names are members with initialisers, so they already hold their values when this body
  // runs.
  if (const Json* position = Member(data, JSONCustomVoxPositionKey)) {
    const auto& key = JSONCustomVoxPositionKey;
    Position = SerializableVector3{Axis(*position, "x", key, true), Axis(*position, "y", key, true),
                                   Axis(*position, "z", key, true)};
  }
  if (const Json* rotation = Member(data, JSONCustomVoxRotationKey)) {
    const auto& key = JSONCustomVoxRotationKey;
    Rotation = SerializableQuaternion{Axis(*rotation, "x", key, false), Axis(*rotation, "y", key, false),
                                      Axis(*rotation, "z", key, false), Axis(*rotation, "w", key, false)};
  }
  if (const Json* count = Member(data, JSONCustomVoxCountVisibleKey)) {
    MaxVisibleCount = Whole(*count, JSONCustomVoxCountVisibleKey);
  }
  if (const Json* bytes = Member(data, JSONCustomVoxOrigrnalKey)) {
    if (!bytes->is_array()) Refuse(JSONCustomVoxOrigrnalKey, "an array");
    // Created before the loop, so an empty array gives a present but empty file, unlike null,
    // which gives none.
    vox.emplace();
    vox->reserve(bytes->size());
    // Only the low eight bits of each element count, so 256 is 0 and -1 is 255.
    for (const Json& element : *bytes) vox->push_back(static_cast<uint8_t>(Whole(element, JSONCustomVoxOrigrnalKey)));
  }
  if (const Json* counts = Member(data, JSONCustomVoxColorCountKey)) {
    const auto& key = JSONCustomVoxColorCountKey;
    if (!counts->is_object()) Refuse(key, "an object");
    colorCount.emplace();
    for (const auto& [number, count] : counts->items()) {
      // Both sides are text: "3": "12" means twelve cubes of colour 3, while a bare 12 is refused.
      if (!count.is_string()) Refuse(key, "a table of counts written as text");
      (*colorCount)[Int32(number, key)] = Int32(count.get_ref<const std::string&>(), key);
    }
  }
  if (const Json* size = Member(data, JSONCustomVoxCamSizeKey)) {
    CamSize = static_cast<float>(Decimal(*size, JSONCustomVoxCamSizeKey));
  }
}

// Creates an empty table on first use, so asking alone changes the record from having no counts to
// having an empty set. The reference points into the record, and writes through it change the
// record itself.
CustomVox::ColorCounts& CustomVox::ColorsCount() {
  if (!colorCount) colorCount.emplace();
  return *colorCount;
}

// The six key strings are listed beside the data, so they are part of the record too.
void CustomVox::Describe(Nrbf::Members& members) {
  members.Field("vox", vox);
  members.Field("colorCount", colorCount);
  members.Field("MaxVisibleCount", MaxVisibleCount);
  members.Field("JSONCustomVoxPositionKey", JSONCustomVoxPositionKey);
  members.Field("JSONCustomVoxRotationKey", JSONCustomVoxRotationKey);
  members.Field("JSONCustomVoxCountVisibleKey", JSONCustomVoxCountVisibleKey);
  members.Field("JSONCustomVoxColorCountKey", JSONCustomVoxColorCountKey);
  members.Field("JSONCustomVoxOrigrnalKey", JSONCustomVoxOrigrnalKey);
  members.Field("JSONCustomVoxCamSizeKey", JSONCustomVoxCamSizeKey);
  members.Property("Position", Position);
  members.Property("Rotation", Rotation);
  members.Property("CamSize", CamSize);
}

}  // namespace dotloom
