/*
 * Builds a Graph from live records and rebuilds records from one, with the same Describe function
 * driving both ways. When writing, Encoder turns each shared record into one item, and Members
 * collects its values in the order described. When reading, Decoder has the whole message parsed
 * first, then follows references from the root, makes shared records through the registry and lets
 * Members look values up by name. Both sides measure depth with Nesting, and reading also charges
 * its work to one allowance through Spend. Finish moves the graph out, so it must be an Encoder's
 * last call.
 */
#include "base/nrbf/record.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "base/log.h"
#include "base/type_name.h"

namespace dotloom::Nrbf {
namespace {

constexpr std::string_view kGameLibrary = "Dotloom, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// The memory that reading may take: a fixed amount, and so much for each byte of the message.
constexpr size_t kBaseAllowance = size_t{16} << 20;
// A message of 1,000 bytes may thus take 16,777,216 + 128,000 = 16,905,216 bytes.
constexpr size_t kAllowancePerByte = 128;

// Reading goes from a name to a factory, writing from a C++ type to its stored type. The names are
// views, so the text passed to RegisterRecord must last as long as the program.
struct Registry {
  std::map<std::string_view, RecordFactory> factoryOfName;
  std::map<std::type_index, Type> storedTypes;
};

// Made at the first call, so that registrations that run before main find it ready whatever the
// order of the files' initializers.
Registry& Records() {
  static Registry registry;
  return registry;
}

}  // namespace

bool RegisterRecord(std::string_view className, std::type_index type, RecordFactory create) {
  if (!Records().factoryOfName.emplace(className, create).second) {
    throw std::logic_error("Two records are named " + std::string(className));
  }
  Records().storedTypes.emplace(type, GameClass(className));
  return true;
}

Type GameClass(std::string_view name) { return {BinaryType::Class, {}, std::string(name), std::string(kGameLibrary)}; }

const Value* Members::FindProperty(std::string_view name) const {
  if (!m_owner.empty()) {
    if (const Value* stored = m_stored->FindBackingField(name, m_owner)) return stored;
  }
  return m_stored->FindBackingField(name);
}

const Value* Members::Use(const Value* stored, std::string_view name) {
  if (!m_check) return stored;
  if (stored) {
    m_check->used[stored - m_stored->values.data()] = true;
  } else {
    m_check->missing.emplace_back(name);
  }
  return stored;
}

// For later objects of a class the name is ignored, and Property passes an empty one. A value is
// tied to its member by position alone, and AddInstance compares just the counts, so Describe must
// keep one order.
void Members::Put(std::string_view name, const Type& type, Value value) {
  if (m_newClass) m_newClass->members.push_back({std::string(name), type});
  m_values->push_back(value);
}

DepthGuard Nesting::Enter() {
  m_deepest = std::max(m_deepest, m_depth + 1);
  return DepthGuard(m_depth);
}

// Measures from the present depth, then restores the overall maximum. At depth 2 with m_deepest at
// 5, a walk that reaches 4 answers 4 - 2 = 2 and leaves m_deepest at 5.
int Nesting::HeightOf(const std::function<void()>& walk) {
  const int before = std::exchange(m_deepest, m_depth);
  walk();
  return std::exchange(m_deepest, std::max(before, m_deepest)) - m_depth;
}

// Stands in for walking the record again: at depth 60 a height of 5 would reach 65 and is refused.
// Raising m_deepest lets the height of the record around it include this one.
void Nesting::MeetAgain(int height) {
  if (m_depth + height > kMaxDepth) throw Error("The objects are nested too deeply");
  m_deepest = std::max(m_deepest, m_depth + height);
}

Reference Encoder::Add(Item item) {
  m_graph.items.push_back(std::move(item));
  return {m_graph.items.size() - 1};
}

Reference Encoder::AddInstance(const Type& type, const Describer& describe, bool isValueType) {
  const DepthGuard guard = m_nesting.Enter();
  // Nested calls may add classes to the map meanwhile, but its entries do not move, so the
  // reference holds.
  auto& info = m_classes[type.name];
  const auto newClass = info ? nullptr : std::make_shared<ClassInfo>(ClassInfo{type, {}, isValueType});
  std::vector<Value> values;
  if (info) values.reserve(info->members.size());
  Members members(*this, values, newClass.get());
  describe(members);
  if (!info) info = newClass;  // An object of the same class further down may have come first.
  if (values.size() != info->members.size()) throw Error("Objects of " + type.name + " differ in their members");
  return Add(Instance{info, std::move(values)});
}

Value Encoder::AddShared(const Record* record) {
  // A record is entered here after its walk, so one that leads back to itself is not found and
  // descends until DepthGuard throws.
  if (const auto known = m_shared.find(record); known != m_shared.end()) {
    const auto [reference, height] = known->second;
    m_nesting.MeetAgain(height);
    return reference;
  }
  const auto type = Records().storedTypes.find(typeid(*record));
  if (type == Records().storedTypes.end()) throw Error(TypeName(typeid(*record)) + " is not a registered record");
  // Describe is not const because reading assigns through it; with an Encoder, Members just
  // encodes what it is given.
  const auto describe = [record](Members& members) { const_cast<Record*>(record)->Describe(members); };
  Reference reference{};
  const int height = m_nesting.HeightOf([&] { reference = AddInstance(type->second, describe); });
  m_shared[record] = {reference, height};
  return reference;
}

Graph Encoder::Finish(Value root) {
  m_graph.root = root;
  return std::move(m_graph);
}

Decoder::Decoder(ByteView message)
    : m_graph(ParseGraph(message)), m_bytesLeft(kBaseAllowance + message.size() * kAllowancePerByte) {}

void Decoder::Spend(size_t bytes) {
  if (bytes > m_bytesLeft) throw Error("The data unfolds to far more than its size");
  m_bytesLeft -= bytes;
}

uint64_t Decoder::Bits(const Value& value, Primitive expected) const {
  const auto* scalar = std::get_if<Scalar>(&value);
  if (!scalar || scalar->type != expected) throw Error("A value is not a " + TypeOf(expected).name);
  return scalar->bits;
}

void Decoder::Fill(const Value& value, std::string_view className, const Describer& describe) {
  const DepthGuard guard = m_nesting.Enter();
  const auto& instance = Get<Instance>(value);
  if (instance.info->type.name != className) throw Error("An object is not a " + std::string(className));
  Spend(instance.values.size());
  // Only the first object of each class is checked: the others share its member list.
  std::optional<Members::Check> found;
  if (m_checkedClasses.insert(instance.info.get()).second) found.emplace(std::vector<bool>(instance.values.size()));
  Members members(*this, instance, found ? &*found : nullptr);
  describe(members);
  if (!found) return;
  // Newer data may carry what this version does not know, and older data lack what it added: neither is an error,
  // but both are told, since a member read under the wrong name is lost in the same way.
  for (size_t i = 0; i < found->used.size(); ++i) {
    if (!found->used[i]) {
      Log::Warning(std::string(className) + " has the member " + instance.info->members[i].name + " that is not read");
    }
  }
  for (const std::string& name : found->missing) Log::Warning(std::string(className) + " lacks its member " + name);
}

// A record is shared only once it is complete, so a cycle runs into the depth limit and never becomes a ring of owners.
std::shared_ptr<Record> Decoder::Shared(const Value& value) {
  const std::string& className = Get<Instance>(value).info->type.name;
  // The entry stays null while the record is being filled, and nested calls do not move it. Get
  // has already thrown for anything but a reference, so std::get succeeds.
  auto& [shared, height] = m_shared[std::get<Reference>(value).index];
  if (shared) {
    m_nesting.MeetAgain(height);
    return shared;
  }
  const auto factory = Records().factoryOfName.find(className);
  if (factory == Records().factoryOfName.end()) throw Error("Unknown class " + className);
  const auto record = factory->second();
  height = m_nesting.HeightOf([&] { Fill(value, className, [&](Members& members) { record->Describe(members); }); });
  return shared = record;
}

const Value& Decoder::MemberOf(const Value& value, std::string_view name) {
  const auto& instance = Get<Instance>(value);
  Spend(instance.values.size());
  if (const Value* member = instance.Find(name)) return *member;
  throw Error("An object lacks its member " + std::string(name));
}

std::vector<Value> Decoder::ArrayElements(const Value& value, size_t bytesEach) {
  if (const auto* objects = Find<ObjectArray>(value)) {
    Spend(objects->values.size() * bytesEach);
    return objects->values;
  }
  const auto& [type, data] = Get<PrimitiveArray>(value);
  const size_t size = SizeOf(type);
  // Charged before the vector is made: 12 bytes of Int16 are 6 elements, which at a bytesEach of 8
  // cost 48.
  Spend(data.size() / size * bytesEach);
  std::vector<Value> elements(data.size() / size, Scalar{type, 0});
  for (size_t i = 0; i < elements.size(); ++i) std::memcpy(&std::get<Scalar>(elements[i]).bits, &data[i * size], size);
  return elements;
}

// Collections are told by their members and not by their names, so that classes derived from them read alike.
std::vector<Value> Decoder::Elements(const Value& value, size_t bytesEach) {
  struct Table {
    std::string_view size, content;
  };
  constexpr Table kHashTables[] = {{"HashSize", "KeyValuePairs"}, {"Capacity", "Elements"}};

  if (IsNull(value)) return {};
  const auto* instance = Find<Instance>(value);
  if (!instance) return ArrayElements(value, bytesEach);
  for (const auto [size, content] : kHashTables) {
    if (!instance->Find(size)) continue;
    // A table that was never used has no content member.
    const bool unused = Bits(MemberOf(value, size), Primitive::Int32) == 0;
    return unused ? std::vector<Value>() : ArrayElements(MemberOf(value, content), bytesEach);
  }
  const uint64_t count = Bits(MemberOf(value, "_size"), Primitive::Int32);
  std::vector<Value> elements = ArrayElements(MemberOf(value, "_items"), bytesEach);
  // The array may have spare room: a _size of 3 over four places keeps the first three. Bits does
  // not extend the sign, so a _size of -1 arrives as 4294967295 and is refused here too.
  if (count > elements.size()) throw Error("A list is longer than its array");
  elements.resize(count);
  return elements;
}

}  // namespace dotloom::Nrbf
