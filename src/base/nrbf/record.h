// How a class says what of it is stored. One function serves reading and writing:
//
//   struct Work : Nrbf::Record {
//     static constexpr std::string_view kClassName = "Work";
//     void Describe(Nrbf::Members& members) override {
//       members.Property("Id", id);
//       members.Field("cells", cells);
//     }
//   };
//   DOTLOOM_RECORD(Work)
//
// A derived class describes its base's members first, inside a Members::Inherited of the base's name, so that they
// are stored under the names that the format gives a base class's members.
//
// Only what is held by shared_ptr must derive from Record and be registered; what is held by value just needs
// kClassName and Describe. base/nrbf/codecs.h lists the types a member can have.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "base/nrbf/graph.h"

namespace dotloom::Nrbf {

class Members;
using Describer = std::function<void(Members&)>;

class Record {
 public:
  virtual ~Record() = default;
  virtual void Describe(Members& members) = 0;
  bool operator==(const Record&) const = default;
};

using RecordFactory = std::shared_ptr<Record> (*)();

// Called before main. Throws when two classes claim one name.
bool RegisterRecord(std::string_view className, std::type_index type, RecordFactory create);

// At namespace scope, after the class.
#define DOTLOOM_RECORD(Class)                                             \
  inline const bool k##Class##IsRecord = ::dotloom::Nrbf::RegisterRecord( \
      Class::kClassName, typeid(Class),                                   \
      []() -> std::shared_ptr<::dotloom::Nrbf::Record> { return std::make_shared<Class>(); });

// Gives T its stored form: StoredType(), Encode(Encoder&, const T&) and Decode(Decoder&, const Value&).
template <class T>
struct Codec;

template <class T>
const Type& StoredTypeOf() {
  static const Type type = Codec<T>::StoredType();
  return type;
}

inline bool IsNull(const Value& value) { return std::holds_alternative<std::monostate>(value); }

Type GameClass(std::string_view name);

// Bounds how deeply records own each other. A shared record is walked once, but its height counts wherever it is met:
// otherwise a flat list could hold a chain that overflows the stack when it is freed.
class Nesting {
 public:
  DepthGuard Enter();
  // Answers how many levels the walk went down.
  int HeightOf(const std::function<void()>& walk);
  void MeetAgain(int height);

 private:
  int m_depth = 0;
  int m_deepest = 0;
};

// Builds the graph of what is being written.
class Encoder {
 public:
  Reference Add(Item item);
  Value AddShared(const Record* record);
  // `describe` names the members; it must name the same ones for every object of a type.
  Reference AddInstance(const Type& type, const Describer& describe, bool isValueType = false);

  Graph Finish(Value root);

 private:
  Graph m_graph;
  Nesting m_nesting;
  std::map<const Record*, std::pair<Reference, int>> m_shared;  // With their heights.
  std::map<std::string, std::shared_ptr<const ClassInfo>> m_classes;
};

// Walks the graph of what was read. Whatever is not of the expected type throws Error.
class Decoder {
 public:
  explicit Decoder(ByteView message);

  const Value& Root() const { return m_graph.root; }
  uint64_t Bits(const Value& value, Primitive expected) const;
  std::shared_ptr<Record> Shared(const Value& value);
  void Fill(const Value& value, std::string_view className, const Describer& describe);
  // The elements of an array, a list, a set or a dictionary; none for null.
  std::vector<Value> Elements(const Value& value, size_t bytesEach);
  const Value& MemberOf(const Value& value, std::string_view name);

  template <class Kind>
  const Kind* Find(const Value& value) {
    const auto* reference = std::get_if<Reference>(&value);
    return reference ? std::get_if<Kind>(&m_graph.items[reference->index]) : nullptr;
  }
  template <class Kind>
  const Kind& Get(const Value& value) {
    if (const Kind* item = Find<Kind>(value)) return *item;
    throw Error("A value is not of the expected type");
  }

  // A small message can mention one large object many times, so all that is made from it counts against a limit.
  void Spend(size_t bytes);

 private:
  std::vector<Value> ArrayElements(const Value& value, size_t bytesEach);

