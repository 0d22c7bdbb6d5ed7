/*
 * Reads XML into trees of Markup and expands them until no parameters, theme tokens, styles or
 * includes are left to resolve. LoadMarkup and ParseMarkup both send the tree from XmlReader
 * through an Expander, which resolves an element's values in the scope of its own file before it
 * merges an included file around them. The theme and the finished embedded templates are kept in
 * one Library that lasts as long as the embedded source stays the same. Parts carry their file and
 * line along, so that errors can name the authored place.
 */
#include "engine/scene/markup.h"

#include <fmt/format.h>

#include <map>
#include <pugixml.hpp>

#include "base/bytes.h"
#include "engine/assets/asset_source.h"
#include "engine/assets/embedded_files.h"
#include "engine/scene/templates.h"

namespace dotloom {
namespace {

// Bundles are untrusted, so what a template can grow into is bounded.
constexpr int kMaxDepth = 64;
// 32 MiB as Charge counts them, which is the memory of the expanded parts and not the length of
// the files. It also bounds a single value in Substitute.
constexpr size_t kMaxExpandedBytes = 32 << 20;
// Some steps take the square of a template's size, so a bundle gets far less.
constexpr size_t kMaxBundleExpandedBytes = 4 << 20;
// Compared with the size of the raw file, before any of it is parsed.
constexpr size_t kMaxBundleFileBytes = 1 << 20;

using Source = std::shared_ptr<const AssetSource>;
using Definitions = std::map<std::string, Markup, std::less<>>;

// Meant for one Read. It only views the XML, which must stay alive until then, while the Markup
// that it returns owns its strings and shares the MarkupFile.
class XmlReader {
 public:
  XmlReader(std::string_view xml, MarkupFile file)
      : m_xml(xml), m_file(std::make_shared<MarkupFile>(std::move(file))) {}

  Markup Read() {
    pugi::xml_document document;
    const auto result = document.load_buffer(m_xml.data(), m_xml.size(), pugi::parse_default, pugi::encoding_utf8);
    // Nothing has been counted yet, so At counts the lines from the start of the file to the
    // error.
    if (!result) At("", result.offset).Fail(result.description());
    return Convert(document.document_element(), 0);
  }

 private:
  // Offsets must come in rising order.
  Markup At(std::string name, ptrdiff_t offset) {
    // An offset before the counted part, or a negative one for a place that is not known, is
    // raised to m_counted, so the line number never runs backwards.
    const size_t end = std::clamp<size_t>(std::max<ptrdiff_t>(offset, 0), m_counted, m_xml.size());
    m_line += static_cast<int>(std::ranges::count(m_xml.substr(m_counted, end - m_counted), '\n'));
    m_counted = end;
    return {.name = std::move(name), .file = m_file, .line = m_line};
  }

  // Goes through an element, its attributes and then its children in the order of the file, which
  // is the rising order that At needs.
  Markup Convert(const pugi::xml_node& element, int depth) {
    Markup markup = At(element.name(), element.offset_debug());
    if (depth > kMaxDepth) markup.Fail("elements are nested too deeply");
    // This is the first piece of text directly inside the element, or an empty string when there
    // is none.
    markup.text = element.text().get();
    for (const pugi::xml_attribute& attribute : element.attributes()) {
      // Names are parsed in place, so their distance in memory is their distance in the file.
      markup.attributes.push_back(At(attribute.name(), element.offset_debug() + (attribute.name() - element.name())));
      markup.attributes.back().text = attribute.value();
    }
    for (const pugi::xml_node& child : element.children()) {
      if (child.type() == pugi::node_element) markup.children.push_back(Convert(child, depth + 1));
    }
    return markup;
  }

