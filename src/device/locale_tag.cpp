/*
 * Picks the text table that suits a system locale best and lists the tables found among the game's
 * files. Both the wanted locale and each candidate go through Parse, so they are compared by
 * language, script and region and not by spelling. ToSupported tries its matches from the closest
 * to the loosest, and the order of the given list settles ties, which is why Supported sorts its
 * result.
 */
#include "device/locale_tag.h"

#include <algorithm>
#include <filesystem>

#include "base/strings.h"
#include "engine/assets/embedded_files.h"

namespace dotloom::LocaleTag {
namespace {

constexpr char kFallback[] = "en-US";
constexpr std::string_view kTraditionalRegions[] = {"TW", "HK", "MO"};

struct Parts {
  std::string language;
  std::string script;
  std::string region;
};

Parts Parse(std::string_view text) {
  // Drops the encoding and modifier: "de_AT.UTF-8" becomes "de_AT", then language "de" and region
  // "AT". Without either sign the search gives npos, and min keeps the whole text.
  text = text.substr(0, std::min(text.size(), text.find_first_of(".@")));
  Parts parts;
  for (const std::string& part : Split(ReplaceAll(text, "_", "-"), '-')) {
    if (parts.language.empty()) {
      parts.language = ToLowerAscii(part);
    } else if (part.size() == 4) {
      parts.script = part;
    } else if (parts.region.empty()) {
      parts.region = ToUpperAscii(part);
    }
  }
  return parts;
}

}  // namespace

std::string ToSupported(std::string_view system, const std::vector<std::string>& supported) {
  const Parts wanted = Parse(system);
  const auto has = [&](std::string_view tag) { return std::ranges::find(supported, tag) != supported.end(); };
  if (wanted.language == "zh") {
    const bool traditional = EqualsIgnoreCase(wanted.script, "Hant") ||
                             (wanted.script.empty() &&
                              std::ranges::find(kTraditionalRegions, wanted.region) != std::end(kTraditionalRegions));
    // An explicit script outranks the region, so "zh-Hans-HK" reads simplified. When the chosen
    // tag is not supported, the general matching below goes on.
    if (const char* tag = traditional ? "zh-Hant" : "zh-Hans"; has(tag)) return tag;
  }
  std::vector<std::string> sameLanguage;
  for (const std::string& tag : supported) {
    const Parts candidate = Parse(tag);
    if (candidate.language != wanted.language) continue;
    // A tag with a script is no exact match, even if the regions agree; it stays a candidate for
    // the looser steps.
    if (candidate.region == wanted.region && candidate.script.empty()) return tag;
    sameLanguage.push_back(tag);
  }
  for (const std::string& tag : sameLanguage) {
    if (Parse(tag).region.empty()) return tag;
  }
  for (const std::string& tag : sameLanguage) {
    // Finds "pt-PT" for "pt" and "de-DE" for "de-CH".
    if (Parse(tag).region == ToUpperAscii(wanted.language)) return tag;
  }
  // English has no region "EN", so without this line "en-AU" would get whichever English tag is
  // listed first.
  if (wanted.language == "en" && has(kFallback)) return kFallback;
  if (!sameLanguage.empty()) return sameLanguage.front();
  return has(kFallback) || supported.empty() ? kFallback : supported.front();
}

// The game speaks the languages whose tables it ships: lockit_pt_BR.bin stands for "pt-BR".
std::vector<std::string> Supported() {
  constexpr std::string_view kTablePrefix = "lockit_", kTableSuffix = ".bin";
  std::vector<std::string> tags;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(EmbeddedFiles::Root(), error)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || !name.starts_with(kTablePrefix) || !name.ends_with(kTableSuffix)) continue;
    // "lockit_pt_BR.bin" has 16 characters; less 7 for the prefix and 4 for the suffix, 5 remain:
    // "pt_BR".
    const std::string tag = name.substr(kTablePrefix.size(), name.size() - kTablePrefix.size() - kTableSuffix.size());
    if (!tag.empty()) tags.push_back(ReplaceAll(tag, "_", "-"));
  }
  std::ranges::sort(tags);
  return tags;
}

}  // namespace dotloom::LocaleTag
