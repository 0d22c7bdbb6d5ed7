/*
 * Parses the "key = text" sources into one map per supported locale, checks each locale against
 * English and its base, then fills what is missing to give a full table. Lookups go through Find,
 * which climbs from a variant to its base, so checking and completing agree on what a locale
 * inherits. Each text keeps the place it came from, which lets a fault name its file and line. The
 * first fault throws, and no table is returned.
 */
#include "bake/texts/text_tables.h"

#include <fmt/format.h>

#include <algorithm>
#include <regex>
#include <set>
#include <stdexcept>

#include "base/strings.h"
#include "base/utf8.h"
#include "game/ui/localization/locales_helper.h"

namespace dotloom::bake {
namespace {

constexpr char kEnglish[] = "en-US";

// A regional variant holds only what differs from its base.
const std::map<std::string, std::string> kBaseOfVariant = {{"en-GB", kEnglish}, {"en-AU", "en-GB"}, {"en-CA", "en-GB"},
                                                           {"fr-CA", "fr-FR"},  {"es-MX", "es"},    {"pt-BR", "pt-PT"}};

struct SourceText {
  std::string text;
  std::string place;  // "file:line"
};
using Language = std::map<std::string, SourceText>;
using Languages = std::map<std::string, Language>;

[[noreturn]] void Fail(const std::string& place, const std::string& problem) {
  throw std::runtime_error("assets/texts/" + place + ": " + problem);
}

void ReadLine(std::string_view line, const std::string& place, Language& language) {
  if (line.empty() || line.starts_with('#')) return;
  if (!Utf8::IsValid(line)) Fail(place, "not UTF-8");
  // Splits at the first equals sign, so "a = b = c" gives the key "a" and the text "b = c".
  // Without one, the whole line becomes the key and the empty text is refused below.
  const size_t equals = line.find('=');
  const std::string key(Trim(line.substr(0, equals)));
  const std::string_view text = equals == line.npos ? "" : Trim(line.substr(equals + 1));
  if (key.empty() || text.empty()) Fail(place, "expected 'key = text'");
  // A backslash followed by n in the source becomes a real line break. On a duplicate, try_emplace
  // keeps the first text, so the error can point to it, even in another file of the locale.
  const auto [entry, isNew] = language.try_emplace(key, SourceText{ReplaceAll(text, "\\n", "\n"), place});
  if (!isNew) Fail(place, fmt::format("'{}' is already in {}", key, entry->second.place));
}

Languages ReadLanguages(const std::map<std::string, std::string>& sources) {
  Languages languages;
  // Each supported locale gets a map even if it has no sources, so that looking it up with at()
  // doesn't throw.
  for (const std::string& locale : LocalesHelper::GetSupportLocales()) languages[locale] = {};
  for (const auto& [path, content] : sources) {
    const auto language = languages.find(path.substr(0, path.find('/')));
    if (language == languages.end()) Fail(path, "not in the folder of a supported locale");
    int number = 0;
    for (const std::string& line : Split(Utf8::WithoutByteOrderMark(content), '\n')) {
      // Blank lines and comments are counted too, so the number matches the line in the file.
      ReadLine(Trim(line), fmt::format("{}:{}", path, ++number), language->second);
    }
  }
  return languages;
}

// In the locale or, for a variant, in those it rests on.
const SourceText* Find(const Languages& languages, const std::string& locale, const std::string& key) {
  const Language& language = languages.at(locale);
  if (const auto own = language.find(key); own != language.end()) return &own->second;
  const auto base = kBaseOfVariant.find(locale);
  return base == kBaseOfVariant.end() ? nullptr : Find(languages, base->second, key);
}

// Collects the numbers only: "{0} of {1:N0}" gives 0 and 1. A translation may thus reorder or
// repeat placeholders, or format them differently, but not drop or add one.
std::set<std::string> PlaceholdersOf(const std::string& text) {
  static const std::regex kPlaceholder(R"(\{(\d+)[^{}]*\})");
  return {std::sregex_token_iterator(text.begin(), text.end(), kPlaceholder, 1), std::sregex_token_iterator()};
}

void CheckTranslations(const Languages& languages, const std::string& locale) {
  const auto base = kBaseOfVariant.find(locale);
  for (const auto& [key, own] : languages.at(locale)) {
    const SourceText* english = Find(languages, kEnglish, key);
    if (!english) Fail(own.place, fmt::format("'{}' has no English text", key));
    if (PlaceholdersOf(own.text) != PlaceholdersOf(english->text)) {
      Fail(own.place, "its placeholders differ from those in " + english->place);
    }
    // The search starts at the base, since from the locale itself it would find the very text
    // being checked. Only the nearest text counts: if en-GB changes an English text, en-AU may
    // change it back.
    const SourceText* inherited = base == kBaseOfVariant.end() ? nullptr : Find(languages, base->second, key);
    if (inherited && inherited->text == own.text) Fail(own.place, "it only repeats " + inherited->place);
  }
}

// Walking the English keys loses nothing, as CheckTranslations has refused keys that English
// lacks. English itself and its variants have no gaps, because their lookups end in en-US.
TextTable Complete(const Languages& languages, const std::string& locale) {
  TextTable table{locale, {}, {}};
  for (const auto& [key, english] : languages.at(kEnglish)) {
    const SourceText* translation = Find(languages, locale, key);
    table.texts[key] = translation ? translation->text : english.text;
    if (!translation) table.gaps.push_back(key);
  }
  return table;
}

}  // namespace

std::vector<TextTable> BuildTextTables(const std::map<std::string, std::string>& sources) {
  const Languages languages = ReadLanguages(sources);
  std::vector<TextTable> tables;
  for (const std::string& locale : LocalesHelper::GetSupportLocales()) {
    CheckTranslations(languages, locale);
    tables.push_back(Complete(languages, locale));
  }
  return tables;
}

}  // namespace dotloom::bake
