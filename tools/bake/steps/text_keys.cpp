// Makes sure that English has every text that the catalogue and the banners show by key, since the game would show a
// missing one as the key itself.
#include <fmt/format.h>

#include <algorithm>
#include <regex>
#include <set>

#include "bake/bake.h"
#include "bake/sources.h"
#include "bake/texts/text_tables.h"

namespace dotloom::bake {
namespace {

constexpr std::string_view kEnglish = "en-US";

std::set<std::string> CatalogueKeys(const Catalogue& catalogue) {
  std::set<std::string> keys = {BookFacts::kButtonKey};
  for (const auto& category : catalogue.categories) keys.insert(category.TextKey());
  for (const auto& book : catalogue.books) keys.insert({book.name, book.text});
  for (const auto& picture : catalogue.pictures) {
    if (!picture.pack.empty()) keys.insert(picture.pack);
  }
  return keys;
}

// The keys that the bundles' templates name, as a translatable text's key or a banner's own text keys.
std::set<std::string> BundleKeys(const std::filesystem::path& folder) {
  static const std::regex kKey(R"re(\b(?:key|headerString|descriptionString)="([^"]+)")re");
  std::set<std::string> keys;
  for (const auto& file : ListSources(folder)) {
    const std::string text = ReadSource(folder / file);
    for (std::sregex_iterator match(text.begin(), text.end(), kKey), end; match != end; ++match) {
      keys.insert((*match)[1]);
    }
  }
  return keys;
}

}  // namespace

void CheckTexts(Bake& bake) {
  const auto folder = bake.source / "assets/texts";
  std::map<std::string, std::string> sources;
  for (const auto& file : ListSources(folder)) sources[file] = ReadSource(folder / file);
  const auto tables = BuildTextTables(sources);
  const auto english = std::ranges::find(tables, kEnglish, &TextTable::locale);
  if (english == tables.end()) throw std::runtime_error("there is no English text table");

  auto keys = CatalogueKeys(bake.catalogue);
  keys.merge(BundleKeys(bake.source / "content/bundles"));
  for (const auto& key : keys) {
    if (!english->texts.contains(key)) {
      throw std::runtime_error(fmt::format("the text {} is missing from assets/texts/{}/catalogue.txt", key, kEnglish));
    }
  }
}

}  // namespace dotloom::bake
