// The types that a record's members can have, and what each is stored as:
//
//   numbers, bool, DateTime, TimeSpan   a primitive, read only from the very same type
//   an enumeration                      a value type of its name
//   std::string, Bytes, Array<T>        a string, a byte array, an array
//   std::vector, sets, maps             a list, a hash set, a dictionary
//   a record, or a shared_ptr to one    a class; the pointer may be null, shared, or of a base class or an interface
//   std::optional<T>                    T or null. Without it, a null string or collection reads as empty.
#pragma once

#include <concepts>
#include <cstring>
#include <optional>
#include <utility>

#include "base/date_time.h"
#include "base/nrbf/record.h"
#include "base/nrbf/system_classes.h"
#include "base/strings.h"
#include "base/type_name.h"

namespace dotloom::Nrbf {

// A vector that is stored as an array and not as a list.
template <class T>
struct Array : std::vector<T> {
  using std::vector<T>::vector;
};

// Carries a number as its raw bits in a 64-bit scalar, with kType saying how to read them. T must
// be trivially copyable, at most eight bytes, and exactly as wide as kType.
template <class T, Primitive kType>
struct NumberCodec {
  static Type StoredType() { return TypeOf(kType); }
  static Value Encode(Encoder&, T number) {
    // The bits start at zero, so the bytes above a narrower number stay zero: an int32_t of -1 is
    // held as 0x00000000FFFFFFFF. The copy fills the low bytes because the machine is
    // little-endian, which graph.cpp asserts.
    Scalar scalar{kType, 0};
    std::memcpy(&scalar.bits, &number, sizeof number);
    return scalar;
  }
  static T Decode(Decoder& decoder, const Value& value) {
    const uint64_t bits = decoder.Bits(value, kType);
    // A bool may hold only 0 or 1, so a stored byte of 2 must not be copied into one; whatever is
    // not zero reads as true.
    if constexpr (std::is_same_v<T, bool>) return bits != 0;
    T number;
    std::memcpy(&number, &bits, sizeof number);
    return number;
  }
};

// clang-format off
template <> struct Codec<bool> : NumberCodec<bool, Primitive::Boolean> {};
template <> struct Codec<int8_t> : NumberCodec<int8_t, Primitive::SByte> {};
template <> struct Codec<uint8_t> : NumberCodec<uint8_t, Primitive::Byte> {};
template <> struct Codec<int16_t> : NumberCodec<int16_t, Primitive::Int16> {};
template <> struct Codec<uint16_t> : NumberCodec<uint16_t, Primitive::UInt16> {};
template <> struct Codec<int32_t> : NumberCodec<int32_t, Primitive::Int32> {};
template <> struct Codec<uint32_t> : NumberCodec<uint32_t, Primitive::UInt32> {};
template <> struct Codec<int64_t> : NumberCodec<int64_t, Primitive::Int64> {};
template <> struct Codec<uint64_t> : NumberCodec<uint64_t, Primitive::UInt64> {};
template <> struct Codec<float> : NumberCodec<float, Primitive::Single> {};
template <> struct Codec<double> : NumberCodec<double, Primitive::Double> {};
template <> struct Codec<TimeSpan> : NumberCodec<TimeSpan, Primitive::TimeSpan> {};
// clang-format on

template <>
struct Codec<DateTime> {
  using Packed = NumberCodec<int64_t, Primitive::DateTime>;
  static Type StoredType() { return Packed::StoredType(); }
  static Value Encode(Encoder& encoder, DateTime date) { return Packed::Encode(encoder, date.ToPacked()); }
  static DateTime Decode(Decoder& decoder, const Value& value) {
    // Not every 64-bit number is a date, so FromPacked may answer nothing, and that ends the
    // decoding with an error.
    if (const auto date = DateTime::FromPacked(Packed::Decode(decoder, value))) return *date;
    throw Error("A date is out of range");
  }
};

template <class E>
  requires std::is_enum_v<E>
struct Codec<E> {
  using Number = std::underlying_type_t<E>;
  // .NET joins a nested type to its outer one with "+", where C++ writes "::".
  static Type StoredType() { return GameClass(ReplaceAll(TypeName(typeid(E)), "::", "+")); }
  static Value Encode(Encoder& encoder, E value) {
    auto number = static_cast<Number>(value);
    // A .NET enumeration keeps its number in a field named value__. The number goes through the
    // codec of the underlying type, so changing that type in C++ changes what is stored.
    return encoder.AddInstance(StoredTypeOf<E>(), [&](Members& members) { members.Field("value__", number); }, true);
  }
  static E Decode(Decoder& decoder, const Value& value) {
    return E{Codec<Number>::Decode(decoder, decoder.MemberOf(value, "value__"))};
  }
};

template <>
struct Codec<std::string> {
  static Type StoredType() { return StringType(); }
  static Value Encode(Encoder& encoder, const std::string& text) { return encoder.Add(text); }
  static std::string Decode(Decoder& decoder, const Value& value) {
    if (IsNull(value)) return {};
    const auto& text = decoder.Get<std::string>(value);
    // Charged on each decoding and not once per stored string, because many values may refer to
    // one string and each of them makes another copy.
    decoder.Spend(text.size());
    return text;
  }
};

template <>
struct Codec<Bytes> {
  static Type StoredType() { return ArrayType(TypeOf(Primitive::Byte)); }
  static Value Encode(Encoder& encoder, const Bytes& bytes) {
    return encoder.Add(PrimitiveArray{Primitive::Byte, bytes});
  }
  static Bytes Decode(Decoder& decoder, const Value& value) {
    if (IsNull(value)) return {};
    const auto& array = decoder.Get<PrimitiveArray>(value);
    // Without this check, an array of wider numbers would hand over its raw memory as if it were
    // bytes.
    if (array.element != Primitive::Byte) throw Error("An array does not hold bytes");
    decoder.Spend(array.data.size());
    return array.data;
  }
};

template <class T>
struct Codec<std::optional<T>> {
  static Type StoredType() {
    // A number, date or enumeration has no null of its own and needs the Nullable wrapper in its
    // type, while a string or class is already nullable. So optional<int32_t> has a type of its
    // own, but optional<std::string> has the same one as a plain string. Encode writes no wrapper
    // object in either case: just the inner value, or an empty Value for null.
    const bool neverNull = std::is_enum_v<T> || StoredTypeOf<T>().kind == BinaryType::Primitive;
    return neverNull ? NullableType(StoredTypeOf<T>()) : StoredTypeOf<T>();
  }
  static Value Encode(Encoder& encoder, const std::optional<T>& value) {
    return value ? Codec<T>::Encode(encoder, *value) : Value();
  }
  static std::optional<T> Decode(Decoder& decoder, const Value& value) {
    return IsNull(value) ? std::nullopt : std::optional(Codec<T>::Decode(decoder, value));
  }
};

// Covers any type with a Describe method. That one method names the members for both directions:
// Encode runs it to write them and Decode to fill them, so the two cannot drift apart.
template <class T>
  requires requires(T record, Members& members) { record.Describe(members); }
struct Codec<T> {
  static Type StoredType() { return GameClass(T::kClassName); }
  static Value Encode(Encoder& encoder, const T& record) {
    if constexpr (std::derived_from<T, Record>) {
      // AddShared gets the address of the whole object and not a T, so that it can be written as
      // the class it really is.
      if (typeid(record) != typeid(T)) return encoder.AddShared(&record);  // Or a derived class would lose its members.
    }
    // Describe is not const because Decode fills the record through it. The cast relies on
    // Describe leaving the record unchanged while it is being written.
    return encoder.AddInstance(StoredTypeOf<T>(), [&](Members& members) { const_cast<T&>(record).Describe(members); });
  }
  static T Decode(Decoder& decoder, const Value& value) {
    T record{};
    decoder.Fill(value, T::kClassName, [&](Members& members) { record.Describe(members); });
    return record;
  }
};

template <class T>
struct Codec<std::shared_ptr<T>> {
  static Type StoredType() { return GameClass(T::kClassName); }
  static Value Encode(Encoder& encoder, const std::shared_ptr<T>& record) {
    // T may be an interface that does not derive from Record, so the way there is a dynamic cast;
    // an object that is no Record throws std::bad_cast.
    return record ? encoder.AddShared(&dynamic_cast<const Record&>(*record)) : Value();
  }
  static std::shared_ptr<T> Decode(Decoder& decoder, const Value& value) {
    if (IsNull(value)) return nullptr;
    // The decoder hands out shared pointers, so references to one object can stay shared. The cast
    // accepts T and whatever derives from it, and an object of another class is an error and not a
    // null.
    if (auto record = std::dynamic_pointer_cast<T>(decoder.Shared(value))) return record;
    throw Error("An object is not a " + std::string(T::kClassName));
  }
};

// The common body of lists, arrays and sets, which differ only in the function that names the type
// and the one that adds the finished elements. Elements are encoded first, in the container's own
// order, and the collection is added after them.
template <class Container, auto kTypeOf, auto kAdd>
struct CollectionCodec {
  using Element = Container::value_type;
  static Type StoredType() { return kTypeOf(StoredTypeOf<Element>()); }
  static Value Encode(Encoder& encoder, const Container& container) {
    std::vector<Value> elements;
    elements.reserve(container.size());
    for (const auto& element : container) elements.push_back(Codec<Element>::Encode(encoder, element));
    return kAdd(encoder, StoredTypeOf<Element>(), std::move(elements));
  }
  static Container Decode(Decoder& decoder, const Value& value) {
    Container container;
    for (const Value& element : decoder.Elements(value, sizeof(Element))) {
      // Inserting at the end works for both kinds of container: a vector appends, while a set
      // takes the position as a mere hint and drops a duplicate.
      container.insert(container.end(), Codec<Element>::Decode(decoder, element));
    }
    return container;
  }
};

// A map has a key_type too, but its value_type is a pair, so this keeps maps out of the set codec.
template <class T>
concept SetLike = std::same_as<typename T::key_type, typename T::value_type>;
template <class T>
concept MapLike = requires { typename T::mapped_type; };

template <class T>
struct Codec<std::vector<T>> : CollectionCodec<std::vector<T>, ListType, AddList> {};
// Array derives from std::vector, but a specialization matches only the exact type, so it needs a
// line of its own.
template <class T>
struct Codec<Array<T>> : CollectionCodec<Array<T>, ArrayType, AddArray> {};
template <SetLike Set>
struct Codec<Set> : CollectionCodec<Set, SetType, AddSet> {};

template <MapLike Map>
struct Codec<Map> {
  using Key = Map::key_type;
  using Mapped = Map::mapped_type;
  static Type StoredType() { return DictionaryType(StoredTypeOf<Key>(), StoredTypeOf<Mapped>()); }
  static Value Encode(Encoder& encoder, const Map& map) { return EncodeAs(encoder, map, StoredTypeOf<Map>()); }
  // Under the name of a class derived from the dictionary.
  static Value EncodeAs(Encoder& encoder, const Map& map, const Type& dictionary) {
    // Built once for each kind of map. It may be static because it depends on the key and mapped
    // types alone, and not on the dictionary's name passed in.
    static const Type pairType = PairType(StoredTypeOf<Key>(), StoredTypeOf<Mapped>());
    std::vector<Value> pairs;
    // Each entry becomes an instance of its own with the members "key" and "value", the names that
    // Decode looks up again. The dictionary is added last, around the finished pairs.
    for (const auto& entry : map) {
      const auto describe = [&](Members& members) {
        members.Put("key", StoredTypeOf<Key>(), Codec<Key>::Encode(encoder, entry.first));
        members.Put("value", StoredTypeOf<Mapped>(), Codec<Mapped>::Encode(encoder, entry.second));
      };
      pairs.push_back(encoder.AddInstance(pairType, describe, true));
    }
    return AddDictionary(encoder, dictionary, StoredTypeOf<Key>(), StoredTypeOf<Mapped>(), std::move(pairs),
                         std::is_enum_v<Key>);
  }
  static Map Decode(Decoder& decoder, const Value& value) {
    Map map;
    for (const Value& pair : decoder.Elements(value, sizeof(typename Map::value_type))) {
      // Decoded in a statement of its own, so the key is read before the value; as two arguments
      // of one call they could be read in either order.
      const Key key = Codec<Key>::Decode(decoder, decoder.MemberOf(pair, "key"));
      // When a key comes twice, the last value wins: the pairs (1, a) and (1, b) give a map with 1
      // = b.
      map.insert_or_assign(key, Codec<Mapped>::Decode(decoder, decoder.MemberOf(pair, "value")));
    }
    return map;
  }
};

}  // namespace dotloom::Nrbf