  Graph m_graph;
  size_t m_bytesLeft;
  Nesting m_nesting;
  std::map<size_t, std::pair<std::shared_ptr<Record>, int>> m_shared;  // With their heights.
  std::set<const ClassInfo*> m_checkedClasses;
};

// A member that the data lacks keeps the value it has. What the data and the class do not share, either way, is
// logged once for each class of a message, and a record that lacks a required member is refused.
class Members {
 public:
  // Of the first object of each class that is read: which stored members were read, and which were asked for in vain.
  struct Check {
    std::vector<bool> used;
    std::vector<std::string> missing;
  };

  Members(Encoder& encoder, std::vector<Value>& values, ClassInfo* newClass)
      : m_encoder(&encoder), m_values(&values), m_newClass(newClass) {}
  Members(Decoder& decoder, const Instance& stored, Check* check)
      : m_decoder(&decoder), m_stored(&stored), m_check(check) {}

  // While it lives, the members described are those of `owner`, a base class of the record. The format stores the
  // field behind a base class's property, which is private, under the base class's name; a base class's fields are
  // public here, and keep their own names. Data from before this rule, with bare names, is read too.
  class Inherited {
   public:
    Inherited(Members& members, std::string_view owner) : m_members(members), m_before(members.m_owner) {
      members.m_owner = owner;
    }
    ~Inherited() { m_members.m_owner = m_before; }
    Inherited(const Inherited&) = delete;
    Inherited& operator=(const Inherited&) = delete;

   private:
    Members& m_members;
    std::string_view m_before;
  };

  template <class T>
  void Field(std::string_view name, T& value) {
    if (m_encoder) return Put(name, StoredTypeOf<T>(), Codec<T>::Encode(*m_encoder, value));
    if (const Value* stored = Use(m_stored->Find(name), name)) value = Codec<T>::Decode(*m_decoder, *stored);
  }

  // Stored under the name that the format gives the field behind a property. The name is spelled out only for the
  // first object of a class: an index of thousands of rows would otherwise build it for every member of each.
  template <class T>
  void Property(std::string_view name, T& value) {
    if (m_encoder) {
      Value encoded = Codec<T>::Encode(*m_encoder, value);
      return Put(m_newClass ? BackingField(name, m_owner) : std::string(), StoredTypeOf<T>(), std::move(encoded));
    }
    if (const Value* stored = Use(FindProperty(name), name)) value = Codec<T>::Decode(*m_decoder, *stored);
  }
  // Several in their stored order: a name, its value, the next name, its value, and so on.
  template <class T, class... Rest>
  void Properties(std::string_view name, T& value, Rest&... rest) {
    Property(name, value);
    if constexpr (sizeof...(rest) > 0) Properties(rest...);
  }

  // A property without which the record means nothing: data that lacks it is refused, and the record with it.
  template <class T>
  void RequiredProperty(std::string_view name, T& value) {
    if (m_decoder && !FindProperty(name))
      throw Error(m_stored->info->type.name + " lacks its member " + std::string(name));
    Property(name, value);
  }

  // A property that older versions stored as a plain field of the same name: either is read, the property's written.
  template <class T>
  void PropertyOnceField(std::string_view name, T& value) {
    if (m_encoder) return Property(name, value);
    const Value* stored = FindProperty(name);
    if (const Value* found = Use(stored ? stored : m_stored->Find(name), name)) {
      value = Codec<T>::Decode(*m_decoder, *found);
    }
  }

  bool IsReading() const { return m_decoder != nullptr; }

  // For codecs, while writing.
  void Put(std::string_view name, const Type& type, Value value);

 private:
  const Value* FindProperty(std::string_view name) const;
  // Notes what was read and what was not there.
  const Value* Use(const Value* stored, std::string_view name);

  Encoder* m_encoder = nullptr;
  std::vector<Value>* m_values = nullptr;
  ClassInfo* m_newClass = nullptr;  // Only for the first object of a class.
  Decoder* m_decoder = nullptr;
  const Instance* m_stored = nullptr;
  Check* m_check = nullptr;  // Only for the first object of a class.
  std::string_view m_owner;  // The base class whose members are described, if any.
};

}  // namespace dotloom::Nrbf
