#include "base/nrbf/system_classes.h"

#include <fmt/format.h>

#include <algorithm>
#include <deque>

namespace dotloom::Nrbf {
namespace {

constexpr std::string_view kSystemLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
constexpr std::string_view kSetLibrary =
    "System.Core, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

std::string GenericName(std::string_view name, std::initializer_list<Type> arguments) {
  std::vector<std::string> qualified;
  for (const Type& type : arguments) {
    qualified.push_back(fmt::format("[{}, {}]", type.name, type.library.empty() ? kSystemLibrary : type.library));
  }
  return fmt::format("{}`{}[{}]", name, arguments.size(), fmt::join(qualified, ","));
}

Type Generic(std::string_view name, std::initializer_list<Type> arguments) {
  return {BinaryType::SystemClass, {}, GenericName("System." + std::string(name), arguments)};
}

void PutInt(Members& members, std::string_view name, size_t value) {
  members.Put(name, TypeOf(Primitive::Int32), Scalar{Primitive::Int32, value});
}

// Readers rebuild a table with this many buckets, which they expect to be a prime that holds every entry.
size_t BucketCount(size_t entries) {
  constexpr size_t kFewestBuckets = 3;
  size_t count = std::max(entries, kFewestBuckets);
  for (size_t divisor = 2; divisor * divisor <= count; ++divisor) {
    if (count % divisor != 0) continue;
    ++count;
    divisor = 1;
  }
  return count;
}

struct HashTable {
  Type type, key, element;
  std::string_view sizeMember, contentMember;
  bool enumKeys = false;
};

std::string_view ComparerOf(const HashTable& table) {
  if (table.enumKeys) return "Collections.Generic.EnumEqualityComparer";
  const bool simpleKey = table.key.kind == BinaryType::Primitive || table.key.kind == BinaryType::String;
  return simpleKey ? "Collections.Generic.GenericEqualityComparer" : "Collections.Generic.ObjectEqualityComparer";
}

Value AddHashTable(Encoder& encoder, const HashTable& table, std::vector<Value> elements) {
  const Type comparer = Generic(ComparerOf(table), {table.key});
  return encoder.AddInstance(table.type, [&](Members& members) {
    PutInt(members, "Version", 0);
    members.Put("Comparer", comparer, encoder.AddInstance(comparer, [](Members&) {}));
    PutInt(members, table.sizeMember, BucketCount(elements.size()));
    members.Put(table.contentMember, ArrayType(table.element), AddArray(encoder, table.element, std::move(elements)));
  });
}

// The names of a list's type and of its array's, for each element type met so far on this thread: an index holds a
// list for each picture, and spelling the generic name out each time took a good share of a save.
struct ListTypes {
  Type element, list, items;
};

const ListTypes& ListTypesOf(const Type& element) {
  thread_local std::deque<ListTypes> known;
  for (const ListTypes& types : known) {
    const Type& seen = types.element;
    if (seen.kind == element.kind && seen.primitive == element.primitive && seen.name == element.name &&
        seen.library == element.library) {
      return types;
    }
  }
  return known.emplace_back(ListTypes{element, ListType(element), ArrayType(element)});
}

}  // namespace

Type StringType() { return {BinaryType::String, {}, "System.String"}; }
Type NullableType(const Type& value) { return Generic("Nullable", {value}); }
Type ListType(const Type& element) { return Generic("Collections.Generic.List", {element}); }
Type DictionaryType(const Type& key, const Type& value) {
  return Generic("Collections.Generic.Dictionary", {key, value});
}
Type PairType(const Type& key, const Type& value) { return Generic("Collections.Generic.KeyValuePair", {key, value}); }

Type GenericGameClass(std::string_view name, std::initializer_list<Type> arguments) {
  Type type = GameClass("");
  type.name = GenericName(name, arguments);
  return type;
}

Type SetType(const Type& element) {
  return {BinaryType::Class, {}, Generic("Collections.Generic.HashSet", {element}).name, std::string(kSetLibrary)};
}

Type ArrayType(const Type& element) {
  Type array = element;
  array.name += "[]";
  switch (element.kind) {
    case BinaryType::Primitive: array.kind = BinaryType::PrimitiveArray; break;
    case BinaryType::String: array.kind = BinaryType::StringArray; break;
    case BinaryType::Class: break;
    default: array.kind = BinaryType::SystemClass;
  }
  return array;
}

Value AddArray(Encoder& encoder, const Type& element, std::vector<Value> elements) {
  if (element.kind != BinaryType::Primitive) return encoder.Add(ObjectArray{element, std::move(elements)});
  const size_t size = SizeOf(element.primitive);
  Bytes data;
  for (const Value& value : elements) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&std::get<Scalar>(value).bits);
    data.insert(data.end(), bytes, bytes + size);
  }
  return encoder.Add(PrimitiveArray{element.primitive, std::move(data)});
}

Value AddList(Encoder& encoder, const Type& element, std::vector<Value> elements) {
  const size_t count = elements.size();
  const Value items = AddArray(encoder, element, std::move(elements));
  const ListTypes& types = ListTypesOf(element);
  return encoder.AddInstance(types.list, [&](Members& members) {
    members.Put("_items", types.items, items);
    PutInt(members, "_size", count);
    PutInt(members, "_version", 0);
  });
}

Value AddSet(Encoder& encoder, const Type& element, std::vector<Value> elements) {
  return AddHashTable(encoder, {SetType(element), element, element, "Capacity", "Elements"}, std::move(elements));
}

Value AddDictionary(Encoder& encoder, const Type& key, const Type& value, std::vector<Value> pairs) {
  return AddDictionary(encoder, DictionaryType(key, value), key, value, std::move(pairs));
}

Value AddDictionary(Encoder& encoder, const Type& dictionary, const Type& key, const Type& value,
                    std::vector<Value> pairs, bool enumKeys) {
  return AddHashTable(encoder, {dictionary, key, PairType(key, value), "HashSize", "KeyValuePairs", enumKeys},
                      std::move(pairs));
}

}  // namespace dotloom::Nrbf