  std::string_view m_xml;
  std::shared_ptr<const MarkupFile> m_file;
  // How far into m_xml the line breaks are already part of m_line.
  size_t m_counted = 0;
  int m_line = 1;
};

std::optional<Markup> ReadFile(const std::string& path, const Source& bundle) {
  // A bundle's file hides the embedded one of the same path, and what the bundle lacks comes from
  // the embedded files.
  for (const Source& source : {bundle, Source(EmbeddedFiles::Source())}) {
    if (!source) continue;
    const std::optional<Bytes> bytes = source->Read(path);
    if (!bytes) continue;
    if (source == bundle && bytes->size() > kMaxBundleFileBytes)
      throw TemplateError(path + ":0: the file is too large");
    // The source recorded is the one where the file was found, so an embedded template that a
    // bundle includes still counts as embedded.
    return XmlReader(AsText(*bytes), {path, source}).Read();
  }
  return std::nullopt;
}

const Markup& Required(const Markup& element, std::string_view name) {
  const Markup* attribute = element.Attribute(name);
  if (!attribute) element.Fail(fmt::format("<{}> needs '{}'", element.name, name));
  return *attribute;
}

// The new attribute replaces those of its name and goes to the end. It is taken by value, so the
// erasing cannot destroy it when it came from the same list.
void SetAttribute(Markup& element, Markup attribute) {
  std::erase_if(element.attributes, [&](const Markup& old) { return old.name == attribute.name; });
  element.attributes.push_back(std::move(attribute));
}

bool IsWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Replaces {parameters} and $tokens. A value that is just one parameter counts as written where that was.
Markup Substitute(const Markup& attribute, const Definitions& parameters, const Definitions& tokens) {
  Markup result{.name = attribute.name, .file = attribute.file, .line = attribute.line};
  for (std::string_view rest = attribute.text; !rest.empty();) {
    // Counted from the start of `rest`, so the first character is included whatever it is. For
    // "{size}px" wordEnd is 5, the word is "size" and, with the closing brace, 6 characters are
    // used up.
    const size_t wordEnd = std::ranges::find_if_not(rest.substr(1), IsWordCharacter) - rest.begin();
    const std::string_view word = rest.substr(1, wordEnd - 1);
    size_t used = 1;
    if (rest.starts_with("$$")) {
      // "$$" is how a plain dollar sign is written.
      result.text += '$';
      used = 2;
    } else if (rest[0] == '$') {
      const auto token = tokens.find(word);
      if (token == tokens.end()) attribute.Fail(fmt::format("unknown theme token '${}'", word));
      result.text += token->second.text;
      used = wordEnd;
    } else if (const auto parameter = parameters.find(word);
               rest[0] == '{' && rest.substr(wordEnd).starts_with('}') && parameter != parameters.end()) {
      // Inserted text is not scanned again, so a "$" or "{" that arrives in a parameter stays as
      // it is. Braces around anything but a known parameter are copied as text by the last branch.
      result.text += parameter->second.text;
      used = wordEnd + 1;
      // Can hold only in the first turn, when the parameter is all there is: "{size}" uses 6 of 6
      // characters.
      if (used == attribute.text.size()) {
        result.file = parameter->second.file;
        result.line = parameter->second.line;
      }
    } else {
      used = IsWordCharacter(rest[0]) ? wordEnd : 1;
      result.text += rest.substr(0, used);
    }
    // Checked after each piece, so a value that repeats a long parameter stops early.
    if (result.text.size() > kMaxExpandedBytes) attribute.Fail("the value is too long");
    rest.remove_prefix(used);
  }
  return result;
}

// What has been read of the embedded files.
struct Library {
  Source source;
  Definitions tokens;
  Definitions styles;
  std::map<std::string, std::shared_ptr<const Markup>> templates;
};

Library ReadTheme() {
  Library library{EmbeddedFiles::Source()};
  // Without a theme file there are simply no tokens and no styles.
  const Markup theme = ReadFile("theme.xml", nullptr).value_or(Markup());
  for (const Markup& entry : theme.children) {
    const std::string& name = Required(entry, "name").text;
    if (entry.name == "Token") {
      // Substituted with the tokens read so far, so a token may build on those above it but not on
      // those below.
      library.tokens[name] = Substitute(Required(entry, "value"), {}, library.tokens);
    } else if (entry.name == "Style") {
      for (const Markup& field : entry.attributes) {
        // Entries that share a style name add their fields to the same list.
        if (field.name != "name") library.styles[name].attributes.push_back(Substitute(field, {}, library.tokens));
      }
    } else {
      entry.Fail("a theme holds only <Token> and <Style>");
    }
  }
  return library;
}

Library& Embedded() {
  static Library library;
  // Replacing the whole library drops the cached templates as well, since they were expanded with
  // the old theme. If ReadTheme throws, the old library stays and the next call tries again.
  if (library.source != EmbeddedFiles::Source()) library = ReadTheme();
  return library;
}

// The shallowest node at or below `root` that the test accepts.
template <class Test>
Markup* FindNode(Markup& root, bool includeRoot, Test accepts) {
  // The queue makes the search go level by level. It follows only <Node> children, so what lies
  // inside components is not considered.
  std::vector<Markup*> queue{&root};
  for (size_t next = 0; next < queue.size(); ++next) {
    if ((next > 0 || includeRoot) && accepts(*queue[next])) return queue[next];
    for (Markup& child : queue[next]->children) {
      if (child.name == "Node") queue.push_back(&child);
    }
  }
  return nullptr;
}

// Each name may lie any number of levels below the one before: "panel/title" takes the shallowest
// panel below the root, then the shallowest title below that panel. An empty path gives the root
// itself.
Markup& FindOverridden(Markup& root, const Markup& path) {
  Markup* node = &root;
  for (std::string_view rest = path.text; !rest.empty();) {
    const std::string_view name = rest.substr(0, rest.find('/'));
    // The extra character is the slash, which the last name does not have. For "a/b" this removes
    // 2 characters, then 1.
    rest.remove_prefix(std::min(rest.size(), name.size() + 1));
    node = FindNode(*node, false, [&](const Markup& candidate) {
      const Markup* own = candidate.Attribute("name");
      return own && own->text == name;
    });
    if (!node) path.Fail(fmt::format("the included template has no node '{}'", path.text));
  }
  return *node;
}

// An element without children has a height of 1.
int Height(const Markup& element) {
  int below = 0;
  for (const Markup& child : element.children) below = std::max(below, Height(child));
  return below + 1;
}

// Changes the node's component of that type, or adds it.
void MergeComponent(Markup& node, Markup component) {
  const auto existing = std::ranges::find(node.children, component.name, &Markup::name);
  if (existing == node.children.end()) return node.children.push_back(std::move(component));
  // Attributes replace those of the same name, while children are added behind the existing ones.
  for (Markup& field : component.attributes) SetAttribute(*existing, std::move(field));
  std::ranges::move(component.children, std::back_inserter(existing->children));
}

// Serves one load. The files read and the bytes counted are shared by all includes below the first
// file, so the size limit holds for them together.
class Expander {
 public:
  explicit Expander(Source bundle) : m_bundle(std::move(bundle)) {}

