// Turns the bytes of a message into a Graph, trusting none of them.
#include <algorithm>
#include <cstring>
#include <map>

#include "base/nrbf/graph.h"
#include "base/nrbf/wire.h"
#include "base/utf8.h"

namespace dotloom::Nrbf {
namespace {

// Every value takes a byte or more, but for runs of nulls (a list's spare room), which get this much besides.
constexpr size_t kSpareValues = 1 << 18;

void Require(bool condition, const char* complaint) {
  if (!condition) throw Error(complaint);
}

// Reads the message once, front to back, in the format's order of bytes. Nested objects recurse
// through ReadItem, ReadItemBody, ReadValues and AppendTagged. Parse moves the graph out, so a
// Parser serves one message.
class Parser {
 public:
  explicit Parser(ByteView message) : m_rest(message), m_valuesLeft(message.size() + kSpareValues) {}

  Graph Parse() {
    const int32_t rootId = ReadHeader();
    if (rootId != 0) m_graph.root = ReferTo(rootId);
    for (RecordType record; (record = NextRecord()) != RecordType::MessageEnd;) ReadItem(record);
    // ReferTo makes an empty item for an id it has not met, and ReadItem fills it. One still empty
    // here was mentioned but had no record.
    Require(std::ranges::none_of(m_graph.items, IsUndefined), "A reference names no object");
    return std::move(m_graph);
  }

 private:
  static bool IsUndefined(const Item& item) { return std::holds_alternative<std::monostate>(item); }

  ByteView Take(size_t size) {
    Require(size <= m_rest.size(), "The data ends too early");
    const ByteView taken = m_rest.first(size);
    m_rest = m_rest.subspan(size);
    return taken;
  }

  // Copies the bytes as they lie, so the host must share the format's little-endian order. An enum
  // read this way may hold a number that no enumerator has, so callers have to check it.
  template <class T>
  T Read() {
    T value;
    std::memcpy(&value, Take(sizeof value).data(), sizeof value);
    return value;
  }

  size_t ReadCount() {
    const auto count = Read<int32_t>();
    Require(count >= 0, "A length is negative");
    return count;
  }

  std::string ReadString() {
    size_t length = 0;
    // Seven bits a byte, lowest first: 0xAC 0x02 gives 44 + (2 << 7) = 300. Take refuses a length
    // beyond the rest of the data before a string is made.
    for (int i = 0; i < kMaxLengthBytes; ++i) {
      const auto byte = Read<uint8_t>();
      length |= static_cast<size_t>(byte & ~kMoreLength) << i * kLengthBits;
      if (!(byte & kMoreLength)) return Utf8::Sanitize(AsText(Take(length)));
    }
    throw Error("A string's length is malformed");
  }

  Scalar ReadScalar(Primitive type) {
    // The bytes not copied stay zero, so an Int16 of -1 becomes 0xFFFF and is not sign-extended.
    Scalar scalar{type, 0};
    const ByteView bytes = Take(SizeOf(type));
    std::memcpy(&scalar.bits, bytes.data(), bytes.size());
    return scalar;
  }

  int32_t ReadHeader() {
    Require(Read<RecordType>() == RecordType::SerializedStreamHeader, "The data is not an MS-NRBF message");
    const auto rootId = Read<int32_t>();
    Read<int32_t>();  // Only remote calls have headers.
    Require(Read<int32_t>() == kMajorVersion && Read<int32_t>() == kMinorVersion, "Unknown MS-NRBF version");
    return rootId;
  }

  // Classes are found by name alone, so libraries are passed over and their ids are never looked up.
  RecordType NextRecord() {
    RecordType record;
    while ((record = Read<RecordType>()) == RecordType::BinaryLibrary) {
      Read<int32_t>();
      ReadString();
    }
    return record;
  }

  // An object gets its place at its first mention, which may come before its record.
  Reference ReferTo(int32_t id) {
    // The size before emplace_back is the index of the item it adds: with three items so far, a
    // new id gets index 3. Later mentions, and the object's own record, find the same 3.
    const auto [entry, added] = m_indexOfId.try_emplace(id, m_graph.items.size());
    if (added) m_graph.items.emplace_back();
    return {entry->second};
  }

  // The caller has read the kind, since a class lists its kinds apart from these details. An
  // unknown primitive passes here and is refused by SizeOf once a value of it is read.
  Type ReadType(BinaryType kind) {
    Require(kind <= BinaryType::PrimitiveArray, "Unknown member type");
    Type type{kind};
    if (kind == BinaryType::Primitive || kind == BinaryType::PrimitiveArray) type.primitive = Read<Primitive>();
    if (kind == BinaryType::SystemClass || kind == BinaryType::Class) type.name = ReadString();
    if (kind == BinaryType::Class) Read<int32_t>();
    return type;
  }

  std::shared_ptr<const ClassInfo> ReadClassInfo(int32_t id, BinaryType kind) {
    auto info = std::make_shared<ClassInfo>(ClassInfo{{.kind = kind, .name = ReadString()}});
    const size_t count = ReadCount();
    // Each name takes a byte at least, so a damaged count reserves no more than the data could hold.
    info->members.reserve(std::min(count, m_rest.size()));
    for (size_t left = count; left > 0; --left) info->members.push_back({ReadString()});
    // The kinds all come before the first detail, so each waits in its member until the second
    // loop reads what belongs to it.
    for (auto& member : info->members) member.type.kind = Read<BinaryType>();
    for (auto& member : info->members) member.type = ReadType(member.type.kind);
    if (kind == BinaryType::Class) Read<int32_t>();
    // Noted before the object's values are read, because an object nested in them may already name
    // this class by id, as the next node of a chain does.
    return m_classOfId[id] = info;
  }

