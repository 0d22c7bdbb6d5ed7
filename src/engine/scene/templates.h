// Builds nodes from XML: scenes/<name>.xml, whose root is <Scene>, and templates/<path>.xml, whose root is one node.
//
//   <Node name="offer" anchor="top" pos="0 -$margin" size="600 $button_height">
//     <Param name="label" default="OK"/>                  What an Include may pass; used as {label}.
//     <Image color="$accent" style="card"/>               A component. $x is a theme token; a style is a set of fields.
//     <Node name="body" anchor="stretch" slot="true"/>    An Include's own nodes go here, or else under the root.
//     <Include template="ui/button" name="buy" label="{label}">
//       <Image color="$coin"/>                            Changes that component of the included root, or adds it.
//       <Override node="label" active="false"/>           The same for a node further down.
//     </Include>
//   </Node>
//
// A node has: name, active, layer (inherited), pos (x y [z]), size (the size delta), pivot, scale, rotation (z, or
// x y z), anchorMin, anchorMax, and
//   anchor  center, top, bottom, left, right, top-left, top-right, bottom-left, bottom-right, stretch, stretch-x,
//           stretch-y, stretch-top, stretch-bottom, stretch-left or stretch-right. It puts the pivot at the same place.
//   inset   "all", "x y" or "left top right bottom": the distances from the parent's edges, on stretched axes only.
// Every component has `enabled`. "$$" is a dollar sign, and braces around anything but a parameter stay as they are.
//
// theme.xml: <Theme> <Token name="ink" value="#23213A"/> <Style name="title" size="68" color="$ink"/> </Theme>
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/fields.h"

namespace dotloom {

// Its text begins with "file:line: ".
class TemplateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A template that is read and ready to be built any number of times. As a field it is written as its path.
class Template {
 public:
  Template() = default;
  // From the embedded files, or from a bundle, which may include embedded templates too. Throws TemplateError.
  static Template Load(const std::string& path, std::shared_ptr<const AssetSource> bundle = nullptr);
  static Template LoadScene(const std::string& name);
  static Template Parse(std::string_view xml, std::shared_ptr<const AssetSource> bundle = nullptr);
  static bool Exists(const std::string& path, const std::shared_ptr<const AssetSource>& bundle = nullptr);

  explicit operator bool() const { return m_markup != nullptr; }

  // All fields are set before any component is created. On a TemplateError nothing is left behind.
  Handle<Node> Instantiate(Handle<Node> parent = nullptr) const;
  // The root's T.
  template <class T>
  Handle<T> Instantiate(Handle<Node> parent = nullptr) const {
    return Instantiate(std::move(parent))->GetComponent<T>();
  }
  // The nodes of a <Scene>, as roots of the active scene or under a parent.
  void InstantiateRoots(Handle<Node> parent = nullptr) const;
  // The first word of each field written with the prefix, each once, in order: "icons/" gives the icons that building
  // it will ask for, as far as its own markup says.
  std::vector<std::string> FieldsStartingWith(std::string_view prefix) const;

 private:
  std::shared_ptr<const Markup> m_markup;
};
DOTLOOM_FIELD_TYPE(Template)

namespace Templates {
// Which text keys exist. Without a check all do.
void SetKeyCheck(std::function<bool(const std::string&)> exists);
bool IsKnownKey(const std::string& key);
}  // namespace Templates

// The tokens of theme.xml, for code. An unknown name throws.
namespace Theme {
Color GetColor(std::string_view token);
float GetNumber(std::string_view token);
}  // namespace Theme

}  // namespace dotloom
