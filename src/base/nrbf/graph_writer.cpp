// Turns a Graph into the bytes of a message. Strings and value types stand where they are first used; other objects
// are referred to, and follow in the order they were first mentioned.
#include <algorithm>
#include <cstring>
#include <map>
#include <queue>
#include <utility>

#include "base/nrbf/graph.h"
#include "base/nrbf/wire.h"
#include "base/utf8.h"

namespace dotloom::Nrbf {
namespace {

// Gives out ids as objects are first mentioned and writes the queued ones until none is left, so
// an item that nothing mentions is left out. The graph must outlive the Writer.
class Writer {
 public:
  explicit Writer(const Graph& graph) : m_graph(graph), m_idOfIndex(graph.items.size()) {}

  Bytes Write() {
    constexpr size_t kBytesPerItem = 16;  // About what an index's rows take; the buffer rarely grows again.
    m_bytes.resize(m_graph.items.size() * kBytesPerItem);
    const auto* root = std::get_if<Reference>(&m_graph.root);
    if (!root) throw Error("The root must be an object");
    Put(RecordType::SerializedStreamHeader, Enqueue(*root), kNoHeaders, kMajorVersion, kMinorVersion);
    for (; !m_queue.empty(); m_queue.pop()) PutItem(m_queue.front());
    Put(RecordType::MessageEnd);
    m_bytes.resize(m_used);
    return std::move(m_bytes);
  }

 private:
  // Most pieces are a field of a few bytes: the buffer grows in large steps and is cut to length at the end, so that
  // each piece is a plain copy.
  void PutBytes(const void* data, size_t size) {
    if (size == 0) return;  // An empty string may have no data at all.
    // Doubling alone would not do for an empty buffer or a big piece: with 40 bytes, 30 of them
    // used, a piece of 100 needs 130, not 80.
    if (m_used + size > m_bytes.size()) m_bytes.resize(std::max(m_bytes.size() * 2, m_used + size));
    std::memcpy(m_bytes.data() + m_used, data, size);
    m_used += size;
  }

  // Each field takes the size of its argument's type, in the host's byte order, so the type passed
  // decides the layout: an int32_t takes four bytes, where a size_t would take eight.
  template <class... Fields>
  void Put(Fields... fields) {
    (PutBytes(&fields, sizeof fields), ...);
  }

  static int32_t Count(size_t count) {
    if (!std::in_range<int32_t>(count)) throw Error("A string or an array is too long");
    return static_cast<int32_t>(count);
  }

  void PutString(std::string_view text) {
    std::string sanitized;
    const std::string_view valid = Utf8::IsValid(text) ? text : (sanitized = Utf8::Sanitize(text));
    int32_t length = Count(valid.size());
    // A set top bit says that another byte follows: 300 gives 0xAC, then 0x02. The length is that
    // of the sanitized text, whose bytes come next.
    for (; length >= kMoreLength; length >>= kLengthBits) Put(static_cast<uint8_t>(length | kMoreLength));
    Put(static_cast<uint8_t>(length));
    PutBytes(valid.data(), valid.size());
  }

  // Meant for an item that has no id yet. The id set here is what keeps PutMention from queueing
  // it again.
  int32_t Enqueue(Reference reference) {
    m_queue.push(reference);
    return m_idOfIndex[reference.index] = ++m_lastId;
  }

  // Must run before the first byte of the record that uses the library, since one record cannot
  // stand among another's fields; PutTypeDetails then looks the id up with at(). Libraries and
  // objects draw on one counter, so their ids do not clash.
  void DeclareLibraryOf(const Type& type) {
    if (type.kind != BinaryType::Class || m_idOfLibrary.contains(type.library)) return;
    Put(RecordType::BinaryLibrary, m_idOfLibrary[type.library] = ++m_lastId);
    PutString(type.library);
  }

  void PutTypeDetails(const Type& type) {
    if (type.kind == BinaryType::Primitive || type.kind == BinaryType::PrimitiveArray) Put(type.primitive);
    if (type.kind == BinaryType::SystemClass || type.kind == BinaryType::Class) PutString(type.name);
    if (type.kind == BinaryType::Class) Put(m_idOfLibrary.at(type.library));
  }

