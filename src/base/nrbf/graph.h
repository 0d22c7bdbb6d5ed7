// An MS-NRBF message as plain data, between its bytes and our records. The names are those of the published format.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "base/bytes.h"

namespace dotloom::Nrbf {

class Error : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Char and Decimal are left out: no record uses them, and a message that does is refused.
enum class Primitive : uint8_t {
  Boolean = 1,
  Byte,
  Double = 6,
  Int16,
  Int32,
  Int64,
  SByte,
  Single,
  TimeSpan,
  DateTime,
  UInt16,
  UInt32,
  UInt64
};

enum class BinaryType : uint8_t {
  Primitive,
  String,
  Object,
  SystemClass,
  Class,
  ObjectArray,
  StringArray,
  PrimitiveArray
};

// The declared type of a member or of an array's elements.
struct Type {
  BinaryType kind = BinaryType::Object;
  Primitive primitive{};
  std::string name;
  std::string library;  // Empty for the system library.
};

struct ClassInfo {
  struct Member {
    std::string name;
    Type type;
  };
  Type type;
  std::vector<Member> members;
  bool isValueType = false;  // Written in place, where others are referred to.
};

struct Scalar {
  Primitive type;
  uint64_t bits;
};

struct Reference {
  size_t index;  // Into Graph::items.
};

// A value that was given nothing is null.
using Value = std::variant<std::monostate, Scalar, Reference>;

struct Instance {
  std::shared_ptr<const ClassInfo> info;
  std::vector<Value> values;  // One for each member.

  const Value* Find(std::string_view member) const;
  // That of the field behind a property, found without spelling out its name. A class derived from the property's
  // owner stores it under the owner's name and "+".
  const Value* FindBackingField(std::string_view property, std::string_view owner = {}) const;
};

// The name that the format gives the field behind a property, as its own class or one derived from `owner` stores it.
std::string BackingField(std::string_view property, std::string_view owner = {});

struct ObjectArray {
  Type element;
  std::vector<Value> values;
};

struct PrimitiveArray {
  Primitive element;
  Bytes data;
};

using Item = std::variant<std::monostate, std::string, Instance, ObjectArray, PrimitiveArray>;

struct Graph {
  std::vector<Item> items;
  Value root;
};

// How far objects may nest. A cycle nests without end, so this refuses those too.
inline constexpr int kMaxDepth = 64;

// Counts one level of nesting while it lives.
class DepthGuard {
 public:
  explicit DepthGuard(int& depth) : m_depth(depth) {
    if (depth >= kMaxDepth) throw Error("The objects form a cycle or are nested too deeply");
    ++depth;
  }
  ~DepthGuard() { --m_depth; }

 private:
  int& m_depth;
};

// These throw for a number that names no primitive type.
size_t SizeOf(Primitive type);
Type TypeOf(Primitive type);

// Every reference in the result is valid, and its size is in proportion to the message's. Throws Error.
Graph ParseGraph(ByteView message);
Bytes WriteGraph(const Graph& graph);

}  // namespace dotloom::Nrbf
