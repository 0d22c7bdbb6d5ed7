// How a component lists the members that templates set and that copies of its node take over.
//
//   void Badge::Describe(Fields& fields) {
//     Graphic::Describe(fields);
//     fields("speed", m_speed)("label", m_label)("steps", m_steps);
//   }
//
//   <Badge speed="2" label="#caption"> <steps> <Item at="0.5"/> </steps> </Badge>
//
// A field is written as an attribute, or as a child element when it is a record or a list of records. A record is
// any struct with a Describe of its own. Other types join by specialising FieldTraits.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/color.h"
#include "base/enum_names.h"
#include "engine/scene/node.h"

namespace dotloom {

class AssetSource;
struct Markup;

// The authored value of one field. What cannot be read throws a TemplateError that names file and line.
class FieldValue {
 public:
  // `node` carries the field, and `roots` are those of the template being built.
  explicit FieldValue(const Markup& markup, Handle<Node> node = nullptr, std::span<const Handle<Node>> roots = {})
      : m_markup(markup), m_node(std::move(node)), m_roots(roots) {}

  const std::string& Text() const;
  float Number() const;
  int Integer() const;
  bool Flag() const;
  // Between `least` and `most` numbers, separated by spaces.
  std::vector<float> Numbers(size_t least, size_t most) const;
  // "#name" or "#a/b": the nearest such node, looking below the component's own node, then below each one above it
  // within the template. "#." is the own node; the empty text is none.
  Handle<Node> Reference() const;
  // The number of a render layer that this value names.
  int Layer(std::string_view name) const;
  // The words of an attribute, or the child elements (an element's `value` attribute counts as its text).
  void ForEachItem(const std::function<void(const FieldValue&)>& visit) const;
  void ReadRecord(const Fields& fields) const;
  // The files that the template came with: the embedded ones, or its bundle.
  const std::shared_ptr<const AssetSource>& Source() const;

  [[noreturn]] void Fail(const std::string& problem) const;

 private:
  const Markup& m_markup;
  Handle<Node> m_node;
  std::span<const Handle<Node>> m_roots;
};

// From the nodes and components of an original to those of its copy.
using CloneMap = std::unordered_map<const Object*, Handle<Object>>;

// Needs `static T Parse(const FieldValue&)`, or `static void Read(const FieldValue&, T&)` to keep what is not authored.
// May have `static void Copy(const T& from, T& to, const CloneMap&)`; the default is assignment.
template <class T>
struct FieldTraits;

template <class T>
void ReadField(const FieldValue& value, T& target) {
  if constexpr (requires { FieldTraits<T>::Read(value, target); }) {
    FieldTraits<T>::Read(value, target);
  } else {
    target = FieldTraits<T>::Parse(value);
  }
}

template <class T>
void CopyField(const T& from, T& to, const CloneMap& map) {
  if constexpr (requires { FieldTraits<T>::Copy(from, to, map); }) {
    FieldTraits<T>::Copy(from, to, map);
  } else {
    to = from;
  }
}

class Fields {
 public:
  template <class T>
  Fields& operator()(std::string_view name, T& member) {
    m_entries.push_back({name, &member,
                         [](const FieldValue& value, void* to) { ReadField(value, *static_cast<T*>(to)); },
                         [](const void* from, void* to, const CloneMap& map) {
                           CopyField(*static_cast<const T*>(from), *static_cast<T*>(to), map);
                         }});
    return *this;
  }

  template <class T>
  static Fields Of(T& described) {
    Fields fields;
    described.Describe(fields);
    return fields;
  }

  // False when there is no such field.
  bool Read(std::string_view name, const FieldValue& value) const;
  // Both lists must come from the same type.
  void CopyFrom(const Fields& original, const CloneMap& map) const;

 private:
  struct Entry {
    std::string_view name;
    void* member;
    void (*read)(const FieldValue&, void*);
    void (*copy)(const void*, void*, const CloneMap&);
  };
  std::vector<Entry> m_entries;
};

// The key of a translated text. Templates::SetKeyCheck decides which keys exist.
struct TextKey {
  std::string key;
};

#define DOTLOOM_FIELD_TYPE(Type)                \
  template <>                                   \
  struct FieldTraits<Type> {                    \
    static Type Parse(const FieldValue& value); \
  };
DOTLOOM_FIELD_TYPE(bool)  // "true" or "false"
DOTLOOM_FIELD_TYPE(int)
DOTLOOM_FIELD_TYPE(float)
DOTLOOM_FIELD_TYPE(std::string)
DOTLOOM_FIELD_TYPE(Vec2)  // In the vectors, a single number stands for all.
DOTLOOM_FIELD_TYPE(Vec3)
DOTLOOM_FIELD_TYPE(Vec4)
DOTLOOM_FIELD_TYPE(Rect)   // "x y width height"
DOTLOOM_FIELD_TYPE(Color)  // "#RRGGBB" or "#RRGGBBAA", then perhaps an opacity: "$ink 0.5"
DOTLOOM_FIELD_TYPE(TextKey)

template <NamedEnum E>
struct FieldTraits<E> {
  static E Parse(const FieldValue& value) {
    if (const std::optional<E> parsed = ParseEnum<E>(value.Text())) return *parsed;
    value.Fail("unknown value '" + value.Text() + "'");
  }
};

template <class T>
struct FieldTraits<Handle<T>> {
  static Handle<T> Parse(const FieldValue& value) {
    const Handle<Node> node = value.Reference();
    if constexpr (std::same_as<T, Node>) {
      return node;
    } else {
      if (!node) return nullptr;
      if (Handle<T> component = node->GetComponent<T>()) return component;
      value.Fail("'" + value.Text() + "' has no component of the kind that this field needs");
    }
  }
  static void Copy(const Handle<T>& from, Handle<T>& to, const CloneMap& map) {
    const auto copy = map.find(dynamic_cast<const Object*>(from.Get()));
    to = copy == map.end() ? from : copy->second.template As<T>();
  }
};

template <class T>
struct FieldTraits<std::optional<T>> {
  static void Read(const FieldValue& value, std::optional<T>& target) { ReadField(value, target.emplace()); }
  static void Copy(const std::optional<T>& from, std::optional<T>& to, const CloneMap& map) {
    to.reset();
    if (from) CopyField(*from, to.emplace(), map);
  }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static void Read(const FieldValue& value, std::vector<T>& target) {
    target.clear();
    value.ForEachItem([&](const FieldValue& item) { ReadField(item, target.emplace_back()); });
  }
  static void Copy(const std::vector<T>& from, std::vector<T>& to, const CloneMap& map) {
    to.clear();
    for (const T& item : from) CopyField(item, to.emplace_back(), map);
  }
};

template <class T>
  requires requires(T& record, Fields& fields) { record.Describe(fields); }
struct FieldTraits<T> {
  static void Read(const FieldValue& value, T& target) { value.ReadRecord(Fields::Of(target)); }
  static void Copy(const T& from, T& to, const CloneMap& map) {
    T original = from;
    Fields::Of(to).CopyFrom(Fields::Of(original), map);
  }
};

}  // namespace dotloom
