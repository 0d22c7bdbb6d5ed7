/*
 * Chooses an installed font for a character: first the family of its script, then a few fallback
 * families, then whatever fontconfig finds for that character. Families, files and rare characters
 * each have a cache that also remembers failures, so the same question is not put to fontconfig
 * twice. One static library owns the faces, and the pointers handed out refer to them. The list of
 * installed fonts can be read ahead on a worker; the library takes that result, or reads the list
 * itself if no such job was started.
 */
#include "engine/text/font_library.h"

#include <fontconfig/fontconfig.h>

#include <future>
#include <map>
#include <memory>

#include "engine/tasks/workers.h"

namespace dotloom {
namespace {

constexpr std::string_view kMainFamily = "Inter";
// The trailing space is part of the key: WithRegion compares against this exact text and appends a
// suffix, as in "Noto Sans CJK JP".
constexpr std::string_view kRegionalFamily = "Noto Sans CJK ";
constexpr std::string_view kLastFamilies[] = {"Noto Sans", "Noto Sans Symbols", "Noto Sans Symbols2"};

// Both ends are included. Characters outside the ranges go to the main family.
struct ScriptRange {
  char32_t first, last;
  std::string_view family;
};

constexpr ScriptRange kScriptRanges[] = {
    {0x0600, 0x08FF, "Noto Sans Arabic"}, {0x0E00, 0x0E7F, "Noto Sans Thai"},  {0x1100, 0x11FF, kRegionalFamily},
    {0x2E80, 0x9FFF, kRegionalFamily},    {0xAC00, 0xD7FF, kRegionalFamily},   {0xF900, 0xFAFF, kRegionalFamily},
    {0xFB50, 0xFDFF, "Noto Sans Arabic"}, {0xFE30, 0xFE4F, kRegionalFamily},   {0xFE70, 0xFEFC, "Noto Sans Arabic"},
    {0xFF00, 0xFFEF, kRegionalFamily},    {0x20000, 0x3FFFF, kRegionalFamily},
};

// Automatic needs an entry as well, or the family name would end without a suffix.
constexpr std::pair<FontRegion, std::string_view> kRegionSuffixes[] = {
    {FontRegion::Automatic, "SC"}, {FontRegion::China, "SC"},  {FontRegion::Japan, "JP"},
    {FontRegion::Korea, "KR"},     {FontRegion::Taiwan, "TC"}, {FontRegion::HongKong, "HK"},
};

using Pattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;

using Installed = std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)>;

// Owned until the library takes it, so that a game that ends before its first text frees it too.
std::future<Installed> installedAhead;
// Taking the result leaves the future invalid, so this flag is what stops a later call from
// reading the list again.
bool libraryMade = false;

FcConfig* InstalledFonts() {
  libraryMade = true;
  // Waits for the worker if it is still reading. Ownership then passes to the library through the
  // raw pointer.
  return installedAhead.valid() ? installedAhead.get().release() : FcInitLoadConfigAndFonts();
}

std::string_view FamilyOfScript(char32_t character) {
  for (const ScriptRange& range : kScriptRanges) {
    if (character >= range.first && character <= range.last) return range.family;
  }
  return kMainFamily;
}

std::string WithRegion(std::string_view family, FontRegion region) {
  std::string name(family);
  for (const auto& [candidate, suffix] : kRegionSuffixes) {
    if (family == kRegionalFamily && candidate == region) name += suffix;
  }
  return name;
}

Pattern PatternOf(const std::string& family, FontWeight weight) {
  Pattern pattern(FcPatternCreate(), FcPatternDestroy);
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  // Fontconfig has a weight scale of its own: 700 in OpenType is 200 there.
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(static_cast<int>(weight)));
  // Rasterize handles outlines only. These are preferences in a match, not filters, so
  // FontFace::Open still checks that the font is scalable.
  FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
  FcPatternAddBool(pattern.get(), FC_COLOR, FcFalse);
  return pattern;
}

class FontLibrary {
 public:
  const FontFace* Find(char32_t character, Font font) {
    const FontFace* face = OfFamily(WithRegion(FamilyOfScript(character), font.region), font.weight);
    // The check is needed even for a known script, as the face may be a substitute from another
    // family.
    if (face && face->Has(character)) return face;
    // The key leaves out the region because Search does not use it. A null result is stored too,
    // so a character that no font has is searched for once per weight.
    const auto [entry, isNew] = m_rareCharacters.try_emplace({character, font.weight});
    if (isNew) entry->second = Search(character, font.weight);
    return entry->second;
  }

 private:
  const FontFace* Search(char32_t character, FontWeight weight) {
    for (const std::string_view family : kLastFamilies) {
      const FontFace* face = OfFamily(std::string(family), weight);
      if (face && face->Has(character)) return face;
    }
    const Pattern pattern = PatternOf(std::string(kMainFamily), weight);
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, character);
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted);
    // The pattern holds its own reference to the set.
    FcCharSetDestroy(wanted);
    const FontFace* face = Match(pattern);
    // Fontconfig returns its best match even if that lacks the character.
    return face && face->Has(character) ? face : nullptr;
  }

  // A family that is not installed gets the nearest one that is.
  const FontFace* OfFamily(const std::string& family, FontWeight weight) {
    const auto [entry, isNew] = m_families.try_emplace({family, weight});
    if (isNew) entry->second = Match(PatternOf(family, weight));
    return entry->second;
  }

  // The desktop's substitution rules are not applied, so that the game looks the same on every machine.
  const FontFace* Match(const Pattern& pattern) {
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const Pattern match(FcFontMatch(m_installed.get(), pattern.get(), &result), FcPatternDestroy);
    FcChar8* file = nullptr;
    int index = 0;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) return nullptr;
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);

    // Copied because the file name belongs to the match, which is freed on return.
    const std::string path = reinterpret_cast<const char*>(file);
    // Different families can lead to the same file; they then share one face.
    const auto [entry, isNew] = m_files.try_emplace({path, index});
    if (isNew) entry->second = FontFace::Open(path, index);
    return entry->second.get();
  }

  // Declared first, so the list of fonts is ready before any lookup and outlives the caches below.
  std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> m_installed{InstalledFonts(), FcConfigDestroy};
  std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> m_files;
  std::map<std::pair<std::string, FontWeight>, const FontFace*> m_families;
  std::map<std::pair<char32_t, FontWeight>, const FontFace*> m_rareCharacters;
};

}  // namespace

void ReadInstalledFontsAhead() {
  if (libraryMade || installedAhead.valid()) return;
  // Shared because std::function needs a callable that can be copied, and a packaged_task can only
  // be moved.
  auto job = std::make_shared<std::packaged_task<Installed()>>(
      [] { return Installed(FcInitLoadConfigAndFonts(), FcConfigDestroy); });
  // Must come before the post, which moves the job away.
  installedAhead = job->get_future();
  Workers::Post([job = std::move(job)] { (*job)(); });
}

const FontFace* FindFontFace(char32_t character, Font font) {
  static FontLibrary library;
  return library.Find(character, font);
}

}  // namespace dotloom
