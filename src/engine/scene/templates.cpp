/*
 * Turns parsed markup into node trees and looks up theme values. A Template holds shared,
 * read-only markup, and each instantiation hands it to a new Builder, which works in three steps:
 * create inactive roots with everything below them, fill the component fields, then activate. Node
 * attributes go through a table of setters whose order matters, because later setters read or
 * override what earlier ones stored. An exception before activation destroys the roots made so far
 * and is passed on.
 */
#include "engine/scene/templates.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "engine/assets/asset_source.h"
#include "engine/assets/embedded_files.h"
#include "engine/scene/markup.h"

namespace dotloom {
namespace {

// Fractions of the parent's size, with y growing upwards: 0 is the left or bottom edge, 1 the
// right or top.
struct AnchorPreset {
  std::string_view name;
  float minX, minY, maxX, maxY;
};

constexpr float kMid = 0.5f;
constexpr auto kAnchorPresets = std::to_array<AnchorPreset>({
    {"center", kMid, kMid, kMid, kMid},
    {"top", kMid, 1, kMid, 1},
    {"bottom", kMid, 0, kMid, 0},
    {"left", 0, kMid, 0, kMid},
    {"right", 1, kMid, 1, kMid},
    {"top-left", 0, 1, 0, 1},
    {"top-right", 1, 1, 1, 1},
    {"bottom-left", 0, 0, 0, 0},
    {"bottom-right", 1, 0, 1, 0},
    {"stretch", 0, 0, 1, 1},
    {"stretch-x", 0, kMid, 1, kMid},
    {"stretch-y", kMid, 0, kMid, 1},
    {"stretch-top", 0, 1, 1, 1},
    {"stretch-bottom", 0, 0, 1, 0},
    {"stretch-left", 0, 0, 0, 1},
    {"stretch-right", 1, 0, 1, 1},
});

void SetAnchorPreset(Node& node, const FieldValue& value) {
  const auto preset = std::ranges::find(kAnchorPresets, value.Text(), &AnchorPreset::name);
  // Fail must not return: the next line dereferences the iterator.
  if (preset == kAnchorPresets.end()) value.Fail(fmt::format("unknown value '{}'", value.Text()));
  node.SetAnchors({preset->minX, preset->minY}, {preset->maxX, preset->maxY});
  // The pivot lands midway between the anchors: "stretch-top" with (0, 1) and (1, 1) gets (0.5,
  // 1).
  node.SetPivot((node.AnchorMin() + node.AnchorMax()) / 2.0f);
}

void SetInset(Node& node, const FieldValue& value) {
  const std::vector<float> given = value.Numbers(1, 4);
  if (given.size() == 3) value.Fail("give one, two or four numbers");
  // Repeats a short list over left, top, right and bottom. "10 20" reads as 10, 20, 10, 20, which
  // gives the minimum offset (10, 20) and the maximum offset (-10, -20).
  const auto side = [&](size_t index) { return given[index % given.size()]; };
  const Vec2 insetMin(side(0), side(3)), insetMax(-side(2), -side(1));
  // An axis counts as stretched when its two anchors differ; the other axis keeps its present
  // offsets. The anchors must therefore be set before the inset.
  const glm::bvec2 stretched = glm::notEqual(node.AnchorMin(), node.AnchorMax());
  node.SetOffsets(glm::mix(node.OffsetMin(), insetMin, stretched), glm::mix(node.OffsetMax(), insetMax, stretched));
}

void SetPosition(Node& node, const FieldValue& value) {
  const std::vector<float> given = value.Numbers(2, 3);
  // This call is only for the z, and it also overwrites x and y, less the anchor point. The
  // anchored position has to be set after it, which replaces x and y and keeps the z.
  if (given.size() == 3) node.SetLocalPosition({0, 0, given[2]});
  node.SetAnchoredPosition({given[0], given[1]});
}

void SetScale(Node& node, const FieldValue& value) {
  const std::vector<float> given = value.Numbers(1, 3);
  // Two numbers leave the z scale at 1; one or three go to the general Vec3 parser.
  node.SetLocalScale(given.size() == 2 ? Vec3(given[0], given[1], 1) : FieldTraits<Vec3>::Parse(value));
}

void SetRotation(Node& node, const FieldValue& value) {
  node.SetLocalEulerAngles(value.Numbers(1, 3).size() == 1 ? Vec3(0, 0, value.Number())
                                                           : FieldTraits<Vec3>::Parse(value));
}

void SetLayer(Node& node, const FieldValue& value) { node.SetLayer(value.Layer(value.Text())); }

Vec2 Pair(const FieldValue& value) { return FieldTraits<Vec2>::Parse(value); }

// The table's order lets an explicit pivot override the one an anchor preset chose, and lets an
// inset replace size and position on stretched axes.
struct NodeProperty {
  std::string_view name;
  void (*apply)(Node&, const FieldValue&);
};

// In the order they are applied, whatever the order they were written in.
constexpr auto kNodeProperties = std::to_array<NodeProperty>({
    {"name", [](Node& node, const FieldValue& value) { node.SetName(value.Text()); }},
    {"layer", SetLayer},
    {"anchor", SetAnchorPreset},
    {"anchorMin", [](Node& node, const FieldValue& value) { node.SetAnchors(Pair(value), node.AnchorMax()); }},
    {"anchorMax", [](Node& node, const FieldValue& value) { node.SetAnchors(node.AnchorMin(), Pair(value)); }},
    {"pivot", [](Node& node, const FieldValue& value) { node.SetPivot(Pair(value)); }},
    {"size", [](Node& node, const FieldValue& value) { node.SetSizeDelta(Pair(value)); }},
    {"pos", SetPosition},
    {"inset", SetInset},
    {"scale", SetScale},
    {"rotation", SetRotation},
});

bool StartsActive(const Markup& element) {
  const Markup* active = element.Attribute("active");
  return !active || FieldValue(*active).Flag();
}

// Builds the trees inactive, so that every reference can be set before any component runs.
class Builder {
 public:
  // Returns the first root, or null for an empty list.
  Handle<Node> Build(std::span<const Markup> elements, const Handle<Node>& parent) {
    std::vector<Handle<Node>> toActivate;
    try {
      for (const Markup& element : elements) {
        if (element.name != "Node") element.Fail(fmt::format("expected a node, not <{}>", element.name));
        m_roots.push_back(Node::Create("", parent, false));
        Fill(m_roots.back(), element);
        if (StartsActive(element)) toActivate.push_back(m_roots.back());
      }
      // Runs only once every node and component of all the roots exists, so a field can refer to
      // something that comes later in the markup.
      for (const auto& [component, element] : m_components) SetFields(*component, *element);
    } catch (...) {
      // Roots go into m_roots before they are filled, so a half-filled one is destroyed here too.
      for (const Handle<Node>& root : m_roots) root->DestroyNow();
      throw;
    }
    Node::ActivateTogether(toActivate);
    return m_roots.empty() ? nullptr : m_roots.front();
  }