  // Takes the arguments that the file declares as parameters out of the list.
  Markup ExpandFile(const Markup& root, std::vector<Markup>& arguments, int depth) {
    Definitions parameters;
    for (const Markup& child : root.children) {
      if (child.name != "Param") continue;
      const std::string& name = Required(child, "name").text;
      if (const auto given = std::ranges::find(arguments, name, &Markup::name); given != arguments.end()) {
        // The caller has already expanded this value in its own scope, so it is taken as it is.
        parameters[name] = std::move(*given);
        arguments.erase(given);
      } else if (const Markup* fallback = child.Attribute("default")) {
        // A default may use the parameters declared above it, because those are already in the
        // map.
        parameters[name] = Value(*fallback, parameters);
      } else {
        child.Fail(fmt::format("nothing was passed for '{}', which has no default", name));
      }
    }
    return Expand(root, parameters, depth);
  }

 private:
  Markup Value(const Markup& attribute, const Definitions& parameters) {
    Markup value = Substitute(attribute, parameters, Embedded().tokens);
    Charge(value);
    return value;
  }

  void Charge(const Markup& part) {
    // The size of the struct is included so that many empty elements count too. Nothing is ever
    // subtracted, even when a part is later replaced, so this measures the work done and not the
    // final tree.
    m_bytes += sizeof(Markup) + part.name.size() + part.text.size();
    if (m_bytes > (m_bundle ? kMaxBundleExpandedBytes : kMaxExpandedBytes)) part.Fail("the template is too large");
  }

  Markup Expand(const Markup& element, const Definitions& parameters, int depth) {
    // The depth goes on rising through included files, so a template that includes itself ends
    // here.
    if (depth > kMaxDepth) element.Fail("templates are nested too deeply, or include themselves");
    // Substitute carries over only the name, text and place. Attributes and children start out
    // empty and are filled in below.
    Markup result = Value(element, parameters);
    // The style's fields go in first, so the element's own attributes replace them: a style with
    // size 2 on an element with size 3 gives 3. On an <Include> the style stays an ordinary
    // attribute, which the included file can take as a parameter.
    if (const Markup* style = element.Attribute("style"); style && element.name != "Include") {
      result.attributes = StyleFields(Value(*style, parameters));
    }
    for (const Markup& attribute : element.attributes) {
      if (attribute.name != "style" || element.name == "Include") SetAttribute(result, Value(attribute, parameters));
    }
    for (const Markup& child : element.children) {
      // A <Param> has done its work in ExpandFile and is left out of the result, though it still
      // counts towards the size.
      child.name == "Param" ? Charge(child) : result.children.push_back(Expand(child, parameters, depth + 1));
    }
    // By now the children are expanded with the parameters of the including file, not with those
    // of the included one.
    if (element.name == "Include") return Include(std::move(result), depth);
    return result;
  }

  static std::vector<Markup> StyleFields(const Markup& name) {
    // An empty name means no style, so a parameter can leave the style out.
    if (name.text.empty()) return {};
    const auto style = Embedded().styles.find(name.text);
    if (style == Embedded().styles.end()) name.Fail(fmt::format("unknown style '{}'", name.text));
    std::vector<Markup> fields = style->second.attributes;
    for (Markup& field : fields) {
      // Errors in these values then point to the element that chose the style instead of the
      // theme.
      field.file = name.file;
      field.line = name.line;
    }
    return fields;
  }

