/*
 * Turns authored text and elements into the values of described members. Fields::Read finds the
 * entry for a name and calls its reader, which goes through FieldTraits to the Parse functions at
 * the end; these ask the FieldValue for text, numbers or nodes. Lists and records recurse through
 * ForEachItem and ReadRecord, with the same node and roots handed down. A problem ends in
 * FieldValue::Fail, which reports it at the place of the markup being read.
 */
#include "engine/scene/fields.h"

#include <fmt/format.h>

#include <charconv>

#include "engine/assets/embedded_files.h"
#include "engine/scene/markup.h"
#include "engine/scene/templates.h"

namespace dotloom {
namespace {

// The words are views into the text, which must outlive them. Blank text gives no words.
std::vector<std::string_view> Words(std::string_view text) {
  constexpr std::string_view kSpaces = " \t\r\n";
  std::vector<std::string_view> words;
  for (size_t start = text.find_first_not_of(kSpaces); start != std::string_view::npos;) {
    const size_t end = text.find_first_of(kSpaces, start);
    // After the last word `end` is npos; substr cuts the huge length to what is left, and the next
    // search returns npos and ends the loop.
    words.push_back(text.substr(start, end - start));
    start = text.find_first_not_of(kSpaces, end);
  }
  return words;
}

template <class T>
T ParseNumber(std::string_view word, const FieldValue& value) {
  T number{};
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
  // from_chars stops at the first character that it cannot use, so "12px" gives 12 with `end`
  // before the "px" and is refused here. It also accepts "inf" and "nan", which the last test
  // turns away.
  if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(number)) {
    value.Fail(fmt::format("'{}' is not a {}number", word, std::is_integral_v<T> ? "whole " : ""));
  }
  return number;
}

template <class Vector>
Vector ParseVector(const FieldValue& value) {
  // This lets any count from one to the full length through, and the second call refuses those
  // between. For a Vec3, "2" gives (2, 2, 2), while "1 2" passes here and fails below.
  const std::vector<float> first = value.Numbers(1, Vector::length());
  if (first.size() == 1) return Vector(first[0]);
  const std::vector<float> numbers = value.Numbers(Vector::length(), Vector::length());
  Vector vector;
  for (int i = 0; i < Vector::length(); ++i) vector[i] = numbers[i];
  return vector;
}

// Like Node::Find, but the path may begin with the node itself.
Handle<Node> FindAtOrBelow(const Handle<Node>& node, std::string_view path) {
  // What lies below comes before the node itself, so "a" on a node called a that holds another a
  // gives the inner one.
  if (Handle<Node> below = node->Find(path)) return below;
  if (path == node->Name()) return node;
  return path.starts_with(node->Name() + "/") ? node->Find(path.substr(node->Name().size() + 1)) : nullptr;
}

}  // namespace

const std::string& FieldValue::Text() const {
  const Markup* value = m_markup.Attribute("value");
  // The attribute wins over the element's own text, even when it is empty.
  return value ? value->text : m_markup.text;
}

float FieldValue::Number() const { return Numbers(1, 1)[0]; }
int FieldValue::Integer() const { return ParseNumber<int>(Text(), *this); }

bool FieldValue::Flag() const {
  if (Text() != "true" && Text() != "false") Fail(fmt::format("'{}' is neither true nor false", Text()));
  return Text() == "true";
}

std::vector<float> FieldValue::Numbers(size_t least, size_t most) const {
  std::vector<float> numbers;
  for (const std::string_view word : Words(Text())) numbers.push_back(ParseNumber<float>(word, *this));
  if (numbers.size() < least || numbers.size() > most) Fail(fmt::format("'{}' has the wrong count of numbers", Text()));
  return numbers;
}

Handle<Node> FieldValue::Reference() const {
  if (Text().empty()) return nullptr;
  if (Text() == "#.") return m_node;
  if (!Text().starts_with('#')) Fail(fmt::format("'{}' is not a reference: those begin with #", Text()));
  const std::string_view path = std::string_view(Text()).substr(1);
  // Without a node, the search begins at the roots below.
  for (Handle<Node> node = m_node; node; node = node->Parent()) {
    if (Handle<Node> found = FindAtOrBelow(node, path)) return found;
    // Tested after the search, so that the root is still looked through but nothing above the
    // template is.
    if (std::ranges::find(m_roots, node) != m_roots.end()) break;
  }
  // Reaches the template's other roots, which are not above the node. The first match in their
  // order wins.
  for (const Handle<Node>& root : m_roots) {
    if (Handle<Node> found = FindAtOrBelow(root, path)) return found;
  }
  Fail(fmt::format("there is no node '{}'", path));
}