  std::shared_ptr<const ClassInfo> ReadEarlierClass() {
    const auto found = m_classOfId.find(Read<int32_t>());
    Require(found != m_classOfId.end(), "An object names a class that was not described");
    return found->second;
  }

  Instance ReadInstance(std::shared_ptr<const ClassInfo> info) {
    Instance instance{info};
    const auto& members = info->members;
    instance.values = ReadValues(members.size(), [&](size_t i) -> const Type& { return members[i].type; });
    return instance;
  }

  Item ReadArray(size_t length, const Type& element) {
    // Primitive elements carry no tags and are taken as one block. Take checks the size before the
    // copy, so they need not count against m_valuesLeft.
    if (element.kind == BinaryType::Primitive) {
      const ByteView data = Take(length * SizeOf(element.primitive));
      return PrimitiveArray{element.primitive, {data.begin(), data.end()}};
    }
    // The reference is read at once, while the element it names is still the caller's.
    return ObjectArray{element, ReadValues(length, [&](size_t) -> const Type& {
                         return element;  // NOLINT(bugprone-return-const-ref-from-parameter)
                       })};
  }

  template <class TypeAt>
  std::vector<Value> ReadValues(size_t count, TypeAt typeAt) {
    // Charged before anything is stored and not given back, so nested arrays draw on one budget.
    // Comparing first keeps the subtraction from wrapping.
    Require(count <= m_valuesLeft, "The data claims more values than it can hold");
    m_valuesLeft -= count;
    std::vector<Value> values;
    while (values.size() < count) {
      // The index is the number of values so far, since a run of nulls fills several places at
      // once: after one value, a run of three makes the next index 4.
      const Type& type = typeAt(values.size());
      if (type.kind == BinaryType::Primitive) {
        values.emplace_back(ReadScalar(type.primitive));
      } else {
        AppendTagged(values, count - values.size());
      }
    }
    return values;
  }

  void AppendTagged(std::vector<Value>& values, size_t room) {
    const auto appendNulls = [&](size_t count) {
      Require(count <= room, "A run of nulls is too long");
      values.resize(values.size() + count);
    };
    switch (const RecordType record = NextRecord()) {
      case RecordType::ObjectNull: return appendNulls(1);
      case RecordType::ObjectNullMultiple256: return appendNulls(Read<uint8_t>());
      case RecordType::ObjectNullMultiple: return appendNulls(ReadCount());
      case RecordType::MemberPrimitiveTyped: return values.push_back(ReadScalar(Read<Primitive>()));
      case RecordType::MemberReference: return values.push_back(ReferTo(Read<int32_t>()));
      default: return values.push_back(ReadItem(record));
    }
  }

  Reference ReadItem(RecordType record) {
    const DepthGuard guard(m_depth);
    const auto id = Read<int32_t>();
    // Kept apart until it is whole: reading the body may add items and move the vector's storage.
    // If an object inside takes the same id, it fills the place first and this one is refused.
    Item item = ReadItemBody(record, id);
    const Reference reference = ReferTo(id);
    Require(IsUndefined(m_graph.items[reference.index]), "Two objects have one id");
    m_graph.items[reference.index] = std::move(item);
    return reference;
  }

  Item ReadItemBody(RecordType record, int32_t id) {
    switch (record) {
      case RecordType::BinaryObjectString: return ReadString();
      case RecordType::ClassWithId: return ReadInstance(ReadEarlierClass());
      case RecordType::ClassWithMembersAndTypes: return ReadInstance(ReadClassInfo(id, BinaryType::Class));
      case RecordType::SystemClassWithMembersAndTypes: return ReadInstance(ReadClassInfo(id, BinaryType::SystemClass));
      case RecordType::ArraySingleObject: return ReadArray(ReadCount(), {BinaryType::Object});
      case RecordType::ArraySingleString: return ReadArray(ReadCount(), {BinaryType::String});
      case RecordType::ArraySinglePrimitive: {
        // A statement of its own, because the order in which a call's arguments are evaluated is
        // not fixed, and the length comes first in the data.
        const size_t length = ReadCount();
        return ReadArray(length, ReadType(BinaryType::Primitive));
      }
      case RecordType::BinaryArray: {
        Require(Read<ArrayShape>() <= ArrayShape::Jagged && Read<int32_t>() == 1, "Unsupported array shape");
        const size_t length = ReadCount();
        return ReadArray(length, ReadType(Read<BinaryType>()));
      }
      default: throw Error("Unsupported or misplaced record");
    }
  }

  ByteView m_rest;
  size_t m_valuesLeft;
  int m_depth = 0;
  Graph m_graph;
  std::map<int32_t, size_t> m_indexOfId;
  std::map<int32_t, std::shared_ptr<const ClassInfo>> m_classOfId;
};

}  // namespace

Graph ParseGraph(ByteView message) { return Parser(message).Parse(); }

}  // namespace dotloom::Nrbf