  Markup Include(Markup include, int depth) {
    // A copy, because the next line erases the attribute, and the errors below still need its
    // place.
    const Markup path = Required(include, "template");
    std::erase_if(include.attributes, [](const Markup& attribute) { return attribute.name == "template"; });
    const std::string file = "templates/" + path.text + ".xml";
    auto cached = m_files.find(file);
    // Kept as read, not as expanded, since each <Include> may pass other arguments. Nested
    // includes add to this map while the file is being expanded, which leaves the entries of a
    // std::map where they are.
    if (cached == m_files.end()) cached = m_files.emplace(file, ReadFile(file, m_bundle)).first;
    if (!cached->second) path.Fail(fmt::format("unknown template '{}'", path.text));

    Markup root = ExpandFile(*cached->second, include.attributes, depth + 1);
    // The arguments that no parameter took become attributes of the included root and replace its
    // own.
    for (Markup& attribute : include.attributes) SetAttribute(root, std::move(attribute));
    std::vector<Markup> nodes;
    for (Markup& child : include.children) {
      if (child.name == "Node") {
        nodes.push_back(std::move(child));
      } else if (child.name == "Override") {
        Override(FindOverridden(root, Required(child, "node")), child);
      } else {
        // Any other child is a component for the root of the included template.
        MergeComponent(root, std::move(child));
      }
    }
    // Filled last, so the overrides above search the included template without the nodes that are
    // being passed in.
    FillSlot(root, std::move(nodes));
    // Slots and overrides hang one tree below another, which the depth of the files does not show.
    if (Height(root) > kMaxDepth) path.Fail("nodes are nested too deeply");
    return root;
  }

  static void Override(Markup& node, const Markup& change) {
    for (const Markup& attribute : change.attributes) {
      // `node` is the address of the override and not a change to make.
      if (attribute.name != "node") SetAttribute(node, attribute);
    }
    for (const Markup& child : change.children) {
      child.name == "Node" ? node.children.push_back(child) : MergeComponent(node, child);
    }
  }

  // The slot is used up, so that an outer Include does not find it among its own.
  static void FillSlot(Markup& root, std::vector<Markup> nodes) {
    // The root cannot be the slot itself. Without a slot the nodes are added below the root.
    Markup* slot = FindNode(root, false, [](const Markup& node) { return node.Attribute("slot") != nullptr; });
    if (slot) std::erase_if(slot->attributes, [](const Markup& attribute) { return attribute.name == "slot"; });
    std::ranges::move(nodes, std::back_inserter((slot ? *slot : root).children));
  }

  Source m_bundle;
  std::map<std::string, std::optional<Markup>> m_files;
  size_t m_bytes = 0;
};

std::shared_ptr<const Markup> ExpandRoot(const Markup& root, const Source& bundle) {
  std::vector<Markup> noArguments;
  // The outermost file gets no arguments, so each of its parameters needs a default.
  return std::make_shared<const Markup>(Expander(bundle).ExpandFile(root, noArguments, 0));
}

}  // namespace

const Markup* Markup::Attribute(std::string_view attributeName) const {
  const auto found = std::ranges::find(attributes, attributeName, &Markup::name);
  return found == attributes.end() ? nullptr : &*found;
}

void Markup::Fail(const std::string& problem) const {
  throw TemplateError(fmt::format("{}:{}: {}", file->path, line, problem));
}

std::shared_ptr<const Markup> LoadMarkup(const std::string& path, const Source& bundle) {
  auto& cache = Embedded().templates;
  // A bundle can replace any file that a template includes, so only results without a bundle are
  // kept and reused.
  if (const auto cached = cache.find(path); !bundle && cached != cache.end()) return cached->second;
  const std::optional<Markup> root = ReadFile(path, bundle);
  if (!root) throw TemplateError(path + ":0: there is no such file");
  auto markup = ExpandRoot(*root, bundle);
  if (!bundle) cache[path] = markup;
  return markup;
}

std::shared_ptr<const Markup> ParseMarkup(std::string_view xml, const Source& bundle) {
  // "(text)" takes the place of a path in error messages. The result is not cached.
  return ExpandRoot(XmlReader(xml, {"(text)", bundle ? bundle : EmbeddedFiles::Source()}).Read(), bundle);
}

const Markup* FindThemeToken(std::string_view name) {
  const auto token = Embedded().tokens.find(name);
  // The pointer leads into the library, so it holds only until the embedded source changes.
  return token == Embedded().tokens.end() ? nullptr : &token->second;
}

}  // namespace dotloom