int FieldValue::Layer(std::string_view name) const {
  // Layers are never given back, so bundles must not be able to take those that the game has yet to name.
  constexpr int kMostLayersForBundles = 4;
  static int takenByBundles = 0;
  // Naming a layer that exists costs nothing. The count is shared by all bundles and never falls,
  // so the fifth new name fails whichever bundle brings it.
  if (Source() != EmbeddedFiles::Source() && !Layers::Exists(name)) {
    if (takenByBundles == kMostLayersForBundles) Fail(fmt::format("unknown layer '{}'", name));
    ++takenByBundles;
  }
  try {
    return Layers::Index(name);
  } catch (const std::length_error& error) {
    Fail(error.what());
  }
}

void FieldValue::ForEachItem(const std::function<void(const FieldValue&)>& visit) const {
  for (const std::string_view word : Words(Text())) {
    // Each word becomes a markup of its own that keeps the name, file and line for errors. It
    // lives for one turn of the loop, and FieldValue refers to it, so the visitor must not keep
    // the value.
    const Markup item{.name = m_markup.name, .text = std::string(word), .file = m_markup.file, .line = m_markup.line};
    visit(FieldValue(item, m_node, m_roots));
  }
  for (const Markup& item : m_markup.children) visit(FieldValue(item, m_node, m_roots));
}

void FieldValue::ReadRecord(const Fields& fields) const {
  if (!m_markup.text.empty()) Fail(fmt::format("expected fields, not the text '{}'", m_markup.text));
  // Members that the markup does not mention keep their values. One given both as an attribute and
  // as a child is read twice, the child last.
  for (const auto* list : {&m_markup.attributes, &m_markup.children}) {
    for (const Markup& field : *list) {
      if (!fields.Read(field.name, FieldValue(field, m_node, m_roots))) {
        field.Fail(fmt::format("<{}> has no field '{}'", m_markup.name, field.name));
      }
    }
  }
}

const std::shared_ptr<const AssetSource>& FieldValue::Source() const { return m_markup.file->source; }

void FieldValue::Fail(const std::string& problem) const { m_markup.Fail(m_markup.name + ": " + problem); }

bool Fields::Read(std::string_view name, const FieldValue& value) const {
  // The first entry of a name wins, so a base class that is described first keeps its name against
  // a derived one.
  const auto entry = std::ranges::find(m_entries, name, &Entry::name);
  if (entry == m_entries.end()) return false;
  try {
    entry->read(value, entry->member);
  } catch (const TemplateError&) {
    // Such an error already names its own place, perhaps a line deeper within this field. Other
    // exceptions know no place and get that of this field.
    throw;
  } catch (const std::exception& error) {
    value.Fail(error.what());
  }
  return true;
}

void Fields::CopyFrom(const Fields& original, const CloneMap& map) const {
  for (size_t i = 0; i < m_entries.size(); ++i) {
    // Entries are paired by position, not by name, and the stored functions cast without a check,
    // so Describe must list the same members in the same order for both objects.
    m_entries[i].copy(original.m_entries.at(i).member, m_entries[i].member, map);
  }
}

bool FieldTraits<bool>::Parse(const FieldValue& value) { return value.Flag(); }
int FieldTraits<int>::Parse(const FieldValue& value) { return value.Integer(); }
float FieldTraits<float>::Parse(const FieldValue& value) { return value.Number(); }
std::string FieldTraits<std::string>::Parse(const FieldValue& value) { return value.Text(); }
Vec2 FieldTraits<Vec2>::Parse(const FieldValue& value) { return ParseVector<Vec2>(value); }
Vec3 FieldTraits<Vec3>::Parse(const FieldValue& value) { return ParseVector<Vec3>(value); }
Vec4 FieldTraits<Vec4>::Parse(const FieldValue& value) { return ParseVector<Vec4>(value); }

Rect FieldTraits<Rect>::Parse(const FieldValue& value) {
  const std::vector<float> numbers = value.Numbers(4, 4);
  return {numbers[0], numbers[1], numbers[2], numbers[3]};
}

Color FieldTraits<Color>::Parse(const FieldValue& value) {
  const std::vector<std::string_view> words = Words(value.Text());
  const std::optional<Color> color = words.size() == 1 || words.size() == 2 ? Color::Parse(words[0]) : std::nullopt;
  if (!color) value.Fail(fmt::format("'{}' is not a colour", value.Text()));
  // The second word scales the alpha that the colour has: 0.8 with "0.5" gives 0.4.
  return words.size() == 1 ? *color : color->WithAlpha(color->a * ParseNumber<float>(words[1], value));
}

TextKey FieldTraits<TextKey>::Parse(const FieldValue& value) {
  const std::string& key = value.Text();
  // The empty key is let through, as a text that is not set.
  if (!key.empty() && !Templates::IsKnownKey(key)) value.Fail(fmt::format("unknown text key '{}'", key));
  return {key};
}

}  // namespace dotloom