  void PutValue(const Value& value, const Type& declared) {
    if (const auto* scalar = std::get_if<Scalar>(&value)) {
      // Where the declared type is primitive, the reader knows the size and the value stands bare.
      // Elsewhere, as in a member declared Object, a tag and the type come first.
      if (declared.kind != BinaryType::Primitive) Put(RecordType::MemberPrimitiveTyped, scalar->type);
      PutBytes(&scalar->bits, SizeOf(scalar->type));
    } else if (const auto* reference = std::get_if<Reference>(&value)) {
      PutMention(*reference);
    } else {
      Put(RecordType::ObjectNull);
    }
  }

  void PutMention(Reference reference) {
    int32_t& id = m_idOfIndex[reference.index];
    if (id != 0) return Put(RecordType::MemberReference, id);
    const Item& item = m_graph.items[reference.index];
    const auto* instance = std::get_if<Instance>(&item);
    const bool inPlace = instance ? instance->info->isValueType : std::holds_alternative<std::string>(item);
    if (!inPlace) return Put(RecordType::MemberReference, Enqueue(reference));
    // Nothing can refer to a value type, which the format marks with a negative id.
    id = instance ? -++m_lastId : ++m_lastId;
    // This recursion enters strings and value types alone. Other objects wait in the queue, so a
    // long chain of them takes no stack.
    PutItem(reference);
  }

  void PutItem(Reference reference) {
    std::visit([&](const auto& item) { PutRecord(m_idOfIndex[reference.index], item); },
               m_graph.items[reference.index]);
  }

  void PutRecord(int32_t, std::monostate) { throw Error("A reference names no object"); }

  void PutRecord(int32_t id, const std::string& text) {
    Put(RecordType::BinaryObjectString, id);
    PutString(text);
  }

  void PutRecord(int32_t id, const PrimitiveArray& array) {
    Put(RecordType::ArraySinglePrimitive, id, Count(array.data.size() / SizeOf(array.element)), array.element);
    PutBytes(array.data.data(), array.data.size());
  }

  void PutRecord(int32_t id, const ObjectArray& array) {
    const Type& element = array.element;
    if (element.kind == BinaryType::String) {
      Put(RecordType::ArraySingleString, id, Count(array.values.size()));
    } else {
      constexpr int32_t kRank = 1;
      const ArrayShape shape = element.name.ends_with("[]") ? ArrayShape::Jagged : ArrayShape::Single;
      DeclareLibraryOf(element);
      Put(RecordType::BinaryArray, id, shape, kRank, Count(array.values.size()), element.kind);
      PutTypeDetails(element);
    }
    for (const Value& value : array.values) PutValue(value, element);
  }

  void PutRecord(int32_t id, const Instance& instance) {
    // Classes are told apart by the address of their ClassInfo, not by name. If object 1 described
    // the class, object 5 writes just the ids 5 and 1 before its values.
    const auto [first, isNew] = m_firstIdOfClass.try_emplace(instance.info.get(), id);
    if (isNew) {
      PutClassInfo(id, *instance.info);
    } else {
      Put(RecordType::ClassWithId, id, first->second);
    }
    for (size_t i = 0; i < instance.values.size(); ++i) PutValue(instance.values[i], instance.info->members[i].type);
  }

  void PutClassInfo(int32_t id, const ClassInfo& info) {
    const bool isSystem = info.type.kind == BinaryType::SystemClass;
    DeclareLibraryOf(info.type);
    for (const auto& member : info.members) DeclareLibraryOf(member.type);
    Put(isSystem ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes, id);
    PutString(info.type.name);
    Put(Count(info.members.size()));
    // Names, kinds and details are three separate lists in the format, in the order in which
    // ReadClassInfo takes them.
    for (const auto& member : info.members) PutString(member.name);
    for (const auto& member : info.members) Put(member.type.kind);
    for (const auto& member : info.members) PutTypeDetails(member.type);
    if (!isSystem) Put(m_idOfLibrary.at(info.type.library));
  }

  const Graph& m_graph;
  Bytes m_bytes;
  size_t m_used = 0;  // Of m_bytes.
  // Shared by objects, value types and libraries.
  int32_t m_lastId = 0;
  std::vector<int32_t> m_idOfIndex;  // 0 until an item is first mentioned.
  std::queue<Reference> m_queue;
  std::map<std::string, int32_t> m_idOfLibrary;
  std::map<const ClassInfo*, int32_t> m_firstIdOfClass;
};

}  // namespace

Bytes WriteGraph(const Graph& graph) { return Writer(graph).Write(); }

}  // namespace dotloom::Nrbf
