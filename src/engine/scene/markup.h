// Template XML with its includes, parameters, styles and tokens worked in. Only the template loader needs this.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dotloom {

class AssetSource;

struct MarkupFile {
  std::string path;
  std::shared_ptr<const AssetSource> source;
};

// An element or an attribute, which remembers where it was written.
struct Markup {
  std::string name;
  std::string text;
  std::vector<Markup> attributes;
  std::vector<Markup> children;
  std::shared_ptr<const MarkupFile> file;
  int line = 0;

  const Markup* Attribute(std::string_view attributeName) const;
  [[noreturn]] void Fail(const std::string& problem) const;
};

// Looks in the bundle, if any, then in the embedded files.
std::shared_ptr<const Markup> LoadMarkup(const std::string& path, const std::shared_ptr<const AssetSource>& bundle);
std::shared_ptr<const Markup> ParseMarkup(std::string_view xml, const std::shared_ptr<const AssetSource>& bundle);
// Null when the theme has no such token.
const Markup* FindThemeToken(std::string_view name);

}  // namespace dotloom