 private:
  void Fill(const Handle<Node>& node, const Markup& element) {
    for (const Markup& attribute : element.attributes) {
      // Names are checked here because the loop below looks up known properties only and would
      // pass over a misspelt one in silence.
      const bool known = std::ranges::count(kNodeProperties, attribute.name, &NodeProperty::name) > 0;
      if (!known && attribute.name != "active" && attribute.name != "slot") {
        attribute.Fail(fmt::format("'{}' is no property of a node and no parameter", attribute.name));
      }
    }
    for (const NodeProperty& property : kNodeProperties) {
      if (const Markup* value = element.Attribute(property.name)) property.apply(*node, FieldValue(*value));
    }
    for (const Markup& child : element.children) {
      // A child may carry its own active flag from the start, since the inactive root above still
      // keeps it from running.
      child.name == "Node" ? Fill(Node::Create("", node, StartsActive(child)), child) : AddComponent(*node, child);
    }
  }

  void AddComponent(Node& node, const Markup& element) {
    const ComponentType* type = ComponentRegistry::Find(element.name);
    if (!type) element.Fail(fmt::format("unknown component <{}>", element.name));
    std::unique_ptr<Component> component = type->create();
    // The raw pointer is taken before ownership moves to the node. The fields wait for SetFields.
    m_components.emplace_back(component.get(), &element);
    node.Attach(std::move(component));
  }

  void SetFields(Component& component, const Markup& element) const {
    std::optional<bool> enabled;
    Fields fields = Fields::Of(component);
    FieldValue(element, component.GetNode(), m_roots).ReadRecord(fields("enabled", enabled));
    // An absent attribute leaves the component's own default alone, and a given one takes effect
    // only after the whole record was read.
    if (enabled) component.SetEnabled(*enabled);
  }

