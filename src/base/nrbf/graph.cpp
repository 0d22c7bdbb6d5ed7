/*
 * Answers questions about primitive types and finds an instance's members by name. One table gives
 * each supported primitive its size and its .NET name; SizeOf and TypeOf both draw on it and throw
 * for a type it lacks. The lookups search the member list of the class and use the position found
 * as the index into the instance's values, so the two lists must run in parallel.
 */
#include "base/nrbf/graph.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>

namespace dotloom::Nrbf {
namespace {

static_assert(std::endian::native == std::endian::little,
              "Numbers are copied to and from messages as they lie in memory");

// The C# compiler stores an automatic property Name in a field called <Name>k__BackingField.
constexpr std::string_view kBackingOpen = "<", kBackingClose = ">k__BackingField";
constexpr std::string_view kOwnerMark = "+";  // Between a base class's name and its private member's.

struct PrimitiveFacts {
  Primitive type;
  size_t size;
  std::string_view name;
};

// A new primitive needs just a row here, since the size table is built from these rows at compile
// time.
constexpr PrimitiveFacts kPrimitives[] = {
    {Primitive::Boolean, 1, "Boolean"},   {Primitive::Byte, 1, "Byte"},     {Primitive::Double, 8, "Double"},
    {Primitive::Int16, 2, "Int16"},       {Primitive::Int32, 4, "Int32"},   {Primitive::Int64, 8, "Int64"},
    {Primitive::SByte, 1, "SByte"},       {Primitive::Single, 4, "Single"}, {Primitive::TimeSpan, 8, "TimeSpan"},
    {Primitive::DateTime, 8, "DateTime"}, {Primitive::UInt16, 2, "UInt16"}, {Primitive::UInt32, 4, "UInt32"},
    {Primitive::UInt64, 8, "UInt64"},
};

const PrimitiveFacts& FactsOf(Primitive type) {
  const auto* facts = std::ranges::find(kPrimitives, type, &PrimitiveFacts::type);
  if (facts == std::end(kPrimitives)) throw Error("Unsupported primitive type");
  return *facts;
}

}  // namespace

// Asked for every number written or read, so by a table and not by a search.
size_t SizeOf(Primitive type) {
  static constexpr auto kSizes = [] {
    // One slot for every value of a byte, so no type can index past the end. Slots without a row
    // stay 0, which no real size is, and so mark an unsupported type.
    std::array<uint8_t, std::numeric_limits<uint8_t>::max() + 1> sizes{};
    for (const PrimitiveFacts& facts : kPrimitives) sizes[static_cast<uint8_t>(facts.type)] = facts.size;
    return sizes;
  }();
  const size_t size = kSizes[static_cast<uint8_t>(type)];
  if (size == 0) throw Error("Unsupported primitive type");
  return size;
}
Type TypeOf(Primitive type) { return {BinaryType::Primitive, type, "System." + std::string(FactsOf(type).name)}; }

const Value* Instance::Find(std::string_view member) const {
  const auto found = std::ranges::find(info->members, member, &ClassInfo::Member::name);
  return found == info->members.end() ? nullptr : &values[found - info->members.begin()];
}

// Compares the name piece by piece, so that a lookup builds no string. Property "Name" with owner
// "Base" matches "Base+<Name>k__BackingField"; with an empty owner the part up to "+" must be
// absent.
const Value* Instance::FindBackingField(std::string_view property, std::string_view owner) const {
  const size_t prefix = owner.empty() ? 0 : owner.size() + kOwnerMark.size();
  const auto found = std::ranges::find_if(info->members, [&](const ClassInfo::Member& member) {
    std::string_view name = member.name;
    // The exact length, 5 + 1 + 4 + 16 = 26 in that example, comes first: it keeps the substr
    // calls below in range and leaves no room for extra characters between the pieces.
    if (name.size() != prefix + kBackingOpen.size() + property.size() + kBackingClose.size()) return false;
    if (prefix != 0 && !(name.starts_with(owner) && name.substr(owner.size()).starts_with(kOwnerMark))) return false;
    name.remove_prefix(prefix);
    return name.starts_with(kBackingOpen) && name.ends_with(kBackingClose) &&
           name.substr(kBackingOpen.size(), property.size()) == property;
  });
  return found == info->members.end() ? nullptr : &values[found - info->members.begin()];
}

// Builds the very form that FindBackingField recognises, so a change to one must be made in the
// other.
std::string BackingField(std::string_view property, std::string_view owner) {
  std::string name;
  name.reserve(owner.size() + kOwnerMark.size() + kBackingOpen.size() + property.size() + kBackingClose.size());
  if (!owner.empty()) name.append(owner).append(kOwnerMark);
  return name.append(kBackingOpen).append(property).append(kBackingClose);
}

}  // namespace dotloom::Nrbf