  std::vector<Handle<Node>> m_roots;
  // Borrowed pointers: the nodes own the components and the Template holds the markup, so both are
  // good only while Build runs.
  std::vector<std::pair<Component*, const Markup*>> m_components;
};

std::string TemplateFile(const std::string& path) { return "templates/" + path + ".xml"; }

const Markup& Token(std::string_view name) {
  const Markup* token = FindThemeToken(name);
  if (!token) throw TemplateError(fmt::format("theme.xml:0: there is no token '{}'", name));
  return *token;
}

std::function<bool(const std::string&)> keyCheck;

}  // namespace

Template Template::Load(const std::string& path, std::shared_ptr<const AssetSource> bundle) {
  Template loaded;
  loaded.m_markup = LoadMarkup(TemplateFile(path), bundle);
  return loaded;
}

Template Template::LoadScene(const std::string& name) {
  Template loaded;
  loaded.m_markup = LoadMarkup("scenes/" + name + ".xml", nullptr);
  if (loaded.m_markup->name != "Scene") loaded.m_markup->Fail("a scene's root must be <Scene>");
  return loaded;
}

Template Template::Parse(std::string_view xml, std::shared_ptr<const AssetSource> bundle) {
  Template parsed;
  parsed.m_markup = ParseMarkup(xml, bundle);
  return parsed;
}

// A bundle is asked first, and the embedded files count as well, so a path missing from the bundle
// can still exist.
bool Template::Exists(const std::string& path, const std::shared_ptr<const AssetSource>& bundle) {
  return (bundle && bundle->Read(TemplateFile(path))) || EmbeddedFiles::Source()->Read(TemplateFile(path));
}

Handle<Node> Template::Instantiate(Handle<Node> parent) const {
  if (!m_markup) throw std::logic_error("No template was set");
  // Treats the single root as a list of one, so that Build serves this and the many roots of a
  // scene alike.
  return Builder().Build({m_markup.get(), 1}, parent);
}

void Template::InstantiateRoots(Handle<Node> parent) const {
  if (!m_markup) throw std::logic_error("No template was set");
  Builder().Build(m_markup->children, parent);
}

// Walks the markup depth first with its own stack. Nothing is built, and an empty template gives
// an empty list.
std::vector<std::string> Template::FieldsStartingWith(std::string_view prefix) const {
  std::vector<std::string> found;
  std::vector<const Markup*> pending;
  if (m_markup) pending.push_back(m_markup.get());
  while (!pending.empty()) {
    const Markup& element = *pending.back();
    pending.pop_back();
    for (const Markup& attribute : element.attributes) {
      const std::string_view text = attribute.text;
      if (!text.starts_with(prefix)) continue;
      // Without a space, find gives npos and the whole text is taken: both "icons/coin 32" and
      // "icons/coin" yield "icons/coin".
      std::string word(text.substr(0, text.find(' ')));
      if (std::ranges::find(found, word) == found.end()) found.push_back(std::move(word));
    }
    // Pushed last to first, so the first child is popped next and the words come out in document
    // order.
    for (auto child = element.children.rbegin(); child != element.children.rend(); ++child) pending.push_back(&*child);
  }
  return found;
}

Template FieldTraits<Template>::Parse(const FieldValue& value) {
  // An empty field is valid and gives a Template that tests false; instantiating it throws
  // std::logic_error.
  if (value.Text().empty()) return {};
  const auto bundle = value.Source() == EmbeddedFiles::Source() ? nullptr : value.Source();
  if (!Template::Exists(value.Text(), bundle)) value.Fail(fmt::format("unknown template '{}'", value.Text()));
  return Template::Load(value.Text(), bundle);
}

void Templates::SetKeyCheck(std::function<bool(const std::string&)> exists) { keyCheck = std::move(exists); }
bool Templates::IsKnownKey(const std::string& key) { return !keyCheck || keyCheck(key); }

Color Theme::GetColor(std::string_view token) { return FieldTraits<Color>::Parse(FieldValue(Token(token))); }
float Theme::GetNumber(std::string_view token) { return FieldValue(Token(token)).Number(); }

}  // namespace dotloom
